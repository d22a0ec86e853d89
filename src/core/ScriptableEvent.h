#pragma once

#include "platform/base/Event.h"
#include "platform/scene/ScriptableObject.h"

namespace clinic {

// A shared parameterless event.
class ScriptableEvent : public AssetOf<ScriptableEvent> {
 public:
  clinic::Event<> Event;

  // Calls the listeners in order of subscription.
  void Invoke() { Event.Invoke(); }

  static void DeclareMethods(MethodTable& m) { m.Add<&ScriptableEvent::Invoke>("Invoke"); }
};

}  // namespace clinic
