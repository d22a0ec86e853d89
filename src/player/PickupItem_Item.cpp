/*
 * Moves a ground item into a carrier: Collect offers it to the container, and Pick starts a flight
 * that follows the target frame by frame, lands on it and calls the completion callback.
 * pickFlight_ holds the current flight, so a new Pick or a disable stops the old one, whose
 * callback is then not reached.
 */
#include "player/PickupItem_Item.h"

#include <algorithm>
#include <utility>

#include "platform/animation/Animation.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Maths.h"
#include "platform/base/Random.h"
#include "platform/time/Time.h"
#include "platform/scene/Transform.h"
#include "player/Container.h"

namespace clinic {

void PickupItem_Item::Collect(Container& catcher) {
  if (collected()) return;
  // A refusal returns before anything is marked, so the pickup stays collectable for a later
  // attempt.
  if (!catcher.PickItem(*this)) return;
  MarkCollected();
  ActivateCollider(false);
  StopDrop();
}

void PickupItem_Item::Pick(Transform* target, const glm::vec3& offset, std::function<void()> onFinish) {
  if (PickupEvent.HasListeners()) PickupEvent.Invoke(*this);
  StopRoutine(pickFlight_);
  pickFlight_ = StartRoutine(PickFlight(Ref<Transform>(target), offset, onFinish));
  // A pickup that cannot fly (switched off meanwhile) arrives at once.
  if (!pickFlight_ && !gameObject().activeInHierarchy() && onFinish) onFinish();
}

glm::vec3 PickupItem_Item::position() const { return transform().position(); }

bool PickupItem_Item::Pickup(Container& target) {
  if (collected() || !target.HasStoreSpace()) return false;
  // Collect returns nothing, so success is read back from collected(); the container can still
  // refuse despite having space.
  Collect(target);
  return collected();
}

void PickupItem_Item::OnEnable() {
  PickupItem::OnEnable();
  if (Animation* a = anim.get()) a->Play();
}

void PickupItem_Item::OnDisable() {
  StopRoutine(pickFlight_);
  pickFlight_ = {};
  PickupItem::OnDisable();
}

Routine PickupItem_Item::PickFlight(Ref<Transform> target, glm::vec3 offset, std::function<void()> onFinish) {
  const glm::vec3 start = transform().position();
  const float duration = pickCurve.LastKeyTime();
  Transform* figure = graphic.get();
  const glm::vec3 startUp = figure ? figure->up() : glm::vec3(0.0f, 1.0f, 0.0f);
  // Drawn once per flight: a roll of 300 in a 0.02 s frame gives a vector of length 6, which the
  // speed curve then scales.
  const glm::vec3 spin = Random::OnUnitSphere() * static_cast<float>(Random::Range(200, 350)) * Time::deltaTime();
  glm::vec3 goal = (target ? target->position() : start) + offset;
  float t = 0.0f;

  while (t < duration) {
    t = std::min(t + Time::deltaTime(), duration);
    // When the target is gone, the last goal stays and the flight ends there.
    if (Transform* to = target.get()) goal = to->position() + offset;
    const float d = Maths::Clamp01(pickCurve.Evaluate(t));
    const float h = pickHeightCurve.Evaluate(t);
    transform().SetPosition(start + (goal - start) * d + glm::vec3(0.0f, h, 0.0f));
    // The curve is read at double time: with the default curves the tumble reaches 0 at t = 0.25
    // of the 0.35 s flight.
    if (Transform* f = graphic.get()) SetUpAxis(*f, Maths::Euler(spin * rotationSpeedCurve.Evaluate(2.0f * t)) * f->up());
    co_await EndOfFrame{};
  }

  if (Transform* to = target.get()) goal = to->position() + offset;
  transform().SetPosition(goal);
  if (Transform* f = graphic.get()) SetUpAxis(*f, startUp);
  // Cleared before the callback, so a Pick or disable made from inside it does not try to stop
  // this running routine.
  pickFlight_ = {};
  if (onFinish) onFinish();
}

}  // namespace clinic
