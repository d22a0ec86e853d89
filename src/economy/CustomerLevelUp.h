#pragma once

#include "core/ScriptableInt.h"
#include "core/IUnlockable.h"
#include "platform/scene/Component.h"

namespace clinic {

// Buying its area lets a better class of customer come: the shared customer level goes up
// by one. At later launches the level is already stored, so Unlock does nothing.
class CustomerLevelUp : public ComponentOf<CustomerLevelUp>, public IUnlockable {
 public:
  ScriptableInt* customerLevel = nullptr;

  void Unlock(bool /*unlock*/) override {}
  void JustUnlocked() override;
};

}  // namespace clinic
