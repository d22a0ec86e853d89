#pragma once

#include "platform/scene/AssetRegistry.h"

namespace clinic::content {

// Registers the screen's pooled pieces: "InventorySlot", a counter slot (a dark rounded
// backdrop, the kind's icon, its number, a check mark), and "CashIcon", the note icon that
// flies to the money counter, and "CashPopup", the "+N" that rises over a cash stack
// while money is collected there.
void RegisterHudTemplates(AssetRegistry& registry);

}  // namespace clinic::content
