#pragma once

#include "core/IUnlockable.h"
#include "platform/scene/Component.h"

namespace clinic {

// A switch between clinics. Moving to another world is not offered yet, so buying it
// changes nothing by itself.
class WorldSwitch : public ComponentOf<WorldSwitch>, public IUnlockable {
 public:
  void Unlock(bool /*unlock*/) override {}
  void JustUnlocked() override {}
};

}  // namespace clinic
