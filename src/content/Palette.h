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
  glm::vec4 tiles{0.93f, 0.91f, 0.86f, 1};
  glm::vec4 road{0.42f, 0.42f, 0.45f, 1};
  glm::vec4 pavement{0.72f, 0.71f, 0.68f, 1};
  glm::vec4 soil{0.55f, 0.40f, 0.26f, 1};
  glm::vec4 wardFloor{0.80f, 0.90f, 0.95f, 1};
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

// Greens from sunny lime to deep shade so trees side by side read apart, stones a little
// warm, the neighbourhood's houses in soft sweet colours under strong roofs.
struct OutdoorPalette {
  glm::vec4 shade{0.40f, 0.58f, 0.32f, 1};  // the grass in a far tree's shade
  glm::vec4 bark{0.52f, 0.36f, 0.22f, 1};
  glm::vec4 leafLight{0.55f, 0.78f, 0.34f, 1};
  glm::vec4 leaf{0.36f, 0.66f, 0.30f, 1};
  glm::vec4 leafDeep{0.24f, 0.52f, 0.27f, 1};
  glm::vec4 pine{0.20f, 0.47f, 0.30f, 1};
  glm::vec4 stone{0.67f, 0.65f, 0.62f, 1};
  glm::vec4 stoneWarm{0.76f, 0.70f, 0.62f, 1};
  glm::vec4 gem{0.90f, 0.40f, 0.80f, 1};  // the glint that says a rock is worth mining
  glm::vec4 herb{0.42f, 0.78f, 0.32f, 1};
  glm::vec4 herbTip{0.70f, 0.90f, 0.40f, 1};
  glm::vec4 mound{0.50f, 0.36f, 0.24f, 1};
  glm::vec4 aloe{0.47f, 0.74f, 0.50f, 1};
  glm::vec4 petalPink{0.98f, 0.58f, 0.70f, 1};
  glm::vec4 petalYellow{1.00f, 0.86f, 0.35f, 1};
  glm::vec4 hedge{0.25f, 0.54f, 0.27f, 1};
  glm::vec4 hedgeTop{0.35f, 0.63f, 0.31f, 1};
  glm::vec4 waterSurface{0.62f, 0.86f, 0.98f, 0.45f};  // over the pond's bed: the player wades
  glm::vec4 lilyPad{0.38f, 0.70f, 0.34f, 1};
  glm::vec4 reed{0.52f, 0.66f, 0.32f, 1};
  glm::vec4 benchWood{0.78f, 0.54f, 0.32f, 1};
  glm::vec4 ironwork{0.26f, 0.28f, 0.32f, 1};
  glm::vec4 picket{0.98f, 0.97f, 0.93f, 1};
  glm::vec4 lampPost{0.24f, 0.30f, 0.40f, 1};
  glm::vec4 lampGlass{1.00f, 0.94f, 0.66f, 1};
  glm::vec4 window{0.64f, 0.84f, 0.96f, 1};
  glm::vec4 chimney{0.62f, 0.36f, 0.30f, 1};
  // The houses' walls, roofs and doors (ModelRenderer tints 0, 1 and 2 of the house).
  glm::vec4 walls[5]{{0.98f, 0.93f, 0.82f, 1},
                     {0.99f, 0.82f, 0.72f, 1},
                     {0.78f, 0.88f, 0.98f, 1},
                     {1.00f, 0.94f, 0.62f, 1},
                     {0.92f, 0.84f, 0.95f, 1}};
  glm::vec4 roofs[3]{{0.80f, 0.34f, 0.30f, 1}, {0.40f, 0.46f, 0.62f, 1}, {0.90f, 0.55f, 0.30f, 1}};
  glm::vec4 doors[3]{{0.55f, 0.34f, 0.22f, 1}, {0.85f, 0.30f, 0.34f, 1}, {0.28f, 0.40f, 0.70f, 1}};
};
inline constexpr OutdoorPalette kOutdoors{};

}  // namespace clinic::content
