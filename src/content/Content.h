#pragma once

#include <vector>

#include "platform/scene/Engine.h"

namespace clinic::content {

// The physics layers of the floors the characters stand on.
inline constexpr int kGroundLayer = 8;
inline constexpr int kWaterLayer = 9;

// Registers every shared asset and template of the game (once; later calls do nothing
// until the registry is cleared) and records their authored state.
void RegisterAll();

// The scenes by build index: 0 "Start", 1 "Loading", 2 "World_1".
std::vector<Engine::SceneEntry> SceneList();
// The scene the game opens on launch: the start screen. A tap on it opens the loading
// screen, which opens the world the level number picks.
inline constexpr int kLaunchScene = 0;

}  // namespace clinic::content
