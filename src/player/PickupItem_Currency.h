#pragma once

#include "player/PickupItem.h"

namespace clinic {

class Inventory;
class ItemType;

// Money or gems lying on the ground: any carrier touching it adds its value straight to
// the authored inventory.
class PickupItem_Currency : public ComponentOf<PickupItem_Currency, PickupItem> {
 public:
  // Authored.
  ItemType* type = nullptr;
  Inventory* targetInventory = nullptr;

  void Collect(Container& catcher) override;
};

}  // namespace clinic
