/*
 * Plays out the purchase of an area under a tutorial step, the side line that points at an
 * affordable area, and the tutorial card. A test builds its scene inside Build, runs one frame so
 * that components do their first-frame work, and then invokes gameStart, upon which the manager
 * targets its first step. From there money, payments or hand-raised step events drive the scene.
 * The area tests share `order`, which collects raised events, and `carrier`, the paying player,
 * while `manager` comes from the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ScriptableTransform.h"
#include "economy/EconomyFixture.h"
#include "platform/animation/Animation.h"
#include "platform/interface/Image.h"
#include "platform/interface/Text.h"
#include "tutorial/SideTutorial_Unlockable.h"
#include "tutorial/TutorialFixture.h"
#include "tutorial/TutorialPanel.h"
#include "tutorial/UnlockAreaTutorial.h"

namespace clinic::test {
namespace {

using Strings = std::vector<std::string>;

// Areas for sale led by the tutorial: the lifecycle, the player at the origin, and areas
// paid 5 cash a step every 0.05 s.
class AreaStepTest : public TutorialFixtureOf<EconomyFixture> {
 protected:
  struct Lesson {
    // `thing` and `step` are plain pointers to components made in the scene, so a Lesson is usable
    // only while that scene lives.
    SaleArea sale;
    SoldThing* thing = nullptr;
    UnlockAreaTutorial* step = nullptr;
  };

  // Within a Build: area `id` at (4, 0, 6) for 20 cash, and its step.
  Lesson AddLesson(Scene& s, const std::string& id, const std::string& eventName) {
    Lesson l;
    l.thing = &s.CreateObject(id + "Thing").AddComponent<SoldThing>();
    // The constant curve makes each payment 5, so 20 cash takes 4 payments, about 0.2 s at 0.05 s
    // apart.
    l.sale = AddSaleArea(s, id, {{cash, 20}}, *l.thing, AnimationCurve::Constant(0.0f, 100.0f, 5.0f), 0.05f,
                         {4.0f, 0.0f, 6.0f});
    l.step = &s.CreateObject(id + "Step").AddComponent<UnlockAreaTutorial>();
    l.step->targetArea = Ref<UnlockableArea>(l.sale.area);
    l.step->eventName = eventName;
    l.step->description = "Build it";
    return l;
  }

  // The usual scene, one frame in: one lesson, listed `times` times.
  Lesson OneLesson(int times = 1, int saveOffset = 0) {
    Lesson l;
    Build([&](Scene& s) {
      AddLevelLoad(s);
      carrier = &AddCarrier(s, "Player", {0, 0, 0});
      l = AddLesson(s, "Area_Bandage", "BandageTable");
      // With `times` = 2 the list holds the same step pointer twice, so both entries share one
      // step and one area.
      manager = &AddManager(s, std::vector<Component*>(static_cast<size_t>(times), l.step));
      manager->tutorialSaveOffset = saveOffset;
    });
    // The first frame must pass before gameStart: in it the area is closed and a saved state is
    // restored.
    Frames(1);
    return l;
  }

  // The player needs the full price before this call. Payment ends after roughly 0.2 s and the
  // manager targets the next step perTutorialDelay = 0.5 s later, so returning at 0.5 s falls
  // between the two, and a test can still attach Watch before the next step is targeted.
  void Buy(const Lesson& l) {
    l.sale.zone->OnTriggerEnter(BodyOf(*carrier));
    carrier->DepleteEvent.Invoke(true);
    RunFor(0.5);
  }

  // "start", "progress" and "complete" of a step, in the order raised.
  Strings& Watch(TutorialStep& step) {
    // The handlers only append, and an event raised before this call is not recorded. Where a test
    // attaches Watch decides which run of the step `order` describes.
    step.TutorialStartEvent().Add([this] { order.push_back("start"); });
    step.TutorialProgressEvent().Add([this] { order.push_back("progress"); });
    step.TutorialCompleteEvent().Add([this] { order.push_back("complete"); });
    return order;
  }

  Strings order;
  // Set inside Build by the tests that need a player; Buy dereferences it.
  Container* carrier = nullptr;
};

// Opening the area and guiding the player to it are separate moments: targeting opens the content,
// but the step starts only when the price can be paid.
TEST_F(AreaStepTest, TheAreaWaitsForTheStepAndTheStepForTheMoney) {
  Lesson l = OneLesson();
  EXPECT_TRUE(l.sale.area->locked());
  EXPECT_FALSE(l.sale.content->activeSelf()) << "held closed from the first frame";
  RunFor(1.0);
  EXPECT_FALSE(l.sale.content->activeSelf());

  gameStart->Invoke();
  EXPECT_TRUE(l.sale.content->activeSelf()) << "targeted: open for purchase";
  // Half a second is well past the first check at 0.15 s, so a null current step shows that the
  // check ran and found too little money.
  RunFor(0.5);
  EXPECT_EQ(manager->CurrentStep(), nullptr) << "the player cannot pay yet: no guidance";
  EXPECT_FALSE(LineShown());

  // Exactly the price is enough, and no time passes before the next check, so the step starts from
  // the money change itself.
  GiveMoney(20);
  EXPECT_EQ(manager->CurrentStep(), l.step);
  EXPECT_TRUE(LineShown());
  EXPECT_EQ(l.step->GetProgress(), (std::pair<int, int>(0, 1)));

  Buy(l);
  EXPECT_EQ(l.sale.area->state(), UnlockAreaState::Finished);
  // The area reports before the step does. Its event carries 0 although the saved progression ends
  // at 1, while step events count from 1.
  EXPECT_EQ(analytics.events, (Strings{"LevelProgression:World1:0_BandageTable", "TutorialStep:1_BandageTable"}));
  EXPECT_EQ(Prefs::GetInt("progression"), 1);
  EXPECT_EQ(Saved("TutorialKey"), 1);
}

// The money is there before the game starts, so no later change of money can start the step; it
// depends on the timed check.
TEST_F(AreaStepTest, AnAffordableAreaStartsAtTheFirstCheck) {
  GiveMoney(50);
  Lesson l = OneLesson();
  gameStart->Invoke();
  EXPECT_EQ(manager->CurrentStep(), nullptr);
  RunFor(0.2);  // the check after 0.15 s
  EXPECT_EQ(manager->CurrentStep(), l.step);
}

TEST_F(AreaStepTest, AnAreaBoughtAlreadyCompletesTheStepAtOnceAndCountsOnce) {
  GiveMoney(20);
  Lesson l = OneLesson(2);
  gameStart->Invoke();
  Buy(l);
  // The first listing has to be over before Watch is attached, or `order` would mix events of both
  // runs.
  ASSERT_EQ(manager->CurrentStepIndex(), 1);
  Watch(*l.step);
  // Less than the 0.5 s delay is left after Buy, so 0.6 s reaches the second targeting.
  RunFor(0.6);  // the second listing is targeted
  EXPECT_EQ(order, (Strings{"start", "progress", "complete"}));
  // The second run is reported as a tutorial step of its own, but the area is not unlocked again:
  // progression stays 1 and there is no second LevelProgression event.
  EXPECT_EQ(Prefs::GetInt("progression"), 1);
  EXPECT_EQ(analytics.events, (Strings{"LevelProgression:World1:0_BandageTable", "TutorialStep:1_BandageTable",
                                       "TutorialStep:2_BandageTable"}));
  EXPECT_EQ(l.thing->JustUnlockedCount(), 1);
}

TEST_F(AreaStepTest, AnAreaBoughtAtAnEarlierLaunchStaysBoughtWhenItsStepRunsAgain) {
  GiveMoney(20);
  {
    // The inner scope ends this Lesson before the restart, so its pointers cannot be used on the
    // second launch.
    Lesson l = OneLesson(1, 5);  // the step index is not saved yet
    gameStart->Invoke();
    Buy(l);
    ASSERT_EQ(l.sale.area->state(), UnlockAreaState::Finished);
  }
  Prefs::DeleteKey("World_1TutorialKey");  // as if the launch ended before the last step was saved
  // The deletion has to be saved before the restart, so that the next launch finds the area bought
  // and the tutorial not done.
  SaveGame();
  RestartProcess(kLaunchTime);
  // Both launches run in one test process, so static state of the manager has to be reset by hand.
  TutorialManager::ResetStatics();
  analytics.events.clear();
  Lesson l = OneLesson(1, 5);
  EXPECT_EQ(l.sale.area->state(), UnlockAreaState::Finished);
  Watch(*l.step);
  gameStart->Invoke();
  // All three events come during targeting, with no time run: a finished area needs no
  // affordability check.
  EXPECT_EQ(order, (Strings{"start", "progress", "complete"}));
  EXPECT_FALSE(l.sale.content->activeSelf()) << "opening a bought area does nothing";
  // Restoring a bought area does not tell the thing that it was just unlocked.
  EXPECT_EQ(l.thing->JustUnlockedCount(), 0);
  EXPECT_EQ(Prefs::GetInt("progression"), 1);
  EXPECT_EQ(analytics.events, (Strings{"TutorialStep:1_BandageTable"}));
}

TEST_F(AreaStepTest, AnAreaPaidOffWithoutEverBeingAffordableStartsBeforeItCompletes) {
  Lesson l = OneLesson();
  Recorder<> started(manager->StepStartEvent);
  gameStart->Invoke();
  // Attaching after gameStart loses nothing, since without money the step has not started.
  Watch(*l.step);
  // No money was given, so nothing has raised start. Completion has to raise it first, or
  // listeners would get a complete for a step that never began.
  l.sale.area->OnFinish();  // the collector's callback
  EXPECT_EQ(order, (Strings{"start", "progress", "complete"}));
  EXPECT_EQ(started.count(), 1u);
  EXPECT_EQ(manager->CurrentStepIndex(), 1);
}

// The side line needs an active, unbought, affordable area and no visible tutorial line. The test
// turns these conditions on and off one at a time.
TEST_F(AreaStepTest, TheSideLineLeadsToAnAffordableAreaWhileTheTutorialLineIsHidden) {
  ScriptableTransform& sideLine = AddAsset<ScriptableTransform>("PlayerLine");
  GiveMoney(10);
  FakeStep* step = nullptr;
  SaleArea side;
  Build([&](Scene& s) {
    AddLevelLoad(s);
    carrier = &AddCarrier(s, "Player", {0, 0, 0});
    SoldThing& thing = s.CreateObject("Thing").AddComponent<SoldThing>();
    side = AddSaleArea(s, "Area_Side", {{cash, 10}}, thing, AnimationCurve::Constant(0.0f, 100.0f, 5.0f), 0.05f);
    side.area->gameObject().AddComponent<SideTutorial_Unlockable>().playerLine = &sideLine;
    step = &AddStep(s, "A");
    manager = &AddManager(s, {step});
  });
  Frames(1);
  EXPECT_EQ(sideLine.transform(), &side.area->transform()) << "affordable at the first frame, no tutorial line";
  gameStart->Invoke();
  // The fake step is a LineArrow by default, so starting it shows the tutorial's line and takes
  // the side line away.
  step->RaiseStart();
  EXPECT_EQ(sideLine.transform(), nullptr) << "the tutorial's line wins";
  manager->PointerActivation(false);
  EXPECT_EQ(sideLine.transform(), &side.area->transform());
  side.area->gameObject().SetActive(false);
  EXPECT_EQ(sideLine.transform(), nullptr) << "an inactive area is not led to";
  side.area->gameObject().SetActive(true);
  EXPECT_EQ(sideLine.transform(), &side.area->transform());
  side.area->OnFinish();
  EXPECT_EQ(sideLine.transform(), nullptr);
  // The same call brought the side line back earlier, so repeating it shows that the purchase now
  // keeps it away.
  manager->PointerActivation(false);
  EXPECT_EQ(sideLine.transform(), nullptr) << "a bought area is never led to again";
}

TEST_F(AreaStepTest, TheSideLineWaitsUntilThePlayerCanPay) {
  ScriptableTransform& sideLine = AddAsset<ScriptableTransform>("PlayerLine");
  SaleArea side;
  Build([&](Scene& s) {
    AddLevelLoad(s);
    SoldThing& thing = s.CreateObject("Thing").AddComponent<SoldThing>();
    side = AddSaleArea(s, "Area_Side", {{cash, 10}}, thing, AnimationCurve::Constant(0.0f, 100.0f, 5.0f), 0.05f);
    side.area->gameObject().AddComponent<SideTutorial_Unlockable>().playerLine = &sideLine;
  });
  Frames(1);
  // 5 of 10 is too little; the second 5 reaches the price exactly and sets the line without
  // another frame.
  GiveMoney(5);
  EXPECT_EQ(sideLine.transform(), nullptr);
  GiveMoney(5);
  EXPECT_EQ(sideLine.transform(), &side.area->transform()) << "no tutorial manager: nothing hides it";
}

// The tutorial card over fake steps.
class TutorialPanelTest : public TutorialFixture {
 protected:
  void Card(Scene& s) {
    GameObject& root = s.CreateObject("PanelRoot");
    GameObject& card = s.CreateObject("Card", &root.transform());
    Animation& clips = card.AddComponent<Animation>();
    clips.clips = {AnimationClip("TutPanel_Open", 0.3f), AnimationClip("TutPanel_Progress", 0.2f),
                   AnimationClip("TutPanel_Complete", 0.3f)};
    // The panel sits on the root and hides only the child card, so its own object stays active
    // while the card is off.
    panel = &root.AddComponent<TutorialPanel>();
    panel->content = Ref<GameObject>(&card);
    panel->stepIcon = {Ref<Image>(&s.CreateObject("Icon", &card.transform()).AddComponent<Image>())};
    panel->description_txt = {Ref<Text>(&s.CreateObject("Text", &card.transform()).AddComponent<Text>())};
    panel->fillBar = Ref<Image>(&s.CreateObject("Bar", &card.transform()).AddComponent<Image>());
    panel->fillBar_txt = Ref<Text>(&s.CreateObject("BarText", &card.transform()).AddComponent<Text>());
  }
  std::vector<FakeStep*> Scene2() {
    std::vector<FakeStep*> steps;
    Build([&](Scene& s) {
      Card(s);  // made before the manager: it finds the manager at its first frame
      steps = {&AddStep(s, "A"), &AddStep(s, "B")};
      manager = &AddManager(s, {steps[0], steps[1]});
    });
    Frames(1);
    return steps;
  }
  Animation& Clips() const { return *panel->content->GetComponent<Animation>(); }
  TutorialPanel* panel = nullptr;
};

TEST_F(TutorialPanelTest, TheCardShowsTheStepAndItsProgress) {
  std::vector<FakeStep*> steps = Scene2();
  EXPECT_FALSE(panel->content->activeSelf()) << "hidden at creation";
  gameStart->Invoke();
  // A FakeStep reports whatever `progress` holds, so it is set before each raise; the card reads
  // it at that moment. Here 2 of 5 fills the bar to 0.4.
  steps[0]->progress = {2, 5};
  steps[0]->RaiseStart();
  EXPECT_TRUE(panel->content->activeSelf());
  EXPECT_TRUE(Clips().IsPlaying("TutPanel_Open"));
  EXPECT_EQ(panel->description_txt[0]->text, "Do A");
  EXPECT_EQ(panel->fillBar_txt->text, "2/5");
  EXPECT_FLOAT_EQ(panel->fillBar->fillAmount(), 0.4f);
  steps[0]->progress = {3, 5};
  steps[0]->RaiseProgress();
  EXPECT_TRUE(Clips().IsPlaying("TutPanel_Progress"));
  EXPECT_EQ(panel->fillBar_txt->text, "3/5");
  steps[0]->RaiseComplete();
  EXPECT_TRUE(Clips().IsPlaying("TutPanel_Complete"));
  // The panel counts as inactive as soon as the step completes, while the closing clip is still
  // playing.
  EXPECT_FALSE(panel->isActive);
}

TEST_F(TutorialPanelTest, AStepWithoutACardLeavesItAlone) {
  std::vector<FakeStep*> steps = Scene2();
  // Set before the game starts, so the panel sees a step without UI from its first event on.
  // Neither text nor clip may change, even at completion.
  steps[0]->withUI = false;
  gameStart->Invoke();
  steps[0]->progress = {1, 4};
  steps[0]->RaiseStart();
  steps[0]->RaiseProgress();
  EXPECT_FALSE(panel->content->activeSelf());
  EXPECT_EQ(panel->fillBar_txt->text, "");
  steps[0]->RaiseComplete();
  EXPECT_FALSE(Clips().isPlaying());
}

}  // namespace
}  // namespace clinic::test
