#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/MethodTable.h"
#include "platform/scene/Object.h"
#include "platform/scene/Runtime.h"
#include "platform/time/Routine.h"

namespace clinic {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;

// A behaviour attached to a game object. The engine calls its hooks at fixed moments; the
// order of one frame is written down in Engine.cpp.
//
// Lifecycle:
// - Awake: once, when the component exists on an object that is active in the hierarchy
//   (at once for a component added at run time, after the whole scene or template copy is
//   built otherwise; an object created inactive is awakened when it is first activated).
// - OnEnable / OnDisable: whenever the component becomes, or stops being, enabled on an
//   active object (Awake comes first).
// - Start: once, at the start of the frame after it was first enabled, before its first
//   Update; only while it is enabled and active. Components waiting for their Start run by
//   `startPriority` (higher first), then in creation order.
// - Update, LateUpdate every frame; FixedUpdate every physics step; only after Start.
// - OnDestroy: when destroyed, for components that were awakened.
// - OnApplicationPause / OnApplicationFocus / OnApplicationQuit: app lifecycle, sent to
//   enabled components on active objects.
//
// The hooks are public so the engine can see, at compile time, which ones a class
// overrides; a component only joins the per-frame lists it uses.
//
// Derive through ComponentOf: class Shelf : public ComponentOf<Shelf> { ... };
class Component : public Object {
 public:
  Component();
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Scene& scene() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, awakened and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const { return live_; }

  // Raises this component's place in the first-frame order (higher first); content sets it
  // for components that must prepare before others read their state.
  int startPriority = 0;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

  // Physics notifications, sent to the enabled components of a collider's object (and of
  // its body's object, when they differ): trigger volumes entered, overlapped each physics
  // step, and left; contacts begun, held and ended.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}

  // Frame-stepped routines. The routine's first part runs before StartRoutine returns. A
  // routine cannot start on an inactive object (an empty handle is returned). Routines stop
  // when their object is deactivated or destroyed, not when the component is disabled.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();
  bool IsRunning(const RoutineHandle& handle) const;

  // Delayed calls of a method by its registered name. They keep running while the object is
  // inactive and are dropped when the component is destroyed. A delay of 0 runs on the next
  // frame. Unknown names are ignored (false).
  bool Invoke(std::string_view method, float delay);
  bool InvokeRepeating(std::string_view method, float delay, float repeatRate);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view method) const;

  // Shorthands for the owner's components.
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  virtual std::unique_ptr<Component> Clone() const = 0;

  enum Callback : uint8_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };
  virtual uint8_t CallbackMask() const = 0;

 private:
  friend class Scene;
  friend class GameObject;
  friend class RoutineScheduler;
  friend class InvokeQueue;

  Runtime<GameObject*> gameObject_ = nullptr;
  bool enabled_ = true;  // authored, like startPriority and the name
  Runtime<bool> awakened_ = false;
  Runtime<bool> live_ = false;  // OnEnable received, OnDisable not yet
  Runtime<bool> started_ = false;
  Runtime<bool> startQueued_ = false;
  Runtime<bool> destroyed_ = false;
  Runtime<uint32_t> routineCount_ = 0;
  Runtime<uint32_t> invokeCount_ = 0;
  Runtime<uint64_t> creationSeq_ = 0;
  // Place in the Update / FixedUpdate / LateUpdate lists.
  Runtime<std::array<int32_t, 3>> listIndex_{-1, -1, -1};
};

// The base of every concrete component: supplies copying (for instantiation), the method
// table (for calls by name) and the set of per-frame hooks the class overrides.
template <class T, class Base = Component>
class ComponentOf : public Base {
 public:
  std::unique_ptr<Component> Clone() const override {
    if constexpr (std::is_abstract_v<T>) {
      return nullptr;
    } else {
      const AuthoredCopy copying;  // Runtime members of the copy start fresh
      return std::make_unique<T>(static_cast<const T&>(*this));
    }
  }
  const MethodTable& Methods() const override { return StaticMethods(); }
  static const MethodTable& StaticMethods() { return MethodTableOf<T, Base>(); }
  uint8_t CallbackMask() const override {
    uint8_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= Component::kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= Component::kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= Component::kLateUpdate;
    return mask;
  }
};

}  // namespace clinic
