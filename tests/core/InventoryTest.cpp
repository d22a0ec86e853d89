/*
 * Puts an inventory through adding, using, capacity changes, loading and saving, and checks
 * amounts, space count, events and stored entries against each other. Each kind has its own
 * amount, while currentCount sums only the kinds that take space. A store key is the inventory's
 * save_prefix followed by the kind's Name, which lets tests write entries directly and read them
 * back. Load starts from an empty inventory and takes stored amounts, including those of kinds
 * without a default, before falling back to the defaults.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/CoreFixture.h"
#include "core/Inventory.h"
#include "core/ItemType.h"

namespace clinic {
namespace {

using test::CoreFixture;
using test::Recorder;

using Stored = std::optional<std::variant<int, std::string>>;

class InventoryTest : public CoreFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first, because the kinds below are added through it.
    CoreFixture::SetUp();
    box = &AddKind("Box", true);
    bottle = &AddKind("Bottle", true);
    gem = &AddKind("Gem", false);  // a currency: takes no space
  }

  // Name forms the second half of the store key, so it has to match the keys a test writes, as in
  // "Shelf_" and "Pill".
  ItemType& AddKind(const std::string& name, bool takeSpace) {
    ItemType& kind = AddAsset<ItemType>(name);
    kind.Name = name;
    kind.TakeSpace = takeSpace;
    return kind;
  }

  // Nothing is loaded here and the capacity keeps its default. Two inventories made with the same
  // prefix share their store entries, which is how the save test reads back what it wrote.
  Inventory& AddInventory(const std::string& prefix, bool hasCapacity = true) {
    Inventory& inv = AddAsset<Inventory>(prefix + "Inventory");
    inv.save_prefix = prefix;
    inv.hasCapacity = hasCapacity;
    return inv;
  }

  // Writes the entry as a number or as text, so a test can also plant a damaged one; an empty
  // optional leaves the key absent.
  void Put(const std::string& key, const Stored& value) {
    if (!value) return;
    if (const int* i = std::get_if<int>(&*value)) {
      store().SetInt(key, *i);
    } else {
      store().SetString(key, std::get<std::string>(*value));
    }
  }

  ItemType* box = nullptr;
  ItemType* bottle = nullptr;
  ItemType* gem = nullptr;
};

TEST_F(InventoryTest, AddAndUseFollowTheCapacityAndTheAmountsHeld) {
  enum class Op { Add, Use };
  enum Kind { Box, Gem, Bottle };
  // Marks a row that leaves the number of capacity events open.
  constexpr int kUnchecked = -1;
  struct Case {
    const char* what;
    bool capped;
    int capacity;
    int heldBoxes;
    int heldGems;
    Op op;
    Kind kind;
    int count;
    // Also true when only part of the count fitted.
    bool ok;
    int amount;        // of `kind` afterwards
    int currentCount;  // afterwards
    int capacityEvents;
  };
  // With capacity 10 and 8 boxes held, 2 places are free: adding 5 boxes ends at 10, and adding 5
  // gems yields only 2 gems while the count stays 8. An addition that finds no space fails and
  // raises the capacity event, but a count of 0 or less fails without it. Amounts stop at INT_MAX
  // instead of overflowing, so INT_MAX - 1 plus 5 succeeds with INT_MAX.
  const Case cases[] = {
      {"adds what fits", true, 10, 8, 0, Op::Add, Box, 5, true, 10, 10, 0},
      {"full refuses", true, 10, 10, 0, Op::Add, Box, 1, false, 10, 10, 1},
      {"full refuses space-free kinds too", true, 10, 10, 0, Op::Add, Gem, 1, false, 0, 10, 1},
      {"space-free kind is clamped to the free space", true, 10, 8, 0, Op::Add, Gem, 5, true, 2, 8, 0},
      {"space-free kind leaves the count", true, INT_MAX, 3, 0, Op::Add, Gem, 40, true, 40, 3, 0},
      {"first addition of a kind", true, 10, 0, 0, Op::Add, Bottle, 4, true, 4, 4, 0},
      {"zero count is refused, silently, even when full", true, 10, 10, 0, Op::Add, Box, 0, false, 10, 10, 0},
      {"negative count is refused", true, 10, 8, 0, Op::Add, Box, -3, false, 8, 8, 0},
      {"uncapped with the default capacity", false, INT_MAX, 8, 0, Op::Add, Box, 1000, true, 1008, 1008, 0},
      {"uncapped is clamped to a set capacity", false, 10, 8, 0, Op::Add, Box, 5, true, 10, 10, 0},
      {"uncapped without free space refuses", false, 5, 8, 0, Op::Add, Box, 1, false, 8, 8, kUnchecked},
      {"saturates at the int maximum", false, INT_MAX, 0, INT_MAX - 1, Op::Add, Gem, 5, true, INT_MAX, 0, 0},
      {"nothing more past the int maximum", false, INT_MAX, 0, INT_MAX, Op::Add, Gem, 1, false, INT_MAX, 0, 0},
      {"space-taking kind up to the int maximum", false, INT_MAX, INT_MAX - 1, 0, Op::Add, Box, 5, true, INT_MAX,
       INT_MAX, 0},
      {"use part", true, 10, 8, 0, Op::Use, Box, 3, true, 5, 5, 0},
      {"use all", true, 10, 8, 0, Op::Use, Box, 8, true, 0, 0, 0},
      {"use more than held", true, 10, 8, 0, Op::Use, Box, 9, false, 8, 8, 0},
      {"use of a kind never held", true, 10, 8, 0, Op::Use, Bottle, 1, false, 0, 8, 0},
      {"use zero", true, 10, 8, 0, Op::Use, Box, 0, false, 8, 8, 0},
      {"negative use cannot raise an amount", false, INT_MAX, 8, 0, Op::Use, Box, -5, false, 8, 8, 0},
      {"use of a space-free kind leaves the count", true, 10, 8, 5, Op::Use, Gem, 2, true, 3, 8, 0},
  };
  // Indexed by the Kind enum, so the order here must follow it.
  ItemType* const kinds[] = {box, gem, bottle};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Inventory& inv = AddInventory("Case_", c.capped);
    if (c.heldBoxes > 0) {
      ASSERT_TRUE(inv.TryAdd(box, c.heldBoxes));
    }
    if (c.heldGems > 0) {
      ASSERT_TRUE(inv.TryAdd(gem, c.heldGems));
    }
    // Set after stocking, so a row can hold more than its capacity, such as 8 in 5; TryAdd would
    // otherwise clamp the stock. SetCapacity raises MaxCapacityEvent too, which is why the
    // recorders are attached only afterwards.
    inv.SetCapacity(c.capacity);
    // A copy, because ContainerItems returns a live view that would change along with the
    // inventory.
    const std::vector<ItemAmount> before = inv.ContainerItems();
    Recorder<ItemType*, int> updates(inv.InventoryUpdateEvent());
    Recorder<> full(inv.MaxCapacityEvent);
    ItemType* kind = kinds[c.kind];

    const bool ok = c.op == Op::Add ? inv.TryAdd(kind, c.count) : inv.Use(kind, c.count);

    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(inv.GetAmount(kind), c.amount);
    EXPECT_EQ(inv.currentCount(), c.currentCount);
    if (c.ok) {
      // One update per success, carrying the new total and not the count added: 8 boxes plus 5 at
      // capacity 10 reports 10.
      EXPECT_EQ(updates.calls, (std::vector<std::tuple<ItemType*, int>>{{kind, c.amount}}));
    } else {
      EXPECT_EQ(updates.count(), 0u);
      // Fatal on a mismatch, since the loop below indexes both lists by the same position.
      ASSERT_EQ(inv.ContainerItems().size(), before.size()) << "a refusal adds no entry";
      for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(inv.ContainerItems()[i].amount, before[i].amount);
      }
    }
    if (c.capacityEvents != kUnchecked) {
      EXPECT_EQ(full.count(), static_cast<size_t>(c.capacityEvents));
    }
    for (ItemType* other : kinds) {
      if (other == kind) continue;
      // The other kinds must still hold what the row stocked; bottles are never stocked, so they
      // stay at 0.
      const int held = other == box ? c.heldBoxes : other == gem ? c.heldGems : 0;
      EXPECT_EQ(inv.GetAmount(other), held) << other->Name;
    }
  }
}

TEST_F(InventoryTest, HasNeedsAnEntryWithEnough) {
  Inventory& inv = AddInventory("Bag_");
  ASSERT_TRUE(inv.TryAdd(box, 2));
  ASSERT_TRUE(inv.Use(box, 2));

  EXPECT_TRUE(inv.Has(box, 0));  // the entry stays at 0
  EXPECT_FALSE(inv.Has(box, 1));
  EXPECT_FALSE(inv.Has(bottle, 0));
  EXPECT_EQ(inv.GetAmount(bottle), 0);
  // Adding to an entry that stands at 0 fills it up again, so 3 are held.
  ASSERT_TRUE(inv.TryAdd(box, 3));
  EXPECT_TRUE(inv.Has(box, 3));
  EXPECT_FALSE(inv.Has(box, 4));
}

TEST_F(InventoryTest, SettingTheCapacityAnnouncesItAndKeepsTheAmounts) {
  Inventory& capped = AddInventory("Bag_", true);
  ASSERT_TRUE(capped.TryAdd(box, 8));
  Recorder<> announced(capped.MaxCapacityEvent);

  capped.SetCapacity(20);
  EXPECT_EQ(announced.count(), 1u);  // also when it leaves space
  EXPECT_TRUE(capped.HasSpace());
  EXPECT_EQ(capped.FreeSpace(), 12);

  // Lowering the capacity below what is held discards nothing; the free space simply goes
  // negative, 5 - 8 = -3.
  capped.SetCapacity(5);
  EXPECT_EQ(announced.count(), 2u);
  EXPECT_EQ(capped.Maxcapacity(), 5);
  EXPECT_EQ(capped.GetAmount(box), 8);
  EXPECT_EQ(capped.currentCount(), 8);
  EXPECT_EQ(capped.FreeSpace(), -3);
  EXPECT_FALSE(capped.HasSpace());

  Inventory& uncapped = AddInventory("Wallet_", false);
  ASSERT_TRUE(uncapped.TryAdd(box, 8));
  uncapped.SetCapacity(5);
  // HasSpace pays no attention to the capacity when hasCapacity is false. TryAdd still does: the
  // table above has an uncapped inventory with 8 in 5 refusing one more.
  EXPECT_TRUE(uncapped.HasSpace());
}

TEST_F(InventoryTest, KindLoadReportsOnlyUsableStoredAmounts) {
  struct Case {
    const char* what;
    Stored stored;
    bool takeSpace;
    bool found;
    int count;
  };
  const Case cases[] = {
      {"nothing stored", std::nullopt, true, false, 0},
      {"0 of a space-taking kind", 0, true, false, 0},
      {"0 of a space-free kind", 0, false, true, 0},
      {"a positive amount", 6, true, true, 6},
      // Damaged entries read as 0 stored.
      {"a negative amount", -2, true, false, 0},
      {"a negative amount of a space-free kind", -2, false, true, 0},
      {"not a number", std::string("six"), false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store().DeleteAll();
    ItemType& kind = AddKind("Pill", c.takeSpace);
    Put("Shelf_Pill", c.stored);
    // A value no row expects, so the check below proves that Load sets the count even when it
    // returns false.
    int count = 12345;

    // A stored 0 is a real amount for a space-free kind but means nothing stored for a
    // space-taking one.
    EXPECT_EQ(kind.Load("Shelf_", count), c.found);
    EXPECT_EQ(count, c.count);
  }
}

TEST_F(InventoryTest, LoadTakesStoredAmountsAndFallsBackToDefaults) {
  struct Case {
    const char* what;
    Stored stored;
    bool takeSpace;
    std::optional<int> defaultValue;
    std::optional<int> held;  // nullopt: no entry
  };
  const Case cases[] = {
      {"nothing stored", std::nullopt, true, 3, 3},
      {"stored amount wins", 7, true, 3, 7},
      {"stored 0 of a space-taking kind", 0, true, 3, 3},
      {"stored 0 of a space-taking kind without default", 0, true, std::nullopt, std::nullopt},
      {"stored 0 of a space-free kind", 0, false, 50, 0},
      // A damaged entry is 0 stored: a space-free kind holds nothing, not its default.
      {"stored negative", -5, true, 3, 3},
      {"stored negative of a space-free kind", -5, false, 50, 0},
      {"stored text", std::string("lots"), false, 50, 0},
      {"stored without default", 4, true, std::nullopt, 4},
      {"neither", std::nullopt, true, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store().DeleteAll();
    // Each row gets a kind and key of its own, so no earlier row's kind shares its entry.
    ItemType& kind = AddKind(std::string("Kind ") + c.what, c.takeSpace);
    Inventory& inv = AddInventory("Bag_");
    if (c.defaultValue) inv.defaultValues.push_back(DefaultValue{&kind, *c.defaultValue});
    Put("Bag_" + kind.Name, c.stored);

    inv.Load();

    // Has with 0 is true exactly when an entry exists, which tells a held 0 from no entry at all.
    ASSERT_EQ(inv.Has(&kind, 0), c.held.has_value());
    EXPECT_EQ(inv.GetAmount(&kind), c.held.value_or(0));
    // A space-free kind never counts, whatever amount was loaded.
    EXPECT_EQ(inv.currentCount(), c.takeSpace ? c.held.value_or(0) : 0);
  }
}

TEST_F(InventoryTest, LoadWithNothingStoredCountsTheSpaceTakingDefaultsSilently) {
  Inventory& inv = AddInventory("Bag_");
  inv.defaultValues = {{box, 3}, {gem, 50}, {bottle, 2}};
  Recorder<ItemType*, int> updates(inv.InventoryUpdateEvent());
  Recorder<> full(inv.MaxCapacityEvent);

  inv.Load();

  EXPECT_EQ(inv.GetAmount(box), 3);
  EXPECT_EQ(inv.GetAmount(gem), 50);
  EXPECT_EQ(inv.GetAmount(bottle), 2);
  // 3 boxes and 2 bottles; the 50 gems take no space.
  EXPECT_EQ(inv.currentCount(), 5);
  EXPECT_EQ(updates.count(), 0u);
  EXPECT_EQ(full.count(), 0u);
}

TEST_F(InventoryTest, LoadingAgainReplacesWhatIsHeld) {
  store().SetInt("Wallet_Gem", 100);
  store().SetInt("Wallet_Box", 4);
  Inventory& wallet = AddInventory("Wallet_", false);
  wallet.defaultValues = {{bottle, 1}};
  wallet.Load();
  ASSERT_EQ(wallet.GetAmount(gem), 100);
  // Memory now holds 130 gems while the store still says 100.
  ASSERT_TRUE(wallet.TryAdd(gem, 30));  // earned, not saved yet

  wallet.Load();  // the scene is built again in the same run

  // Neither 130 nor 230: loading drops the unsaved 30 and does not add to what was held. The
  // default bottle likewise stays at 1.
  EXPECT_EQ(wallet.GetAmount(gem), 100);
  EXPECT_EQ(wallet.GetAmount(box), 4);
  EXPECT_EQ(wallet.GetAmount(bottle), 1);
  // 4 boxes and 1 bottle; gems do not count.
  EXPECT_EQ(wallet.currentCount(), 5);
  EXPECT_EQ(wallet.ContainerItems().size(), 3u);
}

TEST_F(InventoryTest, SaveWritesEveryKindEverTouchedAndNothingElse) {
  Inventory& bag = AddInventory("Bag_");
  // Differs from the default, to show below that the capacity is not saved.
  bag.SetCapacity(30);
  ASSERT_TRUE(bag.TryAdd(box, 2));
  ASSERT_TRUE(bag.TryAdd(gem, 5));
  // Brings the boxes to 0. The entry remains, so Save still writes it, which overwrites any older
  // amount in the store.
  ASSERT_TRUE(bag.Use(box, 2));

  bag.Save();

  std::vector<std::pair<std::string, long long>> written;
  // Integers come back as long long. std::get throws on an entry of another type, so a text entry
  // would fail the test as well.
  for (const auto& e : store().Entries()) written.emplace_back(e.key, std::get<long long>(e.value));
  EXPECT_EQ(written, (std::vector<std::pair<std::string, long long>>{{"Bag_Box", 0}, {"Bag_Gem", 5}}));

  // What comes back: the space-free kind's amount; the space-taking 0 counts as nothing.
  Inventory& again = AddInventory("Bag_");
  again.Load();
  EXPECT_EQ(again.GetAmount(gem), 5);
  EXPECT_FALSE(again.Has(box, 0));
  // The new inventory has the default capacity, not the 30 set on the first one.
  EXPECT_EQ(again.Maxcapacity(), INT_MAX);
}

TEST_F(InventoryTest, ContainerViewIsLive) {
  Inventory& bag = AddInventory("Bag_");
  IItemContainer& view = bag;
  // Taken while the inventory is still empty, so the checks below pass only if later additions
  // show through this reference.
  const std::vector<ItemAmount>& items = view.ContainerItems();
  Recorder<ItemType*, int> updates(view.InventoryUpdateEvent());

  ASSERT_TRUE(bag.TryAdd(bottle, 2));
  ASSERT_TRUE(bag.TryAdd(bottle, 1));

  // The second addition raised the existing entry instead of appending another.
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].type, bottle);
  EXPECT_EQ(items[0].amount, 3);
  EXPECT_EQ(updates.calls, (std::vector<std::tuple<ItemType*, int>>{{bottle, 2}, {bottle, 3}}));
}

}  // namespace
}  // namespace clinic
