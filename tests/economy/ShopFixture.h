#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "core/ScriptableBool.h"
#include "core/ScriptableFloat.h"
#include "core/ScriptableInt.h"
#include "economy/EconomyFixture.h"
#include "economy/ShopButton_Capacity.h"
#include "economy/ShopButton_Intsetter.h"
#include "platform/interface/Button.h"
#include "platform/interface/Text.h"

namespace clinic::test {

// The makings of the upgrade shop: a gem kind next to the cash, and upgrade buttons with
// every widget a button drives, built the way the content builds them.
class ShopFixture : public EconomyFixture {
 protected:
  void SetUp() override {
    EconomyFixture::SetUp();
    gem = &MakeKind("Gem", false);
  }

  // The widgets of one upgrade button.
  struct Widgets {
    GameObject* buttons = nullptr;  // the buy buttons group
    Button* buy = nullptr;
    Button* gemBuy = nullptr;
    Text* price = nullptr;
    Text* gemPrice = nullptr;
    Text* level = nullptr;
    GameObject* tick = nullptr;
    GameObject* available = nullptr;
    GameObject* unavailable = nullptr;
  };

  // Within a Build (or at run time): the button's widgets under `on`, bound to `b`.
  Widgets AddWidgets(Scene& s, ShopButton& b) {
    Widgets w;
    GameObject& on = b.gameObject();
    w.buttons = &s.CreateObject("Buttons", &on.transform());
    w.buy = &s.CreateObject("BuyBtn", &w.buttons->transform()).AddComponent<Button>();
    w.gemBuy = &s.CreateObject("GemBtn", &w.buttons->transform()).AddComponent<Button>();
    w.price = &w.buy->gameObject().AddComponent<Text>();
    w.gemPrice = &w.gemBuy->gameObject().AddComponent<Text>();
    w.level = &s.CreateObject("Level", &on.transform()).AddComponent<Text>();
    w.tick = &s.CreateObject("Tick", &on.transform());
    w.available = &s.CreateObject("Available", &on.transform());
    w.unavailable = &s.CreateObject("Locked", &on.transform());
    b.ButtonsObject = Ref<GameObject>(w.buttons);
    b.BuyBtn = Ref<Button>(w.buy);
    b.GemBtn = Ref<Button>(w.gemBuy);
    b.Cash_txt = Ref<Text>(w.price);
    b.Gem_txt = Ref<Text>(w.gemPrice);
    b.Level_txt = Ref<Text>(w.level);
    b.Tick = Ref<GameObject>(w.tick);
    b.activeGraphics = {Ref<GameObject>(w.available)};
    b.DeactiveGraphic = Ref<GameObject>(w.unavailable);
    return w;
  }

  void Prices(ShopButton& b, std::vector<int> costs, std::vector<int> gemCosts) {
    b.currency = currency;
    b.cashType = cash;
    b.gemType = gem;
    b.Costs = std::move(costs);
    b.GemCosts = std::move(gemCosts);
  }

  // Within a Build: an Intsetter "name" on an object of its own.
  ShopButton_Intsetter& AddIntsetter(Scene& s, const std::string& name, std::vector<int> costs,
                                     std::vector<float> values) {
    ShopButton_Intsetter& b = s.CreateObject(name + "Button").AddComponent<ShopButton_Intsetter>();
    b.Name = name;
    b.level_prefix = name;
    b.values = std::move(values);
    Prices(b, std::move(costs), {0, 3, 6, 10, 15});
    b.GemCosts.resize(std::min(b.GemCosts.size(), b.Costs.size()));
    return b;
  }

  void SetMoney(int cashAmount, int gems = 0) {
    currency->Use(cash, currency->GetAmount(cash));
    currency->Use(gem, currency->GetAmount(gem));
    currency->TryAdd(cash, cashAmount);
    currency->TryAdd(gem, gems);
  }

  ItemType* gem = nullptr;
};

}  // namespace clinic::test
