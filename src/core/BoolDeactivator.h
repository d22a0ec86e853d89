#pragma once

#include "core/ScriptableBool.h"
#include "platform/scene/Component.h"

namespace clinic {

// Shows or hides its own object with a shared bool: active exactly when the bool differs
// from `reverse`. It stays subscribed while hidden, so the bool can bring it back.
class BoolDeactivator : public ComponentOf<BoolDeactivator> {
 public:
  bool reverse = false;
  bool defaultActive = true;
  ScriptableBool* targetEvent = nullptr;

  void Awake() override;

  void Activate(bool active);

  static void DeclareMethods(MethodTable& m) { m.Add<&BoolDeactivator::Activate>("Activate"); }
};

}  // namespace clinic
