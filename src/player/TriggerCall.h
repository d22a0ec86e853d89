#pragma once

#include "platform/scene/Component.h"
#include "platform/base/Event.h"
#include "platform/scene/Ref.h"

namespace clinic {

class Collider;

// Subscribes a component's method to an event so that the call is skipped once the
// component is gone: scene code binds the targets of the relays and zones with it.
template <class C, class... Args>
typename Event<Args...>::Token BindMethod(Event<Args...>& event, C& target, void (C::*method)(Args...)) {
  return event.Add([ref = Ref<C>(&target), method](Args... args) {
    if (C* t = ref.get()) (t->*method)(args...);
  });
}

// Passes its node's trigger notifications on, unfiltered, with the other body's shape.
class TriggerCall : public ComponentOf<TriggerCall> {
 public:
  Event<Collider&> onEnter;
  Event<Collider&> onStay;
  Event<Collider&> onExit;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace clinic
