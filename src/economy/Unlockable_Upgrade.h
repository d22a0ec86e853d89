#pragma once

#include "core/ScriptableInt.h"
#include "core/IUnlockable.h"
#include "platform/scene/Component.h"

namespace clinic {

// Buying its area raises a shared level (the player's level, the lobby's decor) by one. At
// later launches the level is already stored, so Unlock does nothing.
class Unlockable_Upgrade : public ComponentOf<Unlockable_Upgrade>, public IUnlockable {
 public:
  ScriptableInt* targetLevel = nullptr;

  void Unlock(bool /*unlock*/) override {}
  void JustUnlocked() override;
};

}  // namespace clinic
