#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace clinic {

// Switches on a target that has no area: at its first frame it tells the target it is
// bought.
class AutoUnlocker : public ComponentOf<AutoUnlocker> {
 public:
  Ref<Component> target;  // must implement IUnlockable

  void Start() override;
};

}  // namespace clinic
