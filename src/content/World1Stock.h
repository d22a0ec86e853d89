#pragma once

#include "content/SceneBuilder.h"

namespace clinic {
class Animator;
}

namespace clinic::content {

// The stocking and money side of world 1: the player's carrier, the three production lines
// (sources, machines, piles and shelves), the cash stacks and every area's payment pad.
void BuildWorld1Stock(SceneBuilder& b, GameObject& player, Animator& playerAnim);

}  // namespace clinic::content
