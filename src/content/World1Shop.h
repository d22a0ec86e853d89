#pragma once

#include <functional>
#include <string_view>

#include "content/SceneBuilder.h"

namespace clinic::content {

// The upgrade shop of world 1: the button on the screen that opens it and the panel with
// its Player, Clinic and Staff tabs. Every upgrade writes shared values gameplay reads; the
// levels bought in earlier runs take effect when the scene is made.
void BuildWorld1Shop(SceneBuilder& b);

// The cash the shop's upgrades cost from level 0 up to the levels `levelOf` gives for each
// upgrade's store key (the money a saved game has spent in the shop, bought with cash).
long long World1ShopCashSpent(const std::function<int(std::string_view key)>& levelOf);

}  // namespace clinic::content
