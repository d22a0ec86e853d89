/*
 * Raises a shared level by one per purchase; at INT_MAX it stays, since adding one would overflow.
 */
#include "economy/Unlockable_Upgrade.h"

#include <climits>

namespace clinic {

void Unlockable_Upgrade::JustUnlocked() {
  if (!targetLevel) return;
  const int level = targetLevel->Value();
  targetLevel->SetValue(level < INT_MAX ? level + 1 : level);
}

}  // namespace clinic
