// Numbers that rise from collected money and count on while more arrives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "economy/CashStack.h"
#include "platform/animation/Animation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Scene.h"
#include "player/PickupItem_Cash.h"
#include "player/PickupItem_Currency.h"
#include "ui/CashCollectPopups.h"
#include "ui/HudFixture.h"
#include "core/MoneyPopUp.h"
#include "core/TextPopup.h"

namespace clinic::test {
namespace {

constexpr float kGoSeconds = 0.3f;

class PopupTest : public HudFixture {
 public:
  // A popup template of kind T: a "Label" child with the number, and (when `withClips`) a
  // showing clip, a bounce and a leaving clip whose end calls "Deactive".
  template <class T>
  T& MakePopupTemplate(const std::string& name, bool withClips = true) {
    GameObject& t = AssetRegistry::Instance().CreateTemplate(name);
    Scene& templates = AssetRegistry::Instance().templates();
    GameObject& label = templates.CreateObject("Label", &t.transform());
    label.AddComponent<RectTransform>();
    Text& txt = label.AddComponent<Text>();
    Animation& anim = t.AddComponent<Animation>();
    if (withClips) {
      AnimationClip show("Score_Show", 0.3f);
      show.SetCurve("Label", AnimationClip::Property::PositionY, AnimationCurve::Linear(0, 0, 0.3f, 1));
      AnimationClip bounce("Score_Bounce", 0.15f);
      bounce.SetCurve("Label", AnimationClip::Property::ScaleX, AnimationCurve::Linear(0, 1.3f, 0.15f, 1));
      AnimationClip go("Score_Go", kGoSeconds);
      go.SetCurve("Label", AnimationClip::Property::ColorA, AnimationCurve::Linear(0, 1, kGoSeconds, 0));
      go.AddEvent(kGoSeconds, "Deactive");
      anim.clips = {show, bounce, go};
      anim.defaultClip = "Score_Show";
    }
    T& p = t.AddComponent<T>();
    p.Amount_txt = &txt;
    p.Prefix = "+";
    p.initialPoolSize = 2;
    return p;
  }
  static std::string Shown(const MoneyPopUp& p) { return p.Amount_txt->text; }
  static bool Playing(const MoneyPopUp& p, const char* clip) {
    return p.GetComponent<Animation>()->IsPlaying(clip);
  }
};

// The main road, for both kinds: +5 shows at once; two more fives within the fade delay
// count it on to +15 and put the leaving off; once nothing has come for the delay the
// callback runs (once) and the leaving clip plays, and its end sends the number home.
TEST_F(PopupTest, MoreMoneyCountsOnAndPutsTheExitOff) {
  struct Case {
    const char* what;
    std::function<MoneyPopUp&(PopupTest&)> make;
  };
  const std::vector<Case> cases = {
      {"money", [](PopupTest& t) -> MoneyPopUp& { return t.MakePopupTemplate<MoneyPopUp>("Money"); }},
      {"text", [](PopupTest& t) -> MoneyPopUp& { return t.MakePopupTemplate<TextPopup>("Text"); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    MoneyPopUp& prefab = k.make(*this);
    Frames(1);
    int faded = 0;
    MoneyPopUp* p = prefab.Create({1, 2, 3}, 5, [&faded] { ++faded; }, 0.2f);
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p, &prefab);
    EXPECT_EQ(dynamic_cast<TextPopup*>(p) != nullptr, dynamic_cast<TextPopup*>(&prefab) != nullptr)
        << "each kind comes from its own pool";
    EXPECT_EQ(p->transform().parent(), nullptr);
    ExpectNear(p->transform().position(), {1, 2, 3});
    EXPECT_EQ(Shown(*p), "+5");
    EXPECT_TRUE(Playing(*p, "Score_Show"));

    RunFor(0.3);
    p->AddMoney(5);
    EXPECT_TRUE(Playing(*p, "Score_Bounce"));
    RunFor(0.25);  // 0.55 s: without the second five it would leave at 0.6 s
    p->AddMoney(5);
    EXPECT_EQ(Shown(*p), "+15");
    EXPECT_EQ(p->Amount(), 15);
    RunFor(0.15);  // 0.7 s
    EXPECT_EQ(faded, 0);
    EXPECT_FALSE(Playing(*p, "Score_Go")) << "the second five put it off to 0.75 s";
    EXPECT_FALSE(p->Leaving());
    RunFor(0.1);  // 0.8 s
    EXPECT_EQ(faded, 1);
    EXPECT_TRUE(Playing(*p, "Score_Go"));
    EXPECT_TRUE(p->Leaving());
    EXPECT_TRUE(p->gameObject().activeSelf());
    RunFor(kGoSeconds + 0.05);
    EXPECT_FALSE(p->gameObject().activeSelf());
    EXPECT_TRUE(p->inPool());
    EXPECT_EQ(faded, 1) << "the callback runs once";
  }
}

// Without more money the number leaves 0.4 s plus its fade delay after it appeared.
TEST_F(PopupTest, ALoneNumberLeavesAfterItsDelay) {
  MoneyPopUp& prefab = MakePopupTemplate<MoneyPopUp>("Money");
  Frames(1);
  for (float delay : {0.0f, 0.2f, 1.0f}) {
    SCOPED_TRACE(delay);
    MoneyPopUp* p = prefab.Create({0, 0, 0}, 3, {}, delay);
    RunFor(0.4 + delay - 2 * kFrame);
    EXPECT_FALSE(p->Leaving());
    Frames(5);  // each delayed call lands on the frame after it falls due
    EXPECT_TRUE(p->Leaving());
    EXPECT_TRUE(Playing(*p, "Score_Go"));
    RunFor(kGoSeconds + 0.05);
    EXPECT_TRUE(p->inPool());
  }
}

// A number back from the pool starts over: its new amount, no timers of its last showing
// (which would cut the new one short), and it takes the template's prefix.
TEST_F(PopupTest, AReusedNumberStartsOver) {
  MoneyPopUp& prefab = MakePopupTemplate<MoneyPopUp>("Money");
  prefab.initialPoolSize = 1;
  Frames(1);
  MoneyPopUp* first = prefab.Create({0, 0, 0}, 4, {}, 0.2f);
  first->AddMoney(6);
  first->Deactive();  // sent home early, its fade still due
  ASSERT_TRUE(first->inPool());
  prefab.Prefix = "$";
  MoneyPopUp* second = prefab.Create({5, 0, 0}, 7, {}, 0.5f);
  EXPECT_EQ(second, first) << "the pool of one hands the same number out again";
  EXPECT_EQ(Shown(*second), "$7");
  EXPECT_EQ(second->Amount(), 7);
  RunFor(0.6);
  EXPECT_FALSE(second->Leaving()) << "the old fade is gone";
  RunFor(0.4);
  EXPECT_TRUE(second->Leaving());
}

// A template without a leaving clip would never go home: such a number goes at once when
// its fade comes, and one without any animation still counts.
TEST_F(PopupTest, ANumberWithoutItsLeavingClipGoesHomeAtItsFade) {
  MoneyPopUp& prefab = MakePopupTemplate<MoneyPopUp>("Bare", false);
  Frames(1);
  int faded = 0;
  MoneyPopUp* p = prefab.Create({0, 0, 0}, 2, [&faded] { ++faded; }, 0.1f);
  RunFor(0.35);
  p->AddMoney(3);
  EXPECT_EQ(Shown(*p), "+5");
  RunFor(0.12);  // 0.47 s: the fade the bounce set for 0.45 s was put off again at 0.4 s
  EXPECT_TRUE(p->gameObject().activeSelf());
  RunFor(0.1);
  EXPECT_EQ(faded, 1);
  EXPECT_FALSE(p->gameObject().activeSelf());
  EXPECT_TRUE(p->inPool());
}

// Collecting at a stack: the notes collected one after another count on one "+N" over the
// stack; once it has left, the next collection starts a new number. Without a template the
// money is collected the same.
class CashPopupsTest : public PopupTest {
 protected:
  CashStack* BuildStack(MoneyPopUp* prefab) {
    CashStack* stack = nullptr;
    Build([&](Scene& s) {
      player = &AddCarrier(s, "Player", {0, 0, 0});
      stack = &AddCashStack(s, {4, 0, 2});
      GameObject& node = stack->gameObject();
      CashCollectPopups& popups = node.AddComponent<CashCollectPopups>();
      popups.popup = prefab;
      popups.offset = {0, 1, 0};
      popups.fadeDelay = 0.3f;
      shower = &popups;
    });
    Frames(2);
    return stack;
  }
  void Pay(CashStack& stack, int notes) {
    for (int i = 0; i < notes; ++i) {
      auto* n = dynamic_cast<PickupItem_Cash*>(note->Create({0, 1, -2}, stack.GetPos(), kNoteValue));
      stack.AddCash(*n);
    }
  }
  Container* player = nullptr;
  CashCollectPopups* shower = nullptr;
};

TEST_F(CashPopupsTest, NotesCollectedTogetherCountOnOneNumberOverTheStack) {
  MoneyPopUp& prefab = MakePopupTemplate<MoneyPopUp>("CashPopup");
  CashStack* stack = BuildStack(&prefab);
  Pay(*stack, 3);
  stack->OnTriggerEnter(BodyOf(*player));
  MoneyPopUp* p = shower->Current();
  ASSERT_NE(p, nullptr) << "the first note shows at once";
  EXPECT_EQ(Shown(*p), "+5");
  ExpectNear(p->transform().position(), stack->CenterPoint() + glm::vec3(0, 1, 0));
  RunFor(0.5);
  EXPECT_EQ(shower->Current(), p);
  EXPECT_EQ(Shown(*p), "+15");
  EXPECT_EQ(Money(), 15);
  RunFor(1.0);
  EXPECT_EQ(shower->Current(), nullptr) << "it has left";
  EXPECT_TRUE(p->inPool());

  stack->OnTriggerExit(BodyOf(*player));
  Pay(*stack, 1);
  stack->OnTriggerEnter(BodyOf(*player));
  MoneyPopUp* next = shower->Current();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(Shown(*next), "+5") << "a new number, not the old one counted on";
  EXPECT_EQ(Money(), 20);
}

TEST_F(CashPopupsTest, WithoutATemplateNotesAreCollectedAndNothingShows) {
  CashStack* stack = BuildStack(nullptr);
  Pay(*stack, 2);
  stack->OnTriggerEnter(BodyOf(*player));
  RunFor(0.5);
  EXPECT_EQ(Money(), 10);
  EXPECT_EQ(shower->Current(), nullptr);
}

// A coin or gem lying on the ground: touching it credits the wallet and its value rises as
// a "+N" from where it lay; with no template the value is credited the same.
TEST_F(PopupTest, ACurrencyPickupCollectedRisesAsItsValue) {
  for (const bool withPopup : {true, false}) {
    SCOPED_TRACE(withPopup ? "with a popup template" : "without one");
    MoneyPopUp* prefab = withPopup ? &MakePopupTemplate<MoneyPopUp>("CoinPopup") : nullptr;
    GameObject& t = AssetRegistry::Instance().CreateTemplate(withPopup ? "Coin" : "PlainCoin");
    PickupItem_Currency& coinTemplate = t.AddComponent<PickupItem_Currency>();
    coinTemplate.type = cash;
    coinTemplate.targetInventory = currency;
    coinTemplate.collect_popup = prefab;
    Container* catcher = nullptr;
    Build([&](Scene& s) { catcher = &AddCarrier(s, "Player", {0, 0, -9}); });
    Frames(1);
    auto* coin = dynamic_cast<PickupItem_Currency*>(coinTemplate.Create({3, 0, 4}, {3, 0, 4}, 7));
    ASSERT_NE(coin, nullptr);
    RunFor(1.0);
    const int before = Money();
    coin->Collect(*catcher);
    EXPECT_EQ(Money(), before + 7);
    const std::vector<MoneyPopUp*> shown = engine.scene().FindObjectsOfType<MoneyPopUp>();
    if (!withPopup) {
      EXPECT_TRUE(shown.empty());
      continue;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(Shown(*shown[0]), "+7");
    ExpectNear(shown[0]->transform().position(), {3, 0, 4});
    EXPECT_FLOAT_EQ(shown[0]->FadeDelay(), 0.2f);
  }
}

}  // namespace
}  // namespace clinic::test
