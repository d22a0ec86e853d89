#include "player/PickupItem_Currency.h"

#include "core/Inventory.h"

namespace clinic {

void PickupItem_Currency::Collect(Container& /*catcher*/) {
  if (collected()) return;
  MarkCollected();
  // Whoever touched it, the value goes to the authored inventory (the player's wallet).
  if (targetInventory && type) targetInventory->TryAdd(type, Value());
  Deactive();
}

}  // namespace clinic
