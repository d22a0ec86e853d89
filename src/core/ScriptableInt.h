#pragma once

#include <string>

#include "core/ILoadable.h"
#include "core/ScriptableValue.h"

namespace clinic {

// A shared int that can be kept in the preference store under its own key, one value for
// the whole game (no world prefix).
class ScriptableInt : public AssetOf<ScriptableInt, ScriptableValue<int>>, public ILoadable {
 public:
  std::string saveKey;
  int defaultValue = 0;

  const std::string& Key() const { return saveKey; }

  // Drops every listener, then takes the stored value (or defaultValue when there is
  // none) without notifying. Components subscribe after loading.
  void Load() override;
  void Save() override;

  static void DeclareMethods(MethodTable& m);
};

}  // namespace clinic
