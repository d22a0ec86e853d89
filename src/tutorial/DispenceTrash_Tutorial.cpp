/*
 * Completes a step after enough dispense events from one trash can. Targeted raises the start and
 * subscribes; OnTrashDrop then counts each event as one, until it unsubscribes and raises
 * completion.
 */
#include "tutorial/DispenceTrash_Tutorial.h"

#include "platform/base/ContentError.h"
#include "platform/scene/GameObject.h"

namespace clinic {

void DispenceTrash_Tutorial::Awake() {
  if (!target) ContentError::Report(gameObject().name(), "a trash step without its trash can");
  if (Count <= 0) ContentError::Report(gameObject().name(), "Count must be at least 1");
}

glm::vec3 DispenceTrash_Tutorial::BasePoint() const {
  const TrashCan* can = target.get();
  return can ? can->StandPos() : glm::vec3(0.0f);
}

void DispenceTrash_Tutorial::Targeted() {
  TrashCan* can = target.get();
  if (!can) return;
  RaiseStart();
  StopListening(dropListen_);
  dropListen_ = Listen(can->TrashDispenceEvent, &DispenceTrash_Tutorial::OnTrashDrop);
}

// The count goes up before RaiseProgress, so GetProgress already includes this drop: with Count 2
// the events report 1 of 2, then 2 of 2.
void DispenceTrash_Tutorial::OnTrashDrop() {
  currentDropCount += 1;
  RaiseProgress();
  if (currentDropCount >= Count) {
    StopListening(dropListen_);
    RaiseComplete();
  }
}

}  // namespace clinic
