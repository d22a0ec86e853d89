#include "platform/base/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace clinic {
namespace {

// Slope of the curve at t by a central difference.
float SlopeAt(const AnimationCurve& c, float t, float h = 1e-3f) {
  return (c.Evaluate(t + h) - c.Evaluate(t - h)) / (2.0f * h);
}

TEST(AnimationCurveTest, EvaluatesAtKeysBetweenAndOutside) {
  struct Sample {
    float t, expected;
  };
  struct Case {
    const char* what;
    AnimationCurve curve;
    std::vector<Sample> samples;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"empty", AnimationCurve(), {{-1, 0}, {0, 0}, {5, 0}}},
      {"one key", AnimationCurve({{2, 7}}), {{-1, 7}, {2, 7}, {9, 7}}},
      {"linear", AnimationCurve::Linear(0, 0, 2, 4),
       {{0, 0}, {0.5f, 1}, {1, 2}, {2, 4}, {-1, 0}, {3, 4}, {nan, 0}}},
      {"linear falling, not from zero", AnimationCurve::Linear(1, 10, 5, 2),
       {{1, 10}, {2, 8}, {4, 4}, {5, 2}, {0, 10}, {100, 2}}},
      {"constant", AnimationCurve::Constant(0, 3, 1.5f), {{-2, 1.5f}, {1.2f, 1.5f}, {4, 1.5f}}},
      // Zero tangents over a unit span: the smoothstep 3s^2 - 2s^3.
      {"ease in-out", AnimationCurve::EaseInOut(0, 0, 1, 1),
       {{0, 0}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}, {1, 1}}},
      {"ease in-out scaled", AnimationCurve::EaseInOut(2, 10, 6, 30),
       {{2, 10}, {3, 13.125f}, {4, 20}, {6, 30}, {7, 30}}},
      // Hermite with tangents: out 1 at the first key, in -1 at the second, unit span:
      // h10 * 1 + h11 * (-1) at s = 0.5 is 0.125 + 0.125.
      {"hermite bump", AnimationCurve({{0, 0, 0, 1}, {1, 0, -1, 0}}), {{0.5f, 0.25f}}},
      // Unsorted keys are sorted; the middle key is hit exactly.
      {"unsorted", AnimationCurve({{2, 20, 10, 10}, {0, 0, 10, 10}, {1, 10, 10, 10}}),
       {{0, 0}, {0.5f, 5}, {1, 10}, {1.5f, 15}, {2, 20}}},
  };
  for (const Case& c : cases) {
    for (const Sample& s : c.samples) {
      EXPECT_NEAR(c.curve.Evaluate(s.t), s.expected, 1e-5f) << c.what << " at t=" << s.t;
    }
  }
}

TEST(AnimationCurveTest, TangentsAreSlopesPerUnitTime) {
  // A long segment: the tangent must be scaled by the segment's duration.
  const AnimationCurve c({{0, 0, 0, 2}, {4, 1, 0.5f, 0}});
  EXPECT_NEAR((c.Evaluate(1e-3f) - c.Evaluate(0)) / 1e-3f, 2.0f, 0.01f);
  EXPECT_NEAR((c.Evaluate(4) - c.Evaluate(4 - 1e-3f)) / 1e-3f, 0.5f, 0.01f);
  EXPECT_NEAR(c.Evaluate(4), 1.0f, 1e-6f);
}

TEST(AnimationCurveTest, SmoothUsesNeighbourSlopesAndFlatEnds) {
  const AnimationCurve c = AnimationCurve::Smooth({{3, 3}, {0, 0}, {1, 1}});
  ASSERT_EQ(c.Keys().size(), 3u);
  EXPECT_EQ(c.Keys()[0].time, 0.0f);
  EXPECT_EQ(c.Keys()[2].time, 3.0f);
  for (const auto& [t, v] : {std::pair{0.0f, 0.0f}, {1.0f, 1.0f}, {3.0f, 3.0f}}) {
    EXPECT_NEAR(c.Evaluate(t), v, 1e-6f) << t;
  }
  // Middle key: slope between its neighbours (3 - 0) / (3 - 0); ends flat.
  EXPECT_NEAR(SlopeAt(c, 1.0f), 1.0f, 0.01f);
  EXPECT_NEAR((c.Evaluate(1e-3f) - c.Evaluate(0)) / 1e-3f, 0.0f, 0.01f);
  EXPECT_NEAR((c.Evaluate(3) - c.Evaluate(3 - 1e-3f)) / 1e-3f, 0.0f, 0.01f);

  // A peak gets a flat top.
  const AnimationCurve peak = AnimationCurve::Smooth({{0, 0}, {1, 2}, {2, 0}});
  EXPECT_NEAR(SlopeAt(peak, 1.0f), 0.0f, 0.01f);
  EXPECT_LE(peak.Evaluate(0.9f), 2.0f);
}

TEST(AnimationCurveTest, AddKeyKeepsOrderAndLength) {
  AnimationCurve c;
  EXPECT_EQ(c.Length(), 0.0f);
  EXPECT_EQ(c.AddKey(1.0f, 5.0f), 0);
  EXPECT_EQ(c.Length(), 0.0f);
  EXPECT_EQ(c.AddKey(3.0f, 9.0f), 1);
  EXPECT_EQ(c.AddKey(Keyframe{-1.0f, 1.0f}), 0);
  EXPECT_EQ(c.AddKey(1.0f, 7.0f), 2);  // after the existing key at the same time
  EXPECT_EQ(c.Length(), 4.0f);
  ASSERT_EQ(c.Keys().size(), 4u);
  EXPECT_EQ(c.Keys()[1].value, 5.0f);
  EXPECT_EQ(c.Keys()[2].value, 7.0f);
  // Two keys at one time make a jump: the later key's value holds from that time on.
  EXPECT_NEAR(c.Evaluate(1.0f), 7.0f, 1e-6f);
  EXPECT_NEAR(c.Evaluate(1.0f - 1e-4f), 5.0f, 1e-2f);
}

TEST(AnimationCurveTest, InfiniteTangentHoldsValue) {
  const float inf = std::numeric_limits<float>::infinity();
  const AnimationCurve c({{0, 1, 0, inf}, {2, 5, 0, 0}});
  EXPECT_EQ(c.Evaluate(1.0f), 1.0f);
  EXPECT_EQ(c.Evaluate(1.999f), 1.0f);
  EXPECT_EQ(c.Evaluate(2.0f), 5.0f);
}

}  // namespace
}  // namespace clinic
