/*
 * Checks Transform against expected values composed separately with glm. A Placement describes one
 * local pose. Place writes it into a Transform, while MatrixOf and RotationOf turn the same data
 * into the matrix and quaternion that the results are compared with. The tests build small
 * hierarchies, read world and local values, then change a parent or a setter and read again.
 * Others cover reparenting, refused cycles, axis directions, LookAt and the enable and disable
 * messages that reparenting sends to probes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/EngineFixture.h"
#include "platform/scene/Transform.h"

namespace clinic::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// The axis need not have unit length, because RotationOf normalizes it, but it must not be zero
// even when degrees is 0: normalizing a zero vector gives no usable axis.
struct Placement {
  glm::vec3 position;
  glm::vec3 axis;
  float degrees;
  glm::vec3 scale;
};

glm::quat RotationOf(const Placement& p) { return glm::angleAxis(glm::radians(p.degrees), glm::normalize(p.axis)); }

// The factors apply to a point from right to left: scale, then rotation, then translation. For
// position (5, -2, 3), 90 degrees about y and scale 1, the point (0, 0, 1) turns to (1, 0, 0) and
// lands at (6, -2, 3).
glm::mat4 MatrixOf(const Placement& p) {
  return glm::translate(glm::mat4(1.0f), p.position) * glm::mat4_cast(RotationOf(p)) *
         glm::scale(glm::mat4(1.0f), p.scale);
}

// Writes local values, so where the object ends up in the world still depends on its parents.
void Place(Transform& t, const Placement& p) {
  t.SetLocalPosition(p.position);
  t.SetLocalRotation(RotationOf(p));
  t.SetLocalScale(p.scale);
}

// Labels a placement in failure traces. The axis is left out, so two placements that differ only
// in their axis would read the same.
std::string Describe(const Placement& p) {
  return ::testing::PrintToString(
      std::vector<float>{p.position.x, p.position.y, p.position.z, p.degrees, p.scale.x, p.scale.y, p.scale.z});
}

// Compares each component on its own and keeps going after a mismatch, so a failure names the axis
// that is off and the rest of the test still runs.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

// A quaternion and its negation are the same rotation, hence the absolute value of the dot
// product. That value is the cosine of half the angle between the two, so a tolerance of 1e-4
// accepts a difference of roughly 1.6 degrees.
void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected) {
  EXPECT_NEAR(std::abs(glm::dot(glm::normalize(actual), glm::normalize(expected))), 1.0f, 1e-4f);
}

// The fourth component is 1 so that the matrix's translation applies; with 0 the vector would be
// treated as a direction.
glm::vec3 Apply(const glm::mat4& m, const glm::vec3& p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }

// Must stay defined above kUniform, which copies the first three entries during its own
// initialization. The last entry has a different scale on each axis and is therefore not among
// those copied.
const std::vector<Placement> kPlacements = {
    {{0, 0, 0}, {0, 1, 0}, 0, {1, 1, 1}},
    {{5, -2, 3}, {0, 1, 0}, 90, {1, 1, 1}},
    {{1, 2, 3}, {1, 1, 0}, 40, {2, 2, 2}},
    {{-4, 0, 1}, {0, 0, 1}, -70, {1, 3, 0.5f}},
};

// Placements whose scale survives any rotation (uniform), for keeping world placement.
const std::vector<Placement> kUniform = {
    kPlacements[0], kPlacements[1], kPlacements[2], {{2, 1, -1}, {1, 0, 0}, 30, {0.5f, 0.5f, 0.5f}}};

using TransformTest = EngineFixture;

// Runs the 16 pairings of grandparent and parent placement, each with new objects. The expected
// values come from matrix products, never from reading another Transform.
TEST_F(TransformTest, WorldAndLocalValuesAgreeThroughRotatedAndScaledParents) {
  const Placement childPlacement{{1, -2, 0.5f}, {0, 1, 1}, 25, {1, 1, 1}};
  const Placement siblingPlacement{{-1, 0, 2}, {1, 0, 0}, 60, {1, 2, 1}};
  const glm::vec3 probePoint(0.3f, -1.2f, 2.0f);
  for (const Placement& g : kPlacements) {
    for (const Placement& p : kPlacements) {
      SCOPED_TRACE("grandparent " + Describe(g) + ", parent " + Describe(p));
      GameObject& grand = Create("G");
      GameObject& parent = Create("P", &grand);
      GameObject& child = Create("C", &parent);
      GameObject& sibling = Create("D", &parent);
      Transform& c = child.transform();
      Place(grand.transform(), g);
      Place(parent.transform(), p);
      Place(c, childPlacement);
      Place(sibling.transform(), siblingPlacement);

      // Maps the parent's local space to the world. It is kept apart from the child's own matrix
      // because its inverse is needed below to turn world targets into local values.
      const glm::mat4 above = MatrixOf(g) * MatrixOf(p);
      const glm::mat4 world = above * MatrixOf(childPlacement);
      // glm stores matrices by column, so world[3] is the translation column.
      ExpectNear(c.position(), glm::vec3(world[3]));
      // Rotations are multiplied as quaternions rather than read from the matrix: a non-uniform
      // scale above a rotated child skews the matrix, and its axes would no longer form a pure
      // rotation.
      ExpectSameRotation(c.rotation(), RotationOf(g) * RotationOf(p) * RotationOf(childPlacement));
      ExpectNear(c.TransformPoint(probePoint), Apply(world, probePoint));
      ExpectNear(c.InverseTransformPoint(c.TransformPoint(probePoint)), probePoint);
      const glm::mat4 identity = c.localToWorldMatrix() * c.worldToLocalMatrix();
      for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(identity[i][k], i == k ? 1.0f : 0.0f, 1e-4f);
      }

      // World setters land where asked, through the same parents.
      const glm::vec3 target(7, -3, 4);
      c.SetPosition(target);
      ExpectNear(c.position(), target);
      // The local position must be the target carried back through both parents, which shows that
      // the setter stored a converted value.
      ExpectNear(c.localPosition(), Apply(glm::inverse(above), target));
      const glm::quat turn = glm::angleAxis(glm::radians(33.0f), glm::normalize(glm::vec3(1, 2, 3)));
      c.SetRotation(turn);
      ExpectSameRotation(c.rotation(), turn);
      ExpectNear(c.position(), target);  // turning leaves the position

      // A change above reaches every cached world value below it.
      const glm::vec3 siblingBefore = sibling.transform().position();
      // Reading the sibling before the grandparent moves gives it a world value that the move
      // makes stale, so the later check would catch a missed update.
      ExpectNear(siblingBefore, Apply(above * MatrixOf(siblingPlacement), glm::vec3(0)));
      Placement moved = g;
      moved.position += glm::vec3(3, 0, -1);
      moved.degrees += 15;
      Place(grand.transform(), moved);
      const glm::mat4 movedAbove = MatrixOf(moved) * MatrixOf(p);
      // SetPosition left the child with the local position inverse(above) * target. Moving the
      // grandparent keeps that local value, so the new world position is the same value seen
      // through movedAbove.
      ExpectNear(c.position(), Apply(movedAbove * glm::inverse(above), target));
      ExpectNear(sibling.transform().position(), Apply(movedAbove * MatrixOf(siblingPlacement), glm::vec3(0)));
      // The same reasoning for rotation: the local turn is the inverse of the old parents'
      // rotation times the requested turn, now placed under the moved parents.
      ExpectSameRotation(c.rotation(),
                         RotationOf(moved) * RotationOf(p) * glm::inverse(RotationOf(g) * RotationOf(p)) * turn);
      scene().DestroyImmediate(grand);
    }
  }
}

// Covers 32 cases: both modes with four old and four new parent placements. The parents scale
// uniformly because a rotated child under a non-uniform scale can have a skewed world shape, which
// no local position, rotation and scale could reproduce.
TEST_F(TransformTest, SetParentKeepsTheWorldPlacementOrTheLocalValues) {
  const Placement local{{1, 2, 3}, {0, 1, 0}, 30, {1, 1, 1}};
  for (bool worldPositionStays : {true, false}) {
    for (const Placement& from : kUniform) {
      for (const Placement& to : kUniform) {
        SCOPED_TRACE(std::string(worldPositionStays ? "world stays: " : "local stays: ") + Describe(from) + " -> " +
                     Describe(to));
        GameObject& a = Create("A");
        GameObject& b = Create("B");
        GameObject& child = Create("C", &a);
        Place(a.transform(), from);
        Place(b.transform(), to);
        Transform& c = child.transform();
        Place(c, local);
        // The world values have to be read before SetParent, as they are the reference for the
        // mode that keeps them.
        const glm::vec3 worldBefore = c.position();
        const glm::quat rotationBefore = c.rotation();
        const glm::vec3 scaleBefore = c.lossyScale();

        c.SetParent(&b.transform(), worldPositionStays);
        EXPECT_EQ(c.parent(), &b.transform());
        EXPECT_EQ(b.transform().childCount(), 1);
        EXPECT_EQ(a.transform().childCount(), 0);
        if (worldPositionStays) {
          ExpectNear(c.position(), worldBefore);
          ExpectSameRotation(c.rotation(), rotationBefore);
          ExpectNear(c.lossyScale(), scaleBefore);
        } else {
          ExpectNear(c.localPosition(), local.position);
          ExpectSameRotation(c.localRotation(), RotationOf(local));
          ExpectNear(c.localScale(), local.scale);
          // With local values kept, the object moves in the world. Under a parent at (5, -2, 3)
          // turned 90 degrees about y, local (1, 2, 3) turns to (3, 2, -1) and lands at (8, 0, 2).
          ExpectNear(c.position(), Apply(MatrixOf(to), local.position));
        }

        const glm::vec3 worldNow = c.position();
        // Without a parent, local and world space coincide, so both positions must equal the one
        // read just before detaching.
        c.SetParent(nullptr, true);
        EXPECT_EQ(c.parent(), nullptr);
        ExpectNear(c.position(), worldNow);
        ExpectNear(c.localPosition(), worldNow);
        scene().DestroyImmediate(a);
        scene().DestroyImmediate(b);
        // The child was detached above and no longer belongs to either parent, so it needs its own
        // removal.
        scene().DestroyImmediate(child);
      }
    }
  }
}

// C is a grandchild of A, so hanging A under C would close a loop. The refused call must leave
// both ends of the link untouched, and parenting A to itself is the shortest such loop. C still
// following A's offset of (1, 0, 0) shows that the chain is whole.
TEST_F(TransformTest, SetParentRefusesToMakeACycle) {
  GameObject& a = Create("A");
  GameObject& b = Create("B", &a);
  GameObject& c = Create("C", &b);
  a.transform().SetLocalPosition({1, 0, 0});
  a.transform().SetParent(&c.transform());
  EXPECT_EQ(a.transform().parent(), nullptr);
  EXPECT_EQ(c.transform().childCount(), 0);
  EXPECT_EQ(b.transform().parent(), &a.transform());
  a.transform().SetParent(&a.transform());
  EXPECT_EQ(a.transform().parent(), nullptr);
  ExpectNear(c.transform().position(), {1, 0, 0});
}

// Unrotated, forward is +z, right is +x and up is +y. A turn of +90 about y takes +z to +x and +x
// to -z, which fixes the sign convention for the angles.
TEST_F(TransformTest, AxesFollowTheRotation) {
  struct Case {
    const char* name;
    glm::vec3 euler;
    glm::vec3 forward, right, up;
  };
  const std::vector<Case> cases = {
      {"none", {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {"+90 about y", {0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {"180 about y", {0, 180, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
      {"+90 about x looks down", {90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {"+90 about z", {0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
  };
  GameObject& turned = Create("Turned");
  turned.transform().SetEulerAngles({0, 90, 0});
  GameObject& kid = Create("Kid", &turned);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    GameObject& o = Create("O");
    o.transform().SetEulerAngles(test.euler);
    ExpectNear(o.transform().forward(), test.forward, 1e-5f);
    ExpectNear(o.transform().right(), test.right, 1e-5f);
    ExpectNear(o.transform().up(), test.up, 1e-5f);
    ExpectNear(o.transform().TransformDirection({0, 0, 1}), test.forward, 1e-5f);
    // The same turn under a parent turned +90 about y: the parent's turn comes on top.
    kid.transform().SetLocalEulerAngles(test.euler);
    // Applied from the left, since the parent's turn acts on the already turned child. For "+90
    // about y", forward (1, 0, 0) becomes (0, 0, -1) in the world.
    const glm::quat parentTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    ExpectNear(kid.transform().forward(), parentTurn * test.forward, 1e-5f);
    ExpectNear(kid.transform().up(), parentTurn * test.up, 1e-5f);
  }
}

// No target lies straight above or below either viewing position, where an upright up direction
// would be undefined. The held object sits under a moved, tilted and scaled parent, so LookAt must
// also convert its world rotation to a local one.
TEST_F(TransformTest, LookAtTurnsForwardTowardTheTargetKeepingUpUpright) {
  const std::vector<glm::vec3> targets = {{1, 2, 10}, {4, 2, 3}, {1, 2, -5}, {-2, 2, 0}, {2, 3, 4}, {0, -1, 7}};
  GameObject& parent = Create("Parent");
  parent.transform().SetPosition({-3, 1, 2});
  parent.transform().SetRotation(glm::angleAxis(glm::radians(50.0f), glm::normalize(glm::vec3(1, 1, 0))));
  parent.transform().SetLocalScale({2, 2, 2});
  GameObject& free = Create("Free");
  GameObject& held = Create("Held", &parent);
  GameObject& marker = Create("Marker");
  for (const glm::vec3& target : targets) {
    SCOPED_TRACE(::testing::PrintToString(std::vector<float>{target.x, target.y, target.z}));
    for (GameObject* o : {&free, &held}) {
      Transform& t = o->transform();
      // Set again in each round, because the end of the loop body moves the free object to the
      // origin.
      t.SetPosition({1, 2, 3});
      t.LookAt(target);
      const glm::vec3 want = glm::normalize(target - glm::vec3(1, 2, 3));
      ExpectNear(t.forward(), want, 1e-4f);
      ExpectNear(t.position(), {1, 2, 3});
      // A level right axis rules out roll but would also allow hanging upside down, which the
      // check on up excludes.
      EXPECT_NEAR(t.right().y, 0.0f, 1e-4f) << "no roll";
      EXPECT_GT(t.up().y, 0.0f);
      EXPECT_NEAR(glm::dot(t.up(), t.forward()), 0.0f, 1e-4f);
    }
    marker.transform().SetPosition(target);
    // From the origin, the direction to the marker is the target itself, so normalizing it gives
    // the expected forward.
    free.transform().SetPosition({0, 0, 0});
    free.transform().LookAt(marker.transform());
    ExpectNear(free.transform().forward(), glm::normalize(target), 1e-4f);
  }
  // Looking at its own position, or along no direction, changes nothing.
  const glm::quat before = free.transform().rotation();
  // Both calls supply a zero-length direction, which cannot be normalized, so the rotation must
  // stay as it was.
  free.transform().LookAt(free.transform().position());
  free.transform().SetForward({0, 0, 0});
  ExpectSameRotation(free.transform().rotation(), before);
}

// Probes log the messages their objects receive. Each log.Take() is compared right after a single
// change, so an entry can be traced to the reparenting that caused it.
TEST_F(TransformTest, MovingUnderAnInactiveParentDisablesTheSubtree) {
  GameObject& shelf = Create("Shelf");
  shelf.SetActive(false);
  GameObject& box = Create("Box");
  GameObject& item = Create("Item", &box);
  AddProbe(box);
  AddProbe(item);
  Step();
  // Drops what the probes logged while being set up, leaving just the messages caused by the
  // moves.
  log.Clear();

  box.transform().SetParent(&shelf.transform());
  // The order between box and item is left open; what counts is that each is told exactly once.
  EXPECT_THAT(log.Take(), UnorderedElementsAre("Box.OnDisable", "Item.OnDisable"));
  EXPECT_FALSE(item.activeInHierarchy());
  EXPECT_TRUE(box.activeSelf());
  Step();
  EXPECT_THAT(log.Take(), IsEmpty());

  box.transform().SetParent(nullptr);
  // OnEnable comes back without a second Awake, since both objects had already awakened before the
  // move.
  EXPECT_THAT(log.Take(), UnorderedElementsAre("Box.OnEnable", "Item.OnEnable"));
  EXPECT_TRUE(item.activeInHierarchy());

  // Never awakened under the inactive shelf; moved out, it wakes at once.
  GameObject& stored = Create("Stored", &shelf);
  AddProbe(stored);
  EXPECT_THAT(log.Take(), IsEmpty());
  stored.transform().SetParent(nullptr);
  // Here the order matters: Awake precedes OnEnable, and both arrive within SetParent, as no Step
  // runs in between.
  EXPECT_THAT(log.Take(), ElementsAre("Stored.Awake", "Stored.OnEnable"));

  // An object inactive itself stays so under an active parent.
  GameObject& off = Create("Off");
  off.SetActive(false);
  AddProbe(off);
  // The box has left the shelf and is active again, so the object's own inactive flag is what
  // keeps it silent.
  off.transform().SetParent(&box.transform());
  EXPECT_FALSE(off.activeInHierarchy());
  EXPECT_THAT(log.Take(), IsEmpty());
}

}  // namespace
}  // namespace clinic::test
