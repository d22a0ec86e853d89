/*
 * Runs the shop's tabs and keeps its upgrade buttons current. Awake initialises the buttons and
 * wires the tab clicks, enabling selects the remembered tab, and each showing refreshes every
 * button. PreSelect carries the chosen tab from one enabling to the next.
 */
#include "ui/ShoppingPanel.h"

#include "platform/base/Random.h"
#include "platform/input/Input.h"
#include "platform/interface/Button.h"
#include "platform/scene/Transform.h"

namespace clinic {
namespace {

void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

void ShoppingPanel::Awake() {
  GameUIPanelSingletone<ShoppingPanel>::Awake();
  for (const Ref<ShopButton>& b : AllButtons) {
    if (ShopButton* button = b.get()) button->Init();
  }
  for (int i = 0; i < static_cast<int>(Tabs.size()); ++i) {
    Image* tab = Tabs[i].TabButton.get();
    // The index is captured by value, so each click keeps its own tab after the loop ends.
    if (Button* click = tab ? tab->GetComponent<Button>() : nullptr) Listen(click->clicked, [this, i] { SelectTab(i); });
  }
}

void ShoppingPanel::Start() {
  // Components that take a shared value at their first frame have taken it by then.
  Invoke("ReapplyButtonInfo", 0.0f);
}

void ShoppingPanel::OnEnable() {
  SelectTab(PreSelect);
  // Follows SelectTab, which clears just the chosen tab's badge; here every other tab gets its
  // badge back, even one visited before.
  for (int i = 0; i < static_cast<int>(Tabs.size()); ++i) SetShown(Tabs[i].Notif, i != PreSelect);
}

void ShoppingPanel::Update() {
  // The IsActive test keeps Escape from replaying the close clip on a hidden shop.
  if (IsActive() && Input::GetKeyDown(Key::Escape)) CloseBtn();
}

void ShoppingPanel::SelectTab(int index) {
  for (int i = 0; i < static_cast<int>(Tabs.size()); ++i) {
    SetShown(Tabs[i].Panel, i == index);
    if (Image* button = Tabs[i].TabButton.get()) button->color = i == index ? selectedTabColor : otherTabColor;
  }
  // An index out of range matches no tab: all pages are hidden and no badge is touched.
  if (index >= 0 && index < static_cast<int>(Tabs.size())) SetShown(Tabs[index].Notif, false);
  PreSelect = index;
}

void ShoppingPanel::ReapplyButtonInfo() {
  for (const Ref<ShopButton>& b : AllButtons) {
    if (ShopButton* button = b.get()) button->Action();
  }
}

void ShoppingPanel::OnShow() {
  if (Animation* a = Anim.get()) {
    a->Play("ShopPanel_open");
    a->transform().SetLocalScale(glm::vec3(1.0f));
  }
  for (const Ref<ShopButton>& b : AllButtons) {
    if (ShopButton* button = b.get()) {
      button->CheckActive();
      button->UpdateUI();
    }
  }
}

void ShoppingPanel::CloseBtn() {
  if (Animation* a = Anim.get()) a->Play("ShopPanel_close");
  Hide();
}

void ShoppingPanel::Open_btn() { Show(); }

std::pair<bool, int> ShoppingPanel::HasBuyable() const {
  bool found = false;
  int index = 0;
  for (int i = 0; i < static_cast<int>(AllButtons.size()); ++i) {
    const ShopButton* b = AllButtons[i].get();
    // A cost of 0 or less counts as nothing for sale, whatever the cash.
    if (!b || b->IsMaxed() || b->NextLevelCost() <= 0 || !b->CanBuyWithCash()) continue;
    found = true;
    if (Random::Range(1, 3) == 1) index = i;
  }
  return {found, index};
}

}  // namespace clinic
