#pragma once

#include "platform/scene/Component.h"
#include "platform/base/Event.h"
#include "platform/scene/Ref.h"

namespace clinic {

class Collider;

// Subscribes a component's method to an event for as long as the component lives: scene
// code binds the targets of the relays and zones with it.
template <class C, class... Args>
void BindMethod(Event<Args...>& event, C& target, void (C::*method)(Args...)) {
  target.Listen(event, method);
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
