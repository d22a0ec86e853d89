/*
 * Drives the steps as a chain of events: the game start targets a step, the step's start event
 * makes it current and shows its guidance, and its completion event clears it, raises the index
 * and schedules the next step or marks the tutorial done. currentStepIndex_ points into
 * tutorialSteps_, which Start builds, while currentStep_ is set only between start and completion,
 * so outside that span the guidance and the panel getters have nothing to work on. A step may
 * start and complete inside the call that targets it, so listeners are attached before control
 * passes to it.
 */
#include "tutorial/TutorialManager.h"

#include <algorithm>
#include <iostream>

#include <glm/geometric.hpp>

#include "camera/CameraController.h"
#include "camera/CameraFocusManager.h"
#include "core/LevelLoad.h"
#include "core/ScriptableEvent.h"
#include "core/ScriptableTransform.h"
#include "platform/base/ContentError.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Statics.h"
#include "platform/scene/Transform.h"
#include "platform/store/Prefs.h"
#include "platform/store/SavedCount.h"
#include "platform/time/Time.h"
#include "services/Analytics.h"

namespace clinic {

static const bool kTutorialManagerReset = Statics::Register(&TutorialManager::ResetStatics);

void TutorialManager::ResetStatics() {
  OnAdActivate.Clear();
  AdActive = false;
  StartTime = 0.0f;
}

float TutorialManager::TutorialSpentTime() { return Time::time() - StartTime; }

std::string TutorialManager::Key(const char* name) const { return LevelLoad::WorldKey + name; }

void TutorialManager::Awake() {
  ShowTutorial = true;
  Instance.Claim(*this);
  // The static Instance would outlast the scene's objects, so the claim is dropped before the
  // scene changes.
  Listen(LevelLoad::OnSceneChange_Before, [] { Instance.Reset(); });
  if (ShowTutorial && Prefs::GetInt(Key(TUTORIALKEY), 0) != 1) {
    AdActive = false;
    if (gameStartEvent) {
      gameStartListen_ = Listen(gameStartEvent->Event, &TutorialManager::StartTutorial);
    } else {
      ContentError::Report(gameObject().name(), "a tutorial manager without a game-start event never starts");
    }
    return;
  }
  // Done at an earlier launch: nothing is shown, no step is prepared.
  ActivatePointers(false, TutorialType::None);
  // Disabling here, ahead of Start, leaves the steps unprepared; a block step then finds
  // prepared() false at its first frame and turns its switch on.
  SetEnabled(false);
  AdActive = true;
}

// The saved number of steps done; a value that cannot be read starts from the first step.
int TutorialManager::ReadSavedIndex() const {
  return SavedCount::Read(Key(TUTORIALSTEPINDEX), 0).value_or(0);
}

void TutorialManager::Start() {
  StartTime = Time::time();
  ActivatePointers(false, TutorialType::None);
  currentStepIndex_ = ReadSavedIndex();
  if (currentStepIndex_ >= AdActivationStep) AdActive = true;

  tutorialSteps_.clear();
  std::vector<Component*> completed;
  // Counts usable steps only, so it matches positions in tutorialSteps_ and the saved count: with
  // entries A, empty, B, step B has index 1.
  int i = 0;
  for (size_t n = 0; n < TutorialTargets.size(); ++n) {
    Component* entry = TutorialTargets[n].get();
    if (!entry) continue;
    InterfaceRef<ITutorialTarget> step = InterfaceRef<ITutorialTarget>::Of(entry);
    if (!step) {
      ContentError::Report(gameObject().name(), "tutorial entry " + std::to_string(n + 1) + " (" +
                                                    entry->gameObject().name() + ") is not a tutorial step: skipped");
      continue;
    }
    // A step listed twice is not held back again once one of its runs is done: with A, B, A and a
    // saved count of 2, the second A is found in completed and stays unprepared.
    if (i < currentStepIndex_) {
      completed.push_back(entry);
    } else if (std::find(completed.begin(), completed.end(), entry) == completed.end()) {
      step->TutorialPrepare();
    }
    tutorialSteps_.push_back(step);
    ++i;
  }
  Offset = glm::vec3(0.0f, 1.0f, 0.0f) * 0.1f;
  if (LineRenderer* line = ArrowLine.get(); line && line->positionCount() < 2) line->SetPositionCount(2);

  // Every step was done already (or the save counts more steps than there are).
  if (currentStepIndex_ >= static_cast<int>(tutorialSteps_.size())) {
    if (currentStepIndex_ > static_cast<int>(tutorialSteps_.size())) {
      std::cerr << "Saved value " << Key(TUTORIALSTEPINDEX) << " counts " << currentStepIndex_.get()
                << " steps done of " << tutorialSteps_.size() << "; the tutorial is marked done\n";
    }
    // An empty list ends here too (0 >= 0). MarkDone makes the next launch take the early path in
    // Awake.
    StopListening(gameStartListen_);
    AdActive = true;
    MarkDone();
  }
}

void TutorialManager::StartTutorial() {
  StopListening(gameStartListen_);
  if (currentStepIndex_ < static_cast<int>(tutorialSteps_.size())) TargetStep();
}

void TutorialManager::TargetStep() {
  if (currentStepIndex_ >= static_cast<int>(tutorialSteps_.size())) return;
  ITutorialTarget* step = tutorialSteps_[static_cast<size_t>(currentStepIndex_.get())].get();
  if (!step) return;  // gone with its object: the tutorial waits
  StopListening(startListen_);
  // Listening has to come first: a block step raises its start and its completion from within
  // OnTutorialTargeted, so StartStep and FinishStep both run before that call returns.
  startListen_ = Listen(step->TutorialStartEvent(), &TutorialManager::StartStep);
  step->OnTutorialTargeted();
}

void TutorialManager::StartStep() {
  currentStep_ = tutorialSteps_[static_cast<size_t>(currentStepIndex_.get())];
  ITutorialTarget* step = currentStep_.get();
  StopListening(startListen_);
  if (!step) return;
  // RaiseComplete raises the start event before the completion event, so these listeners are in
  // place even for a step that completes at once.
  completeListen_ = Listen(step->TutorialCompleteEvent(), &TutorialManager::FinishStep);
  progressListen_ = Listen(step->TutorialProgressEvent(), &TutorialManager::OnStepProgress);
  positionListen_ = Listen(step->UpdatePosition(), &TutorialManager::UpdateAreaObject);
  if (step->focus()) Invoke("FocusOnTarget", step->startFocusDelay());
  UpdateAreaObject();
  PlayerDistance = kPlayerDistance;
  ActivatePointers(true, step->Type());
  // Raised last, once currentStep_ is set, because the panel's handler reads the step's icon, text
  // and progress back from here.
  StepStartEvent.Invoke();
}

void TutorialManager::Update() {
  ITutorialTarget* step = currentStep_.get();
  LineRenderer* line = ArrowLine.get();
  if (!step || !line) return;
  const glm::vec3 p = Player ? Player->position() : glm::vec3(0.0f);
  const glm::vec3 b = step->BasePoint();
  const glm::vec3 to = b - p;
  const float distance = glm::length(to);
  // With the player on the point there is no direction to take; the zero vector avoids a division
  // by zero and lets both ends of the line meet.
  const glm::vec3 d = distance > 0.00001f ? to / distance : glm::vec3(0.0f);
  if (line->positionCount() < 2) line->SetPositionCount(2);
  // With the player at the origin, the step at (5, 0, 0) and a lift of 0.1, this end lies at (1.3,
  // 0.1, 0) and the other at (5, 0.1, 0).
  line->SetPosition(1, p + d * PlayerDistance.get() + static_cast<const glm::vec3&>(Offset));
  line->SetPosition(0, b + static_cast<const glm::vec3&>(Offset));
}

void TutorialManager::UpdateAreaObject() {
  ITutorialTarget* step = currentStep_.get();
  SpriteRenderer* area = AreaObject.get();
  if (!step || !area) return;
  area->transform().SetPosition(step->BasePoint() + static_cast<const glm::vec3&>(Offset));
  if (area->isActiveAndEnabled()) area->size = step->PointerAreaSize();
}

void TutorialManager::PointerActivation(bool Activate) {
  if (ITutorialTarget* step = currentStep_.get()) ActivatePointers(Activate, step->Type());
}

void TutorialManager::ActivatePointers(bool Activate, TutorialType type) {
  LineRenderer* line = ArrowLine.get();
  SpriteRenderer* area = AreaObject.get();
  GameObject* arrow = AreaObjectArrow.get();
  auto show = [&](bool lineShown, bool arrowShown) {
    // Follows the line alone: a step that shows just the arrow counts as inactive, which leaves
    // the side tutorials free to lead the player's line.
    pointerActive_ = lineShown;
    if (line) line->SetEnabled(lineShown);
    if (area) area->SetEnabled(false);
    if (arrow) arrow->SetActive(arrowShown);
  };
  if (!Activate) {
    show(false, false);
  } else {
    switch (type) {
      case TutorialType::LineArrow: show(true, true); break;
      case TutorialType::Line: show(true, false); break;
      case TutorialType::Arrow: show(false, true); break;
      // Leaves the state as it was; Start and FinishStep have hidden the guidance before a step
      // starts, so none is showing.
      case TutorialType::None: break;
    }
  }
  ArrowActivateEvent.Invoke(pointerActive_);
}

void TutorialManager::FocusOnTarget() {
  ITutorialTarget* step = currentStep_.get();
  if (!step) return;
  if (Transform* node = step->FocusTarget()) {
    CameraFocusManager::SetTemporaryFocus(node, nullptr, true, step->focusDuration(), 0.2f, glm::vec3(0.0f), 2.5f);
  } else {
    CameraFocusManager::SetTemporaryFocus(step->BasePoint(), nullptr, true, step->focusDuration(), 0.2f,
                                          glm::vec3(0.0f), 2.5f);
  }
  if (CameraController* camera = CameraController::Instance.get()) {
    camera->SetZoomAmount(step->focusZoomAmount(), step->focusDuration());
  }
}

void TutorialManager::FinishStep() {
  ITutorialTarget* step = currentStep_.get();
  if (step) {
    // Counted from one: an offset of 10 and index 2 give 13, sent as "TutorialStep:13_" followed
    // by the event name.
    const int number = EventIndexOffset + currentStepIndex_ + 1;
    Analytics::DesignEvent("TutorialStep:" + std::to_string(number) + "_" + step->EventName());
  }
  StopListening(completeListen_);
  StopListening(progressListen_);
  StopListening(positionListen_);
  // Cleared before StepEndEvent, so a listener that asks for the running step's icon or progress
  // gets the empty answers.
  currentStep_.Reset();

  if (currentStepIndex_ >= AdActivationStep && !AdActive) {
    OnAdActivate.Invoke();
    AdActive = true;
  }
  currentStepIndex_ += 1;
  ActivatePointers(false, TutorialType::None);
  // The index now equals the number of steps done. With tutorialSaveOffset 3 the first two
  // completions write nothing, and the third writes 3.
  if (currentStepIndex_ >= tutorialSaveOffset) Prefs::SetInt(Key(TUTORIALSTEPINDEX), currentStepIndex_);
  StepEndEvent.Invoke();

  if (currentStepIndex_ < static_cast<int>(tutorialSteps_.size())) {
    // The index already names the next step, but currentStep_ stays empty through the delay and
    // until that step raises its start.
    Invoke("TargetStep", perTutorialDelay);
  } else {
    MarkDone();
  }
}

void TutorialManager::MarkDone() {
  ActivatePointers(false, TutorialType::None);
  Prefs::SetInt(Key(TUTORIALKEY), 1);
  SetEnabled(false);
}

bool TutorialManager::StepHasUI() const {
  const ITutorialTarget* step = currentStep_.get();
  return step && step->hasUI();
}

const Sprite* TutorialManager::StepIcon() const {
  const ITutorialTarget* step = currentStep_.get();
  return step ? step->icon() : nullptr;
}

std::string TutorialManager::StepDesc() const {
  const ITutorialTarget* step = currentStep_.get();
  return step ? step->Description() : std::string();
}

std::pair<int, int> TutorialManager::GetCurrentStepProgress() const {
  const ITutorialTarget* step = currentStep_.get();
  return step ? step->GetProgress() : std::pair<int, int>(0, 0);
}

}  // namespace clinic
