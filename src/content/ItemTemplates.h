#pragma once

#include "platform/scene/AssetRegistry.h"

namespace clinic::content {

// The 3-D visual of every item kind (its Drop), the Herb pickup and the cash note, each a
// pooled template. Needs the item kinds registered first.
void RegisterItemTemplates(AssetRegistry& registry);

}  // namespace clinic::content
