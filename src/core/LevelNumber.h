#pragma once

#include <string>

#include "core/GameResourceOf.h"

namespace clinic {

// The level number that picks the scene the loading screen opens, kept under "LN".
class LevelNumber : public AssetOf<LevelNumber, IntGameResource> {
 public:
  std::string PrefsKey() const override { return "LN"; }

  // The level number of the current resource manager (the default value when none).
  static int Value();
  static void SetValue(int v);
};

}  // namespace clinic
