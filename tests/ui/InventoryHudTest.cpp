/*
 * Checks how an amount display mirrors a container: when it is built, how its slots follow amount
 * changes, and how they go back to their pool. A test fills the currency or a hand-driven
 * container, builds the scene with AddHud and steps frames until the display has made its slots.
 * From then on the container's update, refresh and collapse events drive the display directly, so
 * most results are read without another frame. Pool counts and listener counts reveal slots that
 * leaked or subscriptions made twice.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/IItemContainer.h"
#include "platform/scene/Scene.h"
#include "ui/HudFixture.h"
#include "ui/Inventory_UI_Canvas.h"

namespace clinic::test {
namespace {

// A container whose amounts and events a test sets by hand (a payment zone's price, say).
class HandContainer : public ComponentOf<HandContainer>, public IItemContainer {
 public:
  // Filling this directly raises no event, which suits content that must be there before the
  // display is built; later changes go through Set.
  std::vector<ItemAmount> items;
  const std::vector<ItemAmount>& ContainerItems() const override { return items; }
  Event<ItemType*, int>& InventoryUpdateEvent() override { return update; }
  Event<>& ItemRefreshEvent() override { return refresh; }
  Event<>& ContainerCollapseEvent() override { return collapse; }
  // Stores the amount before raising the event, so a listener that reads ContainerItems sees the
  // new value. A known kind keeps its place in the list, even at 0, and a new one is appended. The
  // event is raised even if the amount is unchanged.
  void Set(ItemType* kind, int amount) {
    for (ItemAmount& i : items) {
      if (i.type == kind) {
        i.amount = amount;
        update.Invoke(kind, amount);
        return;
      }
    }
    items.push_back({kind, amount});
    update.Invoke(kind, amount);
  }
  Event<ItemType*, int> update;
  Event<> refresh;
  Event<> collapse;
};

class InventoryHudTest : public HudFixture {
 protected:
  std::vector<ItemType*> KindsShown(const Inventory_UI& display) {
    std::vector<ItemType*> kinds;
    for (const auto& [kind, slot] : display.Slots()) kinds.push_back(kind);
    return kinds;
  }
  // The kind must have a slot, since the result of SlotOf is used unchecked. With the fixture's
  // spacing of -100 the first slot is at 0 and the second at -100.
  float SlotY(const Inventory_UI& display, const ItemType* kind) {
    return display.SlotOf(kind)->GetComponent<RectTransform>()->anchoredPosition.y;
  }
};

TEST_F(InventoryHudTest, TheCashSlotCountsWithTheInventoryThroughSpendingToZeroAndBack) {
  GiveMoney(120);
  Inventory_UI* hud = nullptr;
  Build([&](Scene& s) { hud = &AddHud(s, *currency, *slotPrefab); });
  Frames(1);
  EXPECT_EQ(hud->SlotOf(cash), nullptr) << "the display is built the frame after its first frame";
  Frames(1);
  ASSERT_NE(hud->SlotOf(cash), nullptr);
  InventorySlot& slot = *hud->SlotOf(cash);
  EXPECT_EQ(NumberOn(slot), "120");
  EXPECT_EQ(dynamic_cast<InventorySlot_UI&>(slot).icon_img->sprite.get(), cash->Icon);

  GiveMoney(5);
  EXPECT_EQ(NumberOn(slot), "125");
  // This is the whole balance, 120 + 5, so the amount reaches exactly zero.
  ASSERT_TRUE(currency->Use(cash, 125));
  // Cash takes no space: its slot stays in view at 0 and counts again from there.
  EXPECT_EQ(hud->SlotOf(cash), &slot);
  EXPECT_EQ(NumberOn(slot), "0");
  GiveMoney(30);
  EXPECT_EQ(NumberOn(slot), "30");
  EXPECT_TRUE(slot.gameObject().activeInHierarchy());
}

// What a slot does when its amount reaches zero, by kind and template.
TEST_F(InventoryHudTest, ASlotReachingZeroIsTickedOffKeptOrSentHome) {
  struct Case {
    const char* what;
    bool takesSpace;
    bool checkable;
    bool stays;
    bool checked;
    const char* number;
  };
  const std::vector<Case> cases = {
      {"a currency stays at 0", false, false, true, false, "0"},
      {"a space-taking kind goes home", true, false, false, false, ""},
      {"a checkable slot shows its check mark", true, true, true, true, ""},
      {"a checkable currency too", false, true, true, true, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The cases share one fixture, so the last case's scene and pools are cleared first. Otherwise
    // its slots would still count in Waiting and its display would stay alive.
    engine.scene().Clear();
    ObjectPool::ResetStatics();
    vial->TakeSpace = k.takesSpace;
    InventorySlot_UI& prefab = k.checkable ? *checkSlotPrefab : *slotPrefab;
    HandContainer* source = nullptr;
    Inventory_UI* hud = nullptr;
    Build([&](Scene& s) {
      source = &s.CreateObject("Price").AddComponent<HandContainer>();
      source->items = {{cash, 120}, {vial, 5}};
      hud = &AddHud(s, *source, prefab);
    });
    Frames(2);
    ASSERT_NE(hud->SlotOf(vial), nullptr);
    // Kept because SlotOf returns null once the slot has gone home, while the pooled object itself
    // lives on and can still be asked whether it is spawned.
    InventorySlot* slot = hud->SlotOf(vial);
    const size_t waitingBefore = Waiting(prefab);
    source->Set(vial, 0);
    EXPECT_EQ(hud->SlotOf(vial) != nullptr, k.stays);
    if (k.stays) {
      EXPECT_EQ(Checked(*slot), k.checked);
      EXPECT_EQ(NumberOn(*slot), k.number);
      EXPECT_EQ(Waiting(prefab), waitingBefore);
    } else {
      EXPECT_FALSE(slot->isSpawned());
      EXPECT_EQ(Waiting(prefab), waitingBefore + 1) << "a slot removed for good is back in its pool";
      EXPECT_EQ(KindsShown(*hud), std::vector<ItemType*>{cash});
    }
    // The kind comes back: it shows its number again, at the end of the row.
    source->Set(vial, 3);
    ASSERT_NE(hud->SlotOf(vial), nullptr);
    EXPECT_EQ(NumberOn(*hud->SlotOf(vial)), "3");
    EXPECT_FALSE(Checked(*hud->SlotOf(vial)));
    // The cash slot holds place 0, so -100 is the second place, whether the slot stayed there or
    // was taken anew from the pool.
    EXPECT_FLOAT_EQ(SlotY(*hud, vial), -100.0f);
  }
}

TEST_F(InventoryHudTest, AKindSeenFirstInAnUpdateGetsANewSlotAtTheEndOfTheRow) {
  GiveMoney(10);
  Inventory_UI* hud = nullptr;
  Build([&](Scene& s) { hud = &AddHud(s, *currency, *slotPrefab); });
  Frames(2);
  currency->TryAdd(wood, 4);
  EXPECT_EQ(KindsShown(*hud), (std::vector<ItemType*>{cash, wood}));
  EXPECT_FLOAT_EQ(SlotY(*hud, cash), 0.0f);
  EXPECT_FLOAT_EQ(SlotY(*hud, wood), -100.0f);
  EXPECT_EQ(NumberOn(*hud->SlotOf(wood)), "4");
}

TEST_F(InventoryHudTest, RebuildsAndCollapsesSendTheOldSlotsHome) {
  HandContainer* source = nullptr;
  Inventory_UI* hud = nullptr;
  Build([&](Scene& s) {
    source = &s.CreateObject("Price").AddComponent<HandContainer>();
    source->items = {{cash, 20}, {wood, 3}};
    hud = &AddHud(s, *source, *slotPrefab);
  });
  Frames(2);
  ASSERT_EQ(hud->Slots().size(), 2u);
  // Rebuilding again and again reuses the same two slots.
  for (int i = 0; i < 5; ++i) source->refresh.Invoke();
  // Two kinds are shown from a pool of two, so a rebuild must send the old slots home before it
  // takes new ones. Taking first would make the pool create more, and the count would pass 2.
  EXPECT_EQ(Made(*slotPrefab), 2);
  EXPECT_EQ(hud->Slots().size(), 2u);

  // Collapsing while the display is hidden still sends every slot home.
  hud->gameObject().SetActive(false);
  // Hiding the display must not end its subscriptions: the collapse has to reach it while
  // inactive, or its slots would stay out of the pool.
  source->collapse.Invoke();
  EXPECT_TRUE(hud->Slots().empty());
  EXPECT_EQ(Waiting(*slotPrefab), 2u);
  hud->gameObject().SetActive(true);
  source->refresh.Invoke();
  EXPECT_EQ(hud->Slots().size(), 2u);
  EXPECT_EQ(Made(*slotPrefab), 2);
}

TEST_F(InventoryHudTest, TheDisplayStopsListeningWhenItCollapsesAndWhenItIsDestroyed) {
  HandContainer* source = nullptr;
  Inventory_UI* hud = nullptr;
  Build([&](Scene& s) {
    source = &s.CreateObject("Price").AddComponent<HandContainer>();
    source->items = {{cash, 20}};
    hud = &AddHud(s, *source, *slotPrefab);
  });
  Frames(2);
  EXPECT_EQ(source->update.ListenerCount(), 1u);
  EXPECT_EQ(source->refresh.ListenerCount(), 1u);
  EXPECT_EQ(source->collapse.ListenerCount(), 1u);

  source->collapse.Invoke();
  // The display drops this listener from within the very event that is being raised. It still
  // hears refresh, which is how the next step can reopen it.
  EXPECT_EQ(source->collapse.ListenerCount(), 0u);
  // A rebuild follows the container again, and its next collapse closes it again.
  source->refresh.Invoke();
  EXPECT_EQ(source->collapse.ListenerCount(), 1u);
  source->collapse.Invoke();
  EXPECT_TRUE(hud->Slots().empty());
  EXPECT_EQ(Waiting(*slotPrefab), 2u) << "both slots of the pool are home";

  // Reopens the display so that it is destroyed while listening to the container. Destroying it
  // collapsed would not show that the collapse listener is removed too.
  source->refresh.Invoke();
  engine.scene().Destroy(hud->gameObject());
  Frames(1);
  EXPECT_EQ(source->update.ListenerCount(), 0u);
  EXPECT_EQ(source->refresh.ListenerCount(), 0u);
  EXPECT_EQ(source->collapse.ListenerCount(), 0u);
  source->Set(cash, 5);  // nobody is left to hear it
}

// A plain game object can be assigned as target because the field takes an Object; whether it is a
// container is found out at run time. If it is not, the display has no target and switches itself
// off.
TEST_F(InventoryHudTest, AnObjectThatIsNoContainerHidesTheDisplay) {
  Inventory_UI* hud = nullptr;
  Build([&](Scene& s) {
    GameObject& plain = s.CreateObject("Plain");
    hud = &AddHud(s, plain, *slotPrefab);
  });
  Frames(2);
  EXPECT_EQ(hud->target(), nullptr);
  EXPECT_FALSE(hud->gameObject().activeSelf());
}

// A price board whose pad is hidden on the frame it starts (hiding stops its initiation)
// is built when the pad shows again, and listens once.
TEST_F(InventoryHudTest, ADisplayHiddenBeforeItWasBuiltIsBuiltWhenShownAgain) {
  GiveMoney(40);
  Inventory_UI* hud = nullptr;
  Build([&](Scene& s) { hud = &AddHud(s, *currency, *slotPrefab); });
  Frames(1);
  hud->gameObject().SetActive(false);
  Frames(5);
  EXPECT_TRUE(hud->Slots().empty());
  hud->gameObject().SetActive(true);
  // Showing the display starts the build afresh, so it again needs two frames, as after the
  // scene's start.
  Frames(2);
  ASSERT_NE(hud->SlotOf(cash), nullptr);
  EXPECT_EQ(NumberOn(*hud->SlotOf(cash)), "40");
  hud->gameObject().SetActive(false);
  hud->gameObject().SetActive(true);  // shown again once built: nothing more
  Frames(2);
  EXPECT_EQ(hud->Slots().size(), 1u);
  // A second build on being shown again could leave the slot count at 1 and still subscribe twice,
  // so the listeners are counted as well.
  EXPECT_EQ(currency->InventoryUpdateEvent().ListenerCount(), 1u);
}

TEST_F(InventoryHudTest, TheScreenDisplayIsBuiltWhenPlayStartsNotAtItsFirstFrame) {
  GiveMoney(50);
  Inventory_UI_Canvas* hud = nullptr;
  Build([&](Scene& s) { hud = &AddHud<Inventory_UI_Canvas>(s, *currency, *slotPrefab); });
  Frames(10);
  EXPECT_TRUE(hud->Slots().empty());
  EXPECT_EQ(currency->InventoryUpdateEvent().ListenerCount(), 0u);
  // Both calls come before the next frame, so the second must be ignored even if the first has not
  // finished its build by then.
  hud->GameStart();
  hud->GameStart();  // a second start builds nothing more
  Frames(1);
  ASSERT_NE(hud->SlotOf(cash), nullptr);
  EXPECT_EQ(NumberOn(*hud->SlotOf(cash)), "50");
  EXPECT_EQ(hud->Slots().size(), 1u);
  EXPECT_EQ(currency->InventoryUpdateEvent().ListenerCount(), 1u);
}

TEST_F(InventoryHudTest, TheCollectPointGetsTheSlotOfItsKind) {
  auto& point = AddAsset<ScriptableTransform>("CashCounter");
  currency->TryAdd(wood, 2);
  GiveMoney(10);
  Inventory_UI* hud = nullptr;
  Build([&](Scene& s) {
    hud = &AddHud(s, *currency, *slotPrefab);
    hud->cashCollectPoint = &point;
    hud->collectKind = cash;
  });
  Frames(2);
  ASSERT_EQ(hud->Slots().size(), 2u);
  // With two slots on show, the point must hold the one picked by collectKind. If each new slot
  // simply published itself, the last one built would win.
  EXPECT_EQ(point.transform(), &hud->SlotOf(cash)->transform()) << "the wood slot came later but is not the counter";
}

}  // namespace
}  // namespace clinic::test
