#pragma once

#include "platform/scene/Scene.h"

namespace clinic::content {

// Builds world 1, the first playable scene (build index 2).
void BuildWorld1(Scene& scene);

}  // namespace clinic::content
