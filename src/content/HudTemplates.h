#pragma once

#include "platform/scene/AssetRegistry.h"

namespace clinic::content {

// Registers the pooled pieces of the amount displays: "InventorySlot", a counter slot (a
// dark rounded backdrop, the kind's icon, its number, a check mark); "PriceSlot", a line
// of a pad's price board (the same on a pale world label, ticked off once paid);
// "CashIcon", the note icon that flies to the money counter; and "CashPopup", the "+N"
// that rises over a cash stack while money is collected there.
void RegisterHudTemplates(AssetRegistry& registry);

}  // namespace clinic::content
