/*
 * Checks a list that picks values at random in proportion to their weights. A pick halves the
 * weight of the picked entry and shares the lost half equally among the others, so repeats become
 * less likely while the total stays the same. Excluded values cannot be picked but still receive
 * their share, and removed values are stored and refused when added again. The generator is seeded
 * before each test, and one test sets its state directly to force a single extreme draw.
 */
#include "core/WeightedList.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/base/Random.h"
#include "platform/base/Statics.h"

namespace clinic {
namespace {

using List = WeightedList<std::string>;

// Finds the inverse modulo 2^64 by Newton's method, with unsigned wrap-around doing the modulo. An
// odd number is its own inverse in the lowest 3 bits, and each step doubles the correct bits: 3,
// 6, 12, 24, 48, 96, so six steps cover all 64. An even argument has no inverse.
constexpr uint64_t InverseOdd(uint64_t a) {
  uint64_t inv = a;
  for (int i = 0; i < 6; ++i) inv *= 2 - a * inv;
  return inv;
}

// A generator state whose next 64-bit draw is `output` (the first xoshiro256** output is
// rotl(s1 * 5, 7) * 9, inverted here).
Random::State StateWithNextOutput(uint64_t output) {
  // Undoes the output steps from last to first: the factor 9, then the rotation by 7 to the left
  // (here to the right), then the factor 5.
  const uint64_t x = output * InverseOdd(9);
  const uint64_t s1 = ((x >> 7) | (x << 57)) * InverseOdd(5);
  // The next output depends on the second word alone, so the other three are arbitrary filler.
  return {0x0123456789ABCDEFull, s1, 0xFEDCBA9876543210ull, 0x0F1E2D3C4B5A6978ull};
}

class WeightedListTest : public ::testing::Test {
 protected:
  void SetUp() override { Random::InitState(2024); }
  void TearDown() override { Statics::ResetAll(); }

  // Returns the weight of the first entry with this value. A missing value is reported, and -1
  // then fails the caller's comparison as well.
  static float Weight(const List& list, const std::string& value) {
    for (const auto& item : list.items) {
      if (item.value == value) return item.currentChance;
    }
    ADD_FAILURE() << value << " not in the list";
    return -1.0f;
  }
  static float Total(const List& list) {
    float total = 0.0f;
    for (const auto& item : list.items) total += item.currentChance;
    return total;
  }
};

TEST_F(WeightedListTest, PickGivesHalfItsWeightToTheOthers) {
  List two;
  two.AddItem("a");
  two.AddItem("b");
  EXPECT_EQ(Weight(two, "a"), List::BaseChance);
  const std::optional<std::string> first = two.GetItem();
  ASSERT_TRUE(first.has_value());
  const std::string other = *first == "a" ? "b" : "a";
  // The picked entry drops from 10 to 5, and the single other entry receives all of the lost 5.
  EXPECT_FLOAT_EQ(Weight(two, *first), 5.0f);
  EXPECT_FLOAT_EQ(Weight(two, other), 15.0f);

  List three;
  for (const char* v : {"a", "b", "c"}) three.AddItem(v);
  const std::string picked = *three.GetItem();
  for (const char* v : {"a", "b", "c"}) {
    // With three entries the lost 5 is split in two, so the others rise to 12.5 and the total
    // stays 30.
    EXPECT_FLOAT_EQ(Weight(three, v), v == picked ? 5.0f : 12.5f) << v;
  }
  EXPECT_FLOAT_EQ(Total(three), 30.0f);
}

TEST_F(WeightedListTest, ExcludedCandidatesAreNeverPickedButStillGain) {
  List list;
  for (const char* v : {"a", "b", "c"}) list.AddItem(v);
  const std::vector<std::string> skip = {"c"};
  for (int i = 0; i < 50; ++i) {
    const auto got = list.GetItem(&skip);
    ASSERT_TRUE(got.has_value());
    EXPECT_NE(*got, "c");
  }
  // An excluded entry is never halved, so its weight can only grow while the others are picked.
  EXPECT_GT(Weight(list, "c"), List::BaseChance);
  EXPECT_NEAR(Total(list), 30.0f, 1e-3f);
}

TEST_F(WeightedListTest, NothingEligibleGivesNoneAndKeepsWeights) {
  List empty;
  EXPECT_FALSE(empty.GetItem().has_value());

  List list;
  list.AddItem("a");
  list.AddItem("b");
  list.DecreaseChance(0);  // uneven weights, so a change would show
  // Covers both entries in a different order and adds an unknown value, which must not disturb the
  // search.
  const std::vector<std::string> all = {"b", "a", "zzz"};
  EXPECT_FALSE(list.GetItem(&all).has_value());
  EXPECT_EQ(Weight(list, "a"), 5.0f);
  EXPECT_EQ(Weight(list, "b"), 15.0f);
}

TEST_F(WeightedListTest, SingleCandidateAlwaysReturnedAndKeepsItsWeight) {
  List list;
  list.AddItem("only");
  for (int i = 0; i < 20; ++i) {
    const auto got = list.GetItem();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, "only");
  }
  // There is no other entry to receive the lost half, so nothing is taken. Otherwise 20 picks
  // would shrink the weight to almost nothing.
  EXPECT_EQ(Weight(list, "only"), 10.0f);
  // Out-of-range indices change nothing either.
  List two;
  two.AddItem("a");
  two.AddItem("b");
  // Index 2 is just past the end of a two-entry list, and -1 is just before its start.
  two.DecreaseChance(2);
  two.DecreaseChance(-1);
  EXPECT_EQ(Weight(two, "a"), 10.0f);
  EXPECT_EQ(Weight(two, "b"), 10.0f);
}

TEST_F(WeightedListTest, RemovedValueIsStoredAndNeverAddedAgain) {
  List list;
  list.AddItem("a");
  list.AddItem("b");
  list.AddItem("a");  // the live list is not searched: two entries
  EXPECT_EQ(list.Count(), 3);
  list.DecreaseChance(0);  // first "a" now weighs 5

  list.RemoveItem("a");
  EXPECT_EQ(list.Count(), 2);
  ASSERT_EQ(list.StoredItems.size(), 1u);
  EXPECT_EQ(list.StoredItems[0].value, "a");
  // The entry is stored with the weight it had, 5, and not with the base chance.
  EXPECT_EQ(list.StoredItems[0].currentChance, 5.0f);
  EXPECT_EQ(list.items[0].value, "b");
  EXPECT_EQ(list.items[1].value, "a");  // the second entry stays

  // Refused because "a" is now among the stored values. The copy still in the list plays no part
  // in that.
  list.AddItem("a");
  EXPECT_EQ(list.Count(), 2);
  list.RemoveItem("missing");
  EXPECT_EQ(list.Count(), 2);
  list.AddItem("c");
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.items[2].currentChance, List::BaseChance);
}

TEST_F(WeightedListTest, RoundingAtTheTopOfTheDrawFallsBackToLastEligible) {
  // These weights make the highest possible draw (1 - 2^-24 of the total) run past the end
  // of the walk in float arithmetic: r - 6.99245024 >= 8.39642334.
  List list;
  list.AddItem("a");
  list.AddItem("b");
  list.AddItem("c");
  list.items[0].currentChance = 6.99245024f;
  list.items[1].currentChance = 8.39642334f;
  const std::vector<std::string> skipC = {"c"};
  Random::SetState(StateWithNextOutput(~0ull));  // Value01Exclusive() = 1 - 2^-24
  const float before = list.items[1].currentChance;
  const auto got = list.GetItem(&skipC);
  ASSERT_TRUE(got.has_value());
  // The walk passes both eligible entries without a hit, so the last eligible one is taken.
  // Without that fallback this draw would give no value.
  EXPECT_EQ(*got, "b");
  EXPECT_FLOAT_EQ(list.items[1].currentChance, before * 0.5f);
  // The lost half of b is split between a and c, a quarter of its old weight each: 10 + 2.099 is
  // about 12.099 for c.
  EXPECT_FLOAT_EQ(list.items[2].currentChance, 10.0f + before * 0.25f);  // excluded, still gains
}

TEST_F(WeightedListTest, EqualWeightsSpreadEvenly) {
  List list;
  for (const char* v : {"a", "b", "c"}) list.AddItem(v);
  std::map<std::string, int> counts;
  const int n = 30000;
  for (int i = 0; i < n; ++i) {
    const auto got = list.GetItem();
    ASSERT_TRUE(got.has_value()) << "pick " << i;
    ++counts[*got];
  }
  for (const char* v : {"a", "b", "c"}) {
    // The weights shift after each pick, but all entries are treated alike, so the shares even
    // out. The tolerance allows 300 picks either way around 10000.
    EXPECT_NEAR(static_cast<double>(counts[v]) / n, 1.0 / 3.0, 0.01) << v;
  }
  // Rounding errors add up over 30000 updates, so the tolerance is wider than in the test with 50
  // picks.
  EXPECT_NEAR(Total(list), 30.0f, 1e-2f);
}

}  // namespace
}  // namespace clinic
