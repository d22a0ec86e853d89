#pragma once

#include "core/ScriptableEvent.h"
#include "platform/scene/CallList.h"
#include "platform/scene/Component.h"

namespace clinic {

// Runs its call list the first time a shared event is raised after its creation.
class EventReciever : public ComponentOf<EventReciever> {
 public:
  ScriptableEvent* targetEvent = nullptr;
  CallList calls;

  void Awake() override;

  // Stops listening first, so only the first raise reaches the calls.
  void Call();

  static void DeclareMethods(MethodTable& m) { m.Add<&EventReciever::Call>("Call"); }

 private:
  ListenId listening_;
};

}  // namespace clinic
