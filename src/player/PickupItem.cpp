/*
 * Spawns ground pickups, throws them to a landing spot and offers them to carriers. One Create
 * starts the Throw routine with the collider off; the other places a pickup that can be taken at
 * once. OnTriggerEnter calls Collect only while collectable_ is set and collected_ is not.
 * OnDisable drops the routine, callbacks and timer, so nothing from one use reaches the next.
 */
#include "player/PickupItem.h"

#include <algorithm>
#include <vector>

#include <glm/gtx/quaternion.hpp>

#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Maths.h"
#include "platform/render/ParticleSystem.h"
#include "platform/base/Random.h"
#include "platform/time/Time.h"
#include "platform/scene/Transform.h"
#include "player/Container.h"

namespace clinic {

PickupItem* PickupItem::Create(const glm::vec3& position, const glm::vec3& targetPos, int value, Callback dropEvent,
                               const glm::vec3& forward) {
  PickupItem* item = Get<PickupItem>(nullptr, position, glm::identity<glm::quat>());
  if (!item) return nullptr;
  // Stays off until Throw has landed and settled, so a carrier cannot take the item in flight.
  item->ActivateCollider(false);
  item->collectable_ = false;
  item->value_ = value;
  item->dropEvent_ = std::move(dropEvent);
  glm::vec3 facing = forward;
  if (glm::dot(facing, facing) < 1e-10f) {
    Transform* figure = item->graphic.get();
    facing = figure ? figure->forward() : item->transform().forward();
  }
  item->currentDrop_ = item->StartRoutine(item->Throw(targetPos, facing));
  return item;
}

PickupItem* PickupItem::Create(Transform* parent, const glm::vec3& position) {
  PickupItem* item = Get<PickupItem>(parent, position, glm::identity<glm::quat>());
  if (!item) return nullptr;
  item->ActivateCollider(true);
  item->collectable_ = true;
  return item;
}

void PickupItem::Deactive() {
  transform().SetLocalScale(glm::vec3(1.0f));
  // Also needed when called directly: a timer left pending could switch the item off during a
  // later use.
  CancelInvoke("Deactive");
  gameObject().SetActive(false);
}

void PickupItem::SetFaceDirection(const glm::quat& rot) {
  if (Transform* figure = graphic.get()) figure->SetRotation(rot);
}

void PickupItem::ObjectInitiated() { dropDuration_ = dropCurve.LastKeyTime(); }

void PickupItem::OnEnable() { collected_ = false; }

void PickupItem::OnTriggerEnter(Collider& other) {
  if (!collectable_ || collected_) return;
  if (!other.gameObject().CompareTag("Container")) return;
  Container* catcher = other.GetComponentInParent<Container>();
  // A full carrier leaves the pickup lying there, still collectable on a later contact.
  if (!catcher || !catcher->HasStoreSpace()) return;
  Collect(*catcher);
}

void PickupItem::OnDisable() {
  // A pickup back in its pool owes nobody anything: no throw, no landing call, no pending
  // disappearance, no spawner waiting for it.
  StopDrop();
  dropEvent_ = {};
  CancelInvoke("Deactive");
  PickupEvent.Clear();
  collectable_ = false;
  transform().SetLocalScale(glm::vec3(1.0f));
  PooledMonobehaviour::OnDisable();
}

void PickupItem::ActivateCollider(bool active) {
  if (ParticleSystem* p = ps.get()) {
    if (active) {
      p->PlayWithChildren();
    } else {
      p->StopWithChildren();
    }
  }
  if (Collider* c = col.get()) c->SetEnabled(active);
}

void PickupItem::MarkCollected() {
  collected_ = true;
  collectable_ = false;
  CancelInvoke("Deactive");
}

void PickupItem::StopDrop() {
  if (currentDrop_) StopRoutine(currentDrop_);
  currentDrop_ = {};
}

void PickupItem::SetUpAxis(Transform& figure, const glm::vec3& up) {
  const glm::vec3 u = Maths::Normalize(up);
  // A zero vector gives no direction to turn to, so the figure keeps its rotation.
  if (u == glm::vec3(0.0f)) return;
  figure.SetRotation(glm::rotation(glm::vec3(0.0f, 1.0f, 0.0f), u));
}

Routine PickupItem::Throw(glm::vec3 endPos, glm::vec3 forward) {
  Transform* figure = graphic.get();
  const glm::vec3 startUp = figure ? figure->up() : glm::vec3(0.0f, 1.0f, 0.0f);
  const glm::vec3 start = transform().position();
  const glm::vec3 axis = Maths::Normalize(Random::OnUnitSphere() * rotationPower);
  const float k = static_cast<float>(Random::Range(800, 1000));
  // For example, k = 900 with a frame of 0.02 gives a spin of length 18, scaled each frame by
  // rotationSpeedCurve.
  const glm::vec3 spin = axis * k * Time::deltaTime();  // degrees a frame, for the whole throw
  glm::vec3 u = Random::OnUnitSphere();
  // Makes items thrown together land apart: a one second curve takes between 0.8 and about 1.33
  // seconds.
  const float pace = Random::Range(0.75f, 1.25f);
  float t = 0.0f;

  while (t < dropDuration_) {
    t = std::min(t + Time::deltaTime() * pace, dropDuration_.get());
    const float d = Maths::Clamp01(dropCurve.Evaluate(t));
    const float h = heightCurve.Evaluate(t);
    const float w = rotationSpeedCurve.Evaluate(t);
    u = Maths::Euler(spin * w) * u;
    if (Transform* f = graphic.get()) SetUpAxis(*f, u);
    // Only x and z blend from start to end: from x = 2 to x = 6 at d = 0.25 gives 3. Height is
    // heightCurve above the landing point, so the starting height plays no part.
    transform().SetPosition({start.x + (endPos.x - start.x) * d, endPos.y + h,
                             start.z + (endPos.z - start.z) * d});
    co_await EndOfFrame{};
  }

  if (keepGraphicUp) {
    if (Transform* f = graphic.get()) {
      SetUpAxis(*f, startUp);
      // Comes after SetUpAxis, which overwrites the whole rotation and would lose the facing.
      f->SetForward(forward);
    }
  }
  if (dropEvent_) {
    Callback landed = dropEvent_;  // the handler may send us home, which forgets it
    landed(*this);
    // If the landing handler switched the item off, going on would enable the collider and mark an
    // inactive item collectable.
    if (!gameObject().activeInHierarchy()) co_return;
  }

  // The item rests a moment after landing before it can be taken.
  const float settle = Random::Range(0.15f, 0.25f);
  float waited = 0.0f;
  while (waited < settle) {
    co_await EndOfFrame{};
    waited += Time::deltaTime();
  }

  ActivateCollider(true);
  collectable_ = true;
  // The routine is about to end, so StopDrop must not find its handle later.
  currentDrop_ = {};
  // The time limit counts from the moment the item can be taken, not from the throw.
  if (hasTimeLimit) Invoke("Deactive", timeLimit);
}

}  // namespace clinic
