/*
 * Counts check-ins at a desk once a customer is there to be served. Targeted calls Begin directly
 * or through the desk's enter event; Begin subscribes to finished numbers and raises the start,
 * and OnCheckIn counts up to completion.
 */
#include "tutorial/ReceptionTutorial.h"

#include "platform/base/ContentError.h"
#include "platform/scene/GameObject.h"

namespace clinic {

void ReceptionTutorial::Awake() {
  if (!targetRecepetion) ContentError::Report(gameObject().name(), "a reception step without its desk");
  if (customerCount <= 0) ContentError::Report(gameObject().name(), "customerCount must be at least 1");
}

glm::vec3 ReceptionTutorial::BasePoint() const {
  const Reception* desk = targetRecepetion.get();
  return desk ? desk->WorkerStandPos() : glm::vec3(0.0f);
}

void ReceptionTutorial::Targeted() {
  Reception* desk = targetRecepetion.get();
  if (!desk) return;
  // A customer already standing here has entered before the step could listen, so waiting for the
  // enter event would hold the start back until another one came.
  if (desk->IsCustomerStanding()) {
    Begin();
    return;
  }
  StopListening(enterListen_);
  enterListen_ = Listen(desk->CustomerEnterEvent, &ReceptionTutorial::OnCusomerEnter);
}

void ReceptionTutorial::OnCusomerEnter() {
  StopListening(enterListen_);
  Begin();
}

void ReceptionTutorial::Begin() {
  Reception* desk = targetRecepetion.get();
  if (!desk) return;
  StopListening(checkInListen_);
  checkInListen_ = Listen(desk->NumberReceptionFinished, &ReceptionTutorial::OnCheckIn);
  RaiseStart();
}

// The number itself is ignored; each call counts as one. With customerCount 2 the second call
// completes the step.
void ReceptionTutorial::OnCheckIn(int) {
  customerCheckedInCount += 1;
  RaiseProgress();
  if (customerCheckedInCount >= customerCount) {
    StopListening(checkInListen_);
    RaiseComplete();
  }
}

}  // namespace clinic
