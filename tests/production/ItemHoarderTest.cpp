/*
 * Tests a pile that lays items out on a grid, and the label that shows its count. A test builds a
 * pile through Grid, hands it visuals with AddItem and watches its events through recorders. An
 * accepted item belongs to the pile at once, so the count and the next free slot move on at
 * acceptance, while ItemAddEvent waits for the landing. UseItem takes from the top, even an item
 * still in the air. The WorkerData registry is static state shared between piles, so the test that
 * counts its entries resets it before each case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "core/ScriptableInt.h"
#include "platform/interface/Image.h"
#include "platform/interface/Text.h"
#include "production/ItemHoarder.h"
#include "production/ItemHoarder_UI.h"
#include "production/ProductionFixture.h"
#include "workers/WorkerData.h"

namespace clinic::test {
namespace {

class ItemHoarderTest : public ProductionFixture {
 protected:
  void SetUp() override {
    ProductionFixture::SetUp();
    gauze = &MakeKind("Gauze");
  }

  // A pile at (10, 0, 5) of 2 columns, 2 rows and 2 layers, cells 1 × 0.5 × 1, rows rising
  // 0.1, holding up to `capacity`.
  ItemHoarder& Grid(int capacity) {
    // Filled in by the build callback, so it may be dereferenced only after Build has run.
    ItemHoarder* made = nullptr;
    Build([&](Scene&) {
      made = &Pile("Pile", *gauze, capacity, {10.0f, 0.0f, 5.0f});
      made->size = {1.0f, 0.5f, 1.0f};
      made->stepAmount = 0.1f;
      made->workerLocalPos = {0.0f, 0.0f, 1.3f};
    });
    return *made;
  }

  ItemType* gauze = nullptr;
};

// Slot i: column i mod 2 left to right, then the row behind (raised by the step), then the
// layer above; past the eighth slot the first ones are used again.
TEST_F(ItemHoarderTest, ItemsFillTheGridSlotBySlot) {
  // Capacity 10 exceeds the 8 cells, so the last two items reach the reuse of slots 0 and 1. Slot
  // 5, for example, is column 1, front row, layer 1: x = 10 + 0.5, y = 0.5, z = 5 + 0.5.
  ItemHoarder& pile = Grid(10);
  const std::vector<glm::vec3> expected = {
      {9.5f, 0.0f, 5.5f}, {10.5f, 0.0f, 5.5f}, {9.5f, 0.1f, 4.5f}, {10.5f, 0.1f, 4.5f},
      {9.5f, 0.5f, 5.5f}, {10.5f, 0.5f, 5.5f}, {9.5f, 0.6f, 4.5f}, {10.5f, 0.6f, 4.5f},
      {9.5f, 0.0f, 5.5f}, {10.5f, 0.0f, 5.5f},
  };
  for (size_t i = 0; i < expected.size(); ++i) {
    // Asked before the item is added, since adding it moves GetPos on to the following slot.
    ExpectNear(pile.GetPos(), expected[i], "next slot " + std::to_string(i));
    ItemTransfer& item = Visual(*gauze);
    ASSERT_TRUE(pile.AddItem(item, false));
    ExpectNear(item.transform().position(), expected[i], "placed in slot " + std::to_string(i));
    ExpectNear(item.transform().forward(), glm::vec3(0.0f, 0.0f, 1.0f), "faces the pile's forward");
  }
  // The stand is the pile's position plus workerLocalPos: z = 5 + 1.3 = 6.3.
  ExpectNear(pile.Stands()[0], glm::vec3(10.0f, 0.0f, 6.3f), "worker stand");
}

TEST_F(ItemHoarderTest, ItemsAcceptedTogetherFlyToConsecutiveSlotsAndReportOnArrival) {
  ItemHoarder& pile = Grid(8);
  // A quarter turn about y points the pile along +x while new visuals face +z, so the facing check
  // at the end fails unless the flight turns the item.
  pile.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  Recorder<> added(pile.ItemAddEvent);
  Recorder<> accepted(pile.ItemTutorialAddEvent);
  ItemTransfer& first = Visual(*gauze);
  ItemTransfer& second = Visual(*gauze);
  // Each target has to be read just before its own AddItem, because acceptance reserves the slot
  // although the item has not landed.
  const glm::vec3 slot0 = pile.GetPos();
  ASSERT_TRUE(pile.AddItem(first, true));
  const glm::vec3 slot1 = pile.GetPos();
  ASSERT_TRUE(pile.AddItem(second, true, 2.0f));

  EXPECT_NE(slot0, slot1);
  EXPECT_EQ(pile.ItemCount(), 2) << "both count while they fly";
  EXPECT_TRUE(pile.HasSpace());
  EXPECT_EQ(accepted.count(), 2u) << "raised at acceptance";
  EXPECT_EQ(added.count(), 0u) << "not before they arrive";

  // A 0.4 s flight at double speed takes 0.2 s, so after about 0.22 s the second item is down and
  // the first is little more than halfway.
  RunFor(kFlight / 2.0 + 0.02);  // the second flies twice as fast
  EXPECT_FALSE(second.flying());
  EXPECT_TRUE(first.flying());
  EXPECT_EQ(added.count(), 1u);
  Land(pile);
  EXPECT_EQ(added.count(), 2u);
  ExpectNear(first.transform().position(), slot0);
  ExpectNear(second.transform().position(), slot1);
  ExpectNear(first.transform().forward(), pile.forward(), "ends facing the pile's forward");
}

TEST_F(ItemHoarderTest, PlacingWithoutFlightReportsAtOnceAndRaisesNoTutorialEvent) {
  ItemHoarder& pile = Grid(2);
  Recorder<> added(pile.ItemAddEvent);
  Recorder<> accepted(pile.ItemTutorialAddEvent);
  Stock(pile, 2);
  EXPECT_EQ(added.count(), 2u);
  EXPECT_EQ(accepted.count(), 0u);

  // Put away from the pile and from Visual's default place, so a refusal that moved the item would
  // show in the position check.
  ItemTransfer& refused = Visual(*gauze, {1.0f, 2.0f, 3.0f});
  EXPECT_FALSE(pile.AddItem(refused, true));
  EXPECT_FALSE(pile.AddItem(refused, false));
  EXPECT_EQ(added.count(), 2u);
  EXPECT_EQ(accepted.count(), 0u) << "a refused item raises nothing";
  EXPECT_EQ(pile.ItemCount(), 2);
  EXPECT_FALSE(refused.flying()) << "the caller keeps it where it was";
  ExpectNear(refused.transform().position(), {1.0f, 2.0f, 3.0f});
}

TEST_F(ItemHoarderTest, LoweringASharedCapacityBelowTheCountRemovesNothing) {
  ScriptableInt& shelfCapacity = MakeShared("ShelfCapacity", 6);
  ItemHoarder& pile = Grid(0);
  // Replaces the constant 0 given to Grid before the first item comes; with 0 the pile would
  // refuse the stock.
  pile.capacity = ScriptableProperty<int>::Shared(shelfCapacity);
  Stock(pile, 5);
  EXPECT_EQ(pile.FreeSpace(), 1);

  // Free space is capacity minus count and is not clamped: 3 - 5 = -2. Callers that treat it as a
  // number of items to bring must expect negative values.
  shelfCapacity.SetValue(3);
  EXPECT_EQ(pile.Max(), 3) << "read afresh";
  EXPECT_EQ(pile.ItemCount(), 5);
  EXPECT_FALSE(pile.HasSpace());
  EXPECT_EQ(pile.FreeSpace(), -2);
  EXPECT_EQ(pile.TotalFreeSpace(), -2);
  EXPECT_FALSE(pile.AddItem(Visual(*gauze), false));

  // Three takes bring the count from 5 to 2, which is below the capacity of 3, so one place opens
  // again.
  for (int i = 0; i < 3; ++i) ASSERT_NE(pile.UseItem(), nullptr);
  EXPECT_TRUE(pile.HasSpace());
  EXPECT_EQ(pile.FreeSpace(), 1);
}

TEST_F(ItemHoarderTest, UseItemTakesTheTopItemEvenWhileItFlies) {
  ItemHoarder& pile = Grid(8);
  Recorder<> used(pile.ItemUseEvent);
  Recorder<> added(pile.ItemAddEvent);
  EXPECT_EQ(pile.UseItem(), nullptr) << "empty";
  EXPECT_EQ(used.count(), 0u);

  ItemTransfer& bottom = Visual(*gauze);
  ASSERT_TRUE(pile.AddItem(bottom, false));
  ItemTransfer& top = Visual(*gauze);
  const glm::vec3 slot = pile.GetPos();
  ASSERT_TRUE(pile.AddItem(top, true));
  // Drops the event raised by the bottom item, so the zero checked after the landing speaks for
  // the top item alone.
  added.clear();
  Frames(3);

  EXPECT_EQ(pile.UseItem(), &top);
  EXPECT_EQ(used.count(), 1u);
  EXPECT_EQ(pile.ItemCount(), 1);
  EXPECT_TRUE(top.flying()) << "its flight goes on";
  // A whole flight time is more than what remains after the three frames, so the landing falls
  // within this span.
  RunFor(kFlight);
  EXPECT_FALSE(top.flying());
  ExpectNear(top.transform().position(), slot);
  EXPECT_EQ(added.count(), 0u) << "it no longer belongs to the pile when it lands";

  EXPECT_EQ(pile.UseItem(), &bottom);
  EXPECT_EQ(pile.UseItem(), nullptr);
  EXPECT_EQ(used.count(), 2u);
}

// The expected outcome for one pairing of type and ignoreWorker: the sizes of the factory and
// shelf lists, and whether looking up the kind yields the pile. With ignoreWorker set, the pile
// stays out of all three.
struct Registration {
  HoarderType type;
  bool ignoreWorker;
  size_t factories, shelves;
  bool provider;
};

TEST_F(ItemHoarderTest, InitiateJoinsTheRegistryItsTypeNamesOnce) {
  const std::vector<Registration> cases = {
      {HoarderType::Factory, false, 1, 0, false},
      {HoarderType::Shelf, false, 0, 1, false},
      {HoarderType::Provider, false, 0, 0, true},
      {HoarderType::Factory, true, 0, 0, false},
      {HoarderType::Shelf, true, 0, 0, false},
      {HoarderType::Provider, true, 0, 0, false},
  };
  for (const Registration& c : cases) {
    // Without the reset, entries from one case would carry over into the next and the list sizes
    // would add up.
    WorkerData::ResetStatics();
    ItemHoarder& pile = Grid(4);
    pile.hoarderType = c.type;
    pile.ignoreWorker = c.ignoreWorker;
    const std::string what = "type " + std::to_string(static_cast<int>(c.type)) + (c.ignoreWorker ? " ignored" : "");
    EXPECT_EQ(WorkerData::Provider(gauze), nullptr) << what << ": nothing before initiation";

    pile.Initiate();
    // The second call must add nothing; a list of size 2 would mean that workers see the same pile
    // twice.
    pile.Initiate();
    EXPECT_EQ(WorkerData::ActiveFactories().size(), c.factories) << what;
    EXPECT_EQ(WorkerData::ActiveShelves().size(), c.shelves) << what;
    EXPECT_EQ(WorkerData::Provider(gauze), c.provider ? static_cast<IWorkerStand*>(&pile) : nullptr) << what;
  }
}

TEST_F(ItemHoarderTest, AsAStandItReportsItsSpaceCountKindAndStandPoint) {
  ItemHoarder& pile = Grid(4);
  Stock(pile, 3);
  const IWorkerStand& stand = pile;
  EXPECT_EQ(stand.TotalFreeSpace(), 1);
  EXPECT_EQ(stand.ItemCount(), 3);
  EXPECT_EQ(stand.Type(), gauze);
  ASSERT_EQ(stand.Stands().size(), 1u);
  // A stand that followed the pile would now be at (0, 0, 1.3). Moving a pile after its creation
  // leaves the stand point behind.
  pile.transform().SetPosition({0.0f, 0.0f, 0.0f});
  ExpectNear(stand.Stands()[0], glm::vec3(10.0f, 0.0f, 6.3f), "fixed at creation");
}

class ItemHoarderUITest : public ItemHoarderTest {
 protected:
  // A null pile is allowed and leaves the label without a target. One frame runs before the label
  // is returned, so that it can set itself up before its text is read.
  ItemHoarder_UI& Label(ItemHoarder* pile) {
    ItemHoarder_UI* made = nullptr;
    Build([&](Scene&) {
      GameObject& node = Node("Counter");
      made = &node.AddComponent<ItemHoarder_UI>();
      made->targetHoarder = Ref<ItemHoarder>(pile);
      made->capacity_txt = Ref<Text>(&Node("Label", {}, &node).AddComponent<Text>());
      made->icon = Ref<Image>(&Node("Icon", {}, &node).AddComponent<Image>());
    });
    Frames(1);
    return *made;
  }
  static const std::string& Shown(const ItemHoarder_UI& ui) { return ui.capacity_txt->text; }
};

TEST_F(ItemHoarderUITest, CountsItemsAgainstTheCapacity) {
  Sprite& icon = AddAsset<Sprite>("GauzeIcon");
  gauze->Icon = &icon;
  ScriptableInt& capacity = MakeShared("ShelfCapacity", 12);
  ItemHoarder& pile = Grid(0);
  pile.capacity = ScriptableProperty<int>::Shared(capacity);
  Stock(pile, 3);
  ItemHoarder_UI& ui = Label(&pile);
  EXPECT_EQ(Shown(ui), "3/12");
  EXPECT_EQ(ui.icon->sprite.get(), &icon);

  // ItemCount would already include this flying item, so the label's number and the pile's count
  // differ until the landing.
  ASSERT_TRUE(pile.AddItem(Visual(*gauze), true));
  EXPECT_EQ(Shown(ui), "3/12") << "an item counts on the label when it lands";
  Land(pile);
  EXPECT_EQ(Shown(ui), "4/12");
  pile.UseItem();
  EXPECT_EQ(Shown(ui), "3/12");
  capacity.SetValue(16);
  EXPECT_EQ(Shown(ui), "3/16");

  // The capacity and the pile both outlive the label. If it stayed subscribed, the next capacity
  // change would call into a destroyed component.
  engine.scene().DestroyImmediate(ui.gameObject());
  capacity.SetValue(20);  // nobody is left listening
  EXPECT_EQ(capacity.ValueChangeEvent.ListenerCount(), 0u);
  EXPECT_EQ(pile.ItemAddEvent.ListenerCount(), 0u);
}

TEST_F(ItemHoarderUITest, WithoutAPileTheLabelSwitchesOff) {
  ItemHoarder_UI& ui = Label(nullptr);
  EXPECT_FALSE(ui.gameObject().activeSelf());
}

}  // namespace
}  // namespace clinic::test
