#pragma once

#include "content/SceneBuilder.h"

namespace clinic::content {

// What lies around world 1's lot, to the horizon: a hedge along the lot's edge (open where
// the truck's road runs through), grass beyond it with trees, the town road south of the
// street with houses across it, and the truck's road running on north and south. None of it
// is walkable or takes part in play; it is there so that no camera ever looks past the
// world into empty colour.
void BuildWorld1Surroundings(SceneBuilder& b);

}  // namespace clinic::content
