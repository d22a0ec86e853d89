#include "platform/scene/Component.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace clinic {

Component::Component() = default;

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
Scene& Component::scene() const { return gameObject_->scene(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (gameObject_ && !gameObject_->destroyed_) scene().Reconcile(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!gameObject_ || destroyed_ || !gameObject_->activeInHierarchy() || gameObject_->destroyed_ ||
      scene().dormant()) {
    return {};
  }
  return scene().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
  if (gameObject_) scene().routines().Stop(handle);
  handle = {};
}

void Component::StopAllRoutines() {
  if (gameObject_) scene().routines().StopAll(*this);
}

bool Component::IsRunning(const RoutineHandle& handle) const {
  return gameObject_ && scene().routines().IsRunning(handle);
}

bool Component::Invoke(std::string_view method, float delay) { return InvokeRepeating(method, delay, 0.0f); }

bool Component::InvokeRepeating(std::string_view method, float delay, float repeatRate) {
  if (!gameObject_ || destroyed_ || scene().dormant()) return false;
  const MethodTable::Method* m = Methods().Find(method);
  if (!m) return false;
  scene().invokes().Add(*this, *m, delay, repeatRate);
  return true;
}

void Component::CancelInvoke() {
  if (gameObject_) scene().invokes().Cancel(*this);
}

void Component::CancelInvoke(std::string_view method) {
  if (gameObject_) scene().invokes().Cancel(*this, method);
}

bool Component::IsInvoking() const { return invokeCount_ > 0; }

bool Component::IsInvoking(std::string_view method) const {
  return gameObject_ && scene().invokes().Has(*this, method);
}

}  // namespace clinic
