/*
 * Unlocks the target once at start; one without IUnlockable is skipped.
 */
#include "economy/AutoUnlocker.h"

#include "core/IUnlockable.h"

namespace clinic {

void AutoUnlocker::Start() {
  if (auto* unlockable = dynamic_cast<IUnlockable*>(target.get())) unlockable->Unlock(true);
}

}  // namespace clinic
