/*
 * Drives a customer's visit as a chain of steps. Create takes a pooled instance and schedules
 * SelectTask, which listens to the current step and starts it; the step's completion reaches
 * TaskFinished, which selects the next one or calls Deactive. Update forwards frames to the
 * current step only. Instances are reused, so StartBehaviour resets the state of each visit.
 */
#include "customers/BehaviourManager.h"

#include <glm/gtc/quaternion.hpp>

#include "customers/Behaviour.h"
#include "platform/base/ContentError.h"
#include "platform/scene/GameObject.h"
#include "workers/NavmeshMovement.h"

namespace clinic {

NavmeshMovement* BehaviourManager::motor() const { return motor_.get(); }
Behaviour* BehaviourManager::current() const { return currentBehaviour.get(); }

bool BehaviourManager::Check() const {
  if (behaviours.empty()) return ContentError::Report(gameObject().name(), "a customer without behaviours");
  for (const Ref<Behaviour>& b : behaviours) {
    if (!b) return ContentError::Report(gameObject().name(), "a customer with an empty behaviour entry");
  }
  return true;
}

BehaviourManager* BehaviourManager::Create(const glm::vec3& pos, Callback checkIn, Callback finish) {
  // Checked before the pool is touched, so an unusable template takes no instance.
  if (!Check()) return nullptr;
  BehaviourManager* customer = Get<BehaviourManager>(nullptr, pos, glm::identity<glm::quat>());
  if (!customer) return nullptr;
  // This only schedules the first step, so the callbacks assigned below are in place before any
  // step can raise them.
  customer->StartBehaviour();
  customer->FinishCallback = std::move(finish);
  customer->checkInEvent = std::move(checkIn);
  return customer;
}

void BehaviourManager::ObjectInitiated() {
  motor_ = Ref<NavmeshMovement>(gameObject().GetComponent<NavmeshMovement>());
  for (const Ref<Behaviour>& b : behaviours) {
    if (Behaviour* behaviour = b.get()) behaviour->Initiate(motor_.get());
  }
}

void BehaviourManager::StartBehaviour() {
  currentBehaviour = Ref<Behaviour>();
  currentBehaviourIndex = 0;
  // Deactive leaves this flag set from the previous visit; uncleared, the next visit would never
  // raise its finish callback.
  finishRaised_ = false;
  checkInRaised_ = false;
  if (NavmeshMovement* mover = motor_.get()) mover->ResetState(transform().position());
  Invoke("SelectTask", 0.1f);
}

void BehaviourManager::SelectTask() {
  if (currentBehaviourIndex < 0 || currentBehaviourIndex >= static_cast<int>(behaviours.size())) {
    Deactive();
    return;
  }
  Behaviour* behaviour = behaviours[currentBehaviourIndex].get();
  // A step that no longer exists ends the whole visit instead of being skipped.
  if (!behaviour) {
    Deactive();
    return;
  }
  currentBehaviour = Ref<Behaviour>(behaviour);
  // Listen first: a step that completes inside its own start still hands over.
  completion_ = Listen(behaviour->BehaviourCompleteEvent, &BehaviourManager::TaskFinished);
  behaviour->StartTask();
}

void BehaviourManager::TaskFinished() {
  // Dropped before the next step is selected, because SelectTask stores its new listener in the
  // same completion_. With three steps the index goes 0, 1, 2, and reaching 3 ends the visit.
  StopListening(completion_);
  currentBehaviourIndex += 1;
  if (currentBehaviourIndex < static_cast<int>(behaviours.size())) {
    SelectTask();
  } else {
    Deactive();
  }
}

void BehaviourManager::Update() {
  if (Behaviour* behaviour = currentBehaviour.get()) behaviour->UpdateTask();
}

void BehaviourManager::Deactive() {
  StopListening(completion_);
  // A visit ended within the first 0.1 s would otherwise still start its step afterwards.
  CancelInvoke("SelectTask");
  currentBehaviourIndex = 0;
  currentBehaviour = Ref<Behaviour>();
  CallFinishEvent();
  gameObject().SetActive(false);
}

void BehaviourManager::CallFinishEvent() {
  if (finishRaised_) return;
  // Set before the callback runs, so a callback that leads back here cannot raise it twice.
  finishRaised_ = true;
  if (FinishCallback) FinishCallback.Invoke(*this);
}

void BehaviourManager::CallCheckInEvent() {
  if (checkInRaised_) return;
  checkInRaised_ = true;
  if (checkInEvent) checkInEvent.Invoke(*this);
}

}  // namespace clinic
