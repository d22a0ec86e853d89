/*
 * Checks the random picks and shuffles over several kinds of range, and the curve helper of
 * VectorMath. The random tests draw from one process-wide generator: seeding it again replays the
 * same results, which lets a test compare two calls. Contents are compared after sorting, and
 * fairness is measured as a share of many draws.
 */
#include "core/EnumerableExtension.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <list>
#include <map>
#include <numeric>
#include <ranges>
#include <string>
#include <vector>

#include "core/VectorMath.h"
#include "platform/base/Random.h"
#include "platform/base/Statics.h"

namespace clinic {
namespace {

class EnumerableExtensionTest : public ::testing::Test {
 protected:
  // A fixed seed makes the statistical tests give the same counts on each run, so they cannot fail
  // by chance now and then.
  void SetUp() override { Random::InitState(99); }
  void TearDown() override { Statics::ResetAll(); }

  static std::vector<int> Iota(int n) {
    std::vector<int> v(n);
    std::iota(v.begin(), v.end(), 0);
    return v;
  }
};

TEST_F(EnumerableExtensionTest, ShuffleIsAPermutationOfAnyRange) {
  const std::vector<int> numbers = Iota(40);
  std::vector<int> shuffled = EnumerableExtension::Shuffle(numbers);
  // Holds for this seed. Forty numbers have 40! orders, so drawing the original one is practically
  // ruled out.
  EXPECT_NE(shuffled, numbers);
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, numbers);

  const std::list<std::string> names = {"ward", "lab", "desk", "lab"};
  std::vector<std::string> fromList = EnumerableExtension::Shuffle(names);
  // Sorting keeps duplicates, so a lost or doubled "lab" would show.
  std::sort(fromList.begin(), fromList.end());
  EXPECT_EQ(fromList, (std::vector<std::string>{"desk", "lab", "lab", "ward"}));

  // A lazy view with no size.
  auto evens = std::views::iota(0, 20) | std::views::filter([](int i) { return i % 2 == 0; });
  std::vector<int> fromView = EnumerableExtension::Shuffle(evens);
  std::sort(fromView.begin(), fromView.end());
  EXPECT_EQ(fromView, (std::vector<int>{0, 2, 4, 6, 8, 10, 12, 14, 16, 18}));

  EXPECT_TRUE(EnumerableExtension::Shuffle(std::vector<int>{}).empty());
}

TEST_F(EnumerableExtensionTest, SameSeedSameShuffleAndEachCallDrawsAnew) {
  const std::vector<int> numbers = Iota(20);
  Random::InitState(5);
  const auto first = EnumerableExtension::Shuffle(numbers);
  // The second shuffle goes on from where the first left the generator. After reseeding, the pair
  // must therefore be repeated in the same order.
  const auto second = EnumerableExtension::Shuffle(numbers);
  EXPECT_NE(first, second);
  Random::InitState(5);
  EXPECT_EQ(EnumerableExtension::Shuffle(numbers), first);
  EXPECT_EQ(EnumerableExtension::Shuffle(numbers), second);
}

TEST_F(EnumerableExtensionTest, ShuffleGivesEveryOrderEvenly) {
  const std::array<int, 3> abc = {0, 1, 2};
  std::map<std::vector<int>, int> counts;
  const int n = 60000;
  for (int i = 0; i < n; ++i) ++counts[EnumerableExtension::Shuffle(abc)];
  // Three items have 3! = 6 orders. Of 60000 shuffles each should get about 10000, and the 0.01
  // tolerance allows 600 either way, more than six standard deviations.
  ASSERT_EQ(counts.size(), 6u);
  for (const auto& [order, count] : counts) {
    EXPECT_NEAR(static_cast<double>(count) / n, 1.0 / 6.0, 0.01);
  }
}

TEST_F(EnumerableExtensionTest, PickRandomCountTakesTheFrontOfAShuffle) {
  const std::vector<int> numbers = Iota(10);
  Random::InitState(8);
  const auto shuffled = EnumerableExtension::Shuffle(numbers);
  // The same seed before both calls makes them draw alike, so the three picks must equal the first
  // three of the shuffle, order included.
  Random::InitState(8);
  const auto three = EnumerableExtension::PickRandom(numbers, 3);
  EXPECT_EQ(three, std::vector<int>(shuffled.begin(), shuffled.begin() + 3));

  // Asking for 25 of 10 gives all 10, each once. Counts of zero and below give an empty result.
  std::vector<int> all = EnumerableExtension::PickRandom(numbers, 25);  // shorter than asked
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, numbers);
  EXPECT_TRUE(EnumerableExtension::PickRandom(numbers, 0).empty());
  EXPECT_TRUE(EnumerableExtension::PickRandom(numbers, -2).empty());
}

TEST_F(EnumerableExtensionTest, PickRandomOneIsUniform) {
  const std::vector<char> letters = {'a', 'b', 'c', 'd'};
  std::map<char, int> counts;
  const int n = 40000;
  for (int i = 0; i < n; ++i) ++counts[EnumerableExtension::PickRandom(letters)];
  ASSERT_EQ(counts.size(), 4u);
  for (const auto& [letter, count] : counts) {
    // Each letter should come up about 10000 times in 40000 draws; 0.01 allows 400 either way.
    EXPECT_NEAR(static_cast<double>(count) / n, 0.25, 0.01) << letter;
  }
  EXPECT_EQ(EnumerableExtension::PickRandom(std::vector<int>{7}), 7);
}

#ifndef NDEBUG
// The death is expected from an assert, which NDEBUG removes, so the test exists only in builds
// that keep asserts.
TEST_F(EnumerableExtensionTest, PickRandomOfEmptyRangeAsserts) {
  EXPECT_DEATH(EnumerableExtension::PickRandom(std::vector<int>{}), "non-empty");
}
#endif

TEST(VectorMathTest, TriLerpFollowsQuadraticBezier) {
  const glm::vec3 p1(0, 0, 0), p2(2, 4, 0), p3(4, 0, 8);
  // (1-t)^2 p1 + 2(1-t)t p2 + t^2 p3
  for (float t : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
    // At t = 0.5 the weights are 0.25, 0.5 and 0.25, which gives (1, 2, 0) + (1, 0, 2) = (2, 2,
    // 2).
    const glm::vec3 expected =
        (1 - t) * (1 - t) * p1 + 2 * (1 - t) * t * p2 + t * t * p3;
    const glm::vec3 got = VectorMath::TriLerp(p1, p2, p3, t);
    EXPECT_NEAR(got.x, expected.x, 1e-5f) << t;
    EXPECT_NEAR(got.y, expected.y, 1e-5f) << t;
    EXPECT_NEAR(got.z, expected.z, 1e-5f) << t;
  }
  // Outside 0 to 1 the result is held at the end points. Unclamped, t = -0.5 would give (-2, -6,
  // 2) instead of p1.
  EXPECT_EQ(VectorMath::TriLerp(p1, p2, p3, -0.5f), p1);
  EXPECT_EQ(VectorMath::TriLerp(p1, p2, p3, 1.5f), p3);
}

}  // namespace
}  // namespace clinic
