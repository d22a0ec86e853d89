#include "camera/CinematicManager.h"

namespace clinic {

void CinematicManager::Activate(std::function<void()> FinishEvent) {
  if (GameObject* g = graphic.get()) g->SetActive(true);
  finishEvent = std::move(FinishEvent);
  sequenceIndex = 0;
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
    FinishCinematic();
    return;
  }
  current_ = Ref<Sequence>(step);
  stepListen_ = Listen(step->SequenceEndEvent, &CinematicManager::SequenceFinished);
  step->StartSequence();
}

void CinematicManager::SequenceFinished() {
  StopListening(stepListen_);
  ++sequenceIndex;
  if (sequenceIndex < static_cast<int>(sequences.size())) {
    StartStep();
  } else {
    FinishCinematic();
  }
}

}  // namespace clinic
