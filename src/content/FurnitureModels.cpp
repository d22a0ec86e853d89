/*
 * Builds the clinic's furniture out of coloured primitive shapes and a few meshes of its own. Each
 * model is made on the first call of its function and kept in a static, so later calls return the
 * same object; the cash mat keeps one per size. Parts are given as a size and a centre, and shapes
 * fill a unit box, so a part's edges lie half its size from its centre. Parts on one surface are
 * set apart by a centimetre or so, or overlap slightly, so that faces do not flicker or leave
 * gaps. Larger pieces reuse smaller ones by including them with an offset and a turn.
 */
#include "content/FurnitureModels.h"

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "content/Palette.h"
#include "content/World1Places.h"
#include "platform/base/Maths.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshData.h"

namespace clinic::content {
namespace {

constexpr float kPi = 3.14159265f;
// A short name at namespace scope, so the building functions can use it without capturing
// anything.
const FurniturePalette& c = kFurniture;
constexpr uint32_t kBushSeed = 3;  // every bush shares one lumpy mesh

// A board with a rounded top (headboards, footboards), facing z.
const Mesh& ArchedBoard() {
  return Mesh::Named("ArchedBoard", [] {
    // The outline runs once round the board, from the lower left along the bottom, up the right
    // side and back over the top. It fills −0.5 to 0.5 both ways, so the size given to a part is
    // the board's real size.
    std::vector<glm::vec2> outline{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.25f}};
    // Starts at 1 and stops at 7 because steps 0 and 8 would repeat the two shoulder corners at
    // height 0.25. Step 4 is the crown: 90 degrees gives (0, 0.5).
    for (int i = 1; i < 8; ++i) {  // half an ellipse over the top
      const float a = static_cast<float>(i) / 8.0f * kPi;
      outline.push_back({0.5f * std::cos(a), 0.25f + 0.25f * std::sin(a)});
    }
    outline.push_back({-0.5f, 0.25f});
    return MeshData::Extrusion(outline);
  });
}

// A wavy strip seen from above: a curtain's folds, 12 of them across x.
const Mesh& Folds() {
  return Mesh::Named("CurtainFolds", [] {
    // Three steps to a fold: each step advances the wave by 12 × 180 / 36 = 60 degrees, so every
    // fold is sampled at 0, 60, 120 and 180 degrees and all come out alike. Keep this a multiple
    // of 12 when changing it.
    constexpr int kSteps = 36;
    // The swing is what the thickness leaves over: 0.36 + 0.14 = 0.5, which keeps the strip inside
    // the unit box.
    constexpr float kHalfThickness = 0.14f, kAmplitude = 0.5f - kHalfThickness;
    std::vector<glm::vec2> front, outline;
    for (int i = 0; i <= kSteps; ++i) {
      const float t = static_cast<float>(i) / kSteps;
      front.push_back({t - 0.5f, kAmplitude * std::sin(t * 12.0f * kPi)});
    }
    for (const glm::vec2& p : front) outline.push_back(p - glm::vec2(0.0f, kHalfThickness));
    // The second edge is walked backwards so that the outline closes into one loop. Walked
    // forwards, it would jump back across the strip and cross itself.
    for (auto it = front.rbegin(); it != front.rend(); ++it) outline.push_back(*it + glm::vec2(0.0f, kHalfThickness));
    return MeshData::Extrusion(outline);
  });
}

// An arrow pointing along +x, for the recycling mark.
const Mesh& Arrow() {
  return Mesh::Named("Arrow", [] {
    // Runs round in the same direction as the other extruded outlines. The shaft is 0.32 wide and
    // the head begins at x = 0.08.
    const std::array<glm::vec2, 7> outline{{{-0.5f, -0.16f}, {0.08f, -0.16f}, {0.08f, -0.5f}, {0.5f, 0.0f},
                                            {0.08f, 0.5f}, {0.08f, 0.16f}, {-0.5f, 0.16f}}};
    return MeshData::Extrusion(outline);
  });
}

// The trash can's body: narrower at the foot, a lip at the top.
const Mesh& BinBody() {
  return Mesh::Named("BinBody", [] {
    // Each pair is a radius and a height, from the foot up. The step from 0.47 to 0.5 within 0.02
    // of height makes the lip.
    const std::array<glm::vec2, 4> profile{{{0.40f, -0.5f}, {0.47f, 0.40f}, {0.5f, 0.42f}, {0.5f, 0.5f}}};
    return MeshData::Lathe(profile, 14, true);
  });
}

// A low dome with a flat top: the trash can's lid.
const Mesh& Dome() {
  return Mesh::Named("Dome", [] {
    // Radius and height again, closing in from 0.5 at the edge to 0.3, which leaves the flat top
    // where the trash can puts its mouth.
    const std::array<glm::vec2, 5> profile{{{0.5f, -0.5f}, {0.5f, -0.2f}, {0.44f, 0.2f}, {0.34f, 0.45f}, {0.3f, 0.5f}}};
    return MeshData::Lathe(profile, 14, true);
  });
}

// A bowl: up the outside, over the rim, down to a floor inside.
const Mesh& Basin() {
  return Mesh::Named("Basin", [] {
    // The profile turns at the rim and goes down the inside, so the order of the points is what
    // makes it hollow. The inner wall has radius 0.42 and ends at −0.1, well above the outer foot
    // at −0.5.
    const std::array<glm::vec2, 5> profile{{{0.44f, -0.5f}, {0.5f, 0.3f}, {0.5f, 0.5f}, {0.42f, 0.5f}, {0.42f, -0.1f}}};
    return MeshData::Lathe(profile, 14, true);
  });
}

}  // namespace

// A chair on a swivel foot, facing −z (its back at +z).
const Model& DeskChairModel() {
  // The foot stands on y = 0, the post rises from it to 0.47, and the seat, from 0.455 to 0.545,
  // hides the post's end.
  static const Model m("DeskChair", [](Model& m) {
    m.Add(PrimitiveShape::Cylinder, {0.5f, 0.05f, 0.5f}, {0.0f, 0.025f, 0.0f}, c.chairFrame);
    m.Add(PrimitiveShape::Cylinder, {0.06f, 0.42f, 0.06f}, {0.0f, 0.26f, 0.0f}, c.chairFrame);
    m.Add(PrimitiveShape::Cylinder, {0.5f, 0.09f, 0.5f}, {0.0f, 0.5f, 0.0f}, c.chairSeat);
    m.Add(PrimitiveShape::Box, {0.44f, 0.36f, 0.07f}, {0.0f, 0.8f, 0.22f}, c.chairSeat).Turn({-8.0f, 0.0f, 0.0f});
  });
  return m;
}

namespace {

// A counter 2.4 × 1.0 × 0.8 whose customer side is −z, with a coloured band along it.
const Model& Counter() {
  // Both desks are built on this, so its heights matter to them: the top ends at y = 0.96 + 0.04 =
  // 1.0, where they set down their things. Base, body and top overlap by 0.01 to leave no gap. The
  // band is centred on the body's front face at z = −0.36 and so stands out by 0.01.
  static const Model m("Counter", [](Model& m) {
    m.Add(PrimitiveShape::Box, {2.2f, 0.1f, 0.64f}, {0.0f, 0.05f, 0.0f}, c.counterBase).NoShadow();
    m.BevelBox({2.3f, 0.84f, 0.72f}, 0.04f, {0.0f, 0.51f, 0.0f}, c.counter);
    m.BevelBox({2.5f, 0.08f, 0.9f}, 0.03f, {0.0f, 0.96f, 0.0f}, c.counterTop);
    m.Add(PrimitiveShape::Box, {2.32f, 0.3f, 0.02f}, {0.0f, 0.64f, -0.36f}, c.counterBand).NoShadow();
  });
  return m;
}

// A park bench facing −z.
const Model& Bench() {
  // The seat rests on the frame at 0.38 and its top is at 0.46. The back is at +z, so whoever
  // includes the bench must turn it to face the other way.
  static const Model m("Bench", [](Model& m) {
    m.Add(PrimitiveShape::Box, {1.3f, 0.38f, 0.3f}, {0.0f, 0.19f, 0.02f}, c.benchFrame);
    m.Add(PrimitiveShape::Box, {1.6f, 0.08f, 0.46f}, {0.0f, 0.42f, 0.0f}, c.benchWood);
    m.Add(PrimitiveShape::Box, {1.6f, 0.28f, 0.06f}, {0.0f, 0.7f, 0.22f}, c.benchWood).Turn({-10.0f, 0.0f, 0.0f});
  });
  return m;
}

// A bush with three flowers on it, sitting on the ground.
const Model& FlowerBush() {
  static const Model m("FlowerBush", [](Model& m) {
    // Half of its height is also the height of its centre, which puts the bush's foot on y = 0.
    // The flowers are centred near the leaves' surface and stick out only in part.
    m.Blob({0.7f, 0.5f, 0.6f}, kBushSeed, 0.25f, {0.0f, 0.25f, 0.0f}, c.leaves);
    m.Add(PrimitiveShape::Sphere, glm::vec3(0.16f), {0.12f, 0.48f, -0.12f}, c.flowerPink).NoShadow();
    m.Add(PrimitiveShape::Sphere, glm::vec3(0.14f), {-0.18f, 0.42f, 0.05f}, c.flowerYellow).NoShadow();
    m.Add(PrimitiveShape::Sphere, glm::vec3(0.14f), {0.1f, 0.44f, 0.18f}, c.flowerPink).NoShadow();
  });
  return m;
}

}  // namespace

// Stands on y = 0 with the head at +z and the foot at −z. The bedding is measured from
// kBedMattressTop, so changing that constant moves mattress, pillow, blanket and sheet together,
// while the frame and the two boards stay where they are.
const Model& BedModel() {
  static const Model m("Bed", [](Model& m) {
    constexpr float top = kBedMattressTop;
    m.Add(PrimitiveShape::Box, {1.0f, 0.3f, 1.9f}, {0.0f, 0.15f, 0.0f}, c.bedUnder).NoShadow();
    m.BevelBox({1.2f, 0.16f, 2.2f}, 0.04f, {0.0f, 0.38f, 0.0f}, c.bedFrame);
    m.BevelBox({1.1f, 0.2f, 2.06f}, 0.06f, {0.0f, top - 0.1f, -0.02f}, c.linen).NoShadow();
    m.Add(PrimitiveShape::Box, {0.78f, 0.12f, 0.4f}, {0.0f, top + 0.04f, 0.78f}, c.pillow).NoShadow();
    // The blanket hangs a little over the mattress's sides; the sheet is folded back over
    // its top edge.
    m.Add(PrimitiveShape::Box, {1.16f, 0.06f, 1.3f}, {0.0f, top - 0.01f, -0.38f}, glm::vec4(1.0f)).Tint(0).NoShadow();
    // Slightly wider and higher than the blanket, so it covers the blanket's edge without sharing
    // a face with it: the blanket ends at z = 0.27 and this runs from 0.22 to 0.38, with its top
    // 0.015 above the blanket's.
    m.Add(PrimitiveShape::Box, {1.17f, 0.07f, 0.16f}, {0.0f, top, 0.3f}, c.linen).NoShadow();
    // Each board's centre is at half its height, so both reach the floor: the headboard to 1.0,
    // the footboard only to 0.72.
    m.Add(ArchedBoard(), {1.26f, 1.0f, 0.08f}, {0.0f, 0.5f, 1.12f}, c.bedBoard);
    m.Add(ArchedBoard(), {1.26f, 0.72f, 0.07f}, {0.0f, 0.36f, -1.12f}, c.bedBoard);
  });
  return m;
}

const Model& BedsideTableModel() {
  static const Model m("BedsideTable", [](Model& m) {
    const float h = places::kPlateOffset.y;
    m.Add(PrimitiveShape::Box, {0.72f, h - 0.06f, 0.66f}, {0.0f, -h * 0.5f - 0.03f, 0.0f}, c.bedsideTable);
    m.Add(PrimitiveShape::Box, {0.78f, 0.05f, 0.78f}, {0.0f, -0.05f, 0.0f}, c.bedsideTable);
    m.Add(PrimitiveShape::Box, {0.56f, 0.16f, 0.02f}, {0.0f, -0.2f, -0.33f}, c.bedsideDrawer).NoShadow();
    m.Add(PrimitiveShape::Sphere, glm::vec3(0.06f), {0.0f, -0.2f, -0.35f}, c.bedsideDrawer).NoShadow();
    m.Add(PrimitiveShape::Box, {0.7f, 0.03f, 0.7f}, {0.0f, -0.015f, 0.0f}, c.tray).NoShadow();
  });
  return m;
}

const Model& CurtainRailModel() {
  static const Model m("CurtainRail", [](Model& m) {
    // A cylinder's length runs along y, so it is turned a quarter about z to lie along x, from
    // −4.4 to 4.4.
    m.Add(PrimitiveShape::Cylinder, {0.05f, 8.8f, 0.05f}, {0.0f, 2.15f, 0.0f}, c.rail).Turn({0.0f, 0.0f, 90.0f}).NoShadow();
    // The posts end at the rail's centre line, 2.15, so their tops are hidden in it. The rail
    // reaches 0.9 past them on both sides.
    for (float x : {-3.5f, 3.5f}) {
      m.Add(PrimitiveShape::Cylinder, {0.06f, 2.15f, 0.06f}, {x, 1.075f, 0.0f}, c.rail);
      m.Add(PrimitiveShape::Cylinder, {0.34f, 0.05f, 0.34f}, {x, 0.025f, 0.0f}, c.rail);
    }
  });
  return m;
}

// The drape starts at x = 0 and runs to its full width, so the origin is at one edge and not in
// the middle. Place it by that edge.
const Model& CurtainDrapeModel() {
  static const Model m("CurtainDrape", [](Model& m) {
    constexpr float w = kCurtainDrapeWidth;
    // The folds stand up: the strip's depth runs along z, its length up from the hem.
    m.Add(Folds(), {w, 0.22f, 1.92f}, {w * 0.5f, 1.12f, 0.0f}, c.drape).Turn({90.0f, 0.0f, 0.0f}).NoShadow();
    // Covers the top of the folds, which end at 2.08, and reaches up to 2.15, the height of the
    // rail's centre.
    m.Add(PrimitiveShape::Box, {w, 0.1f, 0.26f}, {w * 0.5f, 2.1f, 0.0f}, c.drapeHeader).NoShadow();
  });
  return m;
}

const Model& CheckInDeskModel() {
  static const Model m("CheckInDesk", [](Model& m) {
    // Included without a turn, so the customers stand at −z and the clerk at +z.
    m.Include(Counter(), {});
    // A white cross on the band, toward the line.
    m.Add(PrimitiveShape::Box, {0.24f, 0.08f, 0.02f}, {-0.6f, 0.64f, -0.375f}, c.sign).NoShadow();
    m.Add(PrimitiveShape::Box, {0.08f, 0.24f, 0.02f}, {-0.6f, 0.64f, -0.375f}, c.sign).NoShadow();
    // The clerk's screen faces the clerk, the keyboard before it.
    m.Add(PrimitiveShape::Box, {0.07f, 0.2f, 0.07f}, {0.45f, 1.1f, 0.08f}, c.monitor);
    m.Add(PrimitiveShape::Box, {0.64f, 0.42f, 0.05f}, {0.45f, 1.38f, 0.06f}, c.monitor);
    // Sits on the +z face of the monitor: the case ends at z = 0.085, where the screen begins.
    m.Add(PrimitiveShape::Box, {0.56f, 0.34f, 0.01f}, {0.45f, 1.38f, 0.09f}, c.screen).NoShadow();
    m.Add(PrimitiveShape::Box, {0.46f, 0.025f, 0.16f}, {0.45f, 1.013f, 0.28f}, c.keyboard).NoShadow();
  });
  return m;
}

const Model& CheckOutDeskModel() {
  static const Model m("CheckOutDesk", [](Model& m) {
    // The counter is turned half round here, which puts its band and the customers at +z and the
    // cashier at −z, the reverse of the check-in desk. The parts added below are not turned with
    // it.
    m.Include(Counter(), {}, Maths::Euler({0.0f, 180.0f, 0.0f}));
    // The till faces the cashier: a base with its cash drawer pulled out, the keys sloping
    // toward the cashier, the display raised on a post behind them.
    m.Add(PrimitiveShape::Box, {0.6f, 0.16f, 0.5f}, {0.3f, 1.08f, 0.0f}, c.till);
    // Reaches from z = −0.40 to −0.24, so its back end stays inside the till, whose front is at
    // −0.25, and its front stays short of the counter top's edge at −0.45.
    m.Add(PrimitiveShape::Box, {0.5f, 0.09f, 0.16f}, {0.3f, 1.05f, -0.32f}, c.tillDrawer).NoShadow();
    m.Add(PrimitiveShape::Box, {0.42f, 0.03f, 0.12f}, {0.3f, 1.1f, -0.32f}, c.notes).NoShadow();
    m.Add(PrimitiveShape::Box, {0.52f, 0.06f, 0.3f}, {0.3f, 1.18f, -0.06f}, c.tillKeys).Turn({-14.0f, 0.0f, 0.0f});
    m.Add(PrimitiveShape::Box, {0.06f, 0.2f, 0.06f}, {0.3f, 1.3f, 0.18f}, c.till);
    m.Add(PrimitiveShape::Box, {0.46f, 0.24f, 0.05f}, {0.3f, 1.44f, 0.16f}, c.tillDisplay).Turn({35.0f, 0.0f, 0.0f});
    // A card reader beside it.
    m.Add(PrimitiveShape::Box, {0.14f, 0.05f, 0.2f}, {-0.35f, 1.025f, -0.15f}, c.till);
  });
  return m;
}

// The origin is a corner of the area: it extends to +x by `width` and to −z by `depth`, with a
// margin around it. Sizes are compared exactly, so two widths that differ in the last digit get
// two models.
const Model& CashMatModel(float width, float depth) {
  static std::map<std::pair<float, float>, std::unique_ptr<Model>> mats;
  // Looking up a new size inserts an empty pointer, which the test below takes as not yet built.
  // The models are held by pointer and never removed here, so a returned reference stays good when
  // other sizes are added.
  std::unique_ptr<Model>& m = mats[{width, depth}];
  if (!m) {
    m = std::make_unique<Model>("CashMat", [width, depth](Model& m) {
      // Its top stands clear of the ward floors (0.02) under it.
      const glm::vec3 centre{width * 0.5f, 0.0f, -depth * 0.5f};
      m.Add(PrimitiveShape::Box, {width + 0.3f, 0.025f, depth + 0.3f}, centre + glm::vec3(0.0f, 0.0175f, 0.0f), c.cashMat)
          .NoShadow();
      // Ends at 0.033, just above the outer mat's 0.03, and leaves a border 0.1 wide. For a 2 × 1
      // area the outer mat is 2.3 × 1.3 and this one 2.1 × 1.1.
      m.Add(PrimitiveShape::Box, {width + 0.1f, 0.004f, depth + 0.1f}, centre + glm::vec3(0.0f, 0.031f, 0.0f),
            c.cashMatInner)
          .NoShadow();
    });
  }
  return *m;
}

const Model& TrashCanModel() {
  static const Model m("TrashCan", [](Model& m) {
    m.Add(BinBody(), {0.96f, 0.92f, 0.96f}, {0.0f, 0.46f, 0.0f}, c.bin);
    // Begins where the body ends, at 0.92, and is wider than it, 0.52 against 0.48 in radius, so
    // the lid overhangs the lip.
    m.Add(Dome(), {1.04f, 0.16f, 1.04f}, {0.0f, 1.0f, 0.0f}, c.binLid);
    m.Add(PrimitiveShape::Cylinder, {0.36f, 0.02f, 0.36f}, {0.0f, 1.08f, 0.0f}, c.binMouth).NoShadow();
    // The recycling mark: three arrows chasing round a white disc on the front.
    const glm::vec3 mark{0.0f, 0.58f, -0.46f};
    // A cylinder's flat ends face up and down; a quarter turn about x makes one of them face the
    // front.
    m.Add(PrimitiveShape::Cylinder, {0.44f, 0.02f, 0.44f}, mark, c.recycleDisc).Turn({90.0f, 0.0f, 0.0f}).NoShadow();
    // The arrows sit at −90, 30 and 150 degrees round the disc. Each is turned 90 degrees further
    // than its place, so it points along the ring: the lowest one gets a turn of 0 and points to
    // +x. Turn takes degrees, while the sine and cosine need radians.
    for (int k = 0; k < 3; ++k) {
      const float side = -90.0f + 120.0f * static_cast<float>(k);
      const float a = side * kPi / 180.0f;
      const glm::vec3 at = mark + glm::vec3(0.085f * std::cos(a), 0.085f * std::sin(a), -0.015f);
      m.Add(Arrow(), {0.22f, 0.1f, 0.02f}, at, c.recycleMark).Turn({0.0f, 0.0f, side + 90.0f}).NoShadow();
    }
  });
  return m;
}

// Flowers are placed toward −z, the planter's front, and the soil's top is 0.01 above the rim so
// that it shows.
const Model& PlanterModel() {
  static const Model m("Planter", [](Model& m) {
    m.BevelBox({1.36f, 0.44f, 0.46f}, 0.05f, {0.0f, 0.22f, 0.0f}, c.pot);
    m.Add(PrimitiveShape::Box, {1.46f, 0.08f, 0.56f}, {0.0f, 0.46f, 0.0f}, c.potRim);
    m.Add(PrimitiveShape::Box, {1.3f, 0.02f, 0.42f}, {0.0f, 0.5f, 0.0f}, c.soil).NoShadow();
    const float xs[] = {-0.42f, 0.0f, 0.42f};
    // The three bushes share one mesh; turning each 70 degrees more than the last and giving the
    // middle one a lighter colour keeps them from looking like copies.
    for (int i = 0; i < 3; ++i) {
      m.Blob({0.42f, 0.44f, 0.36f}, kBushSeed, 0.25f, {xs[i], 0.7f, 0.02f}, i == 1 ? c.leavesLight : c.leaves)
          .Turn({0.0f, 70.0f * static_cast<float>(i), 0.0f});
    }
    m.Add(PrimitiveShape::Sphere, glm::vec3(0.13f), {-0.24f, 0.86f, -0.1f}, c.flowerPink).NoShadow();
    m.Add(PrimitiveShape::Sphere, glm::vec3(0.13f), {0.16f, 0.92f, -0.08f}, c.flowerYellow).NoShadow();
    m.Add(PrimitiveShape::Sphere, glm::vec3(0.13f), {0.5f, 0.84f, -0.1f}, c.flowerWhite).NoShadow();
  });
  return m;
}

const Model& HealingGardenModel() {
  static const Model m("HealingGarden", [](Model& m) {
    m.Add(PrimitiveShape::Box, {3.0f, 0.04f, 4.0f}, {0.0f, 0.02f, 0.0f}, c.lawn).NoShadow();
    // The fountain: a stone basin of water, a column with a small bowl and a jet on top.
    m.Add(Basin(), {1.3f, 0.42f, 1.3f}, {0.0f, 0.21f, 0.0f}, c.stone);
    // Fits just inside the basin: its radius is 0.54 against the inner wall's 1.3 × 0.42 = 0.546,
    // and its top at 0.355 is below the rim at 0.42. Resizing the basin means resizing this too.
    m.Add(PrimitiveShape::Cylinder, {1.08f, 0.03f, 1.08f}, {0.0f, 0.34f, 0.0f}, c.water).NoShadow();
    m.Add(PrimitiveShape::Cylinder, {0.14f, 0.5f, 0.14f}, {0.0f, 0.55f, 0.0f}, c.stone);
    m.Add(Basin(), {0.46f, 0.12f, 0.46f}, {0.0f, 0.8f, 0.0f}, c.stone);
    m.Add(PrimitiveShape::Sphere, {0.16f, 0.24f, 0.16f}, {0.0f, 0.9f, 0.0f}, c.water);
    // The benches face the fountain; the flowers stand across from them.
    m.Include(Bench(), {-0.9f, 0.0f, 1.5f});
    // A bench faces −z by itself, which is toward the fountain from z = 1.5. From −1.5 it has to
    // be turned half round.
    m.Include(Bench(), {-0.9f, 0.0f, -1.5f}, Maths::Euler({0.0f, 180.0f, 0.0f}));
    m.Include(FlowerBush(), {1.0f, 0.0f, 1.5f});
    m.Include(FlowerBush(), {1.0f, 0.0f, -1.5f}, Maths::Euler({0.0f, 120.0f, 0.0f}));
  });
  return m;
}

// Centred on the origin for hanging on a wall, with its front at −z. Frame, glass and bars step
// forward in turn, to −0.03, −0.06 and −0.075, and the sill reaches furthest, to −0.09. The frame
// and the sill both end at +0.03, so the back is flat.
const Model& WallWindowModel() {
  static const Model m("WallWindow", [](Model& m) {
    m.Add(PrimitiveShape::Box, {1.4f, 1.0f, 0.06f}, {0.0f, 0.0f, 0.0f}, c.windowFrame);
    m.Add(PrimitiveShape::Box, {1.24f, 0.84f, 0.04f}, {0.0f, 0.0f, -0.04f}, c.glass).NoShadow();
    m.Add(PrimitiveShape::Box, {0.06f, 0.84f, 0.02f}, {0.0f, 0.0f, -0.065f}, c.windowFrame).NoShadow();
    m.Add(PrimitiveShape::Box, {1.24f, 0.06f, 0.02f}, {0.0f, 0.08f, -0.065f}, c.windowFrame).NoShadow();
    m.Add(PrimitiveShape::Box, {1.5f, 0.06f, 0.12f}, {0.0f, -0.53f, -0.03f}, c.windowFrame);
  });
  return m;
}

// The disc is turned to face −z. The cross is two bars of one colour that stand out 0.03 from its
// face.
const Model& ClinicSignModel() {
  static const Model m("ClinicSign", [](Model& m) {
    m.Add(PrimitiveShape::Cylinder, {1.2f, 0.06f, 1.2f}, {}, c.signDisc).Turn({90.0f, 0.0f, 0.0f});
    m.Add(PrimitiveShape::Box, {0.8f, 0.26f, 0.04f}, {0.0f, 0.0f, -0.04f}, c.signCross).NoShadow();
    m.Add(PrimitiveShape::Box, {0.26f, 0.8f, 0.04f}, {0.0f, 0.0f, -0.04f}, c.signCross).NoShadow();
  });
  return m;
}

const Model& WaitingSeatsModel() {
  static const Model m("WaitingSeats", [](Model& m) {
    m.Add(PrimitiveShape::Box, {2.1f, 0.06f, 0.08f}, {0.0f, 0.38f, 0.0f}, c.seatFrame);  // the beam
    for (float x : {-0.9f, 0.9f}) {
      m.Add(PrimitiveShape::Box, {0.06f, 0.4f, 0.5f}, {x, 0.2f, 0.0f}, c.seatFrame);
    }
    // Seats 0.62 wide placed 0.7 apart leave gaps of 0.08. Their undersides are at 0.41, exactly
    // where the beam ends, so moving the beam means moving the cushions.
    for (float x : {-0.7f, 0.0f, 0.7f}) {
      m.BevelBox({0.62f, 0.1f, 0.5f}, 0.03f, {x, 0.46f, 0.0f}, c.seatCushion);
      m.BevelBox({0.62f, 0.48f, 0.08f}, 0.03f, {x, 0.78f, 0.24f}, c.seatCushion).Turn({-8.0f, 0.0f, 0.0f});
    }
  });
  return m;
}

const Model& PosterModel() {
  static const Model m("Poster", [](Model& m) {
    m.Add(PrimitiveShape::Box, {0.9f, 1.2f, 0.04f}, {}, c.windowFrame);
    m.Add(PrimitiveShape::Box, {0.8f, 1.1f, 0.02f}, {0.0f, 0.0f, -0.025f}, c.posterPaper).NoShadow();
    // A heart of two rounds and a point, over a leaf: take care of yourself.
    for (float x : {-0.1f, 0.1f}) {
      m.Add(PrimitiveShape::Cylinder, {0.24f, 0.02f, 0.24f}, {x, 0.22f, -0.04f}, c.posterHeart)
          .Turn({90.0f, 0.0f, 0.0f})
          .NoShadow();
    }
    // A square turned 45 degrees gives the heart its point. Its half diagonal is about 0.17, so
    // the lower corner is at 0.11 − 0.17 = −0.06 and the side corners meet the outer edges of the
    // two rounds.
    m.Add(PrimitiveShape::Box, {0.24f, 0.24f, 0.02f}, {0.0f, 0.11f, -0.04f}, c.posterHeart).Turn({0.0f, 0.0f, 45.0f}).NoShadow();
    m.Add(PrimitiveShape::Box, {0.5f, 0.06f, 0.02f}, {0.0f, -0.2f, -0.04f}, c.posterLeaf).NoShadow();
    m.Add(PrimitiveShape::Box, {0.36f, 0.06f, 0.02f}, {0.0f, -0.32f, -0.04f}, c.posterLeaf).NoShadow();
  });
  return m;
}

const Model& WallTvModel() {
  static const Model m("WallTv", [](Model& m) {
    m.BevelBox({1.4f, 0.85f, 0.08f}, 0.03f, {}, c.tvCase);
    m.Add(PrimitiveShape::Box, {1.28f, 0.73f, 0.02f}, {0.0f, 0.0f, -0.045f}, c.tvPicture).NoShadow();
    m.Add(PrimitiveShape::Cylinder, {0.9f, 0.02f, 0.5f}, {-0.15f, -0.28f, -0.06f}, c.tvHill)
        .Turn({90.0f, 0.0f, 0.0f})
        .NoShadow();
    // Extends 0.09 behind the case, whose back is at z = 0.04.
    m.Add(PrimitiveShape::Box, {0.2f, 0.2f, 0.1f}, {0.0f, 0.0f, 0.08f}, c.tvCase);  // the bracket
  });
  return m;
}

const Model& AquariumModel() {
  static const Model m("Aquarium", [](Model& m) {
    m.BevelBox({1.6f, 0.8f, 0.6f}, 0.04f, {0.0f, 0.4f, 0.0f}, c.aquariumCabinet);
    m.Add(PrimitiveShape::Box, {1.5f, 0.08f, 0.5f}, {0.0f, 0.84f, 0.0f}, c.aquariumGravel);
    for (float x : {-0.5f, 0.45f}) {
      m.Add(PrimitiveShape::Capsule, {0.08f, 0.5f, 0.08f}, {x, 1.1f, 0.1f}, c.weed);
    }
    // The yaw tells which way a fish swims: 0 toward +x, 180 toward −x. The colours are pointers
    // into the palette, so nothing is copied.
    const struct {
      glm::vec3 at;
      float yaw;
      const glm::vec4* colour;
    } fish[] = {{{-0.2f, 1.2f, -0.05f}, 0.0f, &c.fishOrange}, {{0.3f, 1.38f, 0.08f}, 180.0f, &c.fishYellow},
                {{0.05f, 1.05f, 0.12f}, 0.0f, &c.fishOrange}};
    for (const auto& f : fish) {
      m.Add(PrimitiveShape::Sphere, {0.18f, 0.1f, 0.06f}, f.at, *f.colour).Turn({0.0f, f.yaw, 0.0f});
      // The tail goes behind the fish, with the cone's tip turned toward the body and its wide end
      // outward. Only a yaw of exactly 0 puts it at −x; any other value puts it at +x, so a new
      // fish needs one of the two.
      m.Add(PrimitiveShape::Cone, {0.08f, 0.08f, 0.03f}, f.at + glm::vec3(f.yaw == 0.0f ? -0.12f : 0.12f, 0, 0),
            *f.colour)
          .Turn({0.0f, 0.0f, f.yaw == 0.0f ? -90.0f : 90.0f});
    }
    // An open rim round the top, so the fish show from above.
    for (float z : {-0.27f, 0.27f}) m.Add(PrimitiveShape::Box, {1.6f, 0.05f, 0.06f}, {0.0f, 1.62f, z}, c.aquariumCabinet);
    // These end pieces run between the two long ones and overlap them by 0.01, which closes the
    // corners.
    for (float x : {-0.77f, 0.77f}) m.Add(PrimitiveShape::Box, {0.06f, 0.05f, 0.5f}, {x, 1.62f, 0.0f}, c.aquariumCabinet);
    // Spans 0.84 to 1.60, from inside the gravel to just within the rim, and encloses the fish and
    // the weed's place in the tank.
    m.Add(PrimitiveShape::Box, {1.5f, 0.76f, 0.5f}, {0.0f, 1.22f, 0.0f}, c.aquariumWater).NoShadow();
  });
  return m;
}

}  // namespace clinic::content
