/*
 * Assembles the outdoor models from primitives, seeded blobs and two extruded outlines. Each
 * accessor keeps its models in function-local statics, constructed on first use and shared by
 * later calls. Trees and rocks come in variants: a helper adds the parts for one number, and the
 * accessor wraps whatever number it is given into range. VariantAt supplies such a number from a
 * position. The far trees include the near ones, so a change to a tree shows in both.
 */
#include "content/OutdoorModels.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "content/Palette.h"
#include "platform/base/Maths.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshData.h"

namespace clinic::content {
namespace {

const OutdoorPalette& P = kOutdoors;

// Every mesh is one draw a frame, so the outdoors makes do with few: three blob patterns
// (crowns, bushes, hedge tops and stones alike), the hedge's bevelled box, the pickets and
// the house's end wall; everything else is the plain shapes the rest of the world uses.
constexpr uint32_t kLeafy[] = {1, 2, 3};
// The stones borrow the leaves' seeds and roughness through the two aliases below, so changing
// either reshapes rocks, mounds and pond rim as well. Giving stones values of their own would add
// meshes to draw.
constexpr float kLeafRough = 0.22f;
constexpr const uint32_t* kCraggy = kLeafy;
constexpr float kStoneRough = kLeafRough;

// Adds `mesh` leaning `lean` degrees out from upright towards `yaw`, its foot at `foot`.
Model::Part& Leaning(Model& m, PrimitiveShape shape, glm::vec3 size, glm::vec3 foot, float lean, float yaw,
                     glm::vec4 colour) {
  // Parts are placed by their centre, so the centre is moved half the length along the leaned axis
  // to keep the foot where it was asked for. A leaf 0.85 long leaning 42 degrees has its centre
  // about 0.32 above its foot and 0.28 out from it. Turn gets the same angles, so place and
  // direction agree.
  const glm::vec3 turn{lean, yaw, 0.0f};
  const glm::vec3 up = Maths::Euler(turn) * glm::vec3(0.0f, 1.0f, 0.0f);
  return m.Add(shape, size, foot + up * (0.5f * size.y), colour).Turn(turn);
}

void AddTree(Model& m, int variant) {
  switch (variant) {
    case 0:  // broad and round
      m.Add(PrimitiveShape::Cylinder, {0.42f, 2.2f, 0.42f}, {0.0f, 1.1f, 0.0f}, P.bark);
      // The crown's nominal underside is at 1.95, below the trunk's top at 2.2, so the rough lump
      // leaves no gap above the trunk.
      m.Blob({2.6f, 2.1f, 2.5f}, kLeafy[0], kLeafRough, {0.0f, 3.0f, 0.0f}, P.leaf);
      m.Blob({1.5f, 1.3f, 1.5f}, kLeafy[1], kLeafRough, {0.75f, 3.75f, -0.3f}, P.leafLight);
      m.Blob({1.4f, 1.2f, 1.4f}, kLeafy[2], kLeafRough, {-0.85f, 2.6f, 0.45f}, P.leafDeep);
      break;
    case 1:  // tall, three crowns stacked
      m.Add(PrimitiveShape::Cylinder, {0.38f, 2.6f, 0.38f}, {0.0f, 1.3f, 0.0f}, P.bark);
      m.Blob({2.0f, 1.7f, 2.0f}, kLeafy[1], kLeafRough, {0.0f, 2.7f, 0.0f}, P.leafDeep);
      m.Blob({1.6f, 1.5f, 1.6f}, kLeafy[0], kLeafRough, {0.1f, 3.8f, 0.1f}, P.leaf);
      m.Blob({1.0f, 1.0f, 1.0f}, kLeafy[2], kLeafRough, {-0.05f, 4.7f, 0.0f}, P.leafLight);
      break;
    default:  // a pine of three tiers
      m.Add(PrimitiveShape::Cylinder, {0.36f, 1.6f, 0.36f}, {0.0f, 0.8f, 0.0f}, P.bark);
      // The tiers span 1.2 to 3.0, 2.3 to 3.9 and 3.3 to 4.7, each starting inside the one below.
      // The turns of 22 and 45 degrees keep their sides from lining up.
      m.Add(PrimitiveShape::Cone, {2.5f, 1.8f, 2.5f}, {0.0f, 2.1f, 0.0f}, P.pine);
      m.Add(PrimitiveShape::Cone, {1.9f, 1.6f, 1.9f}, {0.0f, 3.1f, 0.0f}, P.pine).Turn({0.0f, 22.0f, 0.0f});
      m.Add(PrimitiveShape::Cone, {1.2f, 1.4f, 1.2f}, {0.0f, 4.0f, 0.0f}, P.pine).Turn({0.0f, 45.0f, 0.0f});
      break;
  }
}

void AddRock(Model& m, int variant) {
  switch (variant) {
    case 0:
      // Reaches slightly below the ground, nominally to -0.05, so the uneven underside does not
      // show.
      m.Blob({1.5f, 1.0f, 1.3f}, kCraggy[0], kStoneRough, {0.0f, 0.45f, 0.0f}, P.stone);
      m.Blob({0.7f, 0.5f, 0.6f}, kCraggy[1], kStoneRough, {0.65f, 0.2f, 0.45f}, P.stoneWarm);
      // The gem's foot is inside the stone: it starts at 0.8, under the stone's nominal top at
      // 0.95, and the tip comes out at about 1.22. Moving or shrinking a stone means moving its
      // gems.
      Leaning(m, PrimitiveShape::Cone, {0.26f, 0.45f, 0.26f}, {-0.2f, 0.8f, 0.1f}, 20.0f, -60.0f, P.gem).NoShadow();
      Leaning(m, PrimitiveShape::Cone, {0.18f, 0.32f, 0.18f}, {0.15f, 0.82f, 0.2f}, 30.0f, 50.0f, P.gem).NoShadow();
      break;
    case 1:
      m.Blob({1.3f, 1.1f, 1.4f}, kCraggy[1], kStoneRough, {0.0f, 0.5f, 0.0f}, P.stoneWarm);
      m.Blob({0.65f, 0.45f, 0.7f}, kCraggy[2], kStoneRough, {-0.6f, 0.2f, -0.35f}, P.stone);
      Leaning(m, PrimitiveShape::Cone, {0.24f, 0.42f, 0.24f}, {0.1f, 0.9f, 0.2f}, 15.0f, 30.0f, P.gem).NoShadow();
      break;
    default:
      m.Blob({1.6f, 0.8f, 1.2f}, kCraggy[2], kStoneRough, {0.0f, 0.36f, 0.0f}, P.stone).Turn({0.0f, 35.0f, 0.0f});
      m.Blob({0.9f, 0.7f, 0.8f}, kCraggy[0], kStoneRough, {-0.35f, 0.7f, -0.2f}, P.stone);
      Leaning(m, PrimitiveShape::Cone, {0.22f, 0.4f, 0.22f}, {0.35f, 0.6f, 0.15f}, 25.0f, 80.0f, P.gem).NoShadow();
      Leaning(m, PrimitiveShape::Cone, {0.16f, 0.28f, 0.16f}, {0.5f, 0.55f, -0.1f}, 35.0f, 140.0f, P.gem).NoShadow();
      break;
  }
}

// The white pickets of one fence stretch as one outline, pointed tops joined by a rail.
MeshData Pickets() {
  constexpr int kCount = 8;
  // Everything here is in units of one stretch. Scaled to the 2 m fence, pickets are 0.128 wide
  // and 0.25 apart. The end pickets are centred half a pitch from the ends, so the spacing carries
  // on into the next stretch.
  constexpr float kPitch = 1.0f / kCount, kHalf = 0.032f;
  constexpr float kRailLow = -0.2f, kRailHigh = 0.02f, kShoulder = 0.34f;
  const auto centre = [](int i) { return -0.5f + kPitch * (static_cast<float>(i) + 0.5f); };
  std::vector<glm::vec2> outline;
  for (int i = 0; i < kCount; ++i) {  // along the bottom, left to right
    outline.push_back({centre(i) - kHalf, -0.5f});
    outline.push_back({centre(i) + kHalf, -0.5f});
    // Between pickets the outline climbs to the rail's lower edge and comes down at the next one.
    // The last picket has no neighbour, so the path goes straight up its right side into the
    // second loop.
    if (i + 1 < kCount) {
      outline.push_back({centre(i) + kHalf, kRailLow});
      outline.push_back({centre(i + 1) - kHalf, kRailLow});
    }
  }
  // Coming back the other way makes one loop that does not cross itself. It ends at the first
  // picket's left shoulder, directly above the point where it began.
  for (int i = kCount - 1; i >= 0; --i) {  // over the tops, right to left
    outline.push_back({centre(i) + kHalf, kShoulder});
    outline.push_back({centre(i), 0.5f});
    outline.push_back({centre(i) - kHalf, kShoulder});
    if (i > 0) {
      outline.push_back({centre(i) - kHalf, kRailHigh});
      outline.push_back({centre(i - 1) + kHalf, kRailHigh});
    }
  }
  return MeshData::Extrusion(outline);
}

// The house's end wall: walls up to the eaves, the gable to the ridge.
MeshData HouseEnd() {
  // The eaves at 0.1 must agree with HouseModel, which scales this to 5 m and centres it at 2.5:
  // 0.1 × 5 + 2.5 = 3, its kEaves. If kEaves or kRidge changes, this becomes kEaves / kRidge -
  // 0.5.
  const std::array<glm::vec2, 5> outline{{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.1f}, {0.0f, 0.5f}, {-0.5f, 0.1f}}};
  return MeshData::Extrusion(outline);
}

}  // namespace

int VariantAt(glm::vec2 at, int variants) {
  // Also keeps zero and negative counts away from the remainder at the end.
  if (variants <= 1) return 0;
  // Half-metre cells, mixed so that neighbouring cells land far apart.
  auto h = static_cast<uint32_t>(static_cast<int32_t>(std::floor(at.x * 2.0f))) * 73856093u ^
           static_cast<uint32_t>(static_cast<int32_t>(std::floor(at.y * 2.0f))) * 19349663u;
  // The remainder depends heavily on the low bits, so the shifts fold the high ones into them.
  // Positions in one cell share a look: x = 1.2 and 1.4 both fall in cell 2, while 1.5 starts cell
  // 3.
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<int>(h % static_cast<uint32_t>(variants));
}

const Model& TreeModel(int variant) {
  static const Model round("TreeRound", [](Model& m) { AddTree(m, 0); });
  static const Model tall("TreeTall", [](Model& m) { AddTree(m, 1); });
  static const Model pine("TreePine", [](Model& m) { AddTree(m, 2); });
  const Model* const all[kTreeVariants] = {&round, &tall, &pine};
  // The double remainder brings negative numbers into range too: -1 becomes (-1 + 3) % 3 = 2, the
  // pine. The array's order must match the cases in AddTree.
  return *all[((variant % kTreeVariants) + kTreeVariants) % kTreeVariants];
}

const Model& FarTreeModel(int variant) {
  // The tree itself, shown without shadows, and the shade it would cast lying on the grass
  // towards the north-west, away from the sun.
  const auto shaded = [](Model& m, int v) {
    m.Include(TreeModel(v), glm::vec3(0.0f));
    // A disc 1 cm thick resting on the ground. Nothing here turns off the tree's own shadows; that
    // is up to whoever shows the model.
    m.Add(PrimitiveShape::Cylinder, {2.6f, 0.01f, 1.9f}, {-1.1f, 0.005f, 1.9f}, P.shade).Turn({0.0f, -30.0f, 0.0f});
  };
  // `shaded` is captured by copy because it is local to this call, while the static models live on
  // after it.
  static const Model round("FarTreeRound", [shaded](Model& m) { shaded(m, 0); });
  static const Model tall("FarTreeTall", [shaded](Model& m) { shaded(m, 1); });
  static const Model pine("FarTreePine", [shaded](Model& m) { shaded(m, 2); });
  const Model* const all[kTreeVariants] = {&round, &tall, &pine};
  return *all[((variant % kTreeVariants) + kTreeVariants) % kTreeVariants];
}

const Model& RockModel(int variant) {
  static const Model a("RockA", [](Model& m) { AddRock(m, 0); });
  static const Model b("RockB", [](Model& m) { AddRock(m, 1); });
  static const Model c("RockC", [](Model& m) { AddRock(m, 2); });
  const Model* const all[kRockVariants] = {&a, &b, &c};
  return *all[((variant % kRockVariants) + kRockVariants) % kRockVariants];
}

const Model& CropModel() {
  static const Model m("Crop", [](Model& m) {
    // Mostly a low dome: the mound runs from about -0.065 to 0.185, its underside hidden in the
    // ground, and the plant starts inside it at 0.115.
    m.Blob({0.75f, 0.25f, 0.75f}, kCraggy[1], kStoneRough, {0.0f, 0.06f, 0.0f}, P.mound);
    m.Blob({0.6f, 0.45f, 0.6f}, kLeafy[1], kLeafRough, {0.0f, 0.34f, 0.0f}, P.herb);
    // Three leaves 120 degrees apart, at 40, 160 and 280, rooted inside the plant so that their
    // tips stick out.
    for (int i = 0; i < 3; ++i) {
      Leaning(m, PrimitiveShape::Cone, {0.24f, 0.7f, 0.1f}, {0.0f, 0.3f, 0.0f}, 32.0f, 40.0f + 120.0f * static_cast<float>(i),
              P.herbTip)
          .NoShadow();
    }
  });
  return m;
}

const Model& AloeModel() {
  static const Model m("Aloe", [](Model& m) {
    // Six leaves 60 degrees apart, each reaching 0.85 × sin 42° = 0.57 from the middle. The nearly
    // upright one added afterwards fills the centre.
    for (int i = 0; i < 6; ++i) {
      Leaning(m, PrimitiveShape::Cone, {0.32f, 0.85f, 0.14f}, {0.0f, 0.02f, 0.0f}, 42.0f, 60.0f * static_cast<float>(i), P.aloe);
    }
    Leaning(m, PrimitiveShape::Cone, {0.24f, 0.9f, 0.12f}, {0.0f, 0.0f, 0.0f}, 8.0f, 20.0f, P.aloe);
  });
  return m;
}

const Model& BushModel() {
  static const Model m("Bush", [](Model& m) {
    m.Blob({1.3f, 1.0f, 1.2f}, kLeafy[0], kLeafRough, {0.0f, 0.5f, 0.0f}, P.leaf);
    m.Blob({0.9f, 0.8f, 0.9f}, kLeafy[2], kLeafRough, {0.55f, 0.4f, 0.2f}, P.leafLight);
    m.Blob({0.8f, 0.7f, 0.8f}, kLeafy[1], kLeafRough, {-0.5f, 0.35f, -0.2f}, P.leafDeep);
    m.Add(PrimitiveShape::Sphere, glm::vec3(0.24f), {0.2f, 1.0f, 0.3f}, P.petalPink).NoShadow();
    m.Add(PrimitiveShape::Sphere, glm::vec3(0.22f), {-0.45f, 0.72f, 0.25f}, P.petalYellow).NoShadow();
  });
  return m;
}

const Model& PondModel() {
  static const Model m("Pond", [](Model& m) {
    constexpr float kHalf = 3.0f, kWater = -0.25f;
    m.Add(PrimitiveShape::Plane, {2.0f * kHalf, 0.0f, 2.0f * kHalf}, {0.0f, kWater + 0.2f, 0.0f}, P.waterSurface);
    // Each vector packs a pad as x, z and diameter, so pad.y is a position along z and not a
    // height. The flower below is placed to lie on the first pad; move them together.
    for (glm::vec3 pad : {glm::vec3(-1.1f, 0.8f, 0.8f), glm::vec3(1.2f, -0.9f, 0.7f), glm::vec3(0.5f, 1.7f, 0.55f)}) {
      m.Add(PrimitiveShape::Cylinder, {pad.z, 0.03f, pad.z}, {pad.x, kWater + 0.21f, pad.y}, P.lilyPad).NoShadow();
    }
    m.Add(PrimitiveShape::Sphere, glm::vec3(0.2f), {-1.0f, kWater + 0.28f, 0.75f}, P.petalPink).NoShadow();
    // The reeds share one foot and get shorter as they lean further: 1.1, 0.9 and 0.7 long at 10,
    // 18 and 26 degrees.
    for (int i = 0; i < 3; ++i) {  // reeds in the far corner, by the hedge
      Leaning(m, PrimitiveShape::Cone, {0.08f, 1.1f - 0.2f * static_cast<float>(i), 0.08f}, {2.3f, kWater, 2.4f},
              10.0f + 8.0f * static_cast<float>(i), 150.0f + 70.0f * static_cast<float>(i), P.reed);
    }
    // The rim: stones along each edge, half on the bank, half in the water.
    int n = 0;
    // Even edges run along x and odd ones along z; the first two are on the negative sides and the
    // last two on the positive. Five stones each, 1.2 apart, make 20, and odd edges are shifted by
    // 0.3 so the corners do not all look alike.
    for (int edge = 0; edge < 4; ++edge) {
      for (int k = 0; k < 5; ++k, ++n) {
        const float along = -kHalf + 0.6f + 1.2f * static_cast<float>(k) + (edge % 2 ? 0.3f : 0.0f);
        const float across = (edge < 2 ? -kHalf : kHalf) + (edge < 2 ? 0.1f : -0.1f);
        const glm::vec3 at = edge % 2 == 0 ? glm::vec3(along, 0.0f, across) : glm::vec3(across, 0.0f, along);
        // Steps through 0.7, 1.12, 0.98 and 0.84 as n grows. Size, pattern, colour and turn all
        // follow from n, so the rim looks irregular but is the same in each run.
        const float size = 0.7f + 0.14f * static_cast<float>((n * 7) % 4);
        m.Blob({size, 0.45f, size * 0.8f}, kCraggy[n % 3], kStoneRough, at + glm::vec3(0.0f, -0.04f, 0.0f),
               n % 2 ? P.stone : P.stoneWarm)
            .NoShadow()
            .Turn({0.0f, 37.0f * static_cast<float>(n), 0.0f});
      }
    }
  });
  return m;
}

const Model& HedgeModel() {
  static const Model m("Hedge", [](Model& m) {
    // The extra 0.1 makes stretches set kHedgeStretch apart overlap, which hides the joint between
    // them.
    m.BevelBox({kHedgeStretch + 0.1f, 0.95f, 0.85f}, 0.2f, {0.0f, 0.475f, 0.0f}, P.hedge);
    m.Blob({1.5f, 0.55f, 0.95f}, kLeafy[0], kLeafRough, {-0.6f, 0.95f, 0.0f}, P.hedgeTop).NoShadow();
    m.Blob({1.4f, 0.5f, 0.9f}, kLeafy[1], kLeafRough, {0.65f, 0.93f, 0.02f}, P.hedgeTop).NoShadow();
  });
  return m;
}

const Model& FenceModel() {
  static const Model m("Fence", [](Model& m) {
    m.Add(Mesh::Named("Pickets", Pickets), {kFenceStretch, 0.75f, 0.05f}, {0.0f, 0.4f, 0.0f}, P.picket);
    // One post, at the -x end: the next stretch brings the post for the other end, so a row has no
    // doubled posts. The +x end of the last stretch is left without one.
    m.Add(PrimitiveShape::Box, {0.14f, 0.9f, 0.14f}, {-0.5f * kFenceStretch, 0.45f, 0.0f}, P.picket);
  });
  return m;
}

const Model& HouseModel() {
  static const Model m("House", [](Model& m) {
    constexpr float kWidth = 6.0f, kDepth = 5.0f, kEaves = 3.0f, kRidge = 5.0f;
    const glm::vec4 white{1.0f};
    m.Add(Mesh::Named("HouseEnd", HouseEnd), {kWidth, kRidge, kDepth}, {0.0f, 0.5f * kRidge, 0.0f}, white).Tint(0);
    // The roof: two slabs from the eaves to the ridge, out over the walls all round.
    const float run = 0.5f * kWidth, rise = kRidge - kEaves;
    // With a run of 3 and a rise of 2 the slope is about 3.61 long and pitched at 33.7 degrees.
    const float slope = std::sqrt(run * run + rise * rise), pitch = glm::degrees(std::atan2(rise, run));
    for (float side : {-1.0f, 1.0f}) {
      const glm::vec3 normal{side * rise / slope, run / slope, 0.0f};
      // Starts at the middle of the wall's sloping edge and moves out by half the slab's 0.24
      // thickness, so the underside lies along the gable. The 0.12 has to follow the thickness.
      const glm::vec3 middle = glm::vec3(side * 0.5f * run, kEaves + 0.5f * rise, 0.0f) + normal * 0.12f;
      // The additional 0.5 in length is 0.25 past the eaves and 0.25 past the ridge, where the two
      // slabs cross and close the roof. The turn is negative on the +x side because that slab
      // falls towards +x.
      m.Add(PrimitiveShape::Box, {slope + 0.5f, 0.24f, kDepth + 0.6f}, middle, white).Tint(1).Turn({0.0f, 0.0f, -side * pitch});
    }
    // Centred on the wall's face, so half its thickness, 0.07, stands out. The windows do the same
    // with 0.06.
    m.Add(PrimitiveShape::Box, {1.0f, 1.9f, 0.14f}, {0.0f, 0.95f, 0.5f * kDepth}, white).Tint(2);
    for (float z : {0.5f * kDepth, -0.5f * kDepth}) {
      for (float x : {-1.8f, 1.8f}) {
        if (z < 0.0f && x < 0.0f) continue;  // the back has one window, and the chimney's flue
        m.Add(PrimitiveShape::Box, {1.0f, 0.9f, 0.12f}, {x, 1.9f, z}, P.window);
      }
    }
    // The foot is at 3.65, below the wall's slope even at the chimney's outer edge (about 3.73 at
    // x = -1.9), so no gap shows under it.
    m.Add(PrimitiveShape::Box, {0.6f, 1.5f, 0.6f}, {-1.6f, kEaves + 1.4f, -1.0f}, P.chimney);
  });
  return m;
}

const Model& StreetLampModel() {
  static const Model m("StreetLamp", [](Model& m) {
    m.Add(PrimitiveShape::Cylinder, {0.14f, 3.1f, 0.14f}, {0.0f, 1.55f, 0.0f}, P.lampPost);
    // Post, globe and cap overlap by a few centimetres: the globe starts at 3.02 below the post's
    // top at 3.1, and the cap at 3.44 below the globe's top at 3.48.
    m.Add(PrimitiveShape::Sphere, glm::vec3(0.46f), {0.0f, 3.25f, 0.0f}, P.lampGlass).NoShadow();
    m.Add(PrimitiveShape::Cone, {0.56f, 0.24f, 0.56f}, {0.0f, 3.56f, 0.0f}, P.lampPost);
  });
  return m;
}

const Model& BenchModel() {
  static const Model m("Bench", [](Model& m) {
    for (float z : {0.13f, -0.13f}) m.Add(PrimitiveShape::Box, {1.92f, 0.07f, 0.24f}, {0.0f, 0.46f, z}, P.benchWood);
    for (float y : {0.66f, 0.88f}) {
      // The negative turn about x tips the boards' tops towards -z, so the back leans away from
      // the sitter.
      m.Add(PrimitiveShape::Box, {1.92f, 0.16f, 0.06f}, {0.0f, y, -0.25f}, P.benchWood).Turn({-8.0f, 0.0f, 0.0f});
    }
    for (float x : {-0.8f, 0.8f}) {
      // The supports end at 0.43, just inside the seat planks, whose underside is at 0.425.
      m.Add(PrimitiveShape::Box, {0.08f, 0.43f, 0.5f}, {x, 0.215f, 0.0f}, P.ironwork);
      m.Add(PrimitiveShape::Box, {0.08f, 0.5f, 0.06f}, {x, 0.7f, -0.26f}, P.ironwork);
    }
  });
  return m;
}

}  // namespace clinic::content
