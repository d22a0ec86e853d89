/*
 * Implements a component's listening, enabling, routines and delayed calls. Subscriptions are held
 * in the component itself, while routines and delayed calls are handed to schedulers of the owning
 * scene. That scene is reached through gameObject_, so methods that may run on an unattached
 * component test the pointer first; transform and scene do not.
 */
#include "platform/scene/Component.h"

#include <string>
#include <utility>

#include "platform/base/ContentError.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace clinic {

Component::Component() = default;

Component::~Component() = default;

bool Component::destroying() const { return destroyed_ || destroyQueued_ || (gameObject_ && gameObject_->destroying()); }

void Component::StopListening() {
  subscriptions_.clear();
  whileEnabled_.clear();
}

Component::ListenId Component::Keep(Subscription subscription) {
  // Process-wide, so an id copied along with a component never names the copy's own.
  static uint64_t lastId = 0;
  // Counting starts at 1, which leaves 0 free to mean an empty id.
  subscriptions_.push_back(Kept{++lastId, std::move(subscription)});
  return ListenId{lastId};
}

void Component::StopListening(ListenId& id) {
  // The caller's id is emptied before the search, so it ends up empty even when it was stale.
  const uint64_t value = std::exchange(id.value, 0);
  if (value == 0) return;
  for (auto it = subscriptions_.begin(); it != subscriptions_.end(); ++it) {
    if (it->id == value) {
      // Out of the list first: dropping the subscription may end an invocation's last use
      // of a callable that refers back here.
      Subscription dropped = std::move(it->subscription);
      subscriptions_.erase(it);
      return;
    }
  }
}

void Component::SubscribeWhileEnabled() {
  for (size_t i = 0; i < whileEnabled_.size(); ++i) {
    WhileEnabled& w = whileEnabled_[i];
    // An entry still subscribed is left alone, or its listener would be called twice. The lifetime
    // test must come before subscribe, which holds a bare pointer to the event.
    if (!w.current.active() && !w.eventLife.expired()) w.current = w.subscribe();
  }
}

void Component::DropWhileEnabled() {
  // The entries themselves stay, so that SubscribeWhileEnabled can renew them later.
  for (WhileEnabled& w : whileEnabled_) w.current.Reset();
}

Transform& Component::transform() const { return gameObject_->transform(); }
Scene& Component::scene() const { return gameObject_->scene(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is already stored when the scene reconciles; without an object, or on a destroyed
  // one, storing it is all that happens.
  if (gameObject_ && !gameObject_->destroyed_) scene().Reconcile(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // The object is tested first because scene() dereferences it.
  if (!gameObject_ || destroyed_ || !gameObject_->activeInHierarchy() || gameObject_->destroyed_ ||
      scene().dormant()) {
    return {};
  }
  return scene().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
  if (gameObject_) scene().routines().Stop(handle);
  // The handle is emptied even when there is no scene to stop the routine in.
  handle = {};
}

void Component::StopAllRoutines() {
  if (gameObject_) scene().routines().StopAll(*this);
}

bool Component::IsRunning(const RoutineHandle& handle) const {
  return gameObject_ && scene().routines().IsRunning(handle);
}

// A repeat rate of 0 stands for a single call, so both forms share the same checks.
bool Component::Invoke(std::string_view method, float delay) { return InvokeRepeating(method, delay, 0.0f); }

bool Component::InvokeRepeating(std::string_view method, float delay, float repeatRate) {
  if (!gameObject_ || destroyed_ || scene().dormant()) return false;
  const MethodTable::Method* m = Methods().Find(method);
  // The lookup has already failed here, so KnownMethod goes on to report the error.
  if (!m) return KnownMethod(method);
  scene().invokes().Add(*this, *m, delay, repeatRate);
  return true;
}

void Component::CancelInvoke() {
  if (gameObject_) scene().invokes().Cancel(*this);
}

void Component::CancelInvoke(std::string_view method) {
  if (gameObject_ && KnownMethod(method)) scene().invokes().Cancel(*this, method);
}

bool Component::IsInvoking() const { return invokeCount_ > 0; }

bool Component::IsInvoking(std::string_view method) const {
  // Even this query reports a content error when the name is not declared.
  return gameObject_ && KnownMethod(method) && scene().invokes().Has(*this, method);
}

bool Component::KnownMethod(std::string_view method) const {
  if (Methods().Find(method)) return true;
  return ContentError::Report(gameObject_ ? gameObject_->name() : name(),
                              "delayed call \"" + std::string(method) + "\": the component has no method of that name");
}

}  // namespace clinic
