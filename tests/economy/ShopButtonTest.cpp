/*
 * Checks the shop's upgrade buttons: what a purchase costs, which value the new level writes, what
 * the widgets show and what is stored. A test builds a button and calls Init, which reads the
 * stored level and applies its value, and then clicks the widgets or calls the handlers directly.
 * The level is an index from 0 into the costs and values, and the cost at an index is the price of
 * reaching that level. Target values and the currency are assets that outlive the scene, so tests
 * that loop over cases clear the scene and set the stored state anew.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/ShopFixture.h"
#include "platform/base/ContentError.h"
#include "platform/store/Prefs.h"

namespace clinic::test {
namespace {

class ShopButtonTest : public ShopFixture {
 protected:
  // The base runs first because carryCapacity comes from it. The speed of 5.5 differs from every
  // value the tests write, so a write cannot go unnoticed.
  void SetUp() override {
    ShopFixture::SetUp();
    speed = &AddAsset<ScriptableFloat>("PlayerMoveSpeed");
    speed->SetInitialValue(5.5f);
    carry = carryCapacity;
  }

  // A carry upgrade priced [0, 50, 120, 300] writing 4, 6, 8, 10 into the carry capacity,
  // initialised as the shop does at scene start.
  ShopButton_Intsetter& CarryButton(std::vector<int> costs = {0, 50, 120, 300},
                                    std::vector<float> values = {4, 6, 8, 10}) {
    // Set by the lambda, which has run when Build returns. Init follows the build, so the target
    // and the widgets are bound when it applies the stored level. Every call also replaces `w`,
    // which then belongs to the newest button.
    ShopButton_Intsetter* made = nullptr;
    Build([&](Scene& s) {
      made = &AddIntsetter(s, "PlayerCarry", std::move(costs), std::move(values));
      made->target_int = carry;
      w = AddWidgets(s, *made);
    });
    made->Init();
    return *made;
  }

  std::string Stderr(const std::function<void()>& f) {
    testing::internal::CaptureStderr();
    f();
    return testing::internal::GetCapturedStderr();
  }

  ScriptableFloat* speed = nullptr;
  ScriptableInt* carry = nullptr;
  Widgets w;
};

// Follows one button from its first level to its last and checks value, money, widgets and stored
// level on the way.
TEST_F(ShopButtonTest, CashBuysEachLevelInTurnUpToTheLast) {
  SetMoney(500);
  ShopButton_Intsetter& b = CarryButton();
  Recorder<> bought(b.BuyEvent);
  EXPECT_EQ(w.level->text, "PlayerCarry Lvl. 1");
  EXPECT_EQ(w.price->text, "50");
  EXPECT_TRUE(w.buy->interactable);
  EXPECT_EQ(carry->Value(), 4);

  // Each row holds the value after the click, the cash left and the next price: 500 - 50 = 450,
  // 450 - 120 = 330, 330 - 300 = 30. The last level has no next price, so its text is not
  // compared.
  const std::vector<std::tuple<int, int, std::string>> steps = {{6, 450, "120"}, {8, 330, "300"}, {10, 30, ""}};
  for (const auto& [value, left, nextPrice] : steps) {
    w.buy->Click();
    SCOPED_TRACE(value);
    EXPECT_EQ(carry->Value(), value);
    EXPECT_EQ(currency->GetAmount(cash), left);
    if (!nextPrice.empty()) {
      EXPECT_EQ(w.price->text, nextPrice);
    }
  }
  EXPECT_EQ(bought.count(), 3u);
  EXPECT_EQ(b.Level(), 3);
  // The label counts from 1, while Level() and the stored entry count from 0: index 3 reads "Lvl.
  // 4".
  EXPECT_EQ(w.level->text, "PlayerCarry Lvl. 4");
  EXPECT_TRUE(b.IsMaxed());
  EXPECT_TRUE(w.tick->activeSelf());
  EXPECT_FALSE(w.buttons->activeSelf());
  EXPECT_EQ(Prefs::GetInt("PlayerCarry", -1), 3);

  // A maxed button sells nothing more, whatever is clicked.
  b.Buybtn_Click();
  b.GemBtn_Click();
  EXPECT_EQ(currency->GetAmount(cash), 30);
  EXPECT_EQ(bought.count(), 3u);
}

TEST_F(ShopButtonTest, TooLittleMoneyBuysNothing) {
  // One short in both kinds: the next level costs 50 cash or 3 gems. Adding a single unit further
  // down is therefore enough to switch each button on.
  SetMoney(49, 2);
  ShopButton_Intsetter& b = CarryButton();
  Recorder<> bought(b.BuyEvent);
  EXPECT_FALSE(w.buy->interactable);
  EXPECT_FALSE(w.gemBuy->interactable);
  // Called on the shop button itself, past the widget's interactable flag, so the handlers have to
  // check the price on their own.
  b.Buybtn_Click();
  b.GemBtn_Click();
  EXPECT_EQ(b.Level(), 0);
  EXPECT_EQ(currency->GetAmount(cash), 49);
  EXPECT_EQ(currency->GetAmount(gem), 2);
  EXPECT_EQ(bought.count(), 0u);
  // Neither Init at level 0 nor a refused purchase leaves an entry.
  EXPECT_FALSE(Prefs::HasKey("PlayerCarry"));

  // The buy button follows the money at once while the button is on screen.
  currency->TryAdd(cash, 1);
  EXPECT_TRUE(w.buy->interactable);
  currency->TryAdd(gem, 1);
  EXPECT_TRUE(w.gemBuy->interactable);
  currency->Use(cash, 1);
  EXPECT_FALSE(w.buy->interactable);
}

// AddIntsetter cuts its gem prices to the number of costs, here 0, 3, 6, 10. Ten gems pay for two
// levels, 10 - 3 = 7 and 7 - 6 = 1, and the third is refused.
TEST_F(ShopButtonTest, GemsBuyALevelAndLeaveTheCashAlone) {
  SetMoney(0, 10);
  ShopButton_Intsetter& b = CarryButton();
  EXPECT_EQ(w.gemPrice->text, "3");
  EXPECT_TRUE(w.gemBuy->gameObject().activeSelf());
  w.gemBuy->Click();
  EXPECT_EQ(b.Level(), 1);
  EXPECT_EQ(carry->Value(), 6);
  EXPECT_EQ(currency->GetAmount(gem), 7);
  EXPECT_EQ(w.gemPrice->text, "6");
  w.gemBuy->Click();
  EXPECT_EQ(currency->GetAmount(gem), 1);
  w.gemBuy->Click();  // 10 wanted, 1 held
  EXPECT_EQ(b.Level(), 2);
  EXPECT_EQ(currency->GetAmount(gem), 1);
}

// A level without a positive gem price is not sold for gems, however many are held.
TEST_F(ShopButtonTest, ALevelWithoutAGemPriceIsNotSoldForGems) {
  // The button stands at level 0, so the price asked for is the one at index 1: 0, -4, or past the
  // end of the list in the last two cases.
  const std::vector<std::pair<const char*, std::vector<int>>> cases = {
      {"zero", {0, 0, 6}}, {"negative", {0, -4, 6}}, {"missing", {0}}, {"none", {}}};
  for (const auto& [what, gemCosts] : cases) {
    SCOPED_TRACE(what);
    engine.scene().Clear();
    // The level lives in Prefs and not in the scene, so clearing the scene alone would not bring
    // the button back to level 0.
    Prefs::DeleteKey("PlayerCarry");
    SetMoney(0, 100);
    ShopButton_Intsetter& b = CarryButton();
    b.GemCosts = gemCosts;
    // The prices were replaced after Init, so the widgets have to be refreshed by hand.
    b.UpdateUI();
    EXPECT_FALSE(w.gemBuy->gameObject().activeSelf());
    EXPECT_FALSE(b.CanBuyWithGems());
    b.GemBtn_Click();
    EXPECT_EQ(b.Level(), 0);
    EXPECT_EQ(currency->GetAmount(gem), 100);
  }
}

TEST_F(ShopButtonTest, AFreeFirstLevelHasNoCashButton) {
  // Plenty of money, so the missing button can come only from the price of 0 at index 1.
  SetMoney(500);
  CarryButton({0, 0, 120}, {4, 6, 8});
  EXPECT_FALSE(w.buy->gameObject().activeSelf());
}

// The price and the level reach the store in the same commit, at the purchase itself: a
// crash right after it can neither keep the level and refund the price nor the reverse.
TEST_F(ShopButtonTest, APurchaseSavesTheLevelAndTheMoneyTogetherAtOnce) {
  currency->Load();  // 50 Cash from the store's defaults, kept saved from now on
  // Uses up the 50 and puts in 100. The frame after it writes that out, so whatever is stored
  // later comes from the purchase.
  SetMoney(100);
  Frames(1);
  ShopButton_Intsetter& b = CarryButton();
  ASSERT_FALSE(store().HasPendingChanges());

  b.Buybtn_Click();
  EXPECT_FALSE(store().HasPendingChanges()) << "written before the frame ends";
  EXPECT_EQ(store().GetInt("PlayerCarry", -1), 1);
  EXPECT_EQ(store().GetInt("Currency_Cash", -1), 50);

  // At the next launch the level is applied and the money is what was left.
  RestartProcess(kLaunchTime);
  // Put back to the first level's value, so the 6 below must come from the stored level.
  carry->SetInitialValue(4);
  currency->Load();
  ShopButton_Intsetter& again = CarryButton();
  EXPECT_EQ(again.Level(), 1);
  EXPECT_EQ(carry->Value(), 6);
  EXPECT_EQ(w.level->text, "PlayerCarry Lvl. 2");
  EXPECT_EQ(w.price->text, "120");
  EXPECT_EQ(currency->GetAmount(cash), 50);
}

// No purchase happens in this run, so Init alone has to write the last level's value and switch
// the widgets to the maxed state.
TEST_F(ShopButtonTest, AStoredLastLevelIsMaxedAtStartWithItsEffect) {
  Prefs::SetInt("PlayerCarry", 3);
  ShopButton_Intsetter& b = CarryButton();
  EXPECT_TRUE(b.IsMaxed());
  EXPECT_EQ(carry->Value(), 10);
  EXPECT_TRUE(w.tick->activeSelf());
  EXPECT_FALSE(w.buttons->activeSelf());
}

// The level's value goes to both targets: the float as it is, the int truncated toward 0.
TEST_F(ShopButtonTest, AnIntsetterWritesItsValueToTheFloatAndTheInt) {
  // The negative case tells truncation from rounding down: -2.7 becomes -2, where floor would give
  // -3.
  const std::vector<std::tuple<float, int>> cases = {{2.7f, 2}, {5.0f, 5}, {0.4f, 0}, {-2.7f, -2}};
  for (const auto& [value, truncated] : cases) {
    SCOPED_TRACE(value);
    engine.scene().Clear();
    ShopButton_Intsetter* b = nullptr;
    Build([&](Scene& s) {
      // The second level is not bought here; it is there because a button with a single cost
      // reports a content error.
      b = &AddIntsetter(s, "Both", {0, 10}, {value, value + 1});
      b->target_float = speed;
      b->target_int = carry;
    });
    b->Init();
    EXPECT_FLOAT_EQ(speed->Value(), value);
    EXPECT_EQ(carry->Value(), truncated);
  }
  // Either target alone.
  engine.scene().Clear();
  // 99 is a marker: a button without an int target must leave it as it is.
  carry->SetInitialValue(99);
  ShopButton_Intsetter* floatOnly = nullptr;
  Build([&](Scene& s) {
    floatOnly = &AddIntsetter(s, "FloatOnly", {0, 10}, {6.2f, 7});
    floatOnly->target_float = speed;
  });
  floatOnly->Init();
  EXPECT_FLOAT_EQ(speed->Value(), 6.2f);
  EXPECT_EQ(carry->Value(), 99);
}

TEST_F(ShopButtonTest, AvailabilityFollowsItsFlag) {
  ScriptableBool& unlocked = AddAsset<ScriptableBool>("BandageTableUnlocked");
  SetMoney(500);
  ShopButton_Intsetter* b = nullptr;
  Build([&](Scene& s) {
    b = &AddIntsetter(s, "BandageSpeed", {0, 40, 100}, {3, 2.4f, 1.8f});
    b->target_float = speed;
    // The button shares the flag asset, so SetValue on the flag reaches the widgets without a call
    // to the button.
    b->isActive = ScriptableProperty<bool>::Shared(unlocked);
    w = AddWidgets(s, *b);
  });
  b->Init();
  EXPECT_FALSE(w.available->activeSelf());
  EXPECT_TRUE(w.unavailable->activeSelf());
  EXPECT_FALSE(w.buy->interactable);
  // 500 would cover the price of 40, so the refusal comes from the flag alone.
  b->Buybtn_Click();
  EXPECT_EQ(b->Level(), 0) << "a locked upgrade is not for sale";
  EXPECT_EQ(currency->GetAmount(cash), 500);

  unlocked.SetValue(true);
  EXPECT_TRUE(w.available->activeSelf());
  EXPECT_FALSE(w.unavailable->activeSelf());
  EXPECT_TRUE(w.buy->interactable);
  w.buy->Click();
  EXPECT_EQ(b->Level(), 1);
  EXPECT_FLOAT_EQ(speed->Value(), 2.4f);

  // Locking again hides the upgrade even though one level has been bought.
  unlocked.SetValue(false);
  EXPECT_FALSE(w.available->activeSelf());
  EXPECT_TRUE(w.unavailable->activeSelf());
}

// Prices and per-level values of different lengths are an authoring mistake, said once;
// the shorter list sets the levels, and nothing is read past either end.
TEST_F(ShopButtonTest, CostsAndValuesOfDifferentLengthsKeepToTheShorter) {
  struct Case {
    const char* what;
    std::vector<int> costs;
    std::vector<float> values;
    int last;  // the last level sold
  };
  const std::vector<Case> cases = {
      {"fewer values", {0, 10, 20, 30}, {4, 6}, 1},
      {"fewer costs", {0, 10}, {4, 6, 8, 10}, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    engine.scene().Clear();
    Prefs::DeleteKey("PlayerCarry");
    // Enough for every price in both cases, so sales stop because of the list length and not for
    // want of money.
    SetMoney(1000);
    // Made anew for each case and before the button, so exactly this button's messages are
    // counted.
    ContentError::Capture errors;
    ShopButton_Intsetter& b = CarryButton(k.costs, k.values);
    ASSERT_EQ(errors.messages().size(), 1u);
    // The message names the scene object, which AddIntsetter calls name + "Button".
    EXPECT_NE(errors.messages()[0].find("PlayerCarryButton"), std::string::npos) << errors.messages()[0];
    // More clicks than either list has levels. Just the first one sells, at the price of 10 that
    // both cases have at index 1.
    for (int i = 0; i < 5; ++i) b.Buybtn_Click();
    EXPECT_EQ(b.Level(), k.last);
    EXPECT_TRUE(b.IsMaxed());
    EXPECT_EQ(carry->Value(), static_cast<int>(k.values[k.last]));
    EXPECT_EQ(currency->GetAmount(cash), 1000 - 10);
  }
}

// One cost and one value match in length, so the message is about their number. Level 0 is then
// also the last: the button is maxed at once but still writes its value, 4.
TEST_F(ShopButtonTest, TooFewCostsAreSaidOutLoud) {
  ContentError::Capture errors;
  ShopButton_Intsetter& b = CarryButton({0}, {4});
  EXPECT_EQ(errors.messages().size(), 1u);
  EXPECT_TRUE(b.IsMaxed());
  EXPECT_EQ(carry->Value(), 4);
}

// A damaged stored level reads as the nearest valid level, with one line naming the key,
// and is rewritten so; the money is never touched by it.
TEST_F(ShopButtonTest, ADamagedStoredLevelReadsAsTheNearestValidLevel) {
  struct Case {
    const char* what;
    std::function<void()> store;
    int level;
  };
  // Numbers are clamped to 0..3, so -3 gives 0 and 7 gives 3; text gives 0. The level indexes the
  // values, so it has to be in range before it is applied.
  const std::vector<Case> cases = {
      {"negative", [] { Prefs::SetInt("PlayerCarry", -3); }, 0},
      {"past the last", [] { Prefs::SetInt("PlayerCarry", 7); }, 3},
      {"far past the last", [] { Prefs::SetInt("PlayerCarry", 2147483647); }, 3},
      {"not a number", [] { Prefs::SetString("PlayerCarry", "three"); }, 0},
  };
  const std::vector<float> values = {4, 6, 8, 10};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    engine.scene().Clear();
    k.store();
    Prefs::SetInt("Currency_Cash", 77);
    currency->Load();
    std::string messages;
    ShopButton_Intsetter* b = nullptr;
    // The currency is loaded before the capture begins, so the one line counted comes from the
    // button.
    messages = Stderr([&] { b = &CarryButton(); });
    EXPECT_NE(messages.find("PlayerCarry"), std::string::npos) << messages;
    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
    EXPECT_EQ(b->Level(), k.level);
    EXPECT_EQ(carry->Value(), static_cast<int>(values[k.level]));
    EXPECT_EQ(b->IsMaxed(), k.level == 3);
    // Read before a frame has run: the corrected level is in Prefs as soon as Init returns.
    EXPECT_EQ(Prefs::GetInt("PlayerCarry", -1), k.level);
    Frames(1);
    EXPECT_EQ(currency->GetAmount(cash), 77);
    EXPECT_EQ(store().GetInt("Currency_Cash", -1), 77);
  }
}

TEST_F(ShopButtonTest, ACapacityButtonSetsTheCapacityOfItsInventory) {
  Inventory& bag = AddAsset<Inventory>("PlayerBag");
  SetMoney(100);
  // Set before Init, which therefore starts at level 1 and gives the bag 6 places. The click then
  // buys index 2 for 80, and 100 - 80 leaves 20.
  Prefs::SetInt("PlayerCapacity", 1);
  ShopButton_Capacity* b = nullptr;
  Build([&](Scene& s) {
    b = &s.CreateObject("Capacity").AddComponent<ShopButton_Capacity>();
    Prices(*b, {0, 25, 80}, {});
    b->targetInventory = &bag;
    b->capacityLevels = {4, 6, 9};
    w = AddWidgets(s, *b);
  });
  b->Init();
  EXPECT_EQ(bag.Maxcapacity(), 6);
  w.buy->Click();
  EXPECT_EQ(bag.Maxcapacity(), 9);
  EXPECT_EQ(Prefs::GetInt("PlayerCapacity", -1), 2);
  EXPECT_EQ(currency->GetAmount(cash), 20);
}

}  // namespace
}  // namespace clinic::test
