/*
 * Checks what lines and trails hold from frame to frame, by reading points and colours back
 * instead of looking at drawn pixels. The fixture builds a fresh cart with a coin under it for
 * each test, and the trail samples the coin's world position when Step runs a frame, so a movement
 * has to come before the Step that should record it. Line points are set by hand and change only
 * through the setters. The last test drives both colours through an animation clip.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/animation/Animation.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/EngineFixture.h"

namespace clinic::test {
namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class RenderStateTest : public EngineFixture {
 protected:
  // Cart at (10, 0, 0) > Coin (TrailRenderer), which the test moves 1 m along x a frame.
  void SetUp() override {
    EngineFixture::SetUp();
    cart = &Create("Cart");
    cart->transform().SetLocalPosition({10.0f, 0.0f, 0.0f});
    coin = &Create("Coin", cart);
    trail = &coin->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
  }

  // Moves the coin on and runs a frame, `frames` times.
  void Roll(int frames, float metres = 1.0f) {
    // The move comes before the frame, so the point recorded in that frame already holds the new
    // position.
    for (int i = 0; i < frames; ++i) {
      coin->transform().Translate({metres, 0.0f, 0.0f});
      Step();
    }
  }

  static std::vector<glm::vec3> Points(const TrailRenderer& t) {
    std::vector<glm::vec3> out;
    // Index 0 is the oldest point still held and the last index the newest.
    for (int i = 0; i < t.positionCount(); ++i) out.push_back(t.GetPosition(i));
    return out;
  }

  GameObject* cart = nullptr;
  GameObject* coin = nullptr;
  TrailRenderer* trail = nullptr;
};

TEST_F(RenderStateTest, TrailRecordsWorldPositionsWhileEmittingOnly) {
  trail->emitting = false;
  Roll(5);
  EXPECT_EQ(trail->positionCount(), 0);

  trail->emitting = true;
  Roll(4);
  const std::vector<glm::vec3> points = Points(*trail);
  ASSERT_EQ(points.size(), 4u);
  // The five frames without emission took the coin from x 10 to 15 in world space, so the first
  // recorded point is at 16 and the fourth at 19.
  for (int i = 0; i < 4; ++i) ExpectNear(points[static_cast<size_t>(i)], {16.0f + static_cast<float>(i), 0.0f, 0.0f});

  trail->emitting = false;
  Roll(3);
  EXPECT_EQ(trail->positionCount(), 4) << "no new points, the old ones still young";
  // Points keep ageing while nothing is emitted: 33 frames after emission stopped, even the newest
  // is past 0.5 s.
  Roll(30);
  EXPECT_EQ(trail->positionCount(), 0) << "older than the trail's time";

  trail->emitting = true;
  Step(10);  // standing still
  EXPECT_EQ(trail->positionCount(), 1);
  // Two moves of 0.04 m leave the coin 0.08 m from the last point, still too near for a new one,
  // whereas the 1 m moves above gave a point each frame.
  Roll(2, 0.04f);  // less than the vertex distance
  EXPECT_EQ(trail->positionCount(), 1);

  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
  // Reading an index that holds no point gives zero instead of failing.
  EXPECT_EQ(trail->GetPosition(0), glm::vec3(0.0f));
}

TEST_F(RenderStateTest, LongTrailKeepsItsNewestPointsInOrderAsTheRingWraps) {
  Roll(200);
  const int count = trail->positionCount();
  // Of 200 recorded points about 30 are younger than 0.5 s; the range leaves room for one frame
  // either way at the age limit.
  EXPECT_GE(count, 29);
  EXPECT_LE(count, 31);
  const glm::vec3 head = coin->transform().position();
  for (int i = 0; i < count; ++i) {
    // With 30 points, index 0 lies 29 m behind the coin and index 29 on it. A wrong start index
    // after wrapping would break this spacing.
    ExpectNear(trail->GetPosition(i), head - glm::vec3(static_cast<float>(count - 1 - i), 0.0f, 0.0f));
  }
}

TEST_F(RenderStateTest, DisabledOrCopiedTrailStartsWithoutPoints) {
  Roll(5);
  ASSERT_EQ(trail->positionCount(), 5);
  TrailRenderer& copy = scene().Instantiate(*trail);
  EXPECT_EQ(copy.positionCount(), 0);
  EXPECT_EQ(copy.time, 0.5f);

  trail->SetEnabled(false);
  // Three frames are far too short for the five points to expire, so an unchanged count shows that
  // the moving coin added none.
  Roll(3);
  EXPECT_EQ(trail->positionCount(), 5);
  ASSERT_EQ(copy.positionCount(), 1) << "the copy stands still where it was made";
  // The coin's local x of 5 is kept but the copy has no cart above it, so it stands at world x 5,
  // not 15.
  ExpectNear(copy.GetPosition(0), {5.0f, 0.0f, 0.0f});
}

TEST_F(RenderStateTest, LineHoldsItsPointsInItsOwnSpace) {
  GameObject& rope = Create("Rope", cart);
  cart->transform().SetLocalScale(glm::vec3(2.0f));
  LineRenderer& line = rope.AddComponent<LineRenderer>();
  line.SetPositionCount(3);
  line.SetPosition(0, {1.0f, 0.0f, 0.0f});
  line.SetPosition(2, {0.0f, 0.0f, 3.0f});
  line.SetPosition(3, {9.0f, 9.0f, 9.0f});  // out of range: ignored
  line.SetPosition(-1, {9.0f, 9.0f, 9.0f});
  EXPECT_EQ(line.positionCount(), 3);
  // Point 1 was never set, so growing the line must have filled it with zero.
  EXPECT_EQ(line.GetPosition(1), glm::vec3(0.0f));
  EXPECT_EQ(line.GetPosition(2), glm::vec3(0.0f, 0.0f, 3.0f));
  EXPECT_EQ(line.GetPosition(7), glm::vec3(0.0f));

  ExpectNear(line.GetWorldPosition(2), {0.0f, 0.0f, 3.0f});
  line.useWorldSpace = false;
  // In local space the point goes through the rope's transform: z 3 times the cart's scale 2 gives
  // 6, and the cart's position adds 10 on x. In world space the same point came back unchanged.
  ExpectNear(line.GetWorldPosition(2), {10.0f, 0.0f, 6.0f});

  LineRenderer& copy = scene().Instantiate(line);
  EXPECT_EQ(copy.positionCount(), 3);
  EXPECT_EQ(copy.GetPosition(0), glm::vec3(1.0f, 0.0f, 0.0f));
  line.SetPositionCount(1);
  EXPECT_EQ(line.positionCount(), 1);
  // The copy owns its points, so shortening the original leaves it at three.
  EXPECT_EQ(copy.positionCount(), 3);
  // A negative count is taken as zero.
  line.SetPositionCount(-2);
  EXPECT_EQ(line.positionCount(), 0);
}

TEST_F(RenderStateTest, ClipsKeyTheColourOfLinesAndTrails) {
  GameObject& hint = Create("Hint");
  GameObject& rope = Create("Rope", &hint);
  LineRenderer& line = rope.AddComponent<LineRenderer>();
  TrailRenderer& glow = hint.AddComponent<TrailRenderer>();
  Animation& fade = hint.AddComponent<Animation>();
  AnimationClip out("Out", 1.0f);
  out.SetCurve("Rope", AnimationClip::Property::ColorA, AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f));
  out.SetCurve("", AnimationClip::Property::ColorG, AnimationCurve::Constant(0.0f, 1.0f, 0.25f));
  fade.clips = {out};
  fade.Play();
  // Ninety frames outlast the one second clip, so the faded alpha must rest at its last key.
  // Channels without a curve keep their 1.
  Step(90);
  EXPECT_EQ(line.color, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
  EXPECT_EQ(glow.color, glm::vec4(1.0f, 0.25f, 1.0f, 1.0f));
}

}  // namespace
}  // namespace clinic::test
