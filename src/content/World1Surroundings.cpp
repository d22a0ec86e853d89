#include "content/World1Surroundings.h"

#include <string>

#include "content/Tuning.h"
#include "platform/base/Maths.h"

namespace clinic::content {
namespace {

constexpr float kLot = 20.0f;      // the lot is the square ±kLot
constexpr float kFar = 90.0f;      // the scenery reaches this far in every direction
constexpr float kRoadWest = -20.0f, kRoadEast = -16.0f;  // the truck's road
constexpr float kTownRoadNorth = -23.0f, kTownRoadSouth = -30.0f;

// A hedge along the lot's edge from `from` to `to`: a solid green bank, lighter on top.
void Hedge(SceneBuilder& b, GameObject& parent, const std::string& name, glm::vec2 from, glm::vec2 to) {
  GameObject& hedge = b.Wall(name, from, to, kPalette.hedge, &parent, 1.1f, 0.8f);
  b.Shape(hedge, PrimitiveShape::Box, {glm::length(to - from) + 0.9f, 0.12f, 0.9f}, kPalette.leaves,
          {0.0f, 1.1f, 0.0f})
      .castShadows = false;
}

// A tree of the countryside: trunk and a round crown.
void Tree(SceneBuilder& b, GameObject& parent, int i, glm::vec2 at, float size) {
  GameObject& tree = b.Object("FarTree" + std::to_string(i), {at.x, 0.0f, at.y}, &parent);
  b.Shape(tree, PrimitiveShape::Cylinder, {0.35f * size, 1.6f * size, 0.35f * size}, kPalette.bark,
          {0.0f, 0.8f * size, 0.0f});
  b.Shape(tree, PrimitiveShape::Sphere, {2.2f * size, 2.0f * size, 2.2f * size},
          i % 3 == 0 ? kPalette.hedge : kPalette.leaves, {0.0f, 2.3f * size, 0.0f});
}

// A house across the town road: walls, a pitched roof of two slabs, a door and windows.
void House(SceneBuilder& b, GameObject& parent, int i, float x) {
  const float width = 5.0f + static_cast<float>(i % 3);
  GameObject& house = b.Object("House" + std::to_string(i), {x, 0.0f, -35.0f}, &parent);
  b.Shape(house, PrimitiveShape::Box, {width, 3.2f, 5.0f}, i % 2 ? kPalette.house : kPalette.wall, {0.0f, 1.6f, 0.0f});
  for (float side : {-1.0f, 1.0f}) {
    GameObject& slab = b.Object("Roof", {x, 3.9f, -35.0f + side * 1.3f}, Maths::Euler({side * 32.0f, 0.0f, 0.0f}),
                                &house);
    b.Shape(slab, PrimitiveShape::Box, {width + 0.4f, 0.2f, 3.2f}, kPalette.roof);
  }
  b.Shape(house, PrimitiveShape::Box, {1.0f, 2.0f, 0.1f}, kPalette.desk, {0.0f, 1.0f, 2.52f});
  for (float wx : {-width * 0.3f, width * 0.3f}) {
    b.Shape(house, PrimitiveShape::Box, {1.0f, 0.9f, 0.1f}, kPalette.water, {wx, 1.9f, 2.52f});
  }
}

}  // namespace

void BuildWorld1Surroundings(SceneBuilder& b) {
  GameObject& around = b.Object("Surroundings");
  // The land beyond the lot, just under the lot's floor so that the two never fight.
  b.Patch("Countryside", {-kFar, -kFar}, {kFar, kFar}, kPalette.grass, -0.04f, &around);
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
  // A low white fence between the street and the town's pavement.
  b.Wall("StreetFence", {-kLot - 0.8f, -kLot - 0.3f}, {kLot + 0.8f, -kLot - 0.3f}, kPalette.lane, &hedges, 0.8f, 0.15f);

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
