/*
 * Runs a real engine a known number of fixed steps and checks what the physics world did with
 * bodies, triggers, queries, layers and shapes. Small components do the driving and listening:
 * some push nodes or bodies each step, while a listener counts every notification and writes it to
 * a shared log with the step number in front. Tests build objects through fixture helpers, step
 * the world, then compare positions, counters and log lines with values worked out from a 0.02 s
 * step. Order matters throughout: fields are filled before components wake, and several tests run
 * one step before moving a node, so that the move itself is what the world sees. The last part
 * runs one crowded scene twice and demands identical text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/EngineFixture.h"
#include "platform/physics/LayerMask.h"
#include "platform/base/Maths.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/time/Time.h"

namespace clinic::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes every physics notification it gets into the current log as
// "<step>:<who>.<Event>(<other>)", and keeps the last contact it was told about.
class Reporter : public ComponentOf<Reporter> {
 public:
  // Trigger and collision counts are kept apart so that a test can tell an overlap from a solid
  // contact. They are never reset, so a test that needs a fresh count makes a new object or
  // compares with an earlier value.
  int enters = 0, stays = 0, exits = 0;
  int collisionEnters = 0, collisionStays = 0, collisionExits = 0;
  // Overwritten by enter, stay and exit alike. A test that wants the data of the impact must stop
  // stepping at the enter, and after an exit this holds the exit's contact, which is expected to
  // have no contact points.
  Collision lastContact;
  // Optional hooks; an empty one is skipped. They let a test look at the scene, or change it, in
  // the middle of the reports instead of after the step.
  std::function<void(Reporter&, Collider&)> onTriggerEnter;
  std::function<void(const Collision&)> onCollisionEnter;

  // The number comes first in each log line so that std::stoi can read it back:
  // "25:Ball.CollisionEnter(Pusher)" gives 25, because parsing stops at the colon. Without a
  // physics world in the current engine the step is 0.
  static std::string Step() {
    PhysicsWorld* world = Engine::Current().FindSubsystem<PhysicsWorld>();
    return std::to_string(world ? world->stepCount() : 0);
  }
  // A contact hands its object over as a pointer, so a missing one is written as "?" instead of
  // being dereferenced.
  void Note(const char* what, const GameObject* other) {
    Log(Step() + ":" + gameObject().name() + "." + what + "(" + (other ? other->name() : "?") + ")");
  }

  void OnTriggerEnter(Collider& other) override {
    ++enters;
    Note("TriggerEnter", &other.gameObject());
    // The hook runs last because it may destroy the other object. By then the count and the log
    // line, which needs the other's name, are already made.
    if (onTriggerEnter) onTriggerEnter(*this, other);
  }
  void OnTriggerStay(Collider& other) override {
    ++stays;
    Note("TriggerStay", &other.gameObject());
  }
  void OnTriggerExit(Collider& other) override {
    ++exits;
    Note("TriggerExit", &other.gameObject());
  }
  void OnCollisionEnter(const Collision& c) override {
    ++collisionEnters;
    lastContact = c;
    Note("CollisionEnter", c.gameObject());
    if (onCollisionEnter) onCollisionEnter(c);
  }
  void OnCollisionStay(const Collision& c) override {
    ++collisionStays;
    lastContact = c;
    Note("CollisionStay", c.gameObject());
  }
  void OnCollisionExit(const Collision& c) override {
    ++collisionExits;
    lastContact = c;
    Note("CollisionExit", c.gameObject());
  }
};

// Moves its node by a fixed velocity every physics step (how navigation moves people).
class Mover : public ComponentOf<Mover> {
 public:
  glm::vec3 velocity{0.0f};
  // Writes the node and never a body, so the physics world has to notice the change by itself. At
  // 2 m/s and a 0.02 s step the node moves 0.04 m each time.
  void FixedUpdate() override { transform().Translate(velocity * Time::deltaTime(), true); }
};

// Sets its body's velocity every physics step (how the player's controller drives it).
class Driver : public ComponentOf<Driver> {
 public:
  glm::vec3 velocity{0.0f};
  // Replaces the whole velocity, the vertical part included, so speed gained by falling does not
  // build up while this runs. It needs a Rigidbody on the same node.
  void FixedUpdate() override { GetComponent<Rigidbody>()->SetVelocity(velocity); }
};

// Shared fixture. The builders nest: Object makes a placed node, the others add components to it,
// and those that assign component fields do so inside Build. A node made with Object alone gets
// its components while the scene is live.
class PhysicsTest : public EngineFixture {
 protected:
  // One frame holding exactly one physics step.
  void Steps(int n) {
    // A frame as long as the fixed step gives one step per frame, so n steps are n times 0.02 s
    // and the tests can turn counts into seconds: 50 steps are one second.
    for (int i = 0; i < n; ++i) engine().Frame(Time::fixedDeltaTime());
  }
  PhysicsWorld& world() { return engine().Subsystem<PhysicsWorld>(); }

  // The position is set before a caller adds colliders or bodies, so they begin at this place and
  // are not seen as moved to it.
  GameObject& Object(const std::string& name, const glm::vec3& position) {
    GameObject& o = Create(name);
    o.transform().SetPosition(position);
    return o;
  }

  // A 40 x 1 x 40 box whose top is y = 0.
  GameObject& BoxFloor() {
    return Build([&]() -> GameObject& {
      // The box is centred on its node, so a height of 1 with the centre at -0.5 puts the top at
      // 0.
      GameObject& o = Object("Floor", {0, -0.5f, 0});
      o.AddComponent<BoxCollider>().size = {40, 1, 40};
      return o;
    });
  }

  // The same floor as two triangles at y = 0, facing up.
  GameObject& MeshFloor() {
    GameObject& o = Object("Floor", {0, 0, 0});
    auto& mesh = o.AddComponent<MeshCollider>();
    // The winding decides which way the triangles face. For 0, 1, 2 the edges are (0, 0, 40) and
    // (40, 0, 40), and their cross product is (0, 1600, 0), straight up; 0, 2, 3 gives the same.
    // Swapping two indices would turn that triangle over.
    mesh.SetMesh({{-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -20}}, {0, 1, 2, 0, 2, 3});
    return o;
  }

  // A trigger box without a body, so by itself it blocks nothing. The position is the centre: at y
  // = 0.5 with height 1 it stands on the floor.
  GameObject& Zone(const std::string& name, const glm::vec3& position, const glm::vec3& size) {
    return Build([&]() -> GameObject& {
      GameObject& o = Object(name, position);
      auto& box = o.AddComponent<BoxCollider>();
      box.size = size;
      box.isTrigger = true;
      o.AddComponent<Reporter>();
      return o;
    });
  }

  // The position is the ball's centre, so a ball at rest on the floor has y equal to its radius.
  // The gravity flag is set before the body wakes.
  GameObject& Ball(const std::string& name, const glm::vec3& position, float radius = 0.5f, bool gravity = true) {
    return Build([&]() -> GameObject& {
      GameObject& o = Object(name, position);
      o.AddComponent<SphereCollider>().radius = radius;
      o.AddComponent<Rigidbody>().useGravity = gravity;
      o.AddComponent<Reporter>();
      return o;
    });
  }

  // The player: a capsule 1.8 tall standing on its node, a body that never tips over.
  GameObject& Player(const std::string& name, const glm::vec3& position, bool gravity = true) {
    return Build([&]() -> GameObject& { return MakePlayer(name, position, gravity); });
  }
  // The work is apart from Player so that it can run inside Build. The centre at 0.9 with a height
  // of 1.8 makes the capsule span 0 to 1.8 above the node, so the node's y is the height of the
  // feet and 0 means standing on the floor. Friction is 0 here; a test that needs grip sets its
  // own.
  GameObject& MakePlayer(const std::string& name, const glm::vec3& position, bool gravity) {
    GameObject& o = Object(name, position);
    auto& capsule = o.AddComponent<CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    capsule.center = {0, 0.9f, 0};
    capsule.friction = 0.0f;
    auto& body = o.AddComponent<Rigidbody>();
    body.constraints = RigidbodyConstraints::FreezeRotation;
    body.useGravity = gravity;
    o.AddComponent<Reporter>();
    return o;
  }

  // A customer: the same capsule without a body, walked by its node.
  GameObject& Walker(const std::string& name, const glm::vec3& position) {
    return Build([&]() -> GameObject& { return MakeWalker(name, position); });
  }
  // There is no Rigidbody, so neither gravity nor contacts move it; the Mover alone does, and it
  // stands still until a test gives that Mover a velocity.
  GameObject& MakeWalker(const std::string& name, const glm::vec3& position) {
    GameObject& o = Object(name, position);
    auto& capsule = o.AddComponent<CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    capsule.center = {0, 0.9f, 0};
    o.AddComponent<Reporter>();
    o.AddComponent<Mover>();
    return o;
  }

  // The text picks the lines: "Trigger" gathers enters, stays and exits together, while
  // "Ball.CollisionEnter(Pusher)" picks one side of one pair.
  std::vector<std::string> Lines(std::string_view part) const { return log.Matching(part); }

  // Authored fields are set between BeginBuild and EndBuild, before the components wake.
  template <class Fn>
  auto Build(Fn fn) -> decltype(fn()) {
    // Components added from here on wait to wake until EndBuild, so the order in which fn fills
    // their fields does not matter.
    scene().BeginBuild();
    struct End {
      Scene& s;
      // A destructor closes the build, so it happens after fn has finished and also when fn leaves
      // by an exception. A scene left open would keep later objects from waking.
      ~End() { s.EndBuild(); }
    } end{scene()};
    // The return type is decltype(fn()), so a lambda declared to return GameObject& passes the
    // reference through. Without that declared type a lambda would try to return the object by
    // value.
    return fn();
  }
};

// ---- Bodies ----

struct FloorCase {
  // Becomes the test's name suffix, so it must be unique within the suite and hold only letters,
  // digits or underscores.
  const char* name;
  bool mesh;
};

// Runs the same fall on a box and on a triangle mesh, so both floors have to give the same resting
// height, normals and reports.
class FallTest : public PhysicsTest, public ::testing::WithParamInterface<FloorCase> {};

TEST_P(FallTest, BallFallsUnderGravityOntoTheFloorAndRests) {
  GameObject& floor = GetParam().mesh ? MeshFloor() : BoxFloor();
  // Neither floor builder adds a Reporter, so one is added here to hear the floor's side of the
  // contact.
  floor.AddComponent<Reporter>();
  GameObject& ball = Ball("Ball", {0, 5, 0});
  auto& body = *ball.GetComponent<Rigidbody>();

  Steps(25);  // half a second of free fall
  const float t = 0.5f;
  // The steps are semi-implicit, so the ball falls a little further than the exact formula: 9.81 *
  // 0.0004 * (25 * 26 / 2) = 1.275 m against 1.226 m. The tolerance of 0.08 covers that 0.05 m
  // gap.
  EXPECT_NEAR(ball.transform().position().y, 5.0f - 0.5f * 9.81f * t * t, 0.08f) << "falls at g";
  EXPECT_NEAR(body.velocity().y, -9.81f * t, 0.05f);
  EXPECT_EQ(ball.transform().position(), body.position()) << "the node follows the body";

  // The ball's underside starts 4.5 m up and lands after about 0.96 s, near step 48. Stopping at
  // step 150 leaves about two seconds to settle and to collect stays.
  Steps(125);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.03f) << "rests on the floor";
  EXPECT_NEAR(glm::length(body.velocity()), 0.0f, 0.05f);
  EXPECT_NEAR(ball.transform().position().x, 0.0f, 1e-3f);

  auto& reporter = *ball.GetComponent<Reporter>();
  auto& floorReporter = *floor.GetComponent<Reporter>();
  // One enter and no exit also shows that the ball did not bounce off or flicker in and out of
  // contact while settling.
  EXPECT_EQ(reporter.collisionEnters, 1);
  EXPECT_EQ(floorReporter.collisionEnters, 1) << "both sides are told";
  EXPECT_EQ(reporter.collisionExits, 0);
  EXPECT_GT(reporter.collisionStays, 50) << "a resting contact stays";
  ASSERT_GT(reporter.lastContact.contactCount(), 0);
  // Each side gets the normal pointing from the other object towards itself, so the two reports
  // carry opposite signs: +1 for the ball above, -1 for the floor below.
  EXPECT_NEAR(reporter.lastContact.contacts[0].normal.y, 1.0f, 1e-3f) << "from the floor towards the ball";
  EXPECT_NEAR(floorReporter.lastContact.contacts[0].normal.y, -1.0f, 1e-3f);
  EXPECT_NEAR(reporter.lastContact.contacts[0].point.y, 0.0f, 0.03f);
  EXPECT_EQ(reporter.lastContact.collider.get(), floor.GetComponent<Collider>());
  // The rigidbody in a contact is the other side's. It is empty for the ball, which met a bare
  // collider, and names the ball's body in the floor's report.
  EXPECT_FALSE(reporter.lastContact.rigidbody) << "the floor has no body";
  EXPECT_EQ(floorReporter.lastContact.rigidbody.get(), &body);

  // Lifted off the floor: the contact ends on both sides.
  ball.transform().SetPosition({0, 3, 0});
  // Two steps from y = 3 drop the ball only about a centimetre, so it cannot land again before the
  // exits are counted.
  Steps(2);
  EXPECT_EQ(reporter.collisionExits, 1);
  EXPECT_EQ(floorReporter.collisionExits, 1);
  // The exit overwrote lastContact, so this reads the exit's own contact, which has no points
  // left.
  EXPECT_EQ(reporter.lastContact.contactCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Floors, FallTest, ::testing::Values(FloorCase{"Box", false}, FloorCase{"Mesh", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ContactCarriesTheRelativeVelocityOfTheImpact) {
  // Only the floor needs a Reporter here, as Ball adds its own. The floor is also made before the
  // ball, and the order of the log lines below depends on that.
  BoxFloor().AddComponent<Reporter>();
  GameObject& ball = Ball("Ball", {0, 2.5f, 0});
  auto& reporter = *ball.GetComponent<Reporter>();
  // Stops at the first enter, since a stay one step later would overwrite lastContact with a
  // resting contact. The underside falls 2 m in about 0.64 s, some 32 steps, so the limit of 60 is
  // reached only if no contact comes.
  for (int i = 0; i < 60 && reporter.collisionEnters == 0; ++i) Steps(1);
  ASSERT_EQ(reporter.collisionEnters, 1);
  // Other minus this: the floor came up at the ball at about sqrt(2 g h).
  EXPECT_NEAR(reporter.lastContact.relativeVelocity.y, std::sqrt(2.0f * 9.81f * 2.0f), 0.3f);
  EXPECT_NEAR(reporter.lastContact.relativeVelocity.x, 0.0f, 1e-3f);
  // In the report to the ball, thisCollider is the ball's own collider; the other side's is in the
  // collider field.
  EXPECT_EQ(reporter.lastContact.thisCollider.get(), ball.GetComponent<Collider>());
  const std::vector<std::string> enters = Lines("CollisionEnter");
  ASSERT_EQ(enters.size(), 2u);
  EXPECT_THAT(enters[0], ::testing::EndsWith("Floor.CollisionEnter(Ball)")) << "the floor was made first";
  EXPECT_THAT(enters[1], ::testing::EndsWith("Ball.CollisionEnter(Floor)"));
}

// Also fixes the integration scheme, not just the direction. After 50 steps semi-implicit motion
// gives 9.81 * 0.0004 * (50 * 51 / 2) = 5.003 m, while the exact half g t² is 4.905 m; the
// tolerance of 0.02 tells them apart.
TEST_F(PhysicsTest, GravityIsAVectorAndBodiesMayIgnoreIt) {
  struct Case {
    glm::vec3 gravity;
    bool useGravity;
    glm::vec3 expected;  // displacement after one second
  };
  const Case cases[] = {
      {{0, -9.81f, 0}, true, {0, -9.81f * 0.51f, 0}},  // semi-implicit steps: g·dt²·n(n+1)/2
      {{0, 0, 4}, true, {0, 0, 4 * 0.51f}},
      {{0, -9.81f, 0}, false, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "gravity " << c.gravity.y << "," << c.gravity.z << " use " << c.useGravity);
    // Gravity is global to the physics, so each case sets its own and does not lean on what the
    // case before left behind.
    Physics::SetGravity(c.gravity);
    EXPECT_EQ(Physics::gravity(), c.gravity);
    GameObject& ball = Ball("Ball", {0, 100, 0});
    // Ball has already woken the body with gravity on; the flag is changed before the first step,
    // so the whole second runs with the case's value.
    ball.GetComponent<Rigidbody>()->useGravity = c.useGravity;
    Steps(50);
    const glm::vec3 moved = ball.transform().position() - glm::vec3(0, 100, 0);
    EXPECT_NEAR(moved.x, c.expected.x, 0.02f);
    EXPECT_NEAR(moved.y, c.expected.y, 0.02f);
    EXPECT_NEAR(moved.z, c.expected.z, 0.02f);
    // Removed at once, so the next case's ball starts in an empty world at the same spot.
    scene().DestroyImmediate(ball);
  }
}

// Separates the value a body reports from the motion it makes: the new velocity can be read
// immediately, while the position waits for a step.
TEST_F(PhysicsTest, SetVelocityTakesEffectAtTheNextStepAndIsFollowed) {
  GameObject& ball = Ball("Ball", {1, 2, 3});
  auto& body = *ball.GetComponent<Rigidbody>();
  body.useGravity = false;
  Steps(1);
  body.SetVelocity({2, 0, -1});
  EXPECT_EQ(body.velocity(), glm::vec3(2, 0, -1)) << "reads back at once";
  EXPECT_EQ(body.position(), glm::vec3(1, 2, 3)) << "but nothing moved yet";
  // One second at (2, 0, -1) takes the ball from (1, 2, 3) to (3, 2, 2).
  Steps(50);
  const glm::vec3 p = ball.transform().position();
  EXPECT_NEAR(p.x, 3.0f, 1e-3f);
  EXPECT_NEAR(p.y, 2.0f, 1e-3f);
  EXPECT_NEAR(p.z, 2.0f, 1e-3f);
  EXPECT_NEAR(body.velocity().x, 2.0f, 1e-4f);

  // A frozen axis drops that part of the velocity.
  body.constraints = RigidbodyConstraints::FreezePositionX;
  // Set again after the constraint, with the same x part. Over the next second z goes from 2 to 1
  // while x stays at 3, so only the frozen axis lost its motion.
  body.SetVelocity({2, 0, -1});
  Steps(50);
  EXPECT_NEAR(ball.transform().position().x, 3.0f, 1e-3f);
  EXPECT_NEAR(ball.transform().position().z, 1.0f, 1e-3f);
}

// Covers the two ways to put a dynamic body somewhere. In both, the jump must not be taken for
// speed: the body starts from the new place and keeps the velocity it had.
TEST_F(PhysicsTest, NodeMovedByTheGameTeleportsTheBodyKeepingItsVelocity) {
  GameObject& ball = Ball("Ball", {0, 10, 0});
  auto& body = *ball.GetComponent<Rigidbody>();
  body.useGravity = false;
  body.SetVelocity({1, 0, 0});
  Steps(10);
  ball.transform().SetPosition({-5, 10, 0});
  Steps(1);
  // The step after the jump still moves the body, so it stands 1 m/s * 0.02 s = 0.02 m past the
  // place it was put.
  EXPECT_NEAR(ball.transform().position().x, -5.0f + 0.02f, 1e-4f);
  EXPECT_NEAR(body.velocity().x, 1.0f, 1e-4f);

  body.MovePosition({7, 10, 0});
  Steps(1);
  EXPECT_NEAR(ball.transform().position().x, 7.0f + 0.02f, 1e-4f) << "MovePosition puts a dynamic body there";
}

// Follows one body through three states: kinematic and led by its node, dynamic and falling, then
// kinematic again. Each switch must take the current place over, with no jump back to an older
// one.
TEST_F(PhysicsTest, KinematicBodyFollowsItsNodeAndPushesDynamicBodies) {
  BoxFloor();
  GameObject& ball = Ball("Ball", {2, 0.5f, 0});
  GameObject& pusher = Object("Pusher", {0, 0.5f, 0});
  pusher.AddComponent<BoxCollider>().size = {1, 1, 1};
  auto& kinematic = pusher.AddComponent<Rigidbody>();
  kinematic.isKinematic = true;
  pusher.AddComponent<Mover>().velocity = {2, 0, 0};
  Steps(50);
  EXPECT_NEAR(pusher.transform().position().y, 0.5f, 1e-5f) << "gravity does not move a kinematic body";
  EXPECT_NEAR(pusher.transform().position().x, 2.0f, 1e-3f) << "its node moves it";
  EXPECT_NEAR(kinematic.position().x, 2.0f, 1e-3f);
  // After 50 steps the pusher's centre is at 2 and its face at 2.5. A ball of radius 0.5 kept
  // ahead of that face has its centre at 3 or beyond.
  EXPECT_GT(ball.transform().position().x, 2.9f) << "the ball was pushed ahead of it";
  const std::vector<std::string> met = Lines("Ball.CollisionEnter(Pusher)");
  ASSERT_FALSE(met.empty());
  // The face starts at 0.5 and the ball's near side at 1.5, a gap of 1 m. At 0.04 m per step that
  // closes in 25 steps, and std::stoi reads the step from the front of the line.
  EXPECT_NEAR(std::stoi(met[0]), 25, 1) << "they meet when the box's face reaches the ball, after 1 m";

  // Made dynamic, it falls like anything else.
  pusher.GetComponent<Mover>()->SetEnabled(false);
  // Placed at x = -5, well away from the ball, so it lands on bare floor. The Mover is off by now;
  // if it still wrote the node on each step, the body would be carried along instead of just
  // falling.
  pusher.transform().SetPosition({-5, 3, 0});
  kinematic.isKinematic = false;
  // Falling from 3 to 0.5 takes about 0.7 s; the 2 s given here leave time to come to rest.
  Steps(100);
  EXPECT_NEAR(pusher.transform().position().y, 0.5f, 0.03f);

  // And kinematic again, it stays where the fall left it.
  const glm::vec3 landed = pusher.transform().position();
  // Switching back must adopt the landed place. If the body held on to a position from its earlier
  // kinematic time, the node would be pulled back there.
  kinematic.isKinematic = true;
  Steps(5);
  EXPECT_NEAR(glm::length(pusher.transform().position() - landed), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(kinematic.position() - landed), 0.0f, 1e-4f);
}

// Here the body is moved and the node follows, the reverse of a Mover. A kinematic body reaches
// the target during the step and reports the speed of that sweep, 1 m / 0.02 s = 50 m/s, while a
// dynamic one keeps its old velocity.
TEST_F(PhysicsTest, KinematicMovePositionSweepsAndTheNodeFollows) {
  GameObject& pusher = Object("Pusher", {0, 0, 0});
  pusher.AddComponent<BoxCollider>();
  auto& kinematic = pusher.AddComponent<Rigidbody>();
  kinematic.isKinematic = true;
  Steps(1);
  kinematic.MovePosition({1, 0, 0});
  Steps(1);
  EXPECT_EQ(pusher.transform().position(), glm::vec3(1, 0, 0));
  EXPECT_NEAR(kinematic.velocity().x, 1.0f / Time::fixedDeltaTime(), 1e-2f) << "a sweep, not a jump";
}

// The free case is the control: it proves that this collision does tip a capsule over, so the
// frozen one staying upright means something.
TEST_F(PhysicsTest, FrozenRotationKeepsTheCharacterUpright) {
  struct Case {
    const char* name;
    RigidbodyConstraints constraints;
    bool upright;
  };
  const Case cases[] = {
      {"free", RigidbodyConstraints::None, false},
      {"frozen", RigidbodyConstraints::FreezeRotation, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& floor = BoxFloor();
    // A knee-high step across the way: the capsule runs into it at walking pace.
    GameObject& step = Object("Step", {1.5f, 0.2f, 0});
    // The step's near face is at 1.5 - 0.25 = 1.25, so the capsule of radius 0.3 meets it at x =
    // 0.95, after about 16 of the 60 steps. The step is 0.4 high, below the capsule's middle at
    // 0.9, so the blow turns a free body over.
    step.AddComponent<BoxCollider>().size = {0.5f, 0.4f, 4};
    GameObject& player = Player("Player", {0, 0, 0});
    player.GetComponent<CapsuleCollider>()->friction = 0.5f;
    player.GetComponent<Rigidbody>()->constraints = c.constraints;
    player.AddComponent<Driver>().velocity = {3, 0, 0};
    Steps(60);
    const glm::vec3 up = player.transform().up();
    // An up.y of 0.999 is a tilt of about 2.6 degrees, so small wobble still counts as upright.
    EXPECT_EQ(up.y > 0.999f, c.upright) << "up = " << up.x << "," << up.y << "," << up.z;
    // All three objects go before the next case; otherwise a second floor, step and player would
    // be made in the same places.
    scene().DestroyImmediate(player);
    scene().DestroyImmediate(step);
    scene().DestroyImmediate(floor);
  }

  // The game still turns a frozen body by its node.
  GameObject& player = Player("Turned", {0, 0, 0}, false);
  Steps(1);
  const glm::quat facing = Maths::Euler({0, 90, 0});
  player.transform().SetRotation(facing);
  // This spin would add 1 rad over the 10 steps below. With the rotation frozen it must have no
  // effect, while the turn set through the node stays, in the node and the body alike.
  player.GetComponent<Rigidbody>()->SetAngularVelocity({0, 5, 0});
  Steps(10);
  EXPECT_NEAR(Maths::Angle(player.transform().rotation(), facing), 0.0f, 1e-3f);
  EXPECT_NEAR(Maths::Angle(player.GetComponent<Rigidbody>()->rotation(), facing), 0.0f, 1e-3f);
}

TEST_F(PhysicsTest, SleepingBodyWakesWhenItsVelocityIsSet) {
  BoxFloor();
  GameObject& ball = Ball("Ball", {0, 0.5f, 0});
  auto& body = *ball.GetComponent<Rigidbody>();
  // Four seconds on the floor give the body time to settle and fall asleep by itself.
  Steps(200);
  EXPECT_TRUE(body.IsSleeping()) << "at rest long enough";
  body.SetVelocity({0, 3, 0});
  EXPECT_FALSE(body.IsSleeping());
  Steps(5);
  // Five steps up at 3 m/s against gravity give 0.5 + 0.3 - 0.06 = 0.74. A body that had stayed
  // asleep would still be at 0.5.
  EXPECT_GT(ball.transform().position().y, 0.7f);
  // Asked to sleep in mid-air, the body stays asleep through a step even though gravity would pull
  // it; WakeUp then undoes that.
  body.Sleep();
  Steps(1);
  EXPECT_TRUE(body.IsSleeping());
  body.WakeUp();
  Steps(1);
  EXPECT_FALSE(body.IsSleeping());
}

TEST_F(PhysicsTest, CustomerWalkingIntoTheSleepingPlayerWakesAndPushesIt) {
  BoxFloor();
  GameObject& player = Player("Player", {0, 0, 0});
  // Three seconds of standing put the player to sleep. The check below makes sure of it, as an
  // awake player would not show that the customer can wake it.
  Steps(150);
  ASSERT_TRUE(player.GetComponent<Rigidbody>()->IsSleeping());
  // The customer has no body. It starts 2 m away and the two radii add up to 0.6, so it walks 1.4
  // m, 70 steps at 1 m/s, before they touch. The 30 steps left carry it another 0.6 m, pushing the
  // player ahead.
  GameObject& customer = Walker("Customer", {-2, 0, 0});
  customer.GetComponent<Mover>()->velocity = {1, 0, 0};
  glm::vec3 met(0.0f);
  // The velocity is kept at the enter, because the stays that follow overwrite the Reporter's
  // lastContact. Relative velocity is other minus this: the customer's 1 m/s less the player's 0.
  player.GetComponent<Reporter>()->onCollisionEnter = [&](const Collision& c) {
    if (c.gameObject() == &customer) met = c.relativeVelocity;
  };
  Steps(100);
  EXPECT_GT(player.transform().position().x, 0.3f) << "pushed along";
  EXPECT_NEAR(player.transform().position().y, 0.0f, 0.05f) << "still on its feet";
  EXPECT_EQ(Lines("Player.CollisionEnter(Customer)").size(), 1u);
  EXPECT_EQ(Lines("Customer.CollisionEnter(Player)").size(), 1u);
  EXPECT_NEAR(met.x, 1.0f, 0.05f) << "the customer's walking speed, as the player sees it";
}

// A collider belongs to the nearest story its parents tell: the handle has no body of its own, so
// it joins the cart's. The link has to follow the body being switched off, while the collider
// itself stays in the world.
TEST_F(PhysicsTest, CollidersBelowABodyMoveWithItAndLeaveItWhenItGoes) {
  GameObject& cart = Ball("Cart", {0, 10, 0}, 0.5f, false);
  GameObject& handle = Create("Handle", &cart);
  handle.transform().SetLocalPosition({0, 0, 2});
  auto& box = handle.AddComponent<BoxCollider>();
  box.size = {0.2f, 0.2f, 0.2f};
  EXPECT_EQ(box.attachedRigidbody(), cart.GetComponent<Rigidbody>());

  cart.GetComponent<Rigidbody>()->SetVelocity({1, 0, 0});
  Steps(50);
  RaycastHit hit;
  // After one second the cart is at x = 1 and the handle, 2 m along z, at (1, 10, 2). The ray
  // comes down on its top at 10.1, so it travels 9.9 m and misses the cart.
  ASSERT_TRUE(Physics::Raycast({1, 20, 2}, {0, -1, 0}, 20, hit));
  EXPECT_EQ(hit.collider.get(), &box) << "the handle went along";
  EXPECT_EQ(hit.rigidbody(), cart.GetComponent<Rigidbody>());
  EXPECT_EQ(hit.transform(), &cart.transform()) << "a hit names the body's node";
  EXPECT_NEAR(hit.distance, 20 - 10.1f, 5e-3f);

  // The collider must not vanish with its body: the same ray still finds it in the same place, now
  // with no rigidbody.
  cart.GetComponent<Rigidbody>()->SetEnabled(false);
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  ASSERT_TRUE(Physics::Raycast({1, 20, 2}, {0, -1, 0}, 20, hit));
  EXPECT_EQ(hit.collider.get(), &box) << "still there, now without a body";
  EXPECT_EQ(hit.rigidbody(), nullptr);
}

// ---- Triggers ----

struct PairingCase {
  // One kind of mover for the crossing test. It is handed a PhysicsTest because the struct is
  // declared before the suite that uses it.
  const char* name;
  std::function<GameObject&(PhysicsTest&)> make;  // the mover, at x = -3.01, heading +x at 2.5 m/s
  float radius;                                   // how far its shape reaches along x
};

// The builders are protected in the fixture. These using-declarations make three of them public,
// so the lambdas in the parameter list, which are not members, can call them.
class TriggerPairingTest : public PhysicsTest, public ::testing::WithParamInterface<PairingCase> {
 public:
  using PhysicsTest::Object;
  using PhysicsTest::Player;
  using PhysicsTest::Walker;
};

// The mover crosses a 2 m box zone on the floor: both sides hear one enter when the
// shapes first really overlap, a stay on every step between, and one exit when they part.
TEST_P(TriggerPairingTest, EnterStayExitOnBothSides) {
  GameObject& zone = Zone("Zone", {0, 0.5f, 0}, {2, 1, 2});
  GameObject& mover = GetParam().make(*this);
  const float speed = 2.5f;
  std::vector<float> enterX, exitX;
  // Runs during the report, so it records where the mover stood in the very step that found the
  // overlap.
  zone.GetComponent<Reporter>()->onTriggerEnter = [&](Reporter&, Collider&) {
    enterX.push_back(mover.transform().position().x);
  };
  // 140 steps of 0.05 m carry the mover 7 m, from -3.01 to 3.99, past the far side of the zone for
  // each radius used here.
  for (int i = 0; i < 140; ++i) {
    // Exits have no hook, so the count is compared before and after each step to find where the
    // mover was when the exit came.
    const int exitsBefore = zone.GetComponent<Reporter>()->exits;
    Steps(1);
    if (zone.GetComponent<Reporter>()->exits > exitsBefore) exitX.push_back(mover.transform().position().x);
  }
  // The zone's half width plus the mover's own reach, 1.3 for a radius of 0.3. From -3.01 in steps
  // of 0.05 the mover is at -1.31, still apart, and then at -1.26, overlapping. The odd 0.01 in
  // the start keeps it from landing exactly on the boundary.
  const float reach = 1.0f + GetParam().radius;
  const float stepLength = speed * Time::fixedDeltaTime();
  ASSERT_EQ(enterX.size(), 1u);
  ASSERT_EQ(exitX.size(), 1u);
  EXPECT_GT(enterX[0], -reach) << "no enter before the shapes overlap";
  EXPECT_LE(enterX[0], -reach + stepLength + 1e-4f) << "and none late";
  EXPECT_GE(exitX[0], reach - 1e-4f);
  EXPECT_LT(exitX[0], reach + stepLength);

  auto& z = *zone.GetComponent<Reporter>();
  // Looks in the children as well, because one kind of mover carries its Reporter on a child node.
  auto& m = *mover.GetComponentInChildren<Reporter>();
  EXPECT_EQ(z.enters, 1);
  EXPECT_EQ(m.enters, 1);
  EXPECT_EQ(z.exits, 1);
  EXPECT_EQ(m.exits, 1);
  EXPECT_EQ(z.stays, m.stays);
  // Enter, a stay each step while overlapping, exit: on consecutive steps.
  const std::vector<std::string> enters = Lines("TriggerEnter"), exits = Lines("TriggerExit");
  ASSERT_EQ(enters.size(), 2u);
  ASSERT_EQ(exits.size(), 2u);
  const int enterStep = std::stoi(enters[0]), exitStep = std::stoi(exits[0]);
  // With a radius of 0.3 the enter falls 35 steps into the run and the exit 87, so the steps
  // strictly between them give 87 - 35 - 1 = 51 stays.
  EXPECT_EQ(z.stays, exitStep - enterStep - 1);
  // The zone was made first, so it is told first.
  EXPECT_THAT(enters[0], ::testing::HasSubstr("Zone.TriggerEnter("));
  EXPECT_THAT(enters[1], ::testing::HasSubstr(".TriggerEnter(Zone)"));
  EXPECT_EQ(std::stoi(enters[1]), enterStep);
  EXPECT_EQ(std::stoi(exits[1]), exitStep);
  // The world's own record of overlaps must be empty too, not just the reports balanced.
  EXPECT_EQ(world().triggerOverlapCount(), 0u);
}

// The four movers differ in who owns the motion and who is the trigger: a body, a plain collider,
// a trigger without a body, and a trigger on a child of a body. The enter, stay and exit rules are
// the same for all four.
INSTANTIATE_TEST_SUITE_P(
    Pairings, TriggerPairingTest,
    ::testing::Values(
        PairingCase{"Body",
                    [](PhysicsTest& t) -> GameObject& {
                      // The cast holds because the test passes *this, which is a
                      // TriggerPairingTest; each lambda here relies on that.
                      auto& self = static_cast<TriggerPairingTest&>(t);
                      GameObject& p = self.Player("Player", {-3.01f, 0, 0}, false);
                      p.AddComponent<Driver>().velocity = {2.5f, 0, 0};
                      return p;
                    },
                    0.3f},
        PairingCase{"ColliderMovedByItsNode",
                    [](PhysicsTest& t) -> GameObject& {
                      auto& self = static_cast<TriggerPairingTest&>(t);
                      GameObject& w = self.Walker("Customer", {-3.01f, 0, 0});
                      w.GetComponent<Mover>()->velocity = {2.5f, 0, 0};
                      return w;
                    },
                    0.3f},
        PairingCase{"TriggerMovedByItsNode",
                    [](PhysicsTest& t) -> GameObject& {
                      auto& self = static_cast<TriggerPairingTest&>(t);
                      GameObject& s = self.Object("Sensor", {-3.01f, 0.5f, 0});
                      auto& sphere = s.AddComponent<SphereCollider>();
                      sphere.radius = 0.25f;
                      sphere.isTrigger = true;
                      s.AddComponent<Reporter>();
                      s.AddComponent<Mover>().velocity = {2.5f, 0, 0};
                      return s;
                    },
                    0.25f},
        PairingCase{"TriggerCarriedByABody",
                    [](PhysicsTest& t) -> GameObject& {
                      auto& self = static_cast<TriggerPairingTest&>(t);
                      // The player's reach: a sphere trigger on a child, 5 m above its feet
                      // so only the reach can meet the zone.
                      GameObject& p = self.Player("Player", {-3.01f, -5, 0}, false);
                      p.AddComponent<Driver>().velocity = {2.5f, 0, 0};
                      // The player's own Reporter is removed so that GetComponentInChildren finds
                      // the one on the reach below.
                      p.scene().DestroyImmediate(*p.GetComponent<Reporter>());
                      GameObject& reach = p.scene().CreateObject("Reach", &p.transform());
                      // -5 + 5.5 puts the sphere at y = 0.5, level with the zone, while the
                      // player's capsule spans -5 to -3.2 and passes underneath.
                      reach.transform().SetLocalPosition({0, 5.5f, 0});
                      auto& sphere = reach.AddComponent<SphereCollider>();
                      sphere.radius = 0.4f;
                      sphere.isTrigger = true;
                      reach.AddComponent<Reporter>();
                      return p;
                    },
                    0.4f}),
    [](const auto& info) { return std::string(info.param.name); });

// The turned zone covers the points where |x| + |z| is at most 1.41. The probe at (1, 0.99) is
// 1.99 / 1.41 = 1.41 out along the face's normal, 0.41 beyond the face and more than its radius of
// 0.1, though the boxes around the two shapes overlap.
TEST_F(PhysicsTest, OverlapIsExactNotJustTheBoundingBoxes) {
  GameObject& zone = Zone("Zone", {0, 0.5f, 0}, {2, 1, 2});
  zone.transform().SetRotation(Maths::Euler({0, 45, 0}));  // its box reaches 1.41 along x and z
  GameObject& probe = Object("Probe", {1.0f, 0.5f, 1.0f});
  probe.AddComponent<SphereCollider>().radius = 0.1f;
  probe.AddComponent<Reporter>();
  // Steps once before the probe is moved, so that the world sees a moved collider afterwards; two
  // bodiless colliders that merely stand in each other are not reported.
  Steps(1);
  probe.transform().SetPosition({1.0f, 0.5f, 0.99f});  // inside the box around the zone, outside the zone
  Steps(3);
  EXPECT_EQ(zone.GetComponent<Reporter>()->enters, 0);
  std::vector<Collider*> found;
  Physics::OverlapSphere({1.0f, 0.5f, 0.99f}, 0.1f, found);
  EXPECT_THAT(found, ElementsAre(probe.GetComponent<Collider>())) << "queries are exact too";

  // 1.2 / 1.41 = 0.85 along the normal is inside the face at 1, so this time the overlap is real.
  probe.transform().SetPosition({0.6f, 0.5f, 0.6f});
  Steps(1);
  EXPECT_EQ(zone.GetComponent<Reporter>()->enters, 1);
  EXPECT_EQ(probe.GetComponent<Reporter>()->enters, 1);
}

// A 2 m zone met by balls and capsules (radius 0.2) just inside or just outside reach of
// its faces, edges and corners, where the boxes around the shapes overlap either way.
TEST_F(PhysicsTest, OverlapIsExactAtFacesEdgesAndCorners) {
  struct Case {
    const char* name;
    bool capsule;
    int direction;  // the capsule's axis; it is 1 m long in all
    glm::vec3 at;
    float zoneTurn;  // degrees about y
    bool meets;
  };
  // The zone spans -1 to 1. A ball at (1.1, 1.1) is 0.1 * 1.41 = 0.14 from the edge and meets it
  // with radius 0.2; at 1.15 the distance is 0.21. At a corner 1.1 gives 0.17 and 1.12 gives 0.21.
  // A capsule's core line is 0.3 long each way, so the one at y = 1.35 ends at 1.05, 0.15 from the
  // corner. For the turned zone, one ball is 0.3 off the +x face, the mirrored one only 0.13 off
  // the +z face.
  const Case cases[] = {
      {"ball near a face", false, 1, {1.15f, 0, 0}, 0, true},
      {"ball off a face", false, 1, {1.25f, 0, 0}, 0, false},
      {"ball near an edge", false, 1, {1.1f, 1.1f, 0}, 0, true},
      {"ball off an edge", false, 1, {1.15f, 1.15f, 0}, 0, false},
      {"ball near a corner", false, 1, {1.1f, 1.1f, 1.1f}, 0, true},
      {"ball off a corner", false, 1, {1.12f, 1.12f, 1.12f}, 0, false},
      {"capsule end near a face", true, 0, {1.45f, 0, 0}, 0, true},
      {"capsule end off a face", true, 0, {1.55f, 0, 0}, 0, false},
      {"capsule side near an edge", true, 2, {1.1f, 1.1f, 1.2f}, 0, true},
      {"capsule side off an edge", true, 2, {1.15f, 1.15f, 0}, 0, false},
      {"capsule end near a corner", true, 1, {1.1f, 1.35f, 1.1f}, 0, true},
      {"capsule end off a corner", true, 1, {1.12f, 1.5f, 1.12f}, 0, false},
      // Turned 30°, the zone's +x face looks along (0.87, 0, -0.5).
      {"ball off a turned face", false, 1, {1.1258f, 0, -0.65f}, 30, false},
      {"ball near a turned face", false, 1, {1.1258f, 0, 0.65f}, 30, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& zone = Zone("Zone", {0, 0, 0}, {2, 2, 2});
    zone.transform().SetRotation(Maths::Euler({0, c.zoneTurn, 0}));
    GameObject& mover = Build([&]() -> GameObject& {
      // Made well away from the zone, so that after one step the move to the tested spot is what
      // brings the two together.
      GameObject& o = Object("Mover", {10, 0, 0});
      if (c.capsule) {
        auto& capsule = o.AddComponent<CapsuleCollider>();
        capsule.radius = 0.2f;
        capsule.height = 1.0f;
        capsule.direction = c.direction;
      } else {
        o.AddComponent<SphereCollider>().radius = 0.2f;
      }
      return o;
    });
    Steps(1);
    mover.transform().SetPosition(c.at);
    Steps(1);
    EXPECT_EQ(zone.GetComponent<Reporter>()->enters, c.meets ? 1 : 0);
    // Only the balls are asked again through OverlapSphere, because the query has the same shape
    // as they do; it has no counterpart for a capsule here.
    if (!c.capsule) {
      std::vector<Collider*> found;
      Physics::OverlapSphere(c.at, 0.2f, found);
      const bool hasZone = std::find(found.begin(), found.end(), zone.GetComponent<Collider>()) != found.end();
      EXPECT_EQ(hasZone, c.meets) << "the query agrees";
    }
    // Both are removed so the next case's enter count starts from nothing.
    scene().DestroyImmediate(zone);
    scene().DestroyImmediate(mover);
  }
}

// Crate, zone and floor overlap or touch from the start, but none has a body and none is moved, so
// ten steps bring no reports. One move of the crate makes its pair with the zone count, and from
// then on stays come even while it stands still.
TEST_F(PhysicsTest, SceneryPlacedWhereItStandsDoesNotReportToItself) {
  GameObject& zone = Zone("Zone", {0, 0.5f, 0}, {2, 1, 2});
  GameObject& crate = Object("Crate", {0.5f, 0.5f, 0});
  crate.AddComponent<BoxCollider>();
  crate.AddComponent<Reporter>();
  MeshFloor();  // the zone stands on it too
  Steps(10);
  EXPECT_THAT(Lines("Trigger"), IsEmpty());

  crate.transform().SetPosition({0.4f, 0.5f, 0});  // moved by the game: now it counts
  Steps(1);
  EXPECT_EQ(zone.GetComponent<Reporter>()->enters, 1);
  EXPECT_EQ(crate.GetComponent<Reporter>()->enters, 1);
  Steps(5);
  EXPECT_EQ(zone.GetComponent<Reporter>()->stays, 5) << "standing still again, it stays inside";
}

// Pins down two rules: pairs are told in the order their colliders were made, the earlier one
// hearing first, and exits go before stays and enters. Scripts that react to both kinds depend on
// this order.
TEST_F(PhysicsTest, StepReportsComeInTheFixedOrder) {
  // Two zones side by side, made B then A (B is on the right).
  Zone("B", {1.5f, 0.5f, 0}, {1, 1, 2});
  Zone("A", {0.5f, 0.5f, 0}, {1, 1, 2});
  GameObject& sensor = Build([&]() -> GameObject& {
    GameObject& o = Object("Sensor", {-2, 0.5f, 0});
    auto& sphere = o.AddComponent<SphereCollider>();
    sphere.radius = 0.1f;
    sphere.isTrigger = true;
    o.AddComponent<Reporter>();
    return o;
  });
  Steps(1);
  auto stepTo = [&](float x) {
    // Cleared first, so the log holds just this one step. Every line then starts with the same
    // step number, and cutting off a prefix of that length leaves the bare event.
    log.Clear();
    sensor.transform().SetPosition({x, 0.5f, 0});
    Steps(1);
    const std::string s = std::to_string(world().stepCount()) + ":";
    std::vector<std::string> lines;
    for (const auto& l : log.entries()) lines.push_back(l.substr(s.size()));
    return lines;
  };
  // Into both at once: pairs in the order their colliders were made, never by name or place.
  EXPECT_THAT(stepTo(1.0f), ElementsAre("B.TriggerEnter(Sensor)", "Sensor.TriggerEnter(B)", "A.TriggerEnter(Sensor)",
                                        "Sensor.TriggerEnter(A)"));
  // The sensor spans 1.3 to 1.5 and so has left A, which ends at 1, but is still in B. A's exit
  // comes before B's stay although B was made first, so the kind of event outranks the order of
  // making.
  EXPECT_THAT(stepTo(1.4f), ElementsAre("A.TriggerExit(Sensor)", "Sensor.TriggerExit(A)", "B.TriggerStay(Sensor)",
                                        "Sensor.TriggerStay(B)"));
  // From B into A in one step: the exit comes before the enter.
  EXPECT_THAT(stepTo(0.6f), ElementsAre("B.TriggerExit(Sensor)", "Sensor.TriggerExit(B)", "A.TriggerEnter(Sensor)",
                                        "Sensor.TriggerEnter(A)"));
}

// One way of switching a side off and on again. Both objects are passed, and each case uses the
// one it concerns.
struct SwitchCase {
  const char* name;
  std::function<void(GameObject& zone, GameObject& mover, bool on)> set;
};

class SwitchOffTest : public PhysicsTest, public ::testing::WithParamInterface<SwitchCase> {};

// Switched off inside a zone: nothing more on either side, not even an exit. Switched on
// again inside: an enter at the next step.
TEST_P(SwitchOffTest, NoExitWhileOffAndEnterWhenBackOn) {
  // Hides the Mover component inside this test. Walker still adds the component, since it is a
  // member of the fixture and does not see this name.
  struct Mover {
    const char* name;
    bool body;
  };
  for (const Mover kind : {Mover{"player", true}, Mover{"customer", false}}) {
    SCOPED_TRACE(kind.name);
    GameObject& zone = Zone("Zone", {0, 0.5f, 0}, {2, 1, 2});
    GameObject& mover = kind.body ? Player("Mover", {-3, 0, 0}, false) : Walker("Mover", {-3, 0, 0});
    // The first step runs with the mover outside; it is then put inside, and two steps give one
    // enter and one stay.
    Steps(1);
    mover.transform().SetPosition({0, 0, 0});
    Steps(2);
    auto& z = *zone.GetComponent<Reporter>();
    auto& m = *mover.GetComponent<Reporter>();
    ASSERT_EQ(z.enters, 1);
    ASSERT_EQ(m.enters, 1);

    GetParam().set(zone, mover, false);
    // The log is cleared after switching off, so the check below covers only what the three steps
    // report.
    log.Clear();
    Steps(3);
    EXPECT_THAT(Lines("Trigger"), IsEmpty());
    // The pair must be forgotten, not merely kept quiet. If it were remembered, switching on again
    // would bring a stay instead of a second enter.
    EXPECT_EQ(world().triggerOverlapCount(), 0u);

    GetParam().set(zone, mover, true);
    Steps(1);
    // The Reporters live through the switching, so the counts go on from 1 to 2, and the exits
    // stay at 0 over the whole sequence.
    EXPECT_EQ(z.enters, 2);
    EXPECT_EQ(m.enters, 2);
    EXPECT_EQ(z.exits + m.exits, 0);
    scene().DestroyImmediate(zone);
    scene().DestroyImmediate(mover);
    log.Clear();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Switches, SwitchOffTest,
    ::testing::Values(
        SwitchCase{"ZoneColliderDisabled",
                   [](GameObject& zone, GameObject&, bool on) { zone.GetComponent<Collider>()->SetEnabled(on); }},
        SwitchCase{"MoverColliderDisabled",
                   [](GameObject&, GameObject& mover, bool on) { mover.GetComponent<Collider>()->SetEnabled(on); }},
        SwitchCase{"MoverDeactivated", [](GameObject&, GameObject& mover, bool on) { mover.SetActive(on); }},
        SwitchCase{"ZoneDeactivated", [](GameObject& zone, GameObject&, bool on) { zone.SetActive(on); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, DestroyedColliderEndsItsOverlapsSilently) {
  GameObject& zone = Zone("Zone", {0, 0.5f, 0}, {2, 1, 2});
  GameObject& player = Player("Player", {0, 0, 0}, false);
  // 0.71 m from the player, more than the 0.6 m of both radii together, so the two do not push
  // each other while they share the zone.
  GameObject& other = Player("Other", {0.5f, 0, 0.5f}, false);
  Steps(1);
  ASSERT_EQ(zone.GetComponent<Reporter>()->enters, 2);
  // Destroy works at the end of the frame, so a second step is run to see the world without the
  // player.
  scene().Destroy(player);  // at the end of this frame
  Steps(2);
  EXPECT_EQ(zone.GetComponent<Reporter>()->exits, 0) << "no exit for a destroyed collider";
  EXPECT_EQ(world().triggerOverlapCount(), 1u);
  // Destroys the collider alone. The zone's node and Reporter live on, which makes this a
  // different path from destroying a whole object.
  scene().Destroy(*zone.GetComponent<Collider>());
  Steps(2);
  EXPECT_EQ(other.GetComponent<Reporter>()->exits, 0) << "nor for the other side of a destroyed zone";
  EXPECT_EQ(world().triggerOverlapCount(), 0u);
}

TEST_F(PhysicsTest, ColliderDestroyedDuringTheReportsGetsNoneOfTheRest) {
  GameObject& zone = Zone("Zone", {0, 0.5f, 0}, {2, 1, 2});
  GameObject& second = Zone("Second", {0, 0.5f, 0.5f}, {2, 1, 2});
  GameObject& player = Player("Player", {-3, 0, 0}, false);
  // The zone was made first and is told first, so its hook destroys the player in the middle of
  // the reports. What is still to come, the player's own enter and the second zone's pair, names a
  // collider that no longer exists and must be dropped.
  zone.GetComponent<Reporter>()->onTriggerEnter = [&](Reporter& self, Collider& other) {
    self.scene().DestroyImmediate(other.gameObject());
  };
  Steps(1);
  // At z = 0.2 the player is inside both zones, which span -1 to 1 and -0.5 to 1.5 along z, so two
  // pairs arise in the same step.
  player.transform().SetPosition({0, 0, 0.2f});
  Steps(1);
  EXPECT_THAT(Lines("Trigger"), ElementsAre(::testing::EndsWith("Zone.TriggerEnter(Player)")))
      << "neither the player's own enter nor the second zone's";
  EXPECT_EQ(second.GetComponent<Reporter>()->enters, 0);
  Steps(2);
  EXPECT_EQ(world().triggerOverlapCount(), 0u);
}

// ---- Queries ----

class QueryTest : public PhysicsTest {
 protected:
  void SetUp() override {
    // GoogleTest calls just this override, so the base set-up has to be called by hand.
    PhysicsTest::SetUp();
    // Layer 4 is the number the "Water" box gets below. A failed ASSERT in SetUp keeps the test
    // body from running, so no query runs with a wrong mask.
    ASSERT_TRUE(LayerMask::SetLayerName(4, "Water"));
    // Along +x from the origin: a trigger, a box on "Water", a plain box, a box on
    // "Ignore Raycast"; each 1 m across, their near faces at x = 1.5, 3.5, 5.5, 7.5.
    Build([&] {
      Box("Trigger", 2, LayerMask::kDefault, true);
      Box("Water", 4, 4, false);
      Box("Wall", 6, LayerMask::kDefault, false);
      Box("Hidden", 8, LayerMask::kIgnoreRaycast, false);
    });
  }
  // Sets the layer before the collider is added. It is called inside Build, so the trigger flag is
  // in place before the collider wakes.
  void Box(const std::string& name, float x, int layer, bool trigger) {
    GameObject& o = Object(name, {x, 0, 0});
    o.SetLayer(layer);
    o.AddComponent<BoxCollider>().isTrigger = trigger;
  }
};

// Each case changes one thing against the row of boxes: mask, trigger choice, global setting or
// length. Starting at 6.6, just past the wall's far face at 6.5, leaves only the hidden box ahead,
// 0.9 m away.
TEST_F(QueryTest, RaycastHonoursLayerMasksAndTheTriggerChoice) {
  struct Case {
    const char* name;
    float fromX;
    bool globalTriggers;
    int mask;
    QueryTriggerInteraction triggers;
    float maxDistance;
    const char* hit;  // nullptr: nothing
    float distance;
  };
  const int notWater = ~LayerMask::GetMask({"Water"});
  const Case cases[] = {
      {"default", 0, true, Physics::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, 100, "Trigger", 1.5f},
      {"triggers ignored", 0, true, Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore, 100, "Water", 3.5f},
      {"global off", 0, false, Physics::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, 100, "Water", 3.5f},
      {"global off, asked", 0, false, Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Collide, 100,
       "Trigger", 1.5f},
      {"water masked out", 0, true, notWater, QueryTriggerInteraction::Ignore, 100, "Wall", 5.5f},
      {"everything", 0, true, Physics::kAllLayers, QueryTriggerInteraction::Ignore, 100, "Water", 3.5f},
      {"ignore raycast left out by default", 6.6f, true, Physics::kDefaultRaycastLayers,
       QueryTriggerInteraction::Collide, 100, nullptr, 0},
      {"ignore raycast asked", 6.6f, true, LayerMask::MaskOf(LayerMask::kIgnoreRaycast),
       QueryTriggerInteraction::Collide, 100, "Hidden", 0.9f},
      {"too short", 0, true, Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore, 3.4f, nullptr, 0},
      {"no layers", 0, true, 0, QueryTriggerInteraction::Collide, 100, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The global setting matters only when a query asks for UseGlobal; the case with it off and
    // Collide asked still gets the trigger.
    Physics::SetQueriesHitTriggers(c.globalTriggers);
    RaycastHit hit;
    const glm::vec3 from(c.fromX, 0, 0);
    // The direction has length 2 on purpose: the distances must come out in metres, not in
    // multiples of the vector, and the maximum must not be doubled either. The overload without a
    // hit is asked with a unit vector and must agree.
    const bool found = Physics::Raycast(from, {2, 0, 0}, c.maxDistance, hit, c.mask, c.triggers);
    EXPECT_EQ(Physics::Raycast(from, {1, 0, 0}, c.maxDistance, c.mask, c.triggers), found);
    if (!c.hit) {
      EXPECT_FALSE(found);
      continue;
    }
    ASSERT_TRUE(found);
    ASSERT_TRUE(hit.collider);
    EXPECT_EQ(hit.collider->gameObject().name(), c.hit);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.x, c.fromX + c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
  }
}

TEST_F(QueryTest, RaycastAllListsEveryColliderNearestFirst) {
  std::vector<RaycastHit> hits;
  Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100, hits, Physics::kAllLayers);
  std::vector<std::string> names;
  for (const auto& h : hits) names.push_back(h.collider->gameObject().name());
  EXPECT_THAT(names, ElementsAre("Trigger", "Water", "Wall", "Hidden"));
  // The same vector is reused and must be emptied first, as one hit is expected where four were.
  // Within 5 m lie the trigger, ignored here, and the water box at 3.5; the wall begins at 5.5.
  Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 5, hits, Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NEAR(hits[0].distance, 3.5f, 1e-3f);
}

TEST_F(QueryTest, QueriesSeeNodesMovedSinceTheLastStep) {
  Steps(1);
  GameObject* wall = scene().Find("Wall");
  // No step follows this move. The wall now spans 2 to 3, so a distance of 2 shows that the query
  // itself brought moved nodes up to date.
  wall->transform().SetPosition({2.5f, 0, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, hit, Physics::kAllLayers, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
  EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);

  wall->transform().SetLocalScale({3, 1, 1});  // and scaled: now 3 m across
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, hit, Physics::kAllLayers, QueryTriggerInteraction::Ignore));
  EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);

  // A collider's fields changed at run time are read at the next step, or on Refresh.
  auto& box = *wall->GetComponent<BoxCollider>();
  // One third times the scale of 3 makes the wall 1 m wide again. Unlike a moved node, the field
  // is not noticed by the next query, which still finds the old face at 1; after Refresh the face
  // is at 2.
  box.size = {1.0f / 3.0f, 1, 1};
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, hit, Physics::kAllLayers, QueryTriggerInteraction::Ignore));
  EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
  box.Refresh();
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, hit, Physics::kAllLayers, QueryTriggerInteraction::Ignore));
  EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
  // Size and trigger flag change together and a step applies them instead of Refresh. The ray
  // ignores triggers, so it now passes the wall and reaches the water box.
  box.size = {3, 1, 1};
  box.isTrigger = true;
  Steps(1);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, hit, Physics::kAllLayers, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject().name(), "Water") << "now a trigger";
}

// The ray starts in the middle of the water box, which spans 3.5 to 4.5. That box is not reported,
// so the first hit is the wall beyond it.
TEST_F(QueryTest, RayStartingInsideAColliderPassesThroughIt) {
  RaycastHit hit;
  ASSERT_TRUE(
      Physics::Raycast({4, 0, 0}, {1, 0, 0}, 100, hit, Physics::kAllLayers, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
}

TEST_F(QueryTest, OverlapSphereListsCollidersInTheOrderTheyWereMade) {
  // Made after the row, in an order unlike both the names and the positions.
  Build([&] {
    Object("Z", {3, 0, 0.8f}).AddComponent<SphereCollider>().radius = 0.2f;
  });
  // This one has a body, to show that bodies and plain colliders share one order instead of being
  // listed as separate groups.
  Ball("A", {3.5f, 0, -0.8f}, 0.2f, false);
  std::vector<Collider*> out;
  // Captures the result vector by reference, so each call names what the latest query left in it.
  auto names = [&] {
    std::vector<std::string> n;
    for (Collider* c : out) n.push_back(c->gameObject().name());
    return n;
  };
  Physics::OverlapSphere({3, 0, 0}, 1.0f, out);
  EXPECT_THAT(names(), ElementsAre("Trigger", "Water", "Z", "A"));
  Physics::OverlapSphere({3, 0, 0}, 1.0f, out, Physics::kAllLayers, QueryTriggerInteraction::Ignore);
  EXPECT_THAT(names(), ElementsAre("Water", "Z", "A"));
  Physics::OverlapSphere({3, 0, 0}, 1.0f, out, ~LayerMask::GetMask({"Water"}));
  EXPECT_THAT(names(), ElementsAre("Trigger", "Z", "A"));
  // A tiny sphere at the ball's centre lies wholly inside the shape, away from its surface, and
  // must still count as an overlap.
  Physics::OverlapSphere({3.5f, 0, -0.8f}, 0.01f, out);
  EXPECT_THAT(names(), ElementsAre("A")) << "a body's collider";
  // Nothing is near, so the list left by the query before must come back empty.
  Physics::OverlapSphere({20, 0, 0}, 1.0f, out);
  EXPECT_THAT(out, IsEmpty());
}

// ---- Shapes ----

TEST_F(PhysicsTest, BoundsAndClosestPointFollowTheNode) {
  // Position, turn and scale are all set on the node, so the bounds are right only if the collider
  // applies all three, scale first, then rotation, then position.
  GameObject& node = Object("Node", {1, 2, 3});
  node.transform().SetRotation(Maths::Euler({0, 90, 0}));
  node.transform().SetLocalScale({2, 1, 1});
  auto& box = node.AddComponent<BoxCollider>();
  box.size = {1, 2, 3};
  box.center = {0.5f, 0, 0};
  // Scaled to 2 x 2 x 3, centre (1, 0, 0) in the node: turned 90° about y, x goes to -z.
  const Bounds b = box.bounds();
  EXPECT_NEAR(b.center().x, 1.0f, 1e-4f);
  EXPECT_NEAR(b.center().z, 2.0f, 1e-4f);
  EXPECT_NEAR(b.size().x, 3.0f, 1e-4f);
  EXPECT_NEAR(b.size().y, 2.0f, 1e-4f);
  EXPECT_NEAR(b.size().z, 2.0f, 1e-4f);
  EXPECT_EQ(box.ClosestPoint(b.center()), b.center()) << "inside: the point itself";
  // The turn puts the box's 3 m side along world x, so from its centre at 1 it reaches 1 + 1.5 =
  // 2.5, the nearest point to a far point on that side.
  const glm::vec3 q = box.ClosestPoint({10, 2, 2});
  EXPECT_NEAR(q.x, 2.5f, 1e-4f);
  EXPECT_NEAR(q.z, 2.0f, 1e-4f);

  GameObject& ball = Object("Ball", {0, 0, 0});
  // Uneven scale would make an ellipsoid; the sphere takes the largest factor instead. The radius
  // of 0.5 becomes 1.5, which gives a size of 3 along x too.
  ball.transform().SetLocalScale({1, 3, 1});
  auto& sphere = ball.AddComponent<SphereCollider>();
  EXPECT_NEAR(sphere.bounds().size().x, 3.0f, 1e-4f) << "stays round at the largest scale";
  const glm::vec3 s = sphere.ClosestPoint({0, 10, 0});
  EXPECT_NEAR(s.y, 1.5f, 1e-4f);

  GameObject& person = Object("Person", {0, 0, 5});
  auto& capsule = person.AddComponent<CapsuleCollider>();
  capsule.radius = 0.3f;
  capsule.height = 1.8f;
  capsule.center = {0, 0.9f, 0};
  EXPECT_NEAR(capsule.bounds().min.y, 0.0f, 1e-4f);
  EXPECT_NEAR(capsule.bounds().max.y, 1.8f, 1e-4f);
  EXPECT_NEAR(capsule.bounds().size().x, 0.6f, 1e-4f);
  // The point is straight above the capsule, so the nearest point is the very top, 0.9 + 0.9 =
  // 1.8.
  const glm::vec3 c = capsule.ClosestPoint({0, 5, 5});
  EXPECT_NEAR(c.y, 1.8f, 1e-4f);
}

// A bad index must cost just its own triangle. The good one covers the half of the square where z
// is at least x, so the ray at (-0.5, 0.5) hits it and the one at (0.5, -0.5) finds nothing.
TEST_F(PhysicsTest, MeshColliderKeepsOnlyTrianglesItCanUse) {
  GameObject& floor = Object("Floor", {0, 0, 0});
  auto& mesh = floor.AddComponent<MeshCollider>();
  // The second triangle names a vertex that does not exist.
  mesh.SetMesh({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}}, {0, 1, 2, 0, 2, 9});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-0.5f, 1, 0.5f}, {0, -1, 0}, 5, hit));
  EXPECT_EQ(hit.triangleIndex, 0);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  EXPECT_FALSE(Physics::Raycast({0.5f, 1, -0.5f}, {0, -1, 0}, 5)) << "outside the one good triangle";

  // An empty mesh replaces the old one: the ray that hit before now misses, and the world must
  // still step with such a collider in it.
  mesh.SetMesh({}, {});
  EXPECT_FALSE(Physics::Raycast({-0.5f, 1, 0.5f}, {0, -1, 0}, 5));
  Steps(2);
}

// ---- Layers ----

TEST_F(PhysicsTest, LayerNamesMapToBits) {
  // Unknown names give -1. Names must be unique, built-in layers cannot be renamed, and 31 is the
  // highest number, as each layer is one bit of a 32-bit mask.
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(LayerMask::NameToLayer("Ground"), -1);
  EXPECT_TRUE(LayerMask::SetLayerName(8, "Ground"));
  EXPECT_TRUE(LayerMask::SetLayerName(31, "Top"));
  EXPECT_FALSE(LayerMask::SetLayerName(9, "Ground")) << "names are unique";
  EXPECT_FALSE(LayerMask::SetLayerName(2, "Mine")) << "built-in";
  EXPECT_FALSE(LayerMask::SetLayerName(32, "Out"));
  EXPECT_EQ(LayerMask::NameToLayer("Ground"), 8);
  EXPECT_EQ(LayerMask::LayerToName(8), "Ground");
  // Bit 8 for "Ground" and bit 0 for "Default" make 257. "Water" has no layer in this test and so
  // adds no bit.
  EXPECT_EQ(LayerMask::GetMask({"Ground", "Water", "Default"}), (1 << 8) | 1) << "unknown names add nothing";
  // Layer 31 is the sign bit of an int mask, so the value is compared as unsigned.
  EXPECT_EQ(static_cast<uint32_t>(LayerMask::GetMask({"Top"})), 1u << 31);
  // The reset drops names given at run time but keeps the built-in ones.
  Statics::ResetAll();
  EXPECT_EQ(LayerMask::NameToLayer("Ground"), -1);
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
}

TEST_F(PhysicsTest, IgnoredLayerPairsNeitherTouchNorReport) {
  ASSERT_TRUE(LayerMask::SetLayerName(8, "Ghosts"));
  Physics::IgnoreLayerCollision(8, LayerMask::kDefault);
  // Asked with the layers the other way round, since ignoring a pair has to work in both
  // directions.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(LayerMask::kDefault, 8));
  BoxFloor();
  GameObject& ghost = Ball("Ghost", {0, 2, 0});
  ghost.SetLayer(8);
  GameObject& zone = Zone("Zone", {0, -3, 0}, {2, 2, 2});
  // In 1.5 s the ball falls about 11 m, through the floor and then through the zone at y = -3, so
  // both a solid contact and a trigger had the chance to report.
  Steps(75);
  EXPECT_LT(ghost.transform().position().y, -5.0f) << "fell through the floor";
  EXPECT_EQ(ghost.GetComponent<Reporter>()->collisionEnters, 0);
  EXPECT_EQ(zone.GetComponent<Reporter>()->enters, 0);
}

// ---- Determinism ----

// A busy minute of the ward: balls tumbling onto each other, the player walking through
// zones, customers crossing them; every report and the final placements, as text.
std::vector<std::string> RunWard() {
  // Both runs must start from the same static state; a layer name or gravity left by an earlier
  // test could make them differ.
  Statics::ResetAll();
  CallLog log;
  CallLog* previous = CallLog::Current();
  // Routes the notifications into a log of this run's own. The previous one is remembered and put
  // back at the end, so a caller's log is not disturbed.
  CallLog::SetCurrent(&log);
  std::vector<std::string> out;
  {
    // The engine lives in an inner block and is gone before the previous log is restored, so
    // nothing said during its teardown can reach the caller's log.
    Engine engine;
    Scene& scene = engine.scene();
    auto make = [&](const std::string& name, const glm::vec3& p) -> GameObject& {
      GameObject& o = scene.CreateObject(name);
      o.transform().SetPosition(p);
      return o;
    };
    GameObject& floor = make("Floor", {0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {40, 1, 40};
    for (int i = 0; i < 6; ++i) {
      GameObject& z = make("Zone" + std::to_string(i), {-5.0f + 2.0f * i, 0.5f, 0});
      auto& box = z.AddComponent<BoxCollider>();
      box.isTrigger = true;
      box.size = {1.5f, 1, 3};
      z.AddComponent<Reporter>();
    }
    for (int i = 0; i < 5; ++i) {
      // The centres are 1.1 m apart in height, more than the diameter of 1, so the balls start
      // clear of each other. The sideways shift of 0.3 makes them land off centre and roll, which
      // exercises the contact order.
      GameObject& b = make("Ball" + std::to_string(i), {0.3f * i, 2.0f + 1.1f * i, 0.2f * i});
      b.AddComponent<SphereCollider>().radius = 0.5f;
      b.AddComponent<Rigidbody>();
      b.AddComponent<Reporter>();
    }
    GameObject& player = make("Player", {-7, 0, 0.5f});
    auto& capsule = player.AddComponent<CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    capsule.center = {0, 0.9f, 0};
    player.AddComponent<Rigidbody>().constraints = RigidbodyConstraints::FreezeRotation;
    player.AddComponent<Driver>().velocity = {1.5f, 0, 0.1f};
    player.AddComponent<Reporter>();
    for (int i = 0; i < 3; ++i) {
      GameObject& w = make("Customer" + std::to_string(i), {-4.0f + 3.0f * i, 0, -3});
      auto& c = w.AddComponent<CapsuleCollider>();
      c.radius = 0.3f;
      c.height = 1.8f;
      c.center = {0, 0.9f, 0};
      w.AddComponent<Mover>().velocity = {0.2f * i, 0, 1.2f};
      w.AddComponent<Reporter>();
    }
    // 600 frames of 1/60 s are 10 s. A frame is shorter than the 0.02 s step, so some frames hold
    // no step, which also puts the gathering of leftover time under the comparison.
    for (int i = 0; i < 60 * 10; ++i) engine.Frame(1.0 / 60.0);
    // Copied while the engine is still alive, so the result does not depend on what teardown may
    // log.
    out = log.entries();
    for (const auto& name : {"Ball0", "Ball1", "Ball2", "Ball3", "Ball4", "Player", "Customer2"}) {
      const glm::vec3 p = scene.Find(name)->transform().position();
      char line[128];
      // Nine significant digits are enough to tell any two floats apart, so a difference in the
      // last bit shows up in the text.
      std::snprintf(line, sizeof line, "%s %.9g %.9g %.9g", name, p.x, p.y, p.z);
      out.emplace_back(line);
    }
  }
  CallLog::SetCurrent(previous);
  return out;
}

// A plain TEST without the fixture, since RunWard makes and drops an engine of its own for each
// run.
TEST(PhysicsDeterminismTest, TwoIdenticalRunsReportTheSameThingsInTheSameOrder) {
  const std::vector<std::string> first = RunWard();
  const std::vector<std::string> second = RunWard();
  EXPECT_EQ(first, second);
  // Counts lines of the first run that contain the text; the second run is already known to be
  // equal.
  auto count = [&](std::string_view what) {
    return std::count_if(first.begin(), first.end(), [&](const std::string& l) { return l.find(what) != l.npos; });
  };
  // Two empty logs would be equal as well, so these limits make sure the runs had plenty of events
  // to disagree about.
  EXPECT_GT(count("TriggerEnter"), 10);
  EXPECT_GT(count("TriggerExit"), 10);
  EXPECT_GT(count("CollisionEnter(Ball"), 2) << "the balls met each other";
  Statics::ResetAll();
}

}  // namespace
}  // namespace clinic::test

namespace clinic::test {
namespace {

// In a world where nothing moves and no field has been assigned for a while, the step
// skips its look at the colliders: each kind of change must still be picked up.
TEST_F(PhysicsTest, ChangesInAStillWorldArePickedUpAtTheNextStep) {
  BoxFloor();
  GameObject& ball = Ball("Ball", {0, 3, 0}, 0.5f, false);  // floats, no gravity
  // Starts clear of the floating ball and the post, so the enter counted later can only come from
  // the size changed below.
  GameObject& zone = Zone("Zone", {5, 0.5f, 0}, {1, 1, 1});
  GameObject& holder = Build([&]() -> GameObject& { return Object("Holder", {0, 0, 8}); });
  GameObject& post = Build([&]() -> GameObject& {
    GameObject& o = Object("Post", {0, 0, 0});
    // With false the post keeps its local position of zero and so moves to the holder's place at
    // (0, 0, 8).
    o.transform().SetParent(&holder.transform(), false);
    o.AddComponent<BoxCollider>().size = {1, 4, 1};
    return o;
  });
  // Long enough for the world to find that nothing changes. The changes below come one at a time,
  // so each has to end the quiet spell by itself.
  Steps(20);  // settled: nothing moves from here on
  auto* reporter = zone.GetComponent<Reporter>();
  ASSERT_EQ(reporter->enters, 0);

  // A field: the zone grows over the floating ball.
  zone.GetComponent<BoxCollider>()->size = {12, 8, 12};
  // The zone now spans -1 to 11 in x, -3.5 to 4.5 in y and -6 to 6 in z. The ball at (0, 3, 0) is
  // inside, while the post begins at z = 7.5 and stays out. The floor overlaps too, but as neither
  // it nor the zone moved, one enter is expected.
  Steps(1);
  EXPECT_EQ(reporter->enters, 1) << "the grown zone overlaps the ball";

  // A body's setting with no node moving: gravity switched on makes it fall.
  const float before = ball.transform().position().y;
  ball.GetComponent<Rigidbody>()->useGravity = true;
  // Five steps of gravity drop the ball about 0.06 m, well past the 0.01 m asked for.
  Steps(5);
  EXPECT_LT(ball.transform().position().y, before - 0.01f);

  // A parent's move carries a collider whose own node was never touched.
  holder.transform().SetPosition({3, 0, 8});
  // Only the parent is written. The post's place in the world becomes (3, 0, 8), and its near face
  // at z = 7.5 is what the ray should meet without a step in between.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({3, 1, 0}, {0, 0, 1}, 20, hit, Physics::kAllLayers, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject().name(), "Post");
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
  (void)post;
}

}  // namespace
}  // namespace clinic::test
