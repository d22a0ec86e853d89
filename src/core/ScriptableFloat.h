#pragma once

#include "core/ScriptableValue.h"

namespace clinic {

// A shared float (speeds, durations, multipliers).
class ScriptableFloat : public AssetOf<ScriptableFloat, ScriptableValue<float>> {
 public:
  static void DeclareMethods(MethodTable& m) { m.Add<&ScriptableFloat::SetValue>("SetValue"); }
};

}  // namespace clinic
