#pragma once

#include "platform/scene/Scene.h"

namespace clinic::content {

// Build index 0: the start screen; tapping it opens the loading screen.
void BuildStart(Scene& scene);
// Build index 1: the loading screen; it opens the world the level number picks.
void BuildLoading(Scene& scene);

}  // namespace clinic::content
