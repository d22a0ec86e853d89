#pragma once

#include <string>
#include <vector>

#include "core/Inventory.h"
#include "core/ItemType.h"
#include "core/ScriptableProperty.h"
#include "platform/animation/Animation.h"
#include "platform/base/Event.h"
#include "platform/interface/Button.h"
#include "platform/interface/Text.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

// A levelled upgrade of the shop: shows its level and the price of the next one, buys the
// next level with cash (or gems), keeps its level in the store under SaveKey and applies
// the level's effect (Action). Levels count from 0; entry i of Costs is the cash price of
// reaching level i (entry 0 is never charged); GemCosts is indexed the same way, and a gem
// price of 0 or less (or none) means the level is not sold for gems.
//
// The shop panel calls Init once at scene start, whether it is open or not, and may
// re-apply every level later (Action).
class ShopButton : public ComponentOf<ShopButton> {
 public:
  // Authored.
  Inventory* currency = nullptr;
  ItemType* cashType = nullptr;
  ItemType* gemType = nullptr;
  std::vector<Ref<GameObject>> activeGraphics;  // shown while available
  Ref<GameObject> DeactiveGraphic;              // shown while not
  ScriptableProperty<bool> isActive = ScriptableProperty<bool>::Constant(true);
  Ref<GameObject> ButtonsObject;  // the buy buttons; hidden when maxed
  Ref<Button> BuyBtn;
  Ref<Button> GemBtn;
  Ref<Text> Cash_txt;
  Ref<Text> Gem_txt;
  std::string level_prefix;
  Ref<Text> Level_txt;
  Ref<GameObject> Tick;  // shown when maxed
  std::vector<int> Costs;
  std::vector<int> GemCosts;

  // Raised after a level was bought.
  Event<> BuyEvent;

  virtual std::string UpgradeName() const = 0;
  virtual std::string SaveKey() const = 0;

  void Awake() override;
  void OnEnable() override;

  // Reads the stored level (a damaged one as the nearest valid level), applies it and
  // shows it; binds the cash button.
  virtual void Init();
  // Applies the current level's effect.
  virtual void Action() = 0;

  void Buybtn_Click();
  void GemBtn_Click();
  void UpdateUI();
  // Shows the available or the unavailable graphics after the flag.
  void CheckActive();
  void SetAsBought(bool maxed);

  bool IsMaxed() const { return isMaxed_; }
  bool IsAvailable() const { return isActive.Value(); }
  int Level() const { return CurrentLevel; }
  // Number of levels (the last is LevelCount() - 1).
  int LevelCount() const { return MaxLevel; }
  // 0 when maxed.
  int NextLevelCost() const;
  // 0 when maxed or not sold for gems.
  int NextLevelGemCost() const;
  bool CanBuyWithCash() const;
  bool CanBuyWithGems() const;
  // The next level is for sale (available, not the last) and the wallet pays for it now,
  // in cash or in gems.
  bool CanBuyNow() const { return !IsMaxed() && IsAvailable() && (CanBuyWithCash() || CanBuyWithGems()); }
  std::string LevelText() const;

  static void DeclareMethods(MethodTable& m) {
    m.Add<&ShopButton::Buybtn_Click>("Buybtn_Click");
    m.Add<&ShopButton::GemBtn_Click>("GemBtn_Click");
  }

 protected:
  // Levels a variant can apply (its per-level values); Costs beyond them are not sold.
  virtual int AppliedLevels() const = 0;
  virtual void Buy();

  Runtime<int> MaxLevel = 0;
  Runtime<int> CurrentLevel = 0;

 private:
  bool Pay(ItemType* type, int price);
  void OnAvailabilityChanged(bool available);
  void AddLevel();
  Runtime<bool> isMaxed_ = false;
  Runtime<bool> initialised_ = false;
  Runtime<Animation*> anim_ = nullptr;
};

}  // namespace clinic
