/*
 * Checks the static random generator behind Random against known reference outputs, and checks the
 * ranges, draw counts and distributions of the values derived from it. The generator state is
 * shared by all the tests, so the fixture seeds it before each one and resets it afterwards. Edge
 * cases are reached by solving for a state whose next raw output is a chosen number, then loading
 * it with SetState. The statistical tests run from a fixed seed, so their results repeat from run
 * to run.
 */
#include "platform/base/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/base/Statics.h"

namespace clinic {
namespace {

// Multiplicative inverse of an odd number modulo 2^64 (Newton's iteration).
constexpr uint64_t InverseOdd(uint64_t a) {
  // An odd number is its own inverse modulo 8, so the start value already has 3 correct low bits.
  // Each step doubles that: 6, 12, 24, 48, then past 64, so six rounds are enough. For a = 9 the
  // first step gives 9 * (2 - 81) = -711, and 9 * -711 = -6399, which is 1 modulo 64. An even
  // number has no inverse here.
  uint64_t inv = a;
  for (int i = 0; i < 6; ++i) inv *= 2 - a * inv;
  return inv;
}

// k must stay within 1 to 63, because a shift by 64 bits is undefined.
constexpr uint64_t Rotr(uint64_t x, int k) { return (x >> k) | (x << (64 - k)); }

// A generator state whose next 64-bit draw is exactly `output`. The first xoshiro256**
// output is rotl(s1 * 5, 7) * 9, so s1 follows by inverting that; the other words only
// need to keep the state non-zero.
Random::State StateWithNextOutput(uint64_t output) {
  // The steps are undone in reverse order: the multiplication by 9, the rotation, then the
  // multiplication by 5.
  const uint64_t s1 = Rotr(output * InverseOdd(9), 7) * InverseOdd(5);
  return {0x0123456789ABCDEFull, s1, 0xFEDCBA9876543210ull, 0x0F1E2D3C4B5A6978ull};
}

class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override { Random::InitState(1234); }
  void TearDown() override { Statics::ResetAll(); }
};

TEST_F(RandomTest, MatchesReferenceGeneratorForSeed) {
  // splitmix64 and xoshiro256** reference outputs: the same numbers on every machine.
  Random::InitState(0);
  const Random::State expected{0xE220A8397B1DCDAFull, 0x6E789E6AA1B965F4ull,
                               0x06C45D188009454Full, 0xF88BB8A8724C81ECull};
  // The state is compared before anything is drawn, since each draw advances it.
  EXPECT_EQ(Random::GetState(), expected);
  EXPECT_EQ(Random::NextU64(), 0x99EC5F36CB75F2B4ull);
  EXPECT_EQ(Random::NextU64(), 0xBF6E1F784956452Aull);

  Random::InitState(42);
  EXPECT_EQ(Random::NextU64(), 0x15780B2E0C2EC716ull);
  EXPECT_EQ(Random::NextU64(), 0x6104D9866D113A7Eull);
}

TEST_F(RandomTest, SameSeedGivesSameMixedSequence) {
  // The lambda mixes integer, float, sphere and rotation draws, so a change in how many raw
  // outputs one kind consumes also shifts the values after it. Floats convert to double exactly,
  // which makes the comparison for equality valid.
  auto draw = [] {
    std::vector<double> out;
    for (int i = 0; i < 50; ++i) {
      out.push_back(Random::Range(-5, 17));
      out.push_back(Random::Range(-2.5f, 9.0f));
      out.push_back(Random::Value());
      out.push_back(Random::OnUnitSphere().y);
      out.push_back(Random::RotationUniform().w);
    }
    return out;
  };
  Random::InitState(777);
  const auto first = draw();
  Random::InitState(777);
  EXPECT_EQ(draw(), first);
  Random::InitState(778);
  EXPECT_NE(draw(), first);
}

TEST_F(RandomTest, ResetAndAllZeroStateBehaveAsSeedZero) {
  Random::InitState(0);
  const Random::State seedZero = Random::GetState();

  Random::InitState(99);
  Statics::ResetAll();
  EXPECT_EQ(Random::GetState(), seedZero);

  // Four zero words are a fixed point of xoshiro256**, which would then output 0 forever, so
  // SetState has to replace them.
  Random::SetState({0, 0, 0, 0});
  EXPECT_EQ(Random::GetState(), seedZero);
}

TEST_F(RandomTest, SavedStateReplaysTheSameDraws) {
  // Moves off the freshly seeded state, so that the save is taken in mid-sequence.
  for (int i = 0; i < 7; ++i) Random::NextU64();
  const Random::State saved = Random::GetState();
  std::vector<float> first;
  for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0.0f, 100.0f));
  Random::SetState(saved);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0.0f, 100.0f), first[i]) << i;
}

TEST_F(RandomTest, IntRangeExcludesUpperEndAndCoversLowerEnd) {
  struct Case {
    int min, max;
  };
  const Case cases[] = {{0, 2}, {0, 3}, {-4, 3}, {10, 11}, {-7, -2}};
  for (const Case& c : cases) {
    std::vector<int> seen(c.max - c.min, 0);
    for (int i = 0; i < 4000; ++i) {
      const int v = Random::Range(c.min, c.max);
      // These two checks must be fatal, because v - c.min indexes seen just below. For {-4, 3} the
      // valid values -4 to 2 map to slots 0 to 6.
      ASSERT_GE(v, c.min) << c.min << ".." << c.max;
      ASSERT_LT(v, c.max) << c.min << ".." << c.max;
      ++seen[v - c.min];
    }
    for (size_t k = 0; k < seen.size(); ++k) {
      EXPECT_GT(seen[k], 0) << "value " << c.min + static_cast<int>(k) << " never drawn";
    }
  }
}

TEST_F(RandomTest, IntRangeEmptyOrFullWidth) {
  const Random::State before = Random::GetState();
  EXPECT_EQ(Random::Range(5, 5), 5);
  // With integers a reversed range counts as empty and returns the first argument, whereas the
  // float overload accepts reversed ends.
  EXPECT_EQ(Random::Range(5, 3), 5);
  EXPECT_EQ(Random::GetState(), before) << "an empty range must not consume a draw";

  bool sawNegative = false, sawPositive = false;
  for (int i = 0; i < 200; ++i) {
    // The span is 2^32 - 1, which does not fit in an int, so the width has to be computed in a
    // wider or unsigned type.
    const int v = Random::Range(INT_MIN, INT_MAX);
    EXPECT_LT(v, INT_MAX);
    sawNegative |= v < 0;
    sawPositive |= v > 0;
  }
  EXPECT_TRUE(sawNegative && sawPositive);
}

TEST_F(RandomTest, IntRangeRejectsDrawsThatWouldBiasLowValues) {
  // For a span of 3, 2^64 mod 3 = 1 draw (the value 0) would favour residue 0, so it must be
  // thrown away and a second draw taken.
  const Random::State forced = StateWithNextOutput(0);
  Random::SetState(forced);
  Random::Range(0, 3);
  // Comparing states instead of returned values shows how many raw outputs were consumed: Range
  // must end exactly where two NextU64 calls end.
  const Random::State afterRange = Random::GetState();

  Random::SetState(forced);
  EXPECT_EQ(Random::NextU64(), 0u);
  Random::NextU64();
  EXPECT_EQ(afterRange, Random::GetState());
}

TEST_F(RandomTest, FloatDrawsReachBothEnds) {
  // The state is forced again before each check because the previous draw has moved it on. All
  // bits set is the largest raw output, where the inclusive draws must hit their upper end while
  // the exclusive one must not round up to 1.0f.
  Random::SetState(StateWithNextOutput(~0ull));
  EXPECT_EQ(Random::Value(), 1.0f);
  Random::SetState(StateWithNextOutput(~0ull));
  EXPECT_EQ(Random::Range(-2.5f, 7.25f), 7.25f);
  Random::SetState(StateWithNextOutput(~0ull));
  EXPECT_LT(Random::Value01Exclusive(), 1.0f);

  Random::SetState(StateWithNextOutput(0));
  EXPECT_EQ(Random::Value(), 0.0f);
  Random::SetState(StateWithNextOutput(0));
  EXPECT_EQ(Random::Range(-2.5f, 7.25f), -2.5f);
  Random::SetState(StateWithNextOutput(0));
  EXPECT_EQ(Random::Value01Exclusive(), 0.0f);
}

TEST_F(RandomTest, FloatDrawsStayInRangeAndAverageToMiddle) {
  double sumValue = 0.0, sumExclusive = 0.0;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    const float v = Random::Value();
    const float e = Random::Value01Exclusive();
    const float r = Random::Range(3.0f, -1.0f);  // reversed ends are allowed
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    ASSERT_GE(e, 0.0f);
    ASSERT_LT(e, 1.0f);
    ASSERT_GE(r, -1.0f);
    ASSERT_LE(r, 3.0f);
    sumValue += v;
    sumExclusive += e;
  }
  // The mean of 20000 uniform draws has a standard error of about 0.289 / sqrt(20000) = 0.002, so
  // the tolerance is roughly five of those.
  EXPECT_NEAR(sumValue / n, 0.5, 0.01);
  EXPECT_NEAR(sumExclusive / n, 0.5, 0.01);

  // Extreme float ranges must not overflow into infinities.
  const float wide = Random::Range(-3.0e38f, 3.0e38f);
  EXPECT_TRUE(std::isfinite(wide));
}

TEST_F(RandomTest, ExclusiveValueWorksAsPlainFunctionPointer) {
  // The assignment compiles only if the function is static and takes no parameters, as a default
  // argument would still be part of its type.
  float (*fn)() = &Random::Value01Exclusive;
  Random::InitState(5);
  const float viaPointer = fn();
  Random::InitState(5);
  EXPECT_EQ(viaPointer, Random::Value01Exclusive());
}

TEST_F(RandomTest, GeometricDrawsAreUniform) {
  const int n = 20000;
  glm::dvec3 sphereMean(0.0);
  int innerBall = 0, innerDisc = 0;
  double rotatedZSquared = 0.0;
  glm::dvec3 rotatedMean(0.0);
  for (int i = 0; i < n; ++i) {
    const glm::vec3 s = Random::OnUnitSphere();
    ASSERT_NEAR(glm::length(s), 1.0f, 1e-5f);
    sphereMean += glm::dvec3(s);

    const glm::vec3 b = Random::InsideUnitSphere();
    ASSERT_LE(glm::length(b), 1.0f + 1e-5f);
    innerBall += glm::length(b) < 0.5f;

    const glm::vec2 c = Random::InsideUnitCircle();
    ASSERT_LE(glm::length(c), 1.0f + 1e-5f);
    innerDisc += glm::length(c) < 0.5f;

    const glm::quat q = Random::RotationUniform();
    ASSERT_NEAR(glm::length(q), 1.0f, 1e-5f);
    // A uniform rotation carries any fixed axis to a uniform direction, so following the z axis is
    // enough to test the direction part.
    const glm::vec3 f = q * glm::vec3(0.0f, 0.0f, 1.0f);
    rotatedMean += glm::dvec3(f);
    // The mean alone would miss directions clustered evenly at both poles: they average to zero,
    // but their z^2 would be near 1.
    rotatedZSquared += f.z * f.z;
  }
  sphereMean /= n;
  rotatedMean /= n;
  EXPECT_LT(glm::length(sphereMean), 0.03);
  EXPECT_LT(glm::length(rotatedMean), 0.03);
  // A uniform direction has E[z^2] = 1/3; a uniform ball has 1/8 of its volume within
  // radius 0.5; a uniform disc a quarter of its area.
  EXPECT_NEAR(rotatedZSquared / n, 1.0 / 3.0, 0.015);
  EXPECT_NEAR(static_cast<double>(innerBall) / n, 0.125, 0.01);
  EXPECT_NEAR(static_cast<double>(innerDisc) / n, 0.25, 0.015);
}

}  // namespace
}  // namespace clinic
