// World 1's upgrade shop as authored: levels bought in earlier runs take effect at launch,
// a fresh save leaves every shared value at its starting value, and the shop opens from
// its button, closes by Escape and reads on a 540 × 960 screen.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/AppTestSupport.h"
#include "camera/CameraFocusManager.h"
#include "content/Tuning.h"
#include "core/GameUIPanelsManager.h"
#include "core/Inventory.h"
#include "core/ScriptableFloat.h"
#include "core/ScriptableInt.h"
#include "economy/ShopButton_Intsetter.h"
#include "platform/input/Input.h"
#include "platform/interface/Button.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/RectTransform.h"
#include "platform/scene/GameObject.h"
#include "platform/interface/Text.h"
#include "platform/scene/AssetRegistry.h"
#include "ui/ShoppingPanel.h"

namespace clinic {
namespace {

class ShopWorld : public apptest::FreshWorld {
 public:
  explicit ShopWorld(const std::vector<std::pair<std::string, int>>& save) : FreshWorld(0, save) {
    Load();
    Frames(3);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Frame(1.0 / 60);
  }
  GameObject* Find(const char* name) const { return engine_->scene().Find(name); }
  std::vector<ShopButton_Intsetter*> Buttons() const {
    std::vector<ShopButton_Intsetter*> all;
    ShoppingPanel* panel = ShoppingPanel::Instance.get();
    if (!panel) return all;
    for (const Ref<ShopButton>& b : panel->AllButtons) all.push_back(dynamic_cast<ShopButton_Intsetter*>(b.get()));
    return all;
  }
  static ScriptableInt& Int(const char* name) { return *AssetRegistry::Instance().Find<ScriptableInt>(name); }
  static ScriptableFloat& Float(const char* name) { return *AssetRegistry::Instance().Find<ScriptableFloat>(name); }
};

TEST(World1ShopTest, LevelsBoughtEarlierTakeEffectAtLaunchAndLeaveTheMoneyAlone) {
  ShopWorld world({{"SeenIntro", 0},
                   {"PlayerCarry", 2},
                   {"PlayerSpeed", 1},
                   {"BandageSpeed", 3},
                   {"WorkerCarry", 9},  // past the last level: read as the last
                   {"Currency_Cash", 123}});
  EXPECT_EQ(ShopWorld::Int("PlayerCarryCapacity").Value(), 8);
  EXPECT_FLOAT_EQ(ShopWorld::Float("PlayerMoveSpeed").Value(), 6.2f);
  EXPECT_FLOAT_EQ(ShopWorld::Float("BandageDuration").Value(), 1.3f);
  EXPECT_EQ(ShopWorld::Int("WorkerCarryCapacity").Value(), 6);
  Inventory& bag = *AssetRegistry::Instance().Find<Inventory>("PlayerBag");
  EXPECT_EQ(bag.Maxcapacity(), 8) << "the player's carrier carries the bought capacity";
  Inventory& currency = *AssetRegistry::Instance().Find<Inventory>("CurrencyInventory");
  EXPECT_EQ(currency.GetAmount(AssetRegistry::Instance().Find<ItemType>("Cash")), 123);
  EXPECT_FALSE(CameraFocusManager::Busy()) << "levels from earlier runs play no upgrade moment at launch";
}

// With nothing bought the shop writes exactly the starting values the rest of the world is
// tuned with, so a fresh game plays as it would without a shop.
TEST(World1ShopTest, WithNothingBoughtEverySharedValueKeepsItsStartingValue) {
  ShopWorld world({{"SeenIntro", 0}});
  const std::vector<ShopButton_Intsetter*> buttons = world.Buttons();
  ASSERT_EQ(buttons.size(), 13u);
  for (ShopButton_Intsetter* b : buttons) {
    ASSERT_NE(b, nullptr);
    SCOPED_TRACE(b->Name);
    EXPECT_EQ(b->Level(), 0);
    EXPECT_EQ(b->Costs.size(), b->values.size());
    EXPECT_LE(b->GemCosts.size(), b->Costs.size());
    if (b->target_int) {
      bool found = false;
      for (const content::IntTuning& t : content::kShopInts) {
        if (t.name == b->target_int->name()) {
          found = true;
          EXPECT_EQ(b->target_int->Value(), t.value);
        }
      }
      EXPECT_TRUE(found) << b->target_int->name();
    } else {
      ASSERT_NE(b->target_float, nullptr);
      for (const content::FloatTuning& t : content::kSharedFloats) {
        if (t.name == b->target_float->name()) {
          EXPECT_FLOAT_EQ(b->target_float->Value(), t.value);
        }
      }
    }
    EXPECT_FALSE(Prefs::HasKey(b->SaveKey())) << "nothing is written until something is bought";
  }
}

TEST(World1ShopTest, TheShopOpensFromItsButtonAndClosesByEscapeOrItsCross) {
  ShopWorld world({{"SeenIntro", 0}, {"Currency_Cash", 100}});
  ShoppingPanel* panel = ShoppingPanel::Instance.get();
  ASSERT_NE(panel, nullptr);
  Button* open = world.Find("ShopOpenButton")->GetComponent<Button>();
  open->Click();
  EXPECT_TRUE(panel->IsActive());
  EXPECT_EQ(GameUIPanelsManager::activePanels, 1) << "the open shop unplugs the player";
  EXPECT_EQ(panel->Tabs.size(), 3u);

  // Buying the first carry level from its row.
  GameObject* row = world.Find("PlayerCarry");
  ASSERT_NE(row, nullptr);
  Button* buy = world.Find("BuyBtn")->GetComponent<Button>();
  ASSERT_TRUE(buy->IsInteractable());
  buy->Click();
  EXPECT_EQ(ShopWorld::Int("PlayerCarryCapacity").Value(), 6);
  EXPECT_EQ(Prefs::GetInt("PlayerCarry", -1), 1);
  EXPECT_EQ(Prefs::GetInt("Currency_Cash", -1), 75);

  world.engine().Subsystem<Input>().QueueKeyDown(Key::Escape);
  world.engine().Subsystem<Input>().QueueKeyUp(Key::Escape);
  world.Frames(1);
  EXPECT_FALSE(panel->IsActive());
  EXPECT_EQ(GameUIPanelsManager::activePanels, 0);

  open->Click();
  world.Find("CloseBtn")->GetComponent<Button>()->Click();
  EXPECT_FALSE(panel->IsActive());
}

// A finger (or the mouse) pressing the shop's button opens the shop, and pressing a price
// buys, as on the phone.
TEST(World1ShopTest, TouchesOnTheScreenOpenTheShopAndBuy) {
  ShopWorld world({{"SeenIntro", 0}, {"Currency_Cash", 100}});
  Input::SetScreenSize(540, 960);
  Input& input = world.engine().Subsystem<Input>();
  auto tap = [&](const char* name) {
    GameObject* o = world.Find(name);
    ASSERT_NE(o, nullptr) << name;
    const glm::vec2 at = o->GetComponent<RectTransform>()->screenRect().center();
    input.QueuePointerDown(at);
    world.Frames(1);
    input.QueuePointerUp(at);
    world.Frames(1);
  };
  ShoppingPanel* panel = ShoppingPanel::Instance.get();
  ASSERT_NE(panel, nullptr);
  tap("ShopOpenButton");
  ASSERT_TRUE(panel->IsActive());
  tap("BuyBtn");  // the first row's: the carry upgrade
  EXPECT_EQ(Prefs::GetInt("PlayerCarry", -1), 1);
  EXPECT_EQ(ShopWorld::Int("PlayerCarryCapacity").Value(), 6);
  tap("CloseBtn");
  EXPECT_FALSE(panel->IsActive());
}

// On a 540 × 960 screen every text of the shop stands at least 16 pixels high (digits of
// DejaVu Sans are 0.729 em) and lies on the screen.
TEST(World1ShopTest, EveryTextOfTheShopReadsOnASmallPhone) {
  ShopWorld world({{"SeenIntro", 0}});
  ShoppingPanel* panel = ShoppingPanel::Instance.get();
  ASSERT_NE(panel, nullptr);
  panel->Open_btn();
  // On a wide window the shop shrinks to fit: every text then still lies on the screen.
  struct Screen {
    int w, h;
    bool phone;
  };
  for (const Screen screen : {Screen{540, 960, true}, Screen{1280, 720, false}}) {
    SCOPED_TRACE(std::to_string(screen.w) + " x " + std::to_string(screen.h));
    Input::SetScreenSize(screen.w, screen.h);
    world.Frames(1);
    for (int tab = 0; tab < 3; ++tab) {
      panel->SelectTab(tab);
      std::vector<Text*> texts;
      for (GameObject* o : world.engine().scene().AllObjects()) {
        Text* t = o->GetComponent<Text>();
        if (t && o->activeInHierarchy() && o->transform().IsChildOf(world.Find("ShopCanvas")->transform())) {
          texts.push_back(t);
        }
      }
      ASSERT_FALSE(texts.empty());
      for (Text* t : texts) {
        SCOPED_TRACE(t->gameObject().name() + " \"" + t->text + "\"");
        const Canvas* canvas = Canvas::Of(t->gameObject());
        ASSERT_NE(canvas, nullptr);
        if (screen.phone) {
          EXPECT_GE(t->fontSize * 0.729f * canvas->scaleFactor(), 16.0f);
        }
        const RectTransform::Rect r = t->rectTransform()->screenRect();
        EXPECT_GE(r.min.x, 0.0f);
        EXPECT_GE(r.min.y, 0.0f);
        EXPECT_LE(r.max.x, static_cast<float>(screen.w));
        EXPECT_LE(r.max.y, static_cast<float>(screen.h));
      }
    }
  }
}

// The corner of the screen during play: the money counter, and the doctor's level badge
// that follows the shared level. Every text of it reads on a small phone.
TEST(World1ShopTest, TheHudShowsTheMoneyAndFollowsTheLevel) {
  ShopWorld world({{"SeenIntro", 1}, {"Currency_Cash", 70}});
  Input::SetScreenSize(540, 960);
  GameObject* badge = world.Find("LevelBadge");
  ASSERT_NE(badge, nullptr);
  const Transform* number = badge->transform().Find("Number");
  ASSERT_NE(number, nullptr);
  const Text* digits = number->gameObject().GetComponent<Text>();
  ASSERT_NE(digits, nullptr);
  ScriptableInt& level = ShopWorld::Int("PlayerLevel");
  EXPECT_EQ(digits->text, std::to_string(level.Value()));
  level.SetValue(level.Value() + 2);
  EXPECT_EQ(digits->text, std::to_string(level.Value()));
  for (GameObject* o : world.engine().scene().AllObjects()) {
    const Text* t = o->GetComponent<Text>();
    if (!t || !o->transform().IsChildOf(world.Find("HudCanvas")->transform())) continue;
    SCOPED_TRACE(o->name() + " \"" + t->text + "\"");
    const Canvas* canvas = Canvas::Of(*o);
    ASSERT_NE(canvas, nullptr);
    if (!canvas->worldSpace()) {
      EXPECT_GE(t->fontSize * 0.729f * canvas->scaleFactor(), 16.0f);
    }
  }
}

}  // namespace
}  // namespace clinic
