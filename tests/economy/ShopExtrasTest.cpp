/*
 * Checks two small parts of the shop: scenery that shows its pieces up to the value of a level
 * asset, and a button that adds 100 cash on a click or on the space key. Both get a frame after
 * the build before they are tested.
 */
#include <gtest/gtest.h>

#include <vector>

#include "economy/CashBtn.h"
#include "economy/ShopFixture.h"
#include "economy/VisualUpgrade.h"
#include "platform/input/Input.h"

namespace clinic::test {
namespace {

class ShopExtrasTest : public ShopFixture {};

TEST_F(ShopExtrasTest, SceneryShowsUpToItsLevelAndFollowsIt) {
  ScriptableInt& decor = AddAsset<ScriptableInt>("LobbyDecorLevel");
  decor.SetInitialValue(1);
  std::vector<GameObject*> pieces;
  Build([&](Scene& s) {
    VisualUpgrade& v = s.CreateObject("Lobby").AddComponent<VisualUpgrade>();
    v.level = &decor;
    for (const char* name : {"Base", "Plants", "Paintings"}) {
      pieces.push_back(&s.CreateObject(name));
      // A piece's place in the list is the level at which it appears: level 1 shows indices 0 and
      // 1.
      v.upgradeObjects.push_back(Ref<GameObject>(pieces.back()));
    }
  });
  Frames(1);
  auto shown = [&] {
    std::vector<bool> out;
    for (GameObject* p : pieces) out.push_back(p->activeSelf());
    return out;
  };
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, false}));
  decor.SetValue(2);
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, true}));
  // Lowering the level hides pieces again, but index 0 is shown even at level 0.
  decor.SetValue(0);
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
}

TEST_F(ShopExtrasTest, TheCashButtonAndTheSpaceKeyAddAHundred) {
  SetMoney(5);
  Button* button = nullptr;
  Build([&](Scene& s) {
    GameObject& o = s.CreateObject("CashBtn");
    button = &o.AddComponent<Button>();
    CashBtn& c = o.AddComponent<CashBtn>();
    c.player_currency = currency;
    c.type = cash;
  });
  Frames(1);
  button->Click();
  EXPECT_EQ(currency->GetAmount(cash), 105);
  engine.Subsystem<Input>().QueueKeyDown(Key::Space);
  Frames(2);  // held down: once
  EXPECT_EQ(currency->GetAmount(cash), 205);
}

}  // namespace
}  // namespace clinic::test
