#pragma once

#include <typeinfo>

#include "core/GameEvent.h"

namespace clinic {

GameEventBase* FindRegisteredEvent(const std::type_info& type);

// An event type with one live instance, reached statically.
template <class T>
class SimpleGameEvent : public GameEvent {
 public:
  static inline T* EventObject = nullptr;

  void OnAwake() override { EventObject = dynamic_cast<T*>(FindRegisteredEvent(typeid(T))); }

  static void Invoke() {
    if (EventObject) EventObject->Raise();
  }
  template <class C>
  static void Register(C* object, void (C::*method)()) {
    if (EventObject) EventObject->listener.Add(object, method);
  }
  template <class C>
  static void UnRegister(C* object, void (C::*method)()) {
    if (EventObject) EventObject->listener.Remove(object, method);
  }
  static bool IsActive() { return EventObject && EventObject->isActive; }
};

}  // namespace clinic
