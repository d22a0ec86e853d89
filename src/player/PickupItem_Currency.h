#pragma once

#include "player/PickupItem.h"

namespace clinic {

class Inventory;
class ItemType;
class MoneyPopUp;

// Money or gems lying on the ground: any carrier touching it adds its value straight to
// the authored inventory, and the value rises from where it lay as a "+N" (when a popup
// template is set).
class PickupItem_Currency : public ComponentOf<PickupItem_Currency, PickupItem> {
 public:
  // Authored.
  ItemType* type = nullptr;
  Inventory* targetInventory = nullptr;
  MoneyPopUp* collect_popup = nullptr;  // a template

  void Collect(Container& catcher) override;
};

}  // namespace clinic
