#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/Event.h"
#include "platform/base/Subscription.h"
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
  // Destroyed: its OnDestroy runs or has run.
  bool destroyed() const { return destroyed_; }
  // Destroyed, or its object is (or is about to be, at the end of the frame).
  bool destroying() const;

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
  // frame. A name the component does not declare is a content error (reported, then
  // nothing is scheduled, cancelled or found: false).
  bool Invoke(std::string_view method, float delay);
  bool InvokeRepeating(std::string_view method, float delay, float repeatRate);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view method) const;

  // Listening. A component listens to an event with one of its methods (or a callable);
  // the subscription belongs to the component and the scene drops it when the component is
  // destroyed, so a listener is never called on a destroyed component, whether the event is
  // process-wide or belongs to something that goes first (then nothing is left to remove).
  // Copies of a component (instantiation) start with no subscriptions.
  //
  // Listen hands back an id; a component that listens for a while only (to one object of
  // several in turn, or until the first call) keeps it and stops with StopListening(id).
  struct ListenId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
  };
  template <class C, class... EventArgs, class... MethodArgs>
  ListenId Listen(Event<EventArgs...>& event, void (C::*method)(MethodArgs...)) {
    return Keep(event.Subscribe(Bound(method)));
  }
  template <class... EventArgs, class F>
    requires std::invocable<F&, EventArgs...>
  ListenId Listen(Event<EventArgs...>& event, F&& callable) {
    return Keep(event.Subscribe(Guarded<EventArgs...>(std::forward<F>(callable))));
  }
  // Stops one Listen (the id is emptied); an empty or stale id does nothing.
  void StopListening(ListenId& id);
  // Listening only while enabled: the subscription is dropped when the component is
  // disabled and made again, at the end of the event's list, when it is enabled (before its
  // OnEnable). Call it once, from Awake or later; an event gone meanwhile is not listened
  // to again.
  template <class C, class... EventArgs, class... MethodArgs>
  void ListenWhileEnabled(Event<EventArgs...>& event, void (C::*method)(MethodArgs...)) {
    AddWhileEnabled(event, Bound(method));
  }
  template <class... EventArgs, class F>
    requires std::invocable<F&, EventArgs...>
  void ListenWhileEnabled(Event<EventArgs...>& event, F&& callable) {
    AddWhileEnabled(event, Guarded<EventArgs...>(std::forward<F>(callable)));
  }
  // Drops every subscription made with Listen and ListenWhileEnabled.
  void StopListening();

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

  struct Kept {
    uint64_t id = 0;
    Subscription subscription;
  };
  struct WhileEnabled {
    std::weak_ptr<const void> eventLife;
    std::function<Subscription()> subscribe;  // makes the subscription again
    Subscription current;
  };

  // A method of this component as a listener; skipped once the component is destroyed.
  template <class C, class... MethodArgs>
  auto Bound(void (C::*method)(MethodArgs...)) {
    static_assert(std::derived_from<C, Component>, "Listen takes a method of the component itself");
    C* self = static_cast<C*>(this);
    return [self, method](auto&&... args) {
      if (!static_cast<Component*>(self)->destroyed_) (self->*method)(std::forward<decltype(args)>(args)...);
    };
  }
  template <class... EventArgs, class F>
  auto Guarded(F&& callable) {
    return [self = this, fn = std::forward<F>(callable)](EventArgs... args) mutable {
      if (!self->destroyed_) fn(std::forward<EventArgs>(args)...);
    };
  }
  template <class... EventArgs, class L>
  void AddWhileEnabled(Event<EventArgs...>& event, L listener) {
    WhileEnabled w;
    Event<EventArgs...>* target = &event;
    w.eventLife = event.Watch();
    w.subscribe = [target, listener] { return target->Subscribe(listener); };
    if (live_) w.current = w.subscribe();
    whileEnabled_.push_back(std::move(w));
  }
  ListenId Keep(Subscription subscription);
  void SubscribeWhileEnabled();
  void DropWhileEnabled();
  friend class RoutineScheduler;
  friend class InvokeQueue;

  // True when the component declares `method`; reports the content error otherwise.
  bool KnownMethod(std::string_view method) const;

  Runtime<GameObject*> gameObject_ = nullptr;
  bool enabled_ = true;  // authored, like startPriority and the name
  Runtime<bool> awakened_ = false;
  Runtime<bool> live_ = false;  // OnEnable received, OnDisable not yet
  Runtime<bool> started_ = false;
  Runtime<bool> startQueued_ = false;
  Runtime<bool> destroyed_ = false;
  Runtime<bool> destroyQueued_ = false;  // Destroy was called; it goes at the end of the frame
  Runtime<uint32_t> routineCount_ = 0;
  Runtime<uint32_t> invokeCount_ = 0;
  Runtime<uint64_t> creationSeq_ = 0;
  // Place in the Update / FixedUpdate / LateUpdate lists.
  Runtime<std::array<int32_t, 3>> listIndex_{-1, -1, -1};
  Runtime<std::vector<Kept>> subscriptions_;
  Runtime<std::vector<WhileEnabled>> whileEnabled_;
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
