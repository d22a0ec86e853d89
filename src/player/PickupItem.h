#pragma once

#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "core/PooledMonobehaviour.h"
#include "platform/base/AnimationCurve.h"
#include "platform/base/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/time/Routine.h"

namespace clinic {

class Collider;
class Container;
class ParticleSystem;
class Transform;

// A collectable lying on the ground. It arrives by being thrown in a curve to a landing
// point, becomes collectable after a short settle, may expire after a time limit, and is
// collected when a carrier walks into it.
class PickupItem : public ComponentOf<PickupItem, PooledMonobehaviour> {
 public:
  using Callback = std::function<void(PickupItem&)>;

  PickupItem() = default;

  // Authored.
  Ref<Collider> col;                 // trigger by which carriers collect it (optional)
  Ref<Transform> graphic;            // the figure that tumbles during a throw
  bool hasTimeLimit = false;
  float timeLimit = 10.0f;           // lifetime after it became collectable
  AnimationCurve dropCurve = AnimationCurve::EaseInOut(0.0f, 0.0f, 0.5f, 1.0f);
  AnimationCurve heightCurve = AnimationCurve::Smooth({{0.0f, 0.0f}, {0.25f, 1.2f}, {0.5f, 0.0f}});
  AnimationCurve rotationSpeedCurve = AnimationCurve::Linear(0.0f, 1.0f, 0.5f, 0.0f);
  glm::vec3 rotationPower{1.0f, 1.0f, 1.0f};
  Ref<ParticleSystem> ps;            // idle effect while collectable (optional)
  bool keepGraphicUp = false;

  // Raised when a carrier starts to take the pickup.
  Event<PickupItem&> PickupEvent;

  int Value() const { return value_; }
  // Collectable: landed and settled, not yet collected.
  bool collectable() const { return collectable_; }
  bool collected() const { return collected_; }
  bool dropping() const { return IsRunning(currentDrop_); }

  // Called on a template: an instance thrown from `position` to `targetPos`, collectable
  // once it has landed and settled. `dropEvent` is called on landing.
  PickupItem* Create(const glm::vec3& position, const glm::vec3& targetPos, int value, Callback dropEvent = {},
                     const glm::vec3& forward = glm::vec3(0.0f));
  // Called on a template: an instance lying under `parent` at local `position`,
  // collectable at once.
  PickupItem* Create(Transform* parent, const glm::vec3& position);

  // Back to the pool at once (scale reset, pending disappearance cancelled).
  virtual void Deactive();
  void SetFaceDirection(const glm::quat& rot);
  // Takes the pickup into `catcher` when the kind allows it.
  virtual void Collect(Container& catcher) = 0;

  void ObjectInitiated() override;
  // A pickup out of its pool is a new one: not yet collected.
  void OnEnable() override;
  void OnTriggerEnter(Collider& other) override;
  // Forgets the throw, callbacks, pending disappearance and listeners, then goes home.
  void OnDisable() override;

  static void DeclareMethods(MethodTable& m) { m.Add<&PickupItem::Deactive>("Deactive"); }

 protected:
  void ActivateCollider(bool active);
  // Marks the pickup taken: never collected again until it returns to its pool.
  void MarkCollected();
  void StopDrop();
  // The figure's up axis (the shortest turn from world up), as the throw tumbles it.
  static void SetUpAxis(Transform& figure, const glm::vec3& up);

 private:
  Routine Throw(glm::vec3 endPos, glm::vec3 forward);

  Runtime<int> value_ = 1;
  Runtime<bool> collectable_ = false;
  Runtime<bool> collected_ = false;
  Runtime<RoutineHandle> currentDrop_;
  Runtime<Callback> dropEvent_;
  Runtime<float> dropDuration_ = 0.0f;
};

}  // namespace clinic
