#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameUIPanelsManager.h"
#include "economy/ShopFixture.h"
#include "platform/input/Input.h"
#include "platform/interface/Image.h"
#include "platform/store/Prefs.h"
#include "ui/ShoppingPanel.h"

namespace clinic::test {
namespace {

// The shop panel: two tabs, a carry upgrade on the first, a bag capacity upgrade on the
// second; the panel's content starts hidden.
class ShoppingPanelTest : public ShopFixture {
 protected:
  static constexpr glm::vec4 kSelectedTab{1.0f, 0.8f, 0.2f, 1.0f};
  static constexpr glm::vec4 kOtherTab{0.5f, 0.5f, 0.5f, 1.0f};

  void BuildShop() {
    bag = &AddAsset<Inventory>("PlayerBag");
    Build([&](Scene& s) {
      // The player's carrier takes the shared capacity at its first frame.
      Container& player = AddCarrier(s, "Player", {0, 0, 0});
      player.Inventory = bag;

      GameObject& root = s.CreateObject("ShopPanel");
      GameObject& content = s.CreateObject("Content", &root.transform());
      content.SetActive(false);
      panel = &root.AddComponent<ShoppingPanel>();
      panel->content = Ref<GameObject>(&content);
      panel->selectedTabColor = kSelectedTab;
      panel->otherTabColor = kOtherTab;
      for (const char* name : {"Player", "Clinic"}) {
        TabData tab;
        GameObject& tabButton = s.CreateObject(std::string(name) + "Tab", &content.transform());
        tab.TabButton = Ref<Image>(&tabButton.AddComponent<Image>());
        tabs.push_back(&tabButton.AddComponent<Button>());
        tab.Notif = Ref<GameObject>(&s.CreateObject("Badge", &tabButton.transform()));
        tab.Panel = Ref<GameObject>(&s.CreateObject(std::string(name) + "Page", &content.transform()));
        panel->Tabs.push_back(tab);
      }
      GameObject& page0 = *panel->Tabs[0].Panel;
      GameObject& page1 = *panel->Tabs[1].Panel;
      carry = &s.CreateObject("Carry", &page0.transform()).AddComponent<ShopButton_Intsetter>();
      carry->Name = "PlayerCarry";
      carry->values = {4, 6, 8};
      carry->target_int = carryCapacity;
      Prices(*carry, {0, 25, 80}, {0, 3, 6});
      AddWidgets(s, *carry);
      capacity = &s.CreateObject("Capacity", &page1.transform()).AddComponent<ShopButton_Capacity>();
      capacity->targetInventory = bag;
      capacity->capacityLevels = {5, 7, 11};
      Prices(*capacity, {0, 30, 90}, {});
      AddWidgets(s, *capacity);
      panel->AllButtons = {Ref<ShopButton>(carry), Ref<ShopButton>(capacity)};
    });
  }

  void PressEscape() {
    engine.Subsystem<Input>().QueueKeyDown(Key::Escape);
    engine.Subsystem<Input>().QueueKeyUp(Key::Escape);
    Frames(1);
  }

  Inventory* bag = nullptr;
  ShoppingPanel* panel = nullptr;
  ShopButton_Intsetter* carry = nullptr;
  ShopButton_Capacity* capacity = nullptr;
  std::vector<Button*> tabs;
};

// Stored levels take effect at scene start with the shop closed, and stay in effect after
// the components that take their starting values at their first frame have taken them.
TEST_F(ShoppingPanelTest, StoredLevelsApplyAtStartWithTheShopClosed) {
  Prefs::SetInt("PlayerCarry", 2);
  Prefs::SetInt("PlayerCapacity", 1);
  BuildShop();
  EXPECT_EQ(carryCapacity->Value(), 8) << "applied when the scene is made";
  EXPECT_EQ(bag->Maxcapacity(), 7);
  Frames(3);
  EXPECT_FALSE(panel->IsActive());
  EXPECT_EQ(carryCapacity->Value(), 8);
  EXPECT_EQ(bag->Maxcapacity(), 7) << "the carrier's first frame set the shared capacity; the shop sets its own again";
  EXPECT_TRUE(carry->IsMaxed());
}

// Applying the levels again changes nothing that holds its value already, so nobody hears of
// a change (an upgrade's moment at the upgraded object would play at every start).
TEST_F(ShoppingPanelTest, ApplyingTheLevelsAgainTellsNobodyOfAChange) {
  Prefs::SetInt("PlayerCarry", 1);
  BuildShop();
  Recorder<int> changes(carryCapacity->ValueChangeEvent);
  Frames(3);
  panel->ReapplyButtonInfo();
  EXPECT_EQ(changes.count(), 0u);
  carryCapacity->SetValue(4);  // something wrote over the bought level
  changes.clear();
  panel->ReapplyButtonInfo();
  EXPECT_EQ(carryCapacity->Value(), 6);
  EXPECT_EQ(changes.count(), 1u);
}

TEST_F(ShoppingPanelTest, TabsShowOnePageAndBadgeTheOthers) {
  BuildShop();
  const glm::vec4 selected = kSelectedTab;
  const glm::vec4 other = kOtherTab;
  Frames(1);
  panel->Open_btn();
  EXPECT_EQ(panel->Tabs[0].TabButton->color, selected);
  EXPECT_EQ(panel->Tabs[1].TabButton->color, other);
  EXPECT_TRUE(panel->content->activeSelf());
  EXPECT_EQ(GameUIPanelsManager::activePanels, 1) << "the open shop unplugs the player";
  EXPECT_TRUE(panel->Tabs[0].Panel->activeSelf());
  EXPECT_FALSE(panel->Tabs[1].Panel->activeSelf());
  EXPECT_FALSE(panel->Tabs[0].Notif->activeSelf());
  EXPECT_TRUE(panel->Tabs[1].Notif->activeSelf());

  tabs[1]->Click();
  EXPECT_FALSE(panel->Tabs[0].Panel->activeSelf());
  EXPECT_TRUE(panel->Tabs[1].Panel->activeSelf());
  EXPECT_FALSE(panel->Tabs[1].Notif->activeSelf());
  EXPECT_EQ(panel->PreSelect, 1);
  EXPECT_EQ(panel->Tabs[0].TabButton->color, other) << "the selected tab's button stands out";
  EXPECT_EQ(panel->Tabs[1].TabButton->color, selected);
}

TEST_F(ShoppingPanelTest, EscapeAndTheCloseButtonCloseTheShop) {
  BuildShop();
  Frames(1);
  panel->Open_btn();
  PressEscape();
  EXPECT_FALSE(panel->IsActive());
  EXPECT_FALSE(panel->content->activeSelf());
  EXPECT_EQ(GameUIPanelsManager::activePanels, 0);
  PressEscape();  // closed already: nothing
  EXPECT_FALSE(panel->IsActive());

  panel->Open_btn();
  panel->CloseBtn();
  EXPECT_FALSE(panel->IsActive());
}

TEST_F(ShoppingPanelTest, HasBuyableFindsAnAffordableLevel) {
  BuildShop();
  Frames(1);
  SetMoney(10);
  EXPECT_FALSE(panel->HasBuyable().first);
  SetMoney(30);  // both first levels: 25 and 30
  const auto [found, index] = panel->HasBuyable();
  EXPECT_TRUE(found);
  EXPECT_TRUE(index == 0 || index == 1);
  SetMoney(26);  // only the carry upgrade
  EXPECT_EQ(panel->HasBuyable(), std::make_pair(true, 0));
}

}  // namespace
}  // namespace clinic::test
