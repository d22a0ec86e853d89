/*
 * Checks the flying item visual: how it follows its target, bends, turns, scales, lands and goes
 * back to its pool. The fixture holds one template, and each test sets options on it before asking
 * it for an instance with Create. A flight starts either with Goto or with a Create form that
 * takes an arrival action; the two-argument form that takes a point just places the item and turns
 * it. Frames are stepped by hand at 60 per second, so flight times are checked as frame counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "player/CarryFixture.h"
#include "platform/base/Maths.h"
#include "platform/base/Random.h"

namespace clinic::test {
namespace {

// The visual member is the template, not a flying item. Options such as SizeCurve or
// hasAlternateRot are set on it before Create, so that the instance comes out with them.
class ItemTransferTest : public CarryFixture {
 protected:
  void SetUp() override {
    CarryFixture::SetUp();
    visual = &MakeVisual("Pill");
  }

  ItemTransfer* visual = nullptr;
};

TEST_F(ItemTransferTest, FollowsAMovingTargetAndLandsExactlyOnItInTheLastFrame) {
  GameObject& walker = Node("Walker", {4.0f, 0.0f, 0.0f});
  ItemTransfer* item = visual->Create({0.0f, 0.0f, 0.0f}, glm::vec3(0.0f, 0.0f, 1.0f));
  ASSERT_NE(item, nullptr);
  int arrivals = 0;
  // The target is a function, not a point, because the walker moves during the flight. It captures
  // the walker by reference, so the node has to outlive the flight.
  item->Goto([&walker] { return walker.transform().position() + glm::vec3(0.0f, 1.5f, 0.0f); },
             [&](ItemTransfer& landed) {
               EXPECT_EQ(&landed, item);
               // Compared inside the action, so an item that is moved into place after its
               // callback has run would fail here even though it ends in the right spot.
               ExpectNear(landed.transform().position(), walker.transform().position() + glm::vec3(0.0f, 1.5f, 0.0f),
                          "in place when the arrival action runs");
               ++arrivals;
             });
  EXPECT_TRUE(item->flying());

  int frames = 0;
  // The cap of 100 frames turns a flight that never ends into a failed count instead of an endless
  // loop.
  while (item->flying() && frames < 100) {
    walker.transform().Translate({0.0f, 0.0f, 0.2f}, true);  // walks on every frame
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(arrivals, 1);
  // The small subtraction keeps float error from adding a frame: if the product came out as
  // 24.0001, a bare ceil would ask for 25 frames, while 24.0001 - 0.001 still rounds up to 24.
  EXPECT_EQ(frames, static_cast<int>(std::ceil(kFlight * 60.0f - 1e-3f)));
  ExpectNear(item->transform().position(), walker.transform().position() + glm::vec3(0.0f, 1.5f, 0.0f));

  Frames(10);
  EXPECT_EQ(arrivals, 1) << "the arrival action runs once";
  // The expected z is worked out from the frames flown, 0.2 per frame, so the check doesn't lean
  // on the walker's own position.
  ExpectNear(item->transform().position(), glm::vec3(4.0f, 1.5f, 0.2f * frames), "stays where it landed");
}

TEST_F(ItemTransferTest, MidFlightTheArcBulgesAboveTheStraightLine) {
  // The third argument, an empty arrival action, picks the form that flies to the point. Without
  // it the same vector would be taken as a facing and the item would stay put.
  ItemTransfer* item = visual->Create({0.0f, 0.0f, 0.0f}, glm::vec3(10.0f, 0.0f, 0.0f), {});
  ASSERT_NE(item, nullptr);
  Frames(12);  // half the flight
  ASSERT_TRUE(item->flying());
  const glm::vec3 p = item->transform().position();
  // The bend leans at most 20° off upright, so most of the curve amount goes up.
  EXPECT_GT(p.y, 0.5f * visual->CurveAmount * std::cos(glm::radians(20.0f)) * 0.9f);
  // The straight line would be at x = 5 here. The wide range leaves room for the part of the bend
  // that leans along x.
  EXPECT_GT(p.x, 2.0f);
  EXPECT_LT(p.x, 8.0f);
}

// One row of the speed test: the factor handed to Goto, and the direction the item must face once
// it has landed.
struct FlightCase {
  float speed;
  glm::vec3 forward;
};

TEST_F(ItemTransferTest, SpeedFactorScalesTheTimeAndAForwardSetsTheFinalFacing) {
  const FlightCase cases[] = {
      {1.0f, {0.0f, 0.0f, 1.0f}}, {2.0f, {1.0f, 0.0f, 0.0f}}, {0.5f, {-1.0f, 0.0f, -1.0f}}, {4.0f, {0.0f, 0.0f, -1.0f}}};
  for (const FlightCase& c : cases) {
    SCOPED_TRACE(c.speed);
    ItemTransfer* item = visual->Create({0.0f, 0.0f, 0.0f}, glm::vec3(0.0f, 0.0f, 1.0f));
    ASSERT_NE(item, nullptr);
    item->Goto([] { return glm::vec3(3.0f, 0.0f, 0.0f); }, {}, c.forward, c.speed);
    const int frames = FramesUntilLanded(*item);
    // Frame times add up in floats: a flight may end one frame late.
    EXPECT_NEAR(frames, kFlight / c.speed * 60.0f, 1.0f);
    ExpectNear(item->transform().rotation(), Maths::LookRotation(c.forward));
    ExpectNear(item->transform().position(), glm::vec3(3.0f, 0.0f, 0.0f));
    // Sent home at the end of each round, so the next Create can draw on the pool and no landed
    // item is left in the scene.
    item->DeactivateObject();
  }
}

TEST_F(ItemTransferTest, WithoutAForwardItEndsHalfATurnFromItsRandomStart) {
  ItemTransfer* item = visual->Create({0.0f, 0.0f, 0.0f}, glm::vec3(0.0f, 0.0f, 1.0f));
  ASSERT_NE(item, nullptr);
  std::vector<glm::quat> ends;
  for (int i = 0; i < 3; ++i) {
    item->Goto([] { return glm::vec3(0.0f, 0.0f, 2.0f); }, {});
    // Read after Goto, since Goto is what gives the item its random start rotation. Read earlier,
    // it would be the pose left by the previous flight.
    const glm::quat start = item->transform().rotation();
    FramesUntilLanded(*item);
    EXPECT_NEAR(Maths::Angle(start, item->transform().rotation()), 180.0f, 0.1f);
    ends.push_back(item->transform().rotation());
  }
  // The two differences are added up, so the test fails only when all three end rotations nearly
  // coincide.
  EXPECT_GT(Maths::Angle(ends[0], ends[1]) + Maths::Angle(ends[1], ends[2]), 1.0f) << "random, not fixed";
}

TEST_F(ItemTransferTest, AFlightIsTheSameForTheSameSeed) {
  auto flyOnce = [&] {
    // Seeded before both Create and Goto, so whatever random numbers either of them draws are the
    // same in both runs.
    Random::InitState(42);
    ItemTransfer* item = visual->Create({0.0f, 0.0f, 0.0f}, glm::vec3(0.0f, 0.0f, 1.0f));
    item->Goto([] { return glm::vec3(5.0f, 0.0f, 0.0f); }, {});
    Frames(10);
    // Taken in mid-flight, where the random bend shows. The landing point would be equal under any
    // seed and prove nothing.
    const glm::vec3 p = item->transform().position();
    FramesUntilLanded(*item);
    item->DeactivateObject();
    return p;
  };
  const glm::vec3 a = flyOnce();
  const glm::vec3 b = flyOnce();
  EXPECT_EQ(a, b);
}

TEST_F(ItemTransferTest, CreateFormsPlaceAndSendTheVisual) {
  GameObject& shelf = Node("Shelf", {2.0f, 0.0f, 5.0f});
  bool landed = false;
  // Given a node, the item aims one unit above it. Its parent stays null, so it gets to the shelf
  // by flying and not by hanging below it.
  ItemTransfer* toNode = visual->Create({0.0f, 0.0f, 0.0f}, &shelf.transform(), [&](ItemTransfer&) { landed = true; });
  ASSERT_NE(toNode, nullptr);
  EXPECT_EQ(toNode->transform().parent(), nullptr);
  EXPECT_TRUE(toNode->flying());
  // Moved after the flight has begun: the landing at x = -2 instead of 2 shows that the node's
  // position is read during the flight.
  shelf.transform().SetPosition({-2.0f, 0.0f, 5.0f});
  FramesUntilLanded(*toNode);
  EXPECT_TRUE(landed);
  ExpectNear(toNode->position(), glm::vec3(-2.0f, 1.0f, 5.0f), "one unit above where the node is now");

  ItemTransfer* toPoint = visual->Create({1.0f, 1.0f, 1.0f}, glm::vec3(7.0f, 0.0f, 0.0f), {});
  ASSERT_NE(toPoint, nullptr);
  FramesUntilLanded(*toPoint);
  ExpectNear(toPoint->position(), glm::vec3(7.0f, 0.0f, 0.0f));

  // Here the second vector is a facing. It differs from the call above just by the missing arrival
  // action, which is easy to overlook when a call is changed.
  ItemTransfer* still = visual->Create({3.0f, 0.0f, 0.0f}, glm::vec3(1.0f, 0.0f, 0.0f));
  ASSERT_NE(still, nullptr);
  EXPECT_FALSE(still->flying());
  ExpectNear(still->transform().rotation(), Maths::LookRotation({1.0f, 0.0f, 0.0f}));
  Frames(30);
  ExpectNear(still->position(), glm::vec3(3.0f, 0.0f, 0.0f), "no flight");
}

TEST_F(ItemTransferTest, ASizeCurveEndingAtZeroLeavesItInvisibleUntilItGoesHome) {
  // Runs from 1 down to 0 over exactly one flight. The curve multiplies the template's scale, so
  // the item starts at 1.5 × 1 and ends at 1.5 × 0.
  visual->SizeCurve = AnimationCurve::Linear(0.0f, 1.0f, kFlight, 0.0f);
  visual->gameObject().transform().SetLocalScale(glm::vec3(1.5f));
  ItemTransfer* item = visual->Create({0.0f, 0.0f, 0.0f}, glm::vec3(2.0f, 0.0f, 0.0f), {});
  ASSERT_NE(item, nullptr);
  ExpectNear(item->transform().localScale(), glm::vec3(1.5f), "the template's scale before the flight");
  FramesUntilLanded(*item);
  ExpectNear(item->transform().localScale(), glm::vec3(0.0f));

  item->DeactivateObject();
  EXPECT_TRUE(item->inPool());
  ItemTransfer* again = visual->Create({0.0f, 0.0f, 0.0f}, glm::vec3(0.0f, 0.0f, 1.0f));
  ASSERT_EQ(again, item) << "the pool hands the same instance out again";
  // The instance went home with scale zero. If its scale weren't restored on the way out, every
  // later use of it would be invisible.
  ExpectNear(again->transform().localScale(), glm::vec3(1.5f), "a visual out of the pool is visible");
}

TEST_F(ItemTransferTest, AVisualSentHomeMidFlightForgetsItsFlightAndCallback) {
  ItemTransfer* item = visual->Create({0.0f, 0.0f, 0.0f}, glm::vec3(0.0f, 0.0f, 1.0f));
  ASSERT_NE(item, nullptr);
  int arrivals = 0;
  item->Goto([] { return glm::vec3(6.0f, 0.0f, 0.0f); }, [&](ItemTransfer&) { ++arrivals; });
  // Well before landing, so both the flight and its arrival action are still pending when the item
  // goes home.
  Frames(5);
  item->DeactivateObject();
  EXPECT_FALSE(item->flying());

  ItemTransfer* again = visual->Create({-3.0f, 0.0f, 0.0f}, glm::vec3(0.0f, 0.0f, 1.0f));
  ASSERT_EQ(again, item);
  // Longer than a whole flight, so an old flight that had survived the pool would have moved the
  // item and raised its action by now.
  Frames(60);
  EXPECT_EQ(arrivals, 0) << "the old arrival action never runs";
  ExpectNear(again->position(), glm::vec3(-3.0f, 0.0f, 0.0f), "the old flight does not carry on");
}

TEST_F(ItemTransferTest, ANewGotoReplacesTheFlightAndAnArrivalMaySendItOnAgain) {
  ItemTransfer* item = visual->Create({0.0f, 0.0f, 0.0f}, glm::vec3(0.0f, 0.0f, 1.0f));
  ASSERT_NE(item, nullptr);
  std::vector<int> order;
  item->Goto([] { return glm::vec3(9.0f, 0.0f, 0.0f); }, [&](ItemTransfer&) { order.push_back(0); });
  Frames(5);
  // Replaces the first flight after 5 frames. The dropped flight's action would push 0, and the
  // expected order of 1 and 2 shows that it never runs.
  item->Goto([] { return glm::vec3(0.0f, 0.0f, 4.0f); }, [&](ItemTransfer& self) {
    order.push_back(1);
    // Called from inside the arrival action, so the item must be ready to take a new flight at
    // that point. Anything it cleared after the callback would wipe out this second leg.
    self.Goto([] { return glm::vec3(0.0f, 2.0f, 0.0f); }, [&](ItemTransfer&) { order.push_back(2); });
  });
  FramesUntilLanded(*item);  // both legs: the arrival starts the next flight at once
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  ExpectNear(item->position(), glm::vec3(0.0f, 2.0f, 0.0f));
}

TEST_F(ItemTransferTest, AlternateRotationTurnsTheGraphicAndBack) {
  visual->hasAlternateRot = true;
  visual->alternateRot = {0.0f, 90.0f, 0.0f};
  // Gives the template's graphic a pose of its own, 10° about x, so that turning back can be told
  // apart from resetting to no rotation.
  visual->gameObject().transform().GetChild(0)->SetLocalEulerAngles({10.0f, 0.0f, 0.0f});
  ItemTransfer* item = visual->Create({0.0f, 0.0f, 0.0f}, glm::vec3(0.0f, 0.0f, 1.0f));
  ASSERT_NE(item, nullptr);
  Transform* graphic = item->transform().GetChild(0);
  item->SetAlternateRot(true);
  ExpectNear(graphic->localRotation(), Maths::Euler({0.0f, 90.0f, 0.0f}));
  item->SetAlternateRot(false);
  ExpectNear(graphic->localRotation(), Maths::Euler({10.0f, 0.0f, 0.0f}));

  // Left in the alternate pose on purpose: going home has to undo it, or the next user of this
  // instance would get a turned graphic.
  item->SetAlternateRot(true);
  item->DeactivateObject();
  ExpectNear(graphic->localRotation(), Maths::Euler({10.0f, 0.0f, 0.0f}), "goes home in its normal pose");
}

}  // namespace
}  // namespace clinic::test
