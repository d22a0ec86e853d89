#include "content/World1Surroundings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "content/OutdoorModels.h"
#include "content/Palette.h"
#include "content/Tuning.h"
#include "platform/base/Maths.h"

namespace clinic::content {
namespace {

constexpr float kLot = 20.0f;      // the lot is the square ±kLot
constexpr float kFar = 90.0f;      // the scenery reaches this far in every direction
constexpr float kRoadWest = -20.0f, kRoadEast = -16.0f;  // the truck's road
constexpr float kTownRoadNorth = -23.0f, kTownRoadSouth = -30.0f;

// A straight run of `look` stretches from `from` to `to` on the floor, on a solid footprint
// `height` tall and `thickness` thick that walkers go round; each stretch is squeezed or
// pulled a little so that whole stretches fill the run.
GameObject& Run(SceneBuilder& b, GameObject& parent, const std::string& name, glm::vec2 from, glm::vec2 to,
                float height, float thickness, const Model& look, float stretch, bool shadows) {
  const glm::vec2 d = to - from;
  const float length = glm::length(d);
  const float yaw = glm::degrees(std::atan2(d.x, d.y)) - 90.0f;  // the run's length lies along its x
  const glm::vec2 centre = (from + to) * 0.5f;
  GameObject& run = b.Solid(name, {centre.x, 0.0f, centre.y}, {length + thickness, height, thickness}, yaw, &parent);
  const int count = std::max(1, static_cast<int>(std::round(length / stretch)));
  const float step = length / static_cast<float>(count);
  for (int k = 0; k < count; ++k) {
    const glm::vec2 at = from + d * ((static_cast<float>(k) + 0.5f) / static_cast<float>(count));
    GameObject& piece = b.Object("Stretch", {at.x, 0.0f, at.y}, Maths::Euler({0.0f, yaw, 0.0f}), &run);
    piece.transform().SetLocalScale({step / stretch, 1.0f, 1.0f});
    b.Look(piece, look).castShadows = shadows;
  }
  return run;
}

void Hedge(SceneBuilder& b, GameObject& parent, const std::string& name, glm::vec2 from, glm::vec2 to) {
  Run(b, parent, name, from, to, 1.1f, 0.8f, HedgeModel(), kHedgeStretch, true);
}

// A tree of the countryside, its look picked by where it stands. Casting no shadow: the
// town's trees and houses stand far more often in the sun's reach of the view than in the
// view, and the shadow map would draw them every frame.
void Tree(SceneBuilder& b, GameObject& parent, int i, glm::vec2 at, float size) {
  GameObject& tree = b.Object("FarTree" + std::to_string(i), {at.x, 0.0f, at.y}, &parent);
  tree.transform().SetLocalScale(glm::vec3(size));
  b.Look(tree, FarTreeModel(VariantAt(at, kTreeVariants))).castShadows = false;
}

// A house across the town road, facing it, with a bush by its door and a tree behind; the
// colours and the width change from house to house.
void House(SceneBuilder& b, GameObject& parent, int i, float x) {
  constexpr float kZ = -35.0f;
  GameObject& house = b.Object("House" + std::to_string(i), {x, 0.0f, kZ}, &parent);
  house.transform().SetLocalScale({(5.0f + static_cast<float>(i % 3)) / 6.0f, 1.0f, 1.0f});
  ModelRenderer& look = b.Look(house, HouseModel());
  look.castShadows = false;
  look.tints[0] = kOutdoors.walls[i % 5];
  look.tints[1] = kOutdoors.roofs[(i * 2 + i / 3) % 3];
  look.tints[2] = kOutdoors.doors[(i + 1) % 3];
  const float side = i % 2 ? 1.0f : -1.0f;
  // Beside the house, not under it: the house is stretched to its width.
  b.Look(b.Object("Bush", {x + side * 3.9f, 0.0f, kZ + 1.5f}, &parent), BushModel()).castShadows = false;
  Tree(b, parent, i + 1000, {x - side * 1.5f, kZ - 5.5f}, 0.9f + 0.1f * static_cast<float>(i % 3));
}

}  // namespace

void BuildWorld1Surroundings(SceneBuilder& b) {
  GameObject& around = b.Object("Surroundings");
  // The land beyond the lot, just under the lot's floor so that the two never fight.
  // It stops at the lot's edge: under the lot it would only be drawn over, and it would
  // cover the pond, whose water lies below it.
  b.Patch("CountrysideNorth", {-kFar, kLot}, {kFar, kFar}, kPalette.grass, -0.04f, &around);
  b.Patch("CountrysideSouth", {-kFar, -kFar}, {kFar, -kLot}, kPalette.grass, -0.04f, &around);
  b.Patch("CountrysideWest", {-kFar, -kLot}, {-kLot, kLot}, kPalette.grass, -0.04f, &around);
  b.Patch("CountrysideEast", {kLot, -kLot}, {kFar, kLot}, kPalette.grass, -0.04f, &around);
  // The truck's road runs on to the north and south, the town road crosses south of the
  // street, with a pavement between them and white dashes down its middle.
  // The first stretch north can be walked (the truck comes that way); a barrier ends it.
  b.Floor("RoadNorthFloor", {kRoadWest, kLot}, {kRoadEast, kLot + 20.0f}, "Ground", 0.0f, kPalette.road, &around);
  b.Wall("RoadBarrier", {kRoadWest - 0.8f, kLot + 20.4f}, {kRoadEast + 0.8f, kLot + 20.4f}, kPalette.bin, &around,
         1.0f, 0.3f);
  b.Patch("RoadNorth", {kRoadWest, kLot + 20.0f}, {kRoadEast, kFar}, kPalette.road, -0.02f, &around);
  b.Patch("RoadSouth", {kRoadWest, kTownRoadNorth}, {kRoadEast, -kLot}, kPalette.road, -0.02f, &around);
  b.Patch("Pavement", {-kFar, kTownRoadNorth}, {kFar, -kLot}, kPalette.pavement, -0.03f, &around);
  b.Patch("TownRoad", {-kFar, kTownRoadSouth}, {kFar, kTownRoadNorth}, kPalette.asphalt, -0.02f, &around);
  for (float x = -kFar + 2.0f; x < kFar; x += 6.0f) {
    b.Patch("Dash", {x, -26.65f}, {x + 3.0f, -26.35f}, kPalette.lane, -0.01f, &around);
  }
  b.Patch("FarPavement", {-kFar, -32.0f}, {kFar, kTownRoadSouth}, kPalette.pavement, -0.03f, &around);

  // The hedge around the lot, open where the truck's road and the street run through.
  GameObject& hedges = b.Object("Hedges", {}, &around);
  Hedge(b, hedges, "HedgeNorth", {kRoadEast + 0.4f, kLot + 0.4f}, {kLot + 0.4f, kLot + 0.4f});
  Hedge(b, hedges, "HedgeEast", {kLot + 0.4f, -kLot - 0.4f}, {kLot + 0.4f, kLot + 0.4f});
  Hedge(b, hedges, "HedgeWest", {kRoadWest - 0.4f, -kLot - 0.4f}, {kRoadWest - 0.4f, kLot + 20.4f});
  Hedge(b, hedges, "HedgeRoadEast", {kRoadEast + 0.4f, kLot + 0.4f}, {kRoadEast + 0.4f, kLot + 20.4f});
  // A white picket fence between the street and the town's pavement, street lamps along it.
  Run(b, hedges, "StreetFence", {-kLot - 0.8f, -kLot - 0.3f}, {kLot + 0.8f, -kLot - 0.3f}, 0.8f, 0.15f, FenceModel(),
      kFenceStretch, false);
  GameObject& lamps = b.Object("StreetLamps", {}, &around);
  for (float x = -78.0f; x <= 78.0f; x += 12.0f) {
    if (x > kRoadWest - 1.0f && x < kRoadEast + 1.0f) continue;  // the truck's road
    b.Look(b.Object("StreetLamp", {x, 0.0f, kTownRoadNorth + 0.6f}, &lamps), StreetLampModel()).castShadows = false;
  }

  // Trees in the fields around, houses across the town road.
  GameObject& scenery = b.Object("Scenery", {}, &around);
  int i = 0;
  for (float x = -80.0f; x <= 80.0f; x += 9.0f) {
    for (float z : {25.0f, 33.0f, 44.0f}) {
      if (x > kRoadWest - 3.0f && x < kRoadEast + 3.0f) continue;  // the road
      const float jitter = static_cast<float>((i * 37) % 7) - 3.0f;
      Tree(b, scenery, i, {x + jitter, z + jitter * 0.6f}, 1.0f + 0.1f * static_cast<float>(i % 4));
      ++i;
    }
  }
  for (float x : {-34.0f, -27.0f}) {
    for (float z = -14.0f; z <= 18.0f; z += 8.0f) Tree(b, scenery, i++, {x, z}, 1.1f);
  }
  for (float x : {27.0f, 35.0f}) {
    for (float z = -14.0f; z <= 18.0f; z += 8.0f) Tree(b, scenery, i++, {x, z + 3.0f}, 1.0f);
  }
  int house = 0;
  for (float x = -60.0f; x <= 60.0f; x += 10.0f) House(b, scenery, house++, x);
}

}  // namespace clinic::content
