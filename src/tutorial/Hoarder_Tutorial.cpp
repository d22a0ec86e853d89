/*
 * Guides the player to take items from a pile or put them on it, with the pile's collider off from
 * Prepare until Begin. Targeted goes straight to Begin, or with waitForFill goes through
 * CheckForStart, which runs again at each added item. Begin opens the pile and OnPick counts to
 * the end.
 */
#include "tutorial/Hoarder_Tutorial.h"

#include "core/ItemType.h"
#include "customers/CustomerSpawner.h"
#include "platform/base/ContentError.h"
#include "platform/scene/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Transform.h"

namespace clinic {

void Hoarder_Tutorial::Awake() {
  if (!target) ContentError::Report(gameObject().name(), "a pile step without its pile");
  if (requiredCount <= 0) ContentError::Report(gameObject().name(), "requiredCount must be at least 1");
}

glm::vec3 Hoarder_Tutorial::BasePoint() const {
  const ItemHoarder* pile = target.get();
  return pile ? pile->transform().position() : glm::vec3(0.0f);
}

std::string Hoarder_Tutorial::EventName() const {
  const ItemHoarder* pile = target.get();
  const ItemType* kind = pile ? pile->type : nullptr;
  return std::string(pick ? "Pick_" : "Drop_") + (kind ? kind->name() : std::string());
}

// A pile without a collider is left as it is, so it is not held closed before the step.
void Hoarder_Tutorial::SetVolume(bool on) {
  ItemHoarder* pile = target.get();
  if (!pile) return;
  if (Collider* volume = pile->GetComponent<Collider>()) volume->SetEnabled(on);
}

void Hoarder_Tutorial::Prepare() { SetVolume(false); }

void Hoarder_Tutorial::Targeted() {
  CustomerSpawner::SetFirstAsFast();
  ItemHoarder* pile = target.get();
  if (!pile) return;
  if (!waitForFill) {
    Begin();
    return;
  }
  StopListening(fillListen_);
  fillListen_ = Listen(pile->ItemAddEvent, &Hoarder_Tutorial::CheckForStart);
  // Checked at once as well, since a pile that is already full may get no further add event.
  CheckForStart();
}

void Hoarder_Tutorial::CheckForStart() {
  const ItemHoarder* pile = target.get();
  if (!pile || pile->ItemCount() < requiredCount) return;
  // Dropped before Begin, so that later additions cannot begin the step a second time.
  StopListening(fillListen_);
  Begin();
}

void Hoarder_Tutorial::Begin() {
  ItemHoarder* pile = target.get();
  if (!pile) return;
  StopListening(pickListen_);
  // The mode picks the event: taking counts uses of the pile, dropping counts its tutorial add
  // event rather than the ItemAddEvent that waitForFill watches.
  pickListen_ = Listen(pick ? pile->ItemUseEvent : pile->ItemTutorialAddEvent, &Hoarder_Tutorial::OnPick);
  SetVolume(true);
  RaiseStart();
}

void Hoarder_Tutorial::OnPick() {
  pickedCount += 1;
  RaiseProgress();
  if (pickedCount >= requiredCount) {
    StopListening(pickListen_);
    RaiseComplete();
  }
}

}  // namespace clinic
