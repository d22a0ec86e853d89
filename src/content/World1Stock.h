#pragma once

#include "content/SceneBuilder.h"
#include "content/World1Customers.h"

namespace clinic {
class Animator;
}

namespace clinic::content {

// The stocking and money side of world 1: the player's carrier, the three production lines
// (sources, machines, piles and shelves) and every area's payment pad, whose targets
// include the customers' side (`clinic`).
void BuildWorld1Stock(SceneBuilder& b, GameObject& player, Animator& playerAnim, const ClinicPlaces& clinic);

}  // namespace clinic::content
