/*
 * Assembles the production area's models from scaled boxes, cylinders and a few custom meshes.
 * Each public function keeps one static Model, made on the first call, and hands out a reference
 * to it, so callers can hold its address while the program runs. The custom meshes are outlined
 * within half a unit of the origin, so the size given to Add is their finished size. Parts are
 * placed by their centres: to change a height and keep the base in place, move the centre by half
 * the change.
 */
#include "content/ProductionModels.h"

#include <array>
#include <cmath>
#include <vector>

#include <glm/vec2.hpp>

#include "content/Palette.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshData.h"

namespace clinic::content {
namespace {

using clinic::Mesh;
using clinic::MeshData;
using clinic::Model;

const ProductionPalette& c = kProduction;

// A bowl turned about y: up the outer wall to the rim, down the inner one to the middle.
const Mesh& BowlMesh() {
  // Points are radius and height. The rim is at 0.5 for a unit diameter, and the inner floor meets
  // the axis at -0.32, above the foot at -0.5, so the bowl has a visible thickness.
  return Mesh::Named("ProductionBowl", [] {
    const std::array<glm::vec2, 8> profile{{{0.22f, -0.5f},
                                            {0.38f, -0.3f},
                                            {0.47f, 0.0f},
                                            {0.5f, 0.5f},
                                            {0.44f, 0.5f},
                                            {0.41f, 0.05f},
                                            {0.32f, -0.22f},
                                            {0.0f, -0.32f}}};
    return MeshData::Lathe(profile, 14, true);
  });
}

// A low dome of turned earth.
const Mesh& MoundMesh() {
  return Mesh::Named("ProductionMound", [] {
    const std::array<glm::vec2, 4> profile{{{0.5f, -0.5f}, {0.42f, 0.1f}, {0.25f, 0.45f}, {0.0f, 0.5f}}};
    return MeshData::Lathe(profile, 10, true);
  });
}

// The cab seen from its side (x from back to front, y up): a tall back, a sloped windscreen
// and a short bonnet.
const Mesh& CabMesh() {
  return Mesh::Named("ProductionCab", [] {
    // At the truck's scale of 1.1 by 1.2 the slope from (0.3, 0.06) to (0.08, 0.5) is 0.24 deep
    // and 0.53 high, about 25 degrees off upright; the windscreen pane in TruckModel has to follow
    // it.
    const std::array<glm::vec2, 6> outline{
        {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.0f}, {0.3f, 0.06f}, {0.08f, 0.5f}, {-0.5f, 0.5f}}};
    return MeshData::Extrusion(outline);
  });
}

// A heart, point down.
const Mesh& HeartMesh() {
  return Mesh::Named("ProductionHeart", [] {
    std::vector<glm::vec2> outline;
    constexpr int kPoints = 20;
    // The loop stops one step short of a full turn, so the first point isn't repeated. With 20
    // points, i = 0 falls on the notch and i = 10 on the tip, where y = -17 becomes (-17 + 2.5) /
    // 29 = -0.5.
    for (int i = 0; i < kPoints; ++i) {
      const float t = 6.2831853f * static_cast<float>(i) / kPoints;
      const float s = std::sin(t);
      const float x = 16.0f * s * s * s;
      const float y = 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
      // x spans ±16, y about -17 … 12: into the unit square.
      outline.push_back({x / 32.0f, (y + 2.5f) / 29.0f});
    }
    return MeshData::Extrusion(outline);
  });
}

}  // namespace

const Model& BandageTableModel() {
  // The m inside the lambda is its parameter, which hides the static being initialised.
  static const Model m("BandageTable", [](Model& m) {
    m.BevelBox({1.6f, 0.1f, 1.2f}, 0.03f, {0.0f, 0.85f, 0.0f}, c.wood);
    for (float x : {-0.7f, 0.7f}) {
      for (float z : {-0.5f, 0.5f}) m.Add(PrimitiveShape::Box, {0.09f, 0.8f, 0.09f}, {x, 0.4f, z}, c.tableLegs);
    }
    // Two rolls of gauze lying at the back, a strip of bandage unrolled in front of them.
    for (float x : {-0.42f, 0.42f}) {
      m.Add(PrimitiveShape::Cylinder, {0.34f, 0.56f, 0.34f}, {x, 1.07f, 0.33f}, c.gauze).Turn({0.0f, 0.0f, 90.0f});
    }
    m.Add(PrimitiveShape::Box, {1.0f, 0.012f, 0.26f}, {0.0f, 0.906f, -0.05f}, c.tape).NoShadow();
  });
  return m;
}

const Model& PillPressModel() {
  static const Model m("PillPress", [](Model& m) {
    m.BevelBox({1.4f, 0.75f, 1.0f}, 0.06f, {0.0f, 0.375f, 0.0f}, c.pressBody);
    m.Add(PrimitiveShape::Cylinder, {0.72f, 0.1f, 0.72f}, {0.0f, 0.8f, 0.0f}, c.steel);
    for (float x : {-0.55f, 0.55f}) m.Add(PrimitiveShape::Cylinder, {0.12f, 1.2f, 0.12f}, {x, 1.35f, 0.2f}, c.steel);
    m.Add(PrimitiveShape::Box, {1.34f, 0.36f, 0.62f}, {0.0f, 1.86f, 0.1f}, c.pressHead);
    // Hangs from 1.70, just inside the head, down to 1.40, leaving 0.55 clear above the plate's
    // top at 0.85.
    m.Add(PrimitiveShape::Cylinder, {0.32f, 0.3f, 0.32f}, {0.0f, 1.55f, 0.0f}, c.darkSteel);
    m.Add(PrimitiveShape::Box, {0.16f, 0.1f, 0.02f}, {0.45f, 0.55f, -0.51f}, c.lamp).NoShadow();
  });
  return m;
}

const Model& SyrupMixerModel() {
  static const Model m("SyrupMixer", [](Model& m) {
    m.BevelBox({1.4f, 0.75f, 1.0f}, 0.06f, {0.0f, 0.375f, 0.0f}, c.mixerBody);  // the press's base
    m.Add(BowlMesh(), {0.9f, 0.5f, 0.9f}, {0.0f, 0.95f, 0.0f}, c.steel);
    // The width has to suit the level: at 1.1 the bowl's inner radius is about 0.38, so a disc of
    // radius 0.37 fills it without cutting through the steel. Lowering the surface means narrowing
    // the disc.
    m.Add(PrimitiveShape::Cylinder, {0.74f, 0.02f, 0.74f}, {0.0f, 1.1f, 0.0f}, c.syrup).NoShadow();
    // The arm stands at the bowl's right and reaches over it; the whisk dips in off centre,
    // clear of the vial that drops in the middle.
    m.Add(PrimitiveShape::Cylinder, {0.16f, 1.15f, 0.16f}, {0.6f, 1.27f, 0.0f}, c.mixerArm);
    m.Add(PrimitiveShape::Box, {0.8f, 0.16f, 0.22f}, {0.3f, 1.86f, 0.0f}, c.mixerArm);
    m.Add(PrimitiveShape::Box, {0.28f, 0.26f, 0.28f}, {0.05f, 1.72f, 0.0f}, c.mixerArm);
    m.Add(PrimitiveShape::Cylinder, {0.06f, 0.5f, 0.06f}, {0.05f, 1.4f, 0.14f}, c.steel);
    m.Add(PrimitiveShape::Box, {0.16f, 0.1f, 0.02f}, {-0.45f, 0.5f, -0.51f}, c.lamp).NoShadow();
  });
  return m;
}

const Model& PileTableModel() {
  static const Model m("PileTable", [](Model& m) {
    m.Add(PrimitiveShape::Box, {1.1f, 0.08f, 1.0f}, {0.0f, -0.04f, 0.0f}, c.wood);
    // Everything lies below y = 0, down to -0.55, so the pile's node has to be 0.55 above the
    // floor for the table to stand on it.
    m.Add(PrimitiveShape::Box, {0.94f, 0.47f, 0.84f}, {0.0f, -0.315f, 0.0f}, c.shelfFrame);
  });
  return m;
}

const Model& PalletModel() {
  static const Model m("Pallet", [](Model& m) {
    m.Add(PrimitiveShape::Box, {1.1f, 0.1f, 1.1f}, {0.0f, -0.05f, 0.0f}, c.wood);
    // The runners reach from -0.10 to -0.45, so this origin belongs 0.45 above the ground, not at
    // the pile table's 0.55.
    for (float z : {-0.42f, 0.0f, 0.42f}) m.Add(PrimitiveShape::Box, {1.1f, 0.35f, 0.2f}, {0.0f, -0.275f, z}, c.timber);
  });
  return m;
}

const Model& TruckModel() {
  static const Model m("Truck", [](Model& m) {
    // The cargo box behind, its band along the sides and round the back; a rack on its roof
    // holds the load (the truck's back pile rides just above it).
    m.BevelBox({1.9f, 1.4f, 3.0f}, 0.06f, {0.0f, 1.1f, -0.5f}, c.cargo);
    // Larger than the cargo box by 0.03 in width and length, so it stands 0.015 proud of the walls
    // instead of flickering in their plane.
    m.Add(PrimitiveShape::Box, {1.93f, 0.26f, 3.03f}, {0.0f, 1.0f, -0.5f}, c.cargoBand);
    m.Add(PrimitiveShape::Box, {0.03f, 1.2f, 0.02f}, {0.0f, 1.1f, -2.01f}, c.darkSteel).NoShadow();
    m.Add(PrimitiveShape::Box, {1.3f, 0.06f, 1.3f}, {0.0f, 1.82f, 0.2f}, c.darkSteel);
    // The cab ahead: its body, the windscreen on its slope, the side windows through it.
    m.Add(CabMesh(), {1.1f, 1.2f, 1.8f}, {0.0f, 0.95f, 1.6f}, c.cab).Turn({0.0f, -90.0f, 0.0f});
    // The middle of the cab's slope is at y 1.29, z 1.81; the pane sits slightly ahead at 1.835 so
    // that it shows in front of the body. Move or scale the two together.
    m.Add(PrimitiveShape::Box, {1.6f, 0.46f, 0.03f}, {0.0f, 1.29f, 1.835f}, c.windscreen).Turn({-23.0f, 0.0f, 0.0f});
    // One box right through the cab makes both side windows: 1.83 against the cab's 1.8 leaves
    // 0.015 showing on each side.
    m.Add(PrimitiveShape::Box, {1.83f, 0.34f, 0.42f}, {0.0f, 1.3f, 1.4f}, c.windscreen);
    // Underneath: the chassis, the bumpers and the four wheels.
    m.Add(PrimitiveShape::Box, {1.5f, 0.25f, 4.1f}, {0.0f, 0.42f, 0.05f}, c.darkSteel);
    m.Add(PrimitiveShape::Box, {1.86f, 0.16f, 0.14f}, {0.0f, 0.48f, 2.14f}, c.steel);
    m.Add(PrimitiveShape::Box, {1.9f, 0.14f, 0.14f}, {0.0f, 0.42f, -2.04f}, c.rubber);
    for (float x : {-0.82f, 0.82f}) {
      for (float z : {-1.3f, 1.55f}) {
        // A wheel 0.7 across centred at 0.35 touches the ground, and its outer face, 0.82 + 0.13 =
        // 0.95, is flush with the cargo box.
        m.RoundCylinder(0.7f, 0.26f, 0.06f, {x, 0.35f, z}, c.rubber).Turn({0.0f, 0.0f, 90.0f}).NoShadow();
      }
    }
  });
  return m;
}

const Model& TruckBayModel() {
  static const Model m("TruckBay", [](Model& m) {
    m.Add(PrimitiveShape::Box, {2.2f, 0.03f, 4.5f}, {0.0f, 0.015f, 0.0f}, c.bayFloor).NoShadow();
    for (float x : {-1.03f, 1.03f}) {
      m.Add(PrimitiveShape::Box, {0.12f, 0.012f, 4.5f}, {x, 0.036f, 0.0f}, c.bayLine).NoShadow();
    }
    for (float z : {-2.19f, 2.19f}) {
      m.Add(PrimitiveShape::Box, {2.2f, 0.012f, 0.12f}, {0.0f, 0.036f, z}, c.bayLine).NoShadow();
    }
    // Chevrons at the entrance (the truck comes in from −z).
    for (float side : {-1.0f, 1.0f}) {
      // The strokes mirror each other: they cross near x = 0 at z about -1.87 and open to x about
      // ±0.71 at z about -1.23, so the point faces the incoming truck.
      m.Add(PrimitiveShape::Box, {0.12f, 0.012f, 1.0f}, {side * 0.33f, 0.036f, -1.55f}, c.bayLine)
          .Turn({0.0f, side * 50.0f, 0.0f})
          .NoShadow();
    }
  });
  return m;
}

const Model& RailModel() {
  static const Model m("Rail", [](Model& m) {
    for (float z : {-0.28f, 0.28f}) m.Add(PrimitiveShape::Box, {4.5f, 0.16f, 0.06f}, {0.0f, 0.85f, z}, c.steel);
    for (float x : {-2.2f, 0.0f, 2.2f}) m.Add(PrimitiveShape::Box, {0.1f, 0.78f, 0.5f}, {x, 0.39f, 0.0f}, c.darkSteel);
    m.Add(PrimitiveShape::Box, {4.3f, 0.06f, 0.08f}, {0.0f, 0.25f, 0.0f}, c.darkSteel);
    for (float x : {-2.2f, 2.2f}) {
      m.Add(PrimitiveShape::Cylinder, {0.18f, 0.5f, 0.18f}, {x, 0.82f, 0.0f}, c.steel).Turn({90.0f, 0.0f, 0.0f});
    }
  });
  return m;
}

const Model& BeltRibsModel() {
  static const Model m("BeltRibs", [](Model& m) {
    for (int i = 0; i < kBeltRibs; ++i) {
      // i = 8 gives -2.1 + 3.76 = 1.66; slid by one full spacing it reaches 2.13, and each rib but
      // the last then lies where the next one began, so the slide can start over.
      const float x = -2.1f + kBeltRibSpacing * static_cast<float>(i);
      m.Add(PrimitiveShape::Box, {0.06f, 0.012f, 0.46f}, {x, 0.906f, 0.0f}, c.beltRib).NoShadow();
    }
  });
  return m;
}

const Model& VialMachineModel() {
  static const Model m("VialMachine", [](Model& m) {
    m.Add(PrimitiveShape::Box, {0.9f, 1.3f, 1.1f}, {0.0f, 0.65f, 0.0f}, c.vialMachine);
    m.Add(PrimitiveShape::Cylinder, {0.62f, 0.5f, 0.62f}, {-0.05f, 1.55f, 0.0f}, c.glass);
    m.Add(PrimitiveShape::Cylinder, {0.66f, 0.08f, 0.66f}, {-0.05f, 1.82f, 0.0f}, c.steel);
    // The chute the vials come out of, over the start of the belt.
    m.Add(PrimitiveShape::Box, {0.34f, 0.24f, 0.44f}, {0.5f, 1.02f, 0.0f}, c.darkSteel);
    m.Add(PrimitiveShape::Box, {0.3f, 0.2f, 0.02f}, {0.0f, 0.95f, -0.56f}, c.lamp).NoShadow();
  });
  return m;
}

const Model& ShelfModel() {
  static const Model m("Shelf", [](Model& m) {
    for (float x : {-0.975f, 0.975f}) m.Add(PrimitiveShape::Box, {0.05f, 1.4f, 0.7f}, {x, 0.7f, 0.0f}, c.shelfFrame);
    m.Add(PrimitiveShape::Box, {1.9f, 1.34f, 0.03f}, {0.0f, 0.72f, 0.335f}, c.shelfFrame);
    for (float y : {0.1f, 0.52f, 0.975f}) m.BevelBox({1.9f, 0.05f, 0.68f}, 0.015f, {0.0f, y, 0.0f}, c.shelfBoard);
    for (float y : {0.52f, 0.955f}) {
      m.Add(PrimitiveShape::Box, {1.9f, 0.09f, 0.02f}, {0.0f, y - 0.02f, -0.345f}, glm::vec4(1.0f)).Tint(0).NoShadow();
    }
  });
  return m;
}

const Model& GardenBedModel() {
  static const Model m("GardenBed", [](Model& m) {
    m.Add(PrimitiveShape::Box, {3.9f, 0.05f, 3.9f}, {0.0f, 0.025f, 0.0f}, c.soil).NoShadow();
    for (float z : {-2.0f, 2.0f}) m.Add(PrimitiveShape::Box, {4.12f, 0.12f, 0.12f}, {0.0f, 0.06f, z}, c.timber);
    // These boards are 3.88 long to fit between the inner faces of the other pair at ±1.94; that
    // pair runs on to ±2.06 and fills the corners.
    for (float x : {-2.0f, 2.0f}) m.Add(PrimitiveShape::Box, {0.12f, 0.12f, 3.88f}, {x, 0.06f, 0.0f}, c.timber);
  });
  return m;
}

const Model& HerbSpotModel() {
  static const Model m("HerbSpot", [](Model& m) {
    // With the node 0.03 above the bed's origin the dome spans 0.01 to 0.09, so its rim is buried
    // under the soil's top at 0.05.
    m.Add(MoundMesh(), {0.8f, 0.08f, 0.8f}, {0.0f, 0.02f, 0.0f}, c.tilled).NoShadow();
    for (float side : {-1.0f, 1.0f}) {
      m.Add(PrimitiveShape::Cone, {0.09f, 0.22f, 0.09f}, {side * 0.05f, 0.15f, 0.0f}, c.sprout)
          .Turn({0.0f, 0.0f, -side * 25.0f})
          .NoShadow();
    }
  });
  return m;
}

const Model& DonationBoxModel() {
  static const Model m("DonationBox", [](Model& m) {
    m.Add(PrimitiveShape::Box, {0.62f, 0.6f, 0.62f}, {0.0f, 0.3f, 0.0f}, c.wood);
    m.Add(PrimitiveShape::Box, {0.8f, 0.44f, 0.8f}, {0.0f, 0.82f, 0.0f}, c.glass);
    m.Add(PrimitiveShape::Box, {0.36f, 0.02f, 0.07f}, {0.0f, 1.04f, 0.0f}, c.slot).NoShadow();
    // On the -z side, centred 0.01 in front of the glass face at -0.40, so the heart's back is
    // sunk into the box and no gap shows.
    m.Add(HeartMesh(), {0.34f, 0.3f, 0.05f}, {0.0f, 0.8f, -0.41f}, c.heart).NoShadow();
  });
  return m;
}

}  // namespace clinic::content
