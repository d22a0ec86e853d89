#pragma once

#include "core/IUnlockable.h"
#include "platform/scene/Component.h"

namespace clinic {

// The door to the next clinic. Moving to another world is not offered yet, so buying it
// changes nothing by itself (the area's other targets show what comes next).
class WorldSwap : public ComponentOf<WorldSwap>, public IUnlockable {
 public:
  void Unlock(bool /*unlock*/) override {}
  void JustUnlocked() override {}
};

}  // namespace clinic
