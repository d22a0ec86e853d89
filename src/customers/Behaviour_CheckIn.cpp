/*
 * Takes one customer through the check-in queue as a chain of callbacks. StartTask subscribes to
 * the desk's two events and draws a number, and UpdatePos then follows the line until OnReception
 * sees that number called. From there OnReach starts a timed wait by method name, and CheckedUp
 * hands the number back and ends the step. desk_ keeps the desk found at the start, so the later
 * callbacks do not ask the guide again.
 */
#include "customers/Behaviour_CheckIn.h"

#include "customers/BehaviourManager.h"
#include "customers/Behaviour_GetItem.h"
#include "customers/CustomerGuider.h"
#include "customers/Reception_CheckIn.h"
#include "platform/scene/GameObject.h"
#include "workers/NavmeshMovement.h"

namespace clinic {

Reception_CheckIn* Behaviour_CheckIn::reception() {
  CustomerGuider* guide = CustomerGuider::instance.get();
  return guide ? guide->CheckInDesk() : nullptr;
}

void Behaviour_CheckIn::StopListeningToDesk() {
  StopListening(updateListen_);
  StopListening(callListen_);
}

void Behaviour_CheckIn::StartTask() {
  CancelInvoke("CheckedUp");
  StopListeningToDesk();
  Reception_CheckIn* desk = reception();
  desk_ = Ref<Reception_CheckIn>(desk);
  if (Behaviour_GetItem* shopping = GetComponent<Behaviour_GetItem>()) shopping->SpawnEmoji();
  if (!desk) {
    FinishTask();
    return;
  }
  // Listening before taking the number: the desk may call it in this very frame.
  updateListen_ = Listen(desk->UpdatePositionEvent, &Behaviour_CheckIn::UpdatePos);
  callListen_ = Listen(desk->NumberReceptionFinished, &Behaviour_CheckIn::OnReception);
  receptionNumber = desk->GetNumber();
  UpdatePos();
}

void Behaviour_CheckIn::UpdatePos() {
  Reception_CheckIn* desk = desk_.get();
  NavmeshMovement* mover = motor();
  if (desk && mover) mover->Move(desk->GetPosition(receptionNumber), nullptr);
}

void Behaviour_CheckIn::OnReception(int number) {
  if (number != receptionNumber) return;
  // Both subscriptions end before the walk to the stand point; a later line update would otherwise
  // send the customer back to a queue place.
  StopListeningToDesk();
  Reception_CheckIn* desk = desk_.get();
  if (NavmeshMovement* mover = motor(); mover && desk) {
    mover->Move(desk->StandPos(), [this] { OnReach(); });
  } else {
    OnReach();
  }
  if (BehaviourManager* m = manager()) m->CallCheckInEvent();
}

void Behaviour_CheckIn::OnReach() {
  const Reception_CheckIn* desk = desk_.get();
  // A desk that has gone gives a wait of 0, so the step still ends through CheckedUp.
  Invoke("CheckedUp", desk ? desk->CustomerWaitDuration : 0.0f);
}

void Behaviour_CheckIn::CheckedUp() {
  if (Reception_CheckIn* desk = desk_.get()) desk->ReceptionFinished(receptionNumber);
  FinishTask();
}

}  // namespace clinic
