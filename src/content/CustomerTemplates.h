#pragma once

#include "platform/scene/AssetRegistry.h"

namespace clinic::content {

// The customers' level table ("CustomerData"), the emoji bubbles ("Emoji_Sick",
// "Emoji_Hurt", "Emoji_Fever" on arrival; "Emoji_Happy", "Emoji_Relieved", "Emoji_Spare"
// when healed), the ordinary customer ("Customer": check-in, shopping, bed, check-out) and
// the zombie ("Zombie": shopping, bed, turning back into a person and paying at its bed).
// Needs the item templates (the cash note) and the shared values.
void RegisterCustomerTemplates(AssetRegistry& registry);

}  // namespace clinic::content
