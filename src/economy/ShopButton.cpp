#include "economy/ShopButton.h"

#include <algorithm>
#include <climits>
#include <iostream>
#include <string>

#include "platform/base/ContentError.h"
#include "platform/store/Prefs.h"
#include "platform/store/SavedCount.h"

namespace clinic {
namespace {

void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get()) o->SetActive(shown);
}

// The level stored under `key`, read as the nearest valid level (0 … last) when it is
// damaged: text or a negative number is level 0, a level past the last is the last. The
// entry is then rewritten so, and one line on stderr names the key, as for every damaged
// saved value.
int StoredLevel(const std::string& key, int last) {
  const int stored = SavedCount::Read(key, 0).value_or(0);
  if (stored <= last) return stored;
  std::cerr << "Saved value " << key << " is damaged (" << stored << ", past the last level); it is set to " << last
            << "\n";
  Prefs::SetInt(key, last);
  return last;
}

}  // namespace

void ShopButton::Awake() {
  // The prices shown follow the money while the button is on screen.
  if (currency) ListenWhileEnabled(currency->InventoryUpdateEvent(), [this](ItemType*, int) { UpdateUI(); });
}

void ShopButton::OnEnable() {
  anim_ = GetComponent<Animation>();
  UpdateUI();
}

void ShopButton::OnAvailabilityChanged(bool) {
  CheckActive();
  UpdateUI();
}

void ShopButton::Init() {
  const std::string name = gameObject().name();
  if (Costs.size() < 2) ContentError::Report(name, "a shop button needs at least two Costs (levels 0 and 1)");
  if (static_cast<int>(Costs.size()) != AppliedLevels()) {
    ContentError::Report(name, "Costs and the per-level values differ in length; the shorter one sets the levels");
  }
  MaxLevel = std::max(1, std::min(static_cast<int>(Costs.size()), AppliedLevels()));
  CurrentLevel = StoredLevel(SaveKey(), MaxLevel - 1);
  if (Text* t = Level_txt.get()) t->text = LevelText();
  SetAsBought(CurrentLevel + 1 >= MaxLevel);
  Action();
  UpdateUI();
  CheckActive();
  if (!initialised_) {
    initialised_ = true;
    isActive.AddForUpdate(*this, &ShopButton::OnAvailabilityChanged);
    if (Button* b = BuyBtn.get()) {
      if (Costs.size() >= 2 && Costs[1] == 0) {
        b->gameObject().SetActive(false);
      } else {
        Listen(b->clicked, &ShopButton::Buybtn_Click);
      }
    }
    if (Button* g = GemBtn.get()) Listen(g->clicked, &ShopButton::GemBtn_Click);
  }
}

int ShopButton::NextLevelCost() const {
  const int next = CurrentLevel + 1;
  if (isMaxed_ || next >= MaxLevel || next >= static_cast<int>(Costs.size())) return 0;
  return Costs[next];
}

int ShopButton::NextLevelGemCost() const {
  const int next = CurrentLevel + 1;
  if (isMaxed_ || next >= MaxLevel || next >= static_cast<int>(GemCosts.size())) return 0;
  return GemCosts[next];
}

bool ShopButton::CanBuyWithCash() const {
  const int price = NextLevelCost();
  return price > 0 && currency && cashType && currency->Has(cashType, price);
}

bool ShopButton::CanBuyWithGems() const {
  const int price = NextLevelGemCost();
  return price > 0 && currency && gemType && currency->Has(gemType, price);
}

std::string ShopButton::LevelText() const { return level_prefix + " Lvl. " + std::to_string(CurrentLevel + 1); }

bool ShopButton::Pay(ItemType* type, int price) {
  // A free, unpriced or locked level is not for sale.
  if (isMaxed_ || price <= 0 || !IsAvailable() || !currency || !type) return false;
  return currency->Use(type, price);
}

void ShopButton::Buybtn_Click() {
  if (Pay(cashType, NextLevelCost())) Buy();
}

void ShopButton::GemBtn_Click() {
  if (Pay(gemType, NextLevelGemCost())) Buy();
}

void ShopButton::Buy() {
  AddLevel();
  if (Animation* a = anim_) a->Play("ShopItem_bounce");
  if (Text* t = Level_txt.get()) t->text = LevelText();
  BuyEvent.Invoke();
  UpdateUI();
}

void ShopButton::AddLevel() {
  CurrentLevel = std::min(CurrentLevel + 1, MaxLevel - 1);
  Action();
  SetAsBought(CurrentLevel + 1 >= MaxLevel);
  // The level and the price paid for it reach the store in one commit: a crash right after
  // a purchase keeps both or neither.
  Prefs::SetInt(SaveKey(), CurrentLevel);
  Prefs::Commit();
}

void ShopButton::SetAsBought(bool maxed) {
  isMaxed_ = maxed;
  SetShown(ButtonsObject, !maxed);
  SetShown(Tick, maxed);
}

void ShopButton::UpdateUI() {
  if (isMaxed_) return;
  if (Button* b = BuyBtn.get()) b->interactable = CanBuyWithCash() && IsAvailable();
  if (Text* t = Cash_txt.get()) t->text = std::to_string(NextLevelCost());
  if (Button* g = GemBtn.get()) {
    // Shown only for a level that has a gem price.
    const bool sold = NextLevelGemCost() > 0;
    g->gameObject().SetActive(sold);
    g->interactable = sold && CanBuyWithGems() && IsAvailable();
  }
  if (Text* t = Gem_txt.get()) t->text = std::to_string(NextLevelGemCost());
}

void ShopButton::CheckActive() {
  const bool available = IsAvailable();
  for (const Ref<GameObject>& g : activeGraphics) SetShown(g, available);
  SetShown(DeactiveGraphic, !available);
}

}  // namespace clinic
