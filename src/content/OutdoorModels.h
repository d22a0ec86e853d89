#pragma once

#include <glm/vec2.hpp>

#include "platform/render/Model.h"

namespace clinic::content {

// The looks of everything outdoors, each authored once and shared by every copy in the
// world. A model stands with its origin on the ground at the foot of the thing, facing +z.

inline constexpr int kTreeVariants = 3;  // a broad round crown, a tall stacked one, a pine
inline constexpr int kRockVariants = 3;

// A tree about 4.5 m tall on a trunk 0.4 m across (it fits a post of radius 0.35).
const Model& TreeModel(int variant);
// The same trees for the countryside, to be shown without shadows (there are many of them,
// and their shadows never reach the lot): each lays a patch of shade on the grass instead.
const Model& FarTreeModel(int variant);
// A mining rock about 1.5 m across and 1 m tall, a pink gem showing through.
const Model& RockModel(int variant);
// A herb plant on its mound, 0.6 m across.
const Model& CropModel();
// An aloe: a rosette of pointed leaves 1.2 m across.
const Model& AloeModel();
// A flowering bush 1.4 m across.
const Model& BushModel();
// What the pond holds, over a 6 m square centred at the origin with its water 0.25 m down: the
// water's surface, lily pads, reeds in a corner and a rim of stones along every edge.
const Model& PondModel();
// One stretch of hedge, kHedgeStretch long along x and 0.85 m thick, about 1.2 m tall.
inline constexpr float kHedgeStretch = 2.5f;
const Model& HedgeModel();
// One stretch of white picket fence, kFenceStretch long along x, 0.8 m tall, a post at -x.
inline constexpr float kFenceStretch = 2.0f;
const Model& FenceModel();
// A house 6 m wide (x) and 5 m deep under a pitched roof, its door on the +z gable end and
// windows front and back. Tints: 0 the walls, 1 the roof, 2 the door.
const Model& HouseModel();
// A street lamp 3.4 m tall.
const Model& StreetLampModel();
// A park bench 2 m long and 0.6 m deep, sat on facing +z.
const Model& BenchModel();

// Which of `variants` looks stands at `at`: scattered by position, so that a row of things
// does not repeat one look and a thing keeps its look from run to run.
int VariantAt(glm::vec2 at, int variants);

}  // namespace clinic::content
