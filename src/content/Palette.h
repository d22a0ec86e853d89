#pragma once

#include <glm/vec4.hpp>

namespace clinic::content {

// The colours of the whole game, in one place: bright, clean and a little warm, so the clinic
// reads at a glance on a small screen. Ground and building first, then what stands on it.
// The characters' clothes are with their looks (Tuning.h); the player's teal is theirs alone.

// The ground, the building and the things the first blockout was made of.
struct Palette {
  glm::vec4 grass{0.55f, 0.76f, 0.42f, 1};
  glm::vec4 water{0.30f, 0.62f, 0.86f, 1};
  glm::vec4 tiles{0.96f, 0.91f, 0.80f, 1};
  glm::vec4 road{0.42f, 0.42f, 0.45f, 1};
  glm::vec4 pavement{0.72f, 0.71f, 0.68f, 1};
  glm::vec4 soil{0.55f, 0.40f, 0.26f, 1};
  glm::vec4 wardFloor{0.78f, 0.90f, 0.93f, 1};
  glm::vec4 wall{0.96f, 0.96f, 0.97f, 1};
  glm::vec4 desk{0.63f, 0.47f, 0.33f, 1};
  glm::vec4 machine{0.45f, 0.62f, 0.78f, 1};
  glm::vec4 shelf{0.85f, 0.75f, 0.55f, 1};
  glm::vec4 metal{0.60f, 0.62f, 0.66f, 1};
  glm::vec4 bay{0.95f, 0.80f, 0.20f, 1};
  glm::vec4 bed{0.98f, 0.98f, 1.00f, 1};
  glm::vec4 bin{0.30f, 0.55f, 0.35f, 1};
  glm::vec4 bark{0.45f, 0.32f, 0.20f, 1};
  glm::vec4 leaves{0.33f, 0.62f, 0.30f, 1};
  glm::vec4 rock{0.60f, 0.58f, 0.56f, 1};
  glm::vec4 hedge{0.27f, 0.52f, 0.27f, 1};
  glm::vec4 asphalt{0.34f, 0.35f, 0.38f, 1};
  glm::vec4 lane{0.96f, 0.96f, 0.92f, 1};
  glm::vec4 gravel{0.78f, 0.72f, 0.62f, 1};
  glm::vec4 house{0.93f, 0.86f, 0.74f, 1};
  glm::vec4 roof{0.78f, 0.38f, 0.32f, 1};
};
inline constexpr Palette kPalette{};

// ---- The clinic's furniture: beds, desks, the trash can, planters -------------------------

// ---- Production: machines, the truck, the conveyor, shelves -------------------------------

// ---- Outdoors: trees, rocks, crops, aloe, bushes, the pond ---------------------------------

}  // namespace clinic::content
