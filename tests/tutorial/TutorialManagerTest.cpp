/*
 * Plays tutorials of fake steps in a live scene and checks what the manager prepares, targets,
 * saves, reports and shows. Saved progress goes into Prefs under the World_1 keys before the scene
 * is built, because the steps are prepared from it as early as the first frame. Invoking gameStart
 * targets the current step, and the Raise calls on a step then stand in for the player's actions.
 * Results come from the journal the steps write, the saved keys, the analytics events and the
 * manager's own state. Tests that loop over cases clear the scene and keys themselves, since one
 * fixture serves the whole loop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera/CameraController.h"
#include "camera/CameraFocusManager.h"
#include "tutorial/TutorialFixture.h"

namespace clinic::test {
namespace {

using Strings = std::vector<std::string>;

class TutorialManagerTest : public TutorialFixture {};

TEST_F(TutorialManagerTest, RunsTheStepsInOrderAndMarksTheWorldDone) {
  std::vector<FakeStep*> steps = Tutorial(3);
  Recorder<> started(manager->StepStartEvent), ended(manager->StepEndEvent);
  // Every step is prepared at the first frame; nothing is targeted before the game starts.
  EXPECT_EQ(Journal("prepare"), (Strings{"A", "B", "C"}));
  // Time alone must not target a step, so frames pass here without gameStart.
  Frames(30);
  EXPECT_TRUE(Journal("targeted").empty());

  gameStart->Invoke();
  EXPECT_EQ(Journal("targeted"), (Strings{"A"}));
  EXPECT_EQ(manager->CurrentStep(), nullptr) << "targeted, not started";
  // Targeting and starting are separate: CurrentStep stays null until the targeted step raises its
  // start.
  steps[0]->RaiseStart();
  EXPECT_EQ(manager->CurrentStep(), steps[0]);
  EXPECT_EQ(started.count(), 1u);
  steps[0]->RaiseComplete();
  EXPECT_EQ(ended.count(), 1u);
  // The index moves on inside the completion, before B is targeted. It is zero-based, so 1 means
  // both "one step done" and "B is next", and StepKey stores that same number.
  EXPECT_EQ(manager->CurrentStepIndex(), 1);
  EXPECT_EQ(Saved("StepKey"), 1);
  // The next step follows after perTutorialDelay (0.5 s).
  RunFor(0.45);
  EXPECT_EQ(Journal("targeted"), (Strings{"A"}));
  // 0.45 s falls short of the 0.5 s delay and 0.45 + 0.1 = 0.55 s passes it; the slack on both
  // sides allows for time moving in whole frames.
  RunFor(0.1);
  EXPECT_EQ(Journal("targeted"), (Strings{"A", "B"}));

  steps[1]->RaiseComplete();  // completing without a start starts first
  EXPECT_EQ(started.count(), 2u);
  // Longer than the 0.5 s delay, so C has been targeted before its start is raised.
  RunFor(0.6);
  steps[2]->RaiseStart();
  steps[2]->RaiseComplete();
  // Completing the last step writes the done flag and switches the manager off, with StepKey left
  // at the step count.
  EXPECT_EQ(Saved("TutorialKey"), 1);
  EXPECT_EQ(Saved("StepKey"), 3);
  EXPECT_FALSE(manager->enabled());
  EXPECT_EQ(analytics.events, (Strings{"TutorialStep:1_A", "TutorialStep:2_B", "TutorialStep:3_C"}));
}

TEST_F(TutorialManagerTest, TheStepIndexIsSavedOnlyFromTheSaveOffset) {
  // The second argument is the save offset. One step done is below 2, so the key stays unwritten
  // and Saved reports -1; the second completion reaches the offset and writes 2.
  std::vector<FakeStep*> steps = Tutorial(3, 2);
  gameStart->Invoke();
  steps[0]->RaiseComplete();
  EXPECT_EQ(Saved("StepKey"), -1) << "one step done, offset 2: nothing written";
  RunFor(0.6);
  steps[1]->RaiseComplete();
  EXPECT_EQ(Saved("StepKey"), 2);
}

TEST_F(TutorialManagerTest, ResumesAtTheSavedStepWithoutPreparingTheDoneOnes) {
  // Three steps done covers indices 0 to 2, so the run resumes at index 3, which is D.
  Prefs::SetInt("World_1StepKey", 3);
  std::vector<FakeStep*> steps = Tutorial(5, 2);
  EXPECT_EQ(Journal("prepare"), (Strings{"D", "E"}));
  gameStart->Invoke();
  EXPECT_EQ(Journal("targeted"), (Strings{"D"}));
  steps[3]->RaiseComplete();
  // The number in the event comes from the step's place in the list (index 3, so 4), not from how
  // many steps were completed since the launch.
  EXPECT_EQ(analytics.events, (Strings{"TutorialStep:4_D"}));
}

TEST_F(TutorialManagerTest, AStepListedTwiceAndEmptyEntriesAreHandled) {
  Prefs::SetInt("World_1StepKey", 2);
  FakeStep* a = nullptr;
  FakeStep* b = nullptr;
  FakeStep* c = nullptr;
  // Built by hand because the list has to repeat A and hold a null entry. Without the null the
  // walk is A, B, C, A, and the saved 2 makes C at index 2 the next step.
  Build([&](Scene& s) {
    a = &AddStep(s, "A");
    b = &AddStep(s, "B");
    c = &AddStep(s, "C");
    // A is at positions 1 and 4; the empty entry neither counts nor stops the walk.
    manager = &AddManager(s, {a, nullptr, b, c, a});
  });
  Frames(1);
  EXPECT_EQ(manager->TutorialSteps().size(), 4u);
  EXPECT_EQ(Journal("prepare"), (Strings{"C"})) << "A was done at position 1: not prepared again at position 4";
  gameStart->Invoke();
  EXPECT_EQ(Journal("targeted"), (Strings{"C"}));
  c->RaiseComplete();
  RunFor(0.6);
  EXPECT_EQ(Journal("targeted"), (Strings{"C", "A"}));
  a->RaiseComplete();
  // A reports 4 here, the position it was completed at, although the same step object also stands
  // at position 1.
  EXPECT_EQ(analytics.events, (Strings{"TutorialStep:3_C", "TutorialStep:4_A"}));
  EXPECT_EQ(Saved("TutorialKey"), 1);
}

TEST_F(TutorialManagerTest, ADoneTutorialStaysOffAtTheNextLaunch) {
  // The done flag outranks the step index: a StepKey of 0 on its own would prepare A and B again.
  Prefs::SetInt("World_1TutorialKey", 1);
  Prefs::SetInt("World_1StepKey", 0);  // whatever the step count says
  std::vector<FakeStep*> steps = Tutorial(2);
  EXPECT_FALSE(manager->enabled());
  EXPECT_TRUE(journal.empty()) << "nothing prepared";
  EXPECT_TRUE(TutorialManager::AdActivation());
  EXPECT_FALSE(LineShown());
  EXPECT_FALSE(ArrowShown());
  gameStart->Invoke();
  EXPECT_TRUE(journal.empty()) << "nothing targeted";
  EXPECT_EQ(Saved("TutorialKey"), 1);
}

TEST_F(TutorialManagerTest, ADamagedOrTooLargeSavedIndexNeverReadsPastTheSteps) {
  // When text is set, a string is saved in place of the number and index is ignored. doneFlag is
  // what TutorialKey reads after the build, with -1 for a key that was not written.
  struct Case {
    const char* what;
    bool text;
    int index;
    Strings prepared;
    int doneFlag;
  };
  // With two steps the usable indices are 0 and 1. A negative or unreadable value falls back to 0
  // and is reported, while 2 and 7 leave no step to run, so the tutorial counts as done and its
  // flag is written.
  const std::vector<Case> cases = {
      {"negative", false, -4, {"A", "B"}, -1},
      {"not a number", true, 0, {"A", "B"}, -1},
      {"at the step count", false, 2, {}, 1},
      {"past the step count", false, 7, {}, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    engine.scene().Clear();
    journal.clear();
    // The third case writes the done flag; left in place, it would settle the fourth case before
    // the index of 7 mattered.
    Prefs::DeleteKey("World_1TutorialKey");
    if (k.text) {
      Prefs::SetString("World_1StepKey", "three");
    } else {
      Prefs::SetInt("World_1StepKey", k.index);
    }
    // The capture spans just the build, where the saved index is read and a bad one is reported.
    testing::internal::CaptureStderr();
    std::vector<FakeStep*> steps = Tutorial(2);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Journal("prepare"), k.prepared);
    EXPECT_EQ(Saved("TutorialKey"), k.doneFlag);
    if (k.doneFlag == 1) {
      EXPECT_FALSE(manager->enabled());
      EXPECT_TRUE(TutorialManager::AdActive);
      gameStart->Invoke();
      EXPECT_TRUE(Journal("targeted").empty());
    } else {
      EXPECT_NE(said.find("World_1StepKey"), std::string::npos) << said;
      gameStart->Invoke();
      EXPECT_EQ(Journal("targeted"), (Strings{"A"})) << "restarts at the first step";
    }
  }
}

TEST_F(TutorialManagerTest, AdvertsAreAllowedFromTheActivationStep) {
  // activeAfterEachStep also sets how many steps a case completes: one per entry, with 1 for
  // adverts allowed. raised is the expected number of OnAdActivate calls.
  struct Case {
    const char* what;
    int activationStep;
    int saved;
    bool activeAtFirstFrame;
    std::vector<int> activeAfterEachStep;
    int raised;
  };
  // With activation step 2 on a fresh world, the checks right after A and B find adverts off and
  // the one after C finds them on, with one event. With 2 steps already saved they are on from the
  // first frame, and no event is raised.
  const std::vector<Case> cases = {
      {"step 0 on a fresh world", 0, 0, true, {1, 1, 1}, 0},
      {"step 2 on a fresh world", 2, 0, false, {0, 0, 1}, 1},
      {"step 2 after a relaunch with 2 done", 2, 2, true, {1}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    engine.scene().Clear();
    // AdActive and OnAdActivate are static and outlive the scene, so they are reset before the
    // handler below is added. That handler refers to this turn's raised and must not be called
    // once the turn is over.
    TutorialManager::ResetStatics();
    Prefs::DeleteKey("World_1TutorialKey");
    Prefs::SetInt("World_1StepKey", k.saved);
    int raised = 0;
    TutorialManager::OnAdActivate.Add([&] { ++raised; });
    std::vector<FakeStep*> steps;
    // Built without running a frame, so that the state before the manager's first frame can be
    // checked and AdActivationStep is set in time for it.
    Build([&](Scene& s) {
      std::vector<Component*> targets;
      for (int i = 0; i < 3; ++i) {
        steps.push_back(&AddStep(s, std::string(1, static_cast<char>('A' + i))));
        targets.push_back(steps.back());
      }
      manager = &AddManager(s, targets);
      manager->AdActivationStep = k.activationStep;
    });
    EXPECT_FALSE(TutorialManager::AdActivation()) << "a live manager holds adverts back until its first frame";
    Frames(1);
    EXPECT_EQ(TutorialManager::AdActive, k.activeAtFirstFrame);
    gameStart->Invoke();
    for (size_t i = 0; i < k.activeAfterEachStep.size(); ++i) {
      // Steps already saved as done are skipped: with saved = 2, i = 0 completes C.
      steps[static_cast<size_t>(k.saved) + i]->RaiseComplete();
      EXPECT_EQ(TutorialManager::AdActive, k.activeAfterEachStep[i] == 1) << "after step " << i;
      RunFor(0.6);
    }
    EXPECT_EQ(raised, k.raised);
  }
}

TEST_F(TutorialManagerTest, WithoutAManagerAdvertsAreAllowed) { EXPECT_TRUE(TutorialManager::AdActivation()); }

TEST_F(TutorialManagerTest, EachGuidanceStyleShowsItsMarkers) {
  struct Case {
    TutorialType type;
    bool line, arrow;
  };
  const std::vector<Case> cases = {{TutorialType::Arrow, false, true},
                                   {TutorialType::Line, true, false},
                                   {TutorialType::LineArrow, true, true},
                                   {TutorialType::None, false, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.type));
    engine.scene().Clear();
    // Each case finishes its single step, which writes the done flag; without these deletions the
    // next case would start with its tutorial already over.
    Prefs::DeleteKey("World_1StepKey");
    Prefs::DeleteKey("World_1TutorialKey");
    std::vector<FakeStep*> steps = Tutorial(1);
    steps[0]->type = k.type;
    // Despite its name, the event carries the state of the line: the Arrow style shows an arrow
    // and still reports false.
    Recorder<bool> lineStates(manager->ArrowActivateEvent);
    gameStart->Invoke();
    EXPECT_FALSE(LineShown());
    EXPECT_FALSE(ArrowShown()) << "nothing shows before the step starts";
    steps[0]->RaiseStart();
    EXPECT_EQ(LineShown(), k.line);
    EXPECT_EQ(ArrowShown(), k.arrow);
    EXPECT_FALSE(AreaShown());
    EXPECT_EQ(manager->IsPointerActive(), k.line);
    ASSERT_EQ(lineStates.count(), 1u);
    EXPECT_EQ(std::get<0>(lineStates.calls[0]), k.line);
    manager->PointerActivation(false);
    EXPECT_FALSE(LineShown());
    EXPECT_FALSE(ArrowShown());
    // Switching the pointer back on restores what the step's style uses, so the line stays hidden
    // for Arrow and None.
    manager->PointerActivation(true);
    EXPECT_EQ(LineShown(), k.line);
    steps[0]->RaiseComplete();
    EXPECT_FALSE(LineShown());
    EXPECT_FALSE(ArrowShown());
  }
}

TEST_F(TutorialManagerTest, TheLineRunsFromNearThePlayerToTheStep) {
  std::vector<FakeStep*> steps = Tutorial(1);
  steps[0]->point = {10.0f, 0.0f, 0.0f};
  gameStart->Invoke();
  steps[0]->RaiseStart();
  // The area marker is placed as the step starts, with no frame needed, while the line's ends are
  // read after a frame has updated them.
  ExpectNear(manager->AreaObject->transform().position(), {10.0f, 0.1f, 0.0f}, "area marker");
  Frames(1);
  LineRenderer& line = *manager->ArrowLine;
  ExpectNear(line.GetPosition(0), {10.0f, 0.1f, 0.0f}, "step end");
  // The player end is not at the player itself but 1.3 along the way to the point, lifted by 0.1
  // like the step end.
  ExpectNear(line.GetPosition(1), {1.3f, 0.1f, 0.0f}, "player end");
  // The player exactly on the point: the player end is the player lifted by 0.1.
  player->transform()->SetPosition({10.0f, 0.0f, 0.0f});
  Frames(1);
  ExpectNear(line.GetPosition(1), {10.0f, 0.1f, 0.0f}, "player on the point");
}

TEST_F(TutorialManagerTest, TheAnalyticsNameCountsFromTheEventIndexOffset) {
  Prefs::SetInt("World_1StepKey", 4);
  std::vector<FakeStep*> steps = Tutorial(6);
  // The number is offset + index + 1, here 10 + 4 + 1 = 15. Setting the offset after the build is
  // early enough, as it is applied when the event is sent.
  manager->EventIndexOffset = 10;
  steps[4]->eventName = "PickCash";
  gameStart->Invoke();
  steps[4]->RaiseComplete();
  EXPECT_EQ(analytics.events, (Strings{"TutorialStep:15_PickCash"}));
}

TEST_F(TutorialManagerTest, BlockStepsPassWithinTheirTargeting) {
  std::vector<FakeStep*> steps = Tutorial(2);
  // A starts and completes inside its own targeting, so both events reach the manager while
  // gameStart is still being handled. The index must advance once, and B must still wait out the
  // delay.
  steps[0]->startAtTarget = steps[0]->completeAtTarget = true;
  gameStart->Invoke();
  EXPECT_EQ(manager->CurrentStepIndex(), 1);
  EXPECT_EQ(analytics.events, (Strings{"TutorialStep:1_A"}));
  RunFor(0.55);
  EXPECT_EQ(Journal("targeted"), (Strings{"A", "B"}));
}

TEST_F(TutorialManagerTest, ProgressIsRelayedAndThePanelMembersFollowTheRunningStep) {
  std::vector<FakeStep*> steps = Tutorial(1);
  Recorder<> progress(manager->StepProgressEvent);
  gameStart->Invoke();
  steps[0]->progress = {2, 5};
  steps[0]->RaiseProgress();  // raises the start first
  EXPECT_EQ(progress.count(), 1u);
  EXPECT_TRUE(manager->StepHasUI());
  EXPECT_EQ(manager->StepDesc(), "Do A");
  EXPECT_EQ(manager->GetCurrentStepProgress(), (std::pair<int, int>(2, 5)));
  // The panel members answer for the running step, and after this completion none is running.
  steps[0]->RaiseComplete();
  EXPECT_FALSE(manager->StepHasUI());
}

TEST_F(TutorialManagerTest, TheCameraIsSentToTheStep) {
  CameraController* camera = nullptr;
  std::vector<FakeStep*> steps;
  Build([&](Scene& s) {
    GameObject& rig = s.CreateObject("Rig");
    camera = &rig.AddComponent<CameraController>();
    rig.AddComponent<CameraFocusManager>();
    steps.push_back(&AddStep(s, "A"));
    manager = &AddManager(s, {steps[0]});
  });
  Frames(1);
  steps[0]->point = {4.0f, 0.0f, 2.0f};
  steps[0]->focusAtStart = true;
  gameStart->Invoke();
  steps[0]->RaiseStart();
  // 0.4 s is short of the 0.5 s delay; the further 0.2 s makes 0.6 s and passes it.
  RunFor(0.4);
  EXPECT_FALSE(CameraFocusManager::Busy()) << "the focus waits startFocusDelay (0.5 s)";
  RunFor(0.2);
  EXPECT_TRUE(CameraFocusManager::Busy());
  EXPECT_FLOAT_EQ(camera->targetZoom(), 0.7f);
  // Asserted rather than expected because the next line calls PosFunc.
  ASSERT_TRUE(camera->PosFunc);
  ExpectNear(camera->PosFunc(), {4.0f, 0.0f, 2.0f});
}

}  // namespace
}  // namespace clinic::test
