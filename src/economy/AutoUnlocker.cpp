#include "economy/AutoUnlocker.h"

#include "economy/IUnlockable.h"

namespace clinic {

void AutoUnlocker::Start() {
  if (auto* unlockable = dynamic_cast<IUnlockable*>(target.get())) unlockable->Unlock(true);
}

}  // namespace clinic
