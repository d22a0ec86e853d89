#pragma once

#include "core/ScriptableValue.h"

namespace clinic {

// A shared bool (spawn switches, unlock flags).
class ScriptableBool : public AssetOf<ScriptableBool, ScriptableValue<bool>> {
 public:
  // Sets the value without notifying anybody; for authored call lists.
  void ForceValue(bool value) { _value = value; }

  static void DeclareMethods(MethodTable& m) {
    m.Add<&ScriptableBool::SetValue>("SetValue");
    m.Add<&ScriptableBool::ForceValue>("ForceValue");
  }
};

}  // namespace clinic
