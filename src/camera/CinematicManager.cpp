#include "camera/CinematicManager.h"

namespace clinic {

void CinematicManager::Activate(std::function<void()> FinishEvent) {
  if (GameObject* g = graphic.get()) g->SetActive(true);
  finishEvent = std::move(FinishEvent);
  sequenceIndex = 0;
  playing_ = true;
  lineShown_ = false;
  StartStep();
}

void CinematicManager::Deactive() {
  if (GameObject* g = graphic.get()) g->SetActive(false);
}

void CinematicManager::FinishCinematic() {
  if (finishEvent) finishEvent();
}

void CinematicManager::StartStep() {
  // A missing step ends the cinematic rather than stopping it halfway for ever.
  Sequence* step = sequenceIndex < static_cast<int>(sequences.size()) ? sequences[static_cast<size_t>(sequenceIndex)].get()
                                                                      : nullptr;
  if (!step) {
    Finish();
    return;
  }
  current_ = Ref<Sequence>(step);
  if (step->ShowsLine()) lineShown_ = true;
  stepListen_ = Listen(step->SequenceEndEvent, &CinematicManager::SequenceFinished);
  step->StartSequence();
}

void CinematicManager::SequenceFinished() {
  StopListening(stepListen_);
  ++sequenceIndex;
  if (sequenceIndex < static_cast<int>(sequences.size())) {
    StartStep();
  } else {
    Finish();
  }
}

void CinematicManager::Finish() {
  playing_ = false;
  FinishCinematic();
}

void CinematicManager::Skip() {
  if (!CanSkip()) return;
  StopListening(stepListen_);
  // Steps that do not wait may still be playing beside the current one: all of them stop.
  for (const Ref<Sequence>& s : sequences) {
    if (Sequence* step = s.get()) step->Stop();
  }
  sequenceIndex = static_cast<int>(sequences.size());
  Finish();
}

}  // namespace clinic
