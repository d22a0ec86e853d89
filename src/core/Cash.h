#pragma once

#include <string>

#include "core/SimpleGameResource.h"

namespace clinic {

// The player's money shown by the money label, kept under "PlayerMoney".
class Cash : public AssetOf<Cash, SimpleGameResource<Cash, IntGameResource>> {
 public:
  std::string PrefsKey() const override { return "PlayerMoney"; }
};

}  // namespace clinic
