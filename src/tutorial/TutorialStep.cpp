/*
 * Keeps the order of events each step promises the manager: one start, then progress, then one
 * completion per targeting, with a missing start raised on the way.
 */
#include "tutorial/TutorialStep.h"

#include "tutorial/TutorialManager.h"

namespace clinic {

void TutorialStep::TutorialPrepare() {
  prepared_ = true;
  Prepare();
}

void TutorialStep::OnTutorialTargeted() {
  // Listed twice, a step runs again: its counters carry over, its events are raised anew.
  targeted_ = true;
  started_ = false;
  completed_ = false;
  Targeted();
}

void TutorialStep::RaiseStart() {
  if (started_ || completed_) return;
  started_ = true;
  tutorialStartEvent_.Invoke();
}

void TutorialStep::RaiseProgress() {
  if (completed_) return;
  RaiseStart();
  tutorialProgressEvent_.Invoke();
}

void TutorialStep::RaiseComplete() {
  if (completed_) return;
  RaiseStart();
  // Set before the event goes out, so a listener that causes another completion or progress call
  // finds the step closed.
  completed_ = true;
  tutorialCompleteEvent_.Invoke();
}

TutorialManager* TutorialStep::Manager() { return TutorialManager::Instance.get(); }

void TutorialStep::PointerActivation(bool activate) {
  if (TutorialManager* m = Manager()) m->PointerActivation(activate);
}

}  // namespace clinic
