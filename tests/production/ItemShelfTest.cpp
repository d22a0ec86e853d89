/*
 * Tests a shelf that customers take items from, and the holder that hands out the places where
 * they stand. The shelf sits on top of a pile: once bought, it shows its content, lists the pile
 * for workers and turns each landing into two events, and its takes come from the pile's top. The
 * fixture logs both events in one list, so their order can be checked. The stand points come from
 * a shuffle drawn from the seeded generator, so tests compare them as a set or under a fixed seed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/EngineFixture.h"
#include "platform/interface/Image.h"
#include "platform/base/Random.h"
#include "production/ItemShelf.h"
#include "production/PointHolder.h"
#include "production/ProductionFixture.h"
#include "workers/WorkerData.h"

namespace clinic::test {
namespace {

// A bandage shelf at (−5, 0, −3): its body, an icon, a point holder for customers and the
// pile on a node below the shelf's.
class ItemShelfTest : public ProductionFixture {
 protected:
  void SetUp() override {
    ProductionFixture::SetUp();
    bandage = &MakeKind("Bandage");
    bandage->Icon = &AddAsset<Sprite>("BandageIcon");
    Build([&](Scene&) {
      GameObject& node = Node("BandageShelf", {-5.0f, 0.0f, -3.0f});
      shelf = &node.AddComponent<ItemShelf>();
      // Node positions are in world space, so the children repeat the shelf's own place.
      GameObject& body = Node("Body", {-5.0f, 0.0f, -3.0f}, &node);
      pile = &Pile("Pile", *bandage, 8, {-5.0f, 0.5f, -3.0f}, &body);
      // The type decides which WorkerData list the pile joins when the shelf is bought; the tests
      // look for it in ActiveShelves.
      pile->hoarderType = HoarderType::Shelf;
      PointHolder& points = Node("Stand", {-5.0f, 0.0f, -3.0f}, &node).AddComponent<PointHolder>();
      // Offsets from the holder: the first gives (-5 - 0.8, 0, -3 - 1.3) = (-5.8, 0, -4.3).
      points.localposes = {{-0.8f, 0.0f, -1.3f}, {0.0f, 0.0f, -1.3f}, {0.8f, 0.0f, -1.3f}};
      // The part that is switched off until the purchase; the pile lies below it and goes out of
      // sight with it.
      shelf->content = Ref<GameObject>(&body);
      shelf->icon = Ref<Image>(&Node("Icon", {}, &node).AddComponent<Image>());
      shelf->customerStandPoint = Ref<PointHolder>(&points);
    });
    shelf->ShelfVIPUpdateEvent.Add([this] { events.push_back("VIP"); });
    shelf->ShelfUpdateEvent.Add([this] { events.push_back("Update"); });
  }

  ItemType* bandage = nullptr;
  ItemShelf* shelf = nullptr;
  ItemHoarder* pile = nullptr;
  std::vector<std::string> events;
};

TEST_F(ItemShelfTest, SignalsEachItemThatArrivesVipFirstAndNeverATake) {
  shelf->Unlock(true);
  ASSERT_TRUE(pile->AddItem(Visual(*bandage), true));
  ASSERT_TRUE(pile->AddItem(Visual(*bandage), true));
  EXPECT_TRUE(events.empty()) << "not before the items land";
  EXPECT_TRUE(shelf->hasItem()) << "an item on its way already counts";

  Land(*pile);
  EXPECT_EQ(events, (std::vector<std::string>{"VIP", "Update", "VIP", "Update"}));

  events.clear();
  // Read before the take, since GetItem removes the item from the pile.
  ItemTransfer* top = pile->items().back().get();
  EXPECT_EQ(shelf->GetItem(), top);
  EXPECT_NE(shelf->GetItem(), nullptr);
  EXPECT_FALSE(shelf->hasItem());
  EXPECT_EQ(shelf->GetItem(), nullptr);
  EXPECT_TRUE(events.empty());
}

TEST_F(ItemShelfTest, StaysHiddenAndUnlistedUntilBought) {
  shelf->Unlock(false);
  EXPECT_FALSE(shelf->content->activeSelf());
  EXPECT_TRUE(WorkerData::ActiveShelves().empty());
  EXPECT_EQ(shelf->Type(), bandage) << "the kind is known before the shelf is shown";
  // The pile accepts items even while the shelf is locked. This one is not announced later either:
  // the final check finds a single pair of events, from the second Stock.
  Stock(*pile, 1);
  EXPECT_TRUE(events.empty()) << "not listening before it is bought";

  shelf->JustUnlocked();
  shelf->Unlock(true);  // a second initiation changes nothing
  EXPECT_TRUE(shelf->content->activeSelf());
  EXPECT_THAT(WorkerData::ActiveShelves(), ::testing::ElementsAre(pile));
  EXPECT_EQ(shelf->icon->sprite.get(), bandage->Icon);
  Stock(*pile, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"VIP", "Update"}));
}

TEST_F(ItemShelfTest, CustomersAreSentToTheStandPointsInTurn) {
  shelf->Unlock(true);
  std::vector<glm::vec3> got;
  for (int i = 0; i < 6; ++i) got.push_back(shelf->getStandPoint());
  const std::vector<glm::vec3> points = {{-5.8f, 0.0f, -4.3f}, {-5.0f, 0.0f, -4.3f}, {-4.2f, 0.0f, -4.3f}};
  // The order within a round is shuffled, so the first three places are only required to hit each
  // point once.
  for (const glm::vec3& p : points) {
    EXPECT_EQ(std::count_if(got.begin(), got.begin() + 3, [&](const glm::vec3& g) { return glm::distance(g, p) < 1e-4f; }), 1);
  }
  for (int i = 0; i < 3; ++i) ExpectNear(got[static_cast<size_t>(i + 3)], got[static_cast<size_t>(i)], "cycles");
}

class PointHolderTest : public EngineFixture {};

// The order is a shuffle drawn from the game's generator: the same seed gives the same
// order, and the seeds give all the orders.
TEST_F(PointHolderTest, ShufflesOnceAndCyclesThroughThatOrder) {
  std::set<std::vector<float>> orders;
  // Three offsets have 3! = 6 orders. The seeds are fixed, so whether 40 of them reach all six
  // does not vary between runs.
  for (uint64_t seed = 0; seed < 40; ++seed) {
    std::vector<float> order;
    for (int run = 0; run < 2; ++run) {
      // Has to come before the holder is built, since its shuffle draws from this generator;
      // reseeding for the second run is what makes the two orders comparable.
      Random::InitState(seed);
      scene().BeginBuild();
      GameObject& node = Create("Points");
      node.transform().SetPosition({1.0f, 0.0f, 0.0f});
      PointHolder& holder = node.AddComponent<PointHolder>();
      holder.localposes = {{1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}};
      scene().EndBuild();
      Step();
      std::vector<float> xs;
      // Seven draws cover two full rounds and the start of a third, which exposes a fresh shuffle
      // at either round's end.
      for (int i = 0; i < 7; ++i) xs.push_back(holder.GetPos().x);
      ASSERT_EQ(xs[3], xs[0]);
      ASSERT_EQ(xs[4], xs[1]);
      ASSERT_EQ(xs[5], xs[2]);
      ASSERT_EQ(xs[6], xs[0]);
      xs.resize(3);
      std::vector<float> sorted = xs;
      std::sort(sorted.begin(), sorted.end());
      // The node's x of 1 plus the offsets 1, 2 and 3.
      ASSERT_EQ(sorted, (std::vector<float>{2.0f, 3.0f, 4.0f}));
      if (run == 0) {
        order = xs;
      } else {
        EXPECT_EQ(xs, order) << "seed " << seed;
      }
      scene().DestroyImmediate(node);
    }
    orders.insert(order);
  }
  EXPECT_EQ(orders.size(), 6u);
}

TEST_F(PointHolderTest, WithoutOffsetsItGivesItsOwnPosition) {
  GameObject& node = Create("Points");
  node.transform().SetPosition({1.0f, 2.0f, 3.0f});
  PointHolder& holder = node.AddComponent<PointHolder>();
  // No frame has run and localposes is empty, so GetPos has to fall back on the transform rather
  // than pick from the list.
  EXPECT_EQ(holder.GetPos(), glm::vec3(1.0f, 2.0f, 3.0f));
}

}  // namespace
}  // namespace clinic::test
