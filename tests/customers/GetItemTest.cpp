/*
 * Sends shoppers to stocked or empty shelves and checks what they plan, when they take items and
 * when they move on. A plan gives a number of items per shelf and fixes the bill; the items then
 * arrive one by one, limited by the pick rate and the stock. Leaving is read from the journal,
 * where the step after shopping writes its start. The zombie breaks these rules: it takes whatever
 * is there at once and pays for what it took.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "customers/CustomerFixture.h"

namespace clinic::test {
namespace {

// Distance on the ground: height is ignored, so a stand point slightly above or below the customer
// does not count as far away.
float Flat(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class GetItemTest : public CustomerFixture {
 protected:
  // The two prices differ, so a bill that mixed up the shelves' items would come out wrong.
  void SetUp() override {
    CustomerFixture::SetUp();
    Build([&](Scene&) { Floor(); });
    bandage = &MakeKind("Bandage");
    bandage->Price = 5;
    pills = &MakeKind("Pills");
    pills->Price = 7;
  }

  // Looks for an exact journal entry; "after.start" is the one that shows shopping has ended.
  bool Started(const std::string& what) const {
    return std::find(journal.begin(), journal.end(), what) != journal.end();
  }

  ItemType* bandage = nullptr;
  ItemType* pills = nullptr;
};

// The last two fields are the exact smallest and largest total expected among all shoppers of a
// case, not just limits.
struct PlanCase {
  const char* name;
  int most;       // the level's largest wish
  int shelves;    // 1: bandages only; 2: pills too
  int fewest;     // of the planned total
  int largest;
};

class PlanTest : public GetItemTest, public ::testing::WithParamInterface<PlanCase> {};

// The shelves hold nothing, so no shopper can take an item and the plans stay whole while they are
// read. Forty shoppers give enough different plans to show both ends of the range.
TEST_P(PlanTest, EveryPlannedShelfGivesTwoToSixItemsNoShelfTwiceAndTheBillFollowsThePlan) {
  const PlanCase& c = GetParam();
  CustomerData& data = MakeData({10}, {c.most});
  Behaviour_GetItem& shopper = MakeShopper("Shopper", data, false, 0.5f);
  shopper.manager()->initialPoolSize = 40;
  ItemShelf& a = StockedShelf("BandageShelf", *bandage, {6.0f, 0.0f, 0.0f}, 0);
  ItemShelf* b = c.shelves > 1 ? &StockedShelf("PillShelf", *pills, {-6.0f, 0.0f, 0.0f}, 0) : nullptr;
  std::vector<Behaviour_GetItem*> shoppers;
  for (int i = 0; i < 40; ++i) {
    BehaviourManager* m = shopper.manager()->Create({0.0f, 0.0f, 0.0f}, nullptr, nullptr);
    ASSERT_NE(m, nullptr);
    shoppers.push_back(m->gameObject().GetComponent<Behaviour_GetItem>());
  }
  RunFor(0.2);
  std::set<int> totals;
  for (Behaviour_GetItem* s : shoppers) {
    // A plan is stored in two places: the shelf being visited with its count in max, and the later
    // ones in targetShelves. They are joined here so that the first shelf is checked and billed
    // like the rest.
    std::vector<CustomerPickData> plan{CustomerPickData(s->currentShelf.get(), s->max)};
    plan.insert(plan.end(), s->targetShelves.begin(), s->targetShelves.end());
    int total = 0, bill = 0;
    std::set<ItemShelf*> seen;
    for (const CustomerPickData& p : plan) {
      ItemShelf* shelf = p.targetShelf.get();
      ASSERT_TRUE(shelf == &a || shelf == b);
      EXPECT_TRUE(seen.insert(shelf).second) << "a shelf planned twice";
      EXPECT_GE(p.count, 2);
      EXPECT_LE(p.count, CustomerData::MAXFOODPERSHELF);
      total += p.count;
      bill += p.count * shelf->Type()->Price;
    }
    // For example, 2 bandages and 3 pills make 2 * 5 + 3 * 7 = 31, due before anything has been
    // picked.
    EXPECT_EQ(s->ReceptPrice, bill) << "the bill is fixed by the plan";
    EXPECT_EQ(s->CountText(), "0/" + std::to_string(s->max));
    totals.insert(total);
  }
  // The set is sorted, so its ends are the smallest and largest totals. Comparing them for
  // equality also fails when the range is too narrow, which the limits per shelf would not notice.
  EXPECT_EQ(*totals.begin(), c.fewest);
  EXPECT_EQ(*totals.rbegin(), c.largest);
}

// A wish of one is raised to the minimum of two, so the first case has a single possible total.
// Five at one shelf may give anything from 2 to 5.
INSTANTIATE_TEST_SUITE_P(Wishes, PlanTest,
                         ::testing::Values(PlanCase{"WishOfOneStillTakesTwo", 1, 1, 2, 2},
                                           PlanCase{"FiveAtOneShelf", 5, 1, 2, 5},
                                           PlanCase{"NineOverTwoShelves", 9, 2, 3, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GetItemTest, TakesOneItemPerPickRateAndLeavesWhenTheLastHasLanded) {
  CustomerData& data = MakeData({10}, {2});  // a wish of 1 or 2: always 2 from one shelf
  Behaviour_GetItem& shopper = MakeShopper("Shopper", data, false, 0.5f);
  ItemShelf& shelf = StockedShelf("BandageShelf", *bandage, {6.0f, 0.0f, 2.0f}, 3);
  BehaviourManager* m = shopper.manager()->Create({-6.0f, 0.0f, 0.0f}, nullptr, nullptr);
  Behaviour_GetItem& s = *m->gameObject().GetComponent<Behaviour_GetItem>();
  std::vector<double> takenAt;
  double arrivedAt = -1.0, t = 0.0;
  // Goes on frame by frame until the next step starts, at most 900 frames; a drop in the shelf's
  // stock within a frame dates a pick.
  for (int i = 0; i < 900 && !Started("after.start"); ++i) {
    const int before = shelf.hoarder->ItemCount();
    Frames(1);
    t += kFrame;
    if (arrivedAt < 0.0 && Flat(m->transform().position(), shelf.getStandPoint()) < 0.2f) arrivedAt = t;
    if (shelf.hoarder->ItemCount() < before) takenAt.push_back(t);
  }
  ASSERT_TRUE(Started("after.start")) << "the shopping step completed";
  ASSERT_GT(arrivedAt, 0.0);
  ASSERT_EQ(takenAt.size(), 2u);
  EXPECT_EQ(shelf.hoarder->ItemCount(), 1) << "two taken, one left";
  // Only a lower limit, because arrival is noted 0.2 short of the stand point and the rest of the
  // walk comes on top. The gap between the two picks has no such slack and is checked both ways.
  EXPECT_GE(takenAt[0] - arrivedAt, 0.5 - 2 * kFrame) << "the first item after pickRate";
  EXPECT_NEAR(takenAt[1] - takenAt[0], 0.5, 2 * kFrame);
  ASSERT_EQ(s.Items.size(), 2u);
  for (const auto& item : s.Items) {
    ASSERT_TRUE(item);
    // A picked item first flies to the customer. Leaving at the pick itself would send the
    // customer off with its last item still in the air.
    EXPECT_FALSE(item->flying()) << "left only once the last item landed";
    EXPECT_EQ(item->transform().parent(), s.stackPoint.get()) << "carried on the stack";
  }
  EXPECT_EQ(s.CountText(), "2/2");
  EXPECT_EQ(s.ReceptPrice, 2 * 5);
}

TEST_F(GetItemTest, WaitsAtAnEmptyShelfAndTakesWhatArrives) {
  CustomerData& data = MakeData({10}, {2});
  Behaviour_GetItem& shopper = MakeShopper("Shopper", data, false, 0.4f);
  ItemShelf& shelf = StockedShelf("BandageShelf", *bandage, {3.0f, 0.0f, 0.0f}, 0);
  BehaviourManager* m = shopper.manager()->Create({0.0f, 0.0f, 0.0f}, nullptr, nullptr);
  Behaviour_GetItem& s = *m->gameObject().GetComponent<Behaviour_GetItem>();
  RunFor(5.0);
  EXPECT_EQ(s.pickedItemCount, 0);
  EXPECT_FALSE(Started("after.start"));
  Stock(*shelf.hoarder, 1);
  // With a pick rate of 0.4 s, 0.3 s after the restock is too early, and the 0.2 s that follow
  // bring it to 0.5 s, which is enough.
  RunFor(0.3);
  EXPECT_EQ(s.pickedItemCount, 0) << "a restock starts a check that waits pickRate first";
  RunFor(0.2);
  EXPECT_EQ(s.pickedItemCount, 1);
  RunFor(3.0);
  EXPECT_FALSE(Started("after.start")) << "waits for the rest";
  // The plan asks for two, so this second piece completes it; 1.5 s leave time for the pick rate
  // and for the item to land.
  Stock(*shelf.hoarder, 1);
  RunFor(1.5);
  EXPECT_EQ(s.pickedItemCount, 2);
  EXPECT_TRUE(Started("after.start"));
}

// An empty plan must not count as a finished one, or the customer would go on to the next step
// with no items and no bill.
TEST_F(GetItemTest, WithNoShelfTheCustomerPlansAgainInsteadOfLeavingEmptyHanded) {
  CustomerData& data = MakeData({10}, {2});
  Behaviour_GetItem& shopper = MakeShopper("Shopper", data, false, 0.2f);
  BehaviourManager* m = shopper.manager()->Create({0.0f, 0.0f, 0.0f}, nullptr, nullptr);
  Behaviour_GetItem& s = *m->gameObject().GetComponent<Behaviour_GetItem>();
  RunFor(4.0);
  EXPECT_FALSE(Started("after.start")) << "not finished empty-handed";
  EXPECT_TRUE(m->gameObject().activeSelf());
  EXPECT_EQ(s.currentShelf.get(), nullptr);
  ItemShelf& shelf = StockedShelf("BandageShelf", *bandage, {4.0f, 0.0f, 0.0f}, 2);
  // One second between plans plus a little slack, so the new shelf must be found whatever the
  // moment it was added.
  RunFor(1.05);
  EXPECT_EQ(s.currentShelf.get(), &shelf) << "the next plan, a second later at most, finds the shelf";
  RunFor(6.0);
  EXPECT_TRUE(Started("after.start"));
  EXPECT_EQ(s.Items.size(), 2u);
  EXPECT_EQ(s.ReceptPrice, 10);
}

TEST_F(GetItemTest, TheZombieEmptiesItsShelfAtTwiceThePriceAndLeavesTwoSecondsAfterItsSecondItem) {
  CustomerData& data = MakeData({10}, {2});
  Behaviour_GetItem& zombie = MakeShopper("Zombie", data, true, 0.5f);
  ItemShelf& shelf = StockedShelf("BandageShelf", *bandage, {3.0f, 0.0f, 0.0f}, 1);
  BehaviourManager* m = zombie.manager()->Create({0.0f, 0.0f, 0.0f}, nullptr, nullptr);
  Behaviour_GetItem& z = *m->gameObject().GetComponent<Behaviour_GetItem>();
  EXPECT_EQ(z.CountText(), "All!");
  RunFor(5.0);
  EXPECT_EQ(z.pickedItemCount, 1) << "took the one item there at once";
  EXPECT_EQ(shelf.hoarder->ItemCount(), 0);
  EXPECT_FALSE(Started("after.start")) << "one item is not enough";
  // No frame runs before the check, so the zombie reacts to the restock itself and does not wait
  // for its pick rate.
  Stock(*shelf.hoarder, 1);
  EXPECT_EQ(z.pickedItemCount, 2) << "restocks are taken in the same frame";
  // The second item starts a wait of two seconds. The restock comes after 1.0 s, the first check
  // at 1.9 s and the last at 2.1 s; if the restock started the wait again, the zombie would stay
  // until 3.0 s.
  RunFor(1.0);
  Stock(*shelf.hoarder, 2);
  EXPECT_EQ(z.pickedItemCount, 4);
  RunFor(0.9);
  EXPECT_FALSE(Started("after.start"));
  RunFor(0.2);
  EXPECT_TRUE(Started("after.start")) << "2 s after the second item, the later restock notwithstanding";
  // Four items at twice the price of 5 make 40. The bill follows the items taken, as there is no
  // planned number to fix it beforehand.
  EXPECT_EQ(z.ReceptPrice, 4 * 2 * 5);
  EXPECT_EQ(z.Items.size(), 4u);
}

}  // namespace
}  // namespace clinic::test
