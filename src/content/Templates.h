#pragma once

#include "platform/scene/AssetRegistry.h"

namespace clinic::content {

// Registers the shared templates and the assets that refer to them: the joystick (and
// the provider that makes it), the water splash burst, the characters' animation set.
void RegisterTemplates(AssetRegistry& registry);

}  // namespace clinic::content
