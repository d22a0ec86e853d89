#pragma once

#include "platform/scene/AssetRegistry.h"

namespace clinic::content {

// The hired staff of world 1, one template each, every one in a look of its own with its
// carried stack on its back: "Cashier" (staffs the check-out desk), "Stocker" (product piles
// to shelves), "MaterialCarrier" (the truck's pile, the herb garden and the rail's pile to
// the machines) and "Cleaner" (the beds' waste to the trash can). They walk at
// WorkerMoveSpeed and carry WorkerCarryCapacity. Needs the shared values and the
// characters' animation set.
void RegisterWorkerTemplates(AssetRegistry& registry);

}  // namespace clinic::content
