#pragma once

#include <typeinfo>

#include "core/GameEvent.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace clinic {

GameEventBase* FindRegisteredEvent(const std::type_info& type);

// An event type with one live instance, reached statically.
template <class T>
class SimpleGameEvent : public GameEvent {
 public:
  static inline Ref<T> EventObject;

  void OnAwake() override { EventObject = Ref<T>(dynamic_cast<T*>(FindRegisteredEvent(typeid(T)))); }

  static void Invoke() {
    if (EventObject) EventObject->Raise();
  }
  // The component listens with `method` for as long as it lives.
  template <class C>
  static void Register(C& listener, void (C::*method)()) {
    if (EventObject) listener.Listen(EventObject->listener, method);
  }
  static bool IsActive() { return EventObject && EventObject->isActive; }
};

}  // namespace clinic
