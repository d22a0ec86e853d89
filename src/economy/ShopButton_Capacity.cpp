/*
 * Copies the current level's capacity into the target inventory; a level without an entry changes
 * nothing.
 */
#include "economy/ShopButton_Capacity.h"

namespace clinic {

void ShopButton_Capacity::Action() {
  if (!targetInventory || CurrentLevel < 0 || CurrentLevel >= static_cast<int>(capacityLevels.size())) return;
  targetInventory->SetCapacity(capacityLevels[CurrentLevel]);
}

}  // namespace clinic
