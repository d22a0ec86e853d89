/*
 * Builds the small item models out of coloured boxes, tubes, blobs and cones. Each accessor keeps
 * its model in a function-local static, so the first call constructs it and later calls hand back
 * the same object. Parts are given as size, centre and colour, and the shared meshes span -0.5 to
 * 0.5, so a size is the part's extent in metres and a centre at half the height stands it on y =
 * 0. Details are laid a few millimetres proud of the part below, since faces in the same plane
 * would flicker.
 */
#include "content/ItemModels.h"

#include <array>

#include <glm/vec2.hpp>

#include "content/Palette.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshData.h"

namespace clinic::content {
namespace {

using clinic::Mesh;
using clinic::MeshData;
using clinic::Model;

const ItemPalette& c = kItems;

// The shapes below are shared by several kinds, so each is one batch however many items
// are out. Round ones have eight sides: at an item's size on screen more would not show.

// An upright cylinder, shaded round.
const Mesh& TubeMesh() {
  return Mesh::Named("ItemTube", [] {
    // Profile points are (radius, height) from bottom to top. At diameter 1 and height 1, the size
    // given to Add is directly the tube's width, height and depth.
    const std::array<glm::vec2, 2> profile{{{0.5f, -0.5f}, {0.5f, 0.5f}}};
    return MeshData::Lathe(profile, 8, true);
  });
}

// A cut stone: a pointed base, a short girdle and a sloped crown round a flat table. The
// facets stay flat so they catch the light one by one.
const Mesh& GemMesh() {
  return Mesh::Named("ItemGem", [] {
    const std::array<glm::vec2, 4> profile{{{0.0f, -0.5f}, {0.5f, 0.02f}, {0.5f, 0.14f}, {0.3f, 0.5f}}};
    return MeshData::Lathe(profile, 8, false);
  });
}

// A bottle: a round body, a shoulder and a neck.
const Mesh& BottleMesh() {
  return Mesh::Named("ItemBottle", [] {
    const std::array<glm::vec2, 5> profile{
        {{0.5f, -0.5f}, {0.5f, 0.12f}, {0.38f, 0.3f}, {0.19f, 0.38f}, {0.19f, 0.5f}}};
    return MeshData::Lathe(profile, 8, true);
  });
}

// A fan of five spiky leaves from one base, flat in x-y.
const Mesh& SpikesMesh() {
  return Mesh::Named("ItemSpikes", [] {
    // One closed loop, counter-clockwise from the base, with the five tips alternating with the
    // notches between them. The points must stay in this order or the outline crosses itself.
    const std::array<glm::vec2, 11> outline{{{-0.1f, -0.5f},
                                             {0.1f, -0.5f},
                                             {0.5f, 0.0f},
                                             {0.13f, -0.12f},
                                             {0.3f, 0.4f},
                                             {0.05f, -0.02f},
                                             {0.0f, 0.5f},
                                             {-0.05f, -0.02f},
                                             {-0.3f, 0.4f},
                                             {-0.13f, -0.12f},
                                             {-0.5f, 0.0f}}};
    return MeshData::Extrusion(outline);
  });
}

// Soft lumps (leaves, a bag) and a crumpled one (paper).
constexpr uint32_t kSoftSeed = 7;
// A seed goes with its roughness as a pair. Models reuse the two pairs unchanged and vary size,
// turn and colour instead, which keeps the number of distinct lumps at two.
constexpr float kSoftRoughness = 0.16f;
constexpr uint32_t kCrumpledSeed = 11;
constexpr float kCrumpledRoughness = 0.38f;

}  // namespace

const Model& CashNoteModel() {
  static const Model m("CashNote", [](Model& m) {
    m.Add(PrimitiveShape::Box, {0.45f, 0.05f, 0.25f}, {0.0f, 0.025f, 0.0f}, c.note);
    // The band stands on the ground like the note but is 4 mm taller and 1 mm deeper at each long
    // edge, so it shows on top and at both sides. The mark rises another 6 mm, to 0.06.
    m.Add(PrimitiveShape::Box, {0.14f, 0.054f, 0.252f}, {0.0f, 0.027f, 0.0f}, c.noteBand).NoShadow();
    m.Add(TubeMesh(), {0.09f, 0.06f, 0.09f}, {0.0f, 0.03f, 0.0f}, c.noteMark).NoShadow();
  });
  return m;
}

const Model& GemModel() {
  static const Model m("Gem", [](Model& m) {
    m.Add(GemMesh(), {0.3f, 0.29f, 0.3f}, {0.0f, 0.145f, 0.0f}, c.gem);
    // The crown ends at radius 0.3 × 0.3 = 0.09, and this disc of radius 0.075 leaves a rim round
    // it. It spans 0.288 to 0.3, starting just under the stone's top at 0.29 so no gap opens.
    m.Add(TubeMesh(), {0.15f, 0.012f, 0.15f}, {0.0f, 0.294f, 0.0f}, c.gemTable).NoShadow();
  });
  return m;
}

const Model& WoodModel() {
  static const Model m("Wood", [](Model& m) {
    m.Add(TubeMesh(), {0.22f, 0.49f, 0.22f}, {0.0f, 0.245f, 0.0f}, c.bark);
    // Half sunk in the bark: it spans 0.48 to 0.5 while the bark ends at 0.49.
    m.Add(TubeMesh(), {0.18f, 0.02f, 0.18f}, {0.0f, 0.49f, 0.0f}, c.sapwood).NoShadow();
  });
  return m;
}

const Model& AloeCuttingModel() {
  static const Model m("Aloe", [](Model& m) {
    // A flat fan looks the same after half a turn, so three at 60 degree steps spread leaves
    // evenly in six directions.
    for (float yaw : {0.0f, 60.0f, 120.0f}) {
      m.Add(SpikesMesh(), {0.3f, 0.4f, 0.05f}, {0.0f, 0.2f, 0.0f}, c.aloe).Turn({0.0f, yaw, 0.0f});
    }
  });
  return m;
}

const Model& GauzeModel() {
  static const Model m("Gauze", [](Model& m) {
    // The quarter turn about z lays the tube along x: its 0.32 becomes the width and its diameter
    // 0.26 the height. The centre is therefore at half the diameter, 0.13, and not at half the
    // length.
    m.Add(TubeMesh(), {0.26f, 0.32f, 0.26f}, {0.0f, 0.13f, 0.0f}, c.gauze).Turn({0.0f, 0.0f, 90.0f});
    // A centimetre longer than the roll, so the core shows 5 mm at either end.
    m.Add(TubeMesh(), {0.1f, 0.33f, 0.1f}, {0.0f, 0.13f, 0.0f}, c.gauzeCore).Turn({0.0f, 0.0f, 90.0f}).NoShadow();
  });
  return m;
}

const Model& HerbModel() {
  static const Model m("Herb", [](Model& m) {
    m.Add(TubeMesh(), {0.07f, 0.1f, 0.07f}, {0.0f, 0.05f, 0.0f}, c.stalk);
    m.Blob({0.34f, 0.17f, 0.32f}, kSoftSeed, kSoftRoughness, {0.0f, 0.125f, 0.0f}, c.herb);
    // The same lump as the one below, turned so that the repeated shape is not noticed.
    m.Blob({0.22f, 0.12f, 0.2f}, kSoftSeed, kSoftRoughness, {0.04f, 0.2f, -0.03f}, c.herbLight)
        .Turn({0.0f, 70.0f, 0.0f});
  });
  return m;
}

const Model& VialModel() {
  static const Model m("Vial", [](Model& m) {
    m.Add(TubeMesh(), {0.13f, 0.22f, 0.13f}, {0.0f, 0.11f, 0.0f}, c.glass);
    // A sleeve 3 mm outside the tube rather than a filling, so the liquid shows whatever the glass
    // looks like. It covers heights 0.005 to 0.125.
    m.Add(TubeMesh(), {0.136f, 0.12f, 0.136f}, {0.0f, 0.065f, 0.0f}, c.vialLiquid);
    m.Add(TubeMesh(), {0.16f, 0.08f, 0.16f}, {0.0f, 0.26f, 0.0f}, c.vialCap);
  });
  return m;
}

const Model& BandageModel() {
  static const Model m("Bandage", [](Model& m) {
    m.Add(PrimitiveShape::Box, {0.42f, 0.24f, 0.3f}, {0.0f, 0.12f, 0.0f}, c.pack);
    // The two bars share a height and a colour, so their overlap in the middle leaves no seam.
    m.Add(PrimitiveShape::Box, {0.2f, 0.02f, 0.065f}, {0.0f, 0.25f, 0.0f}, c.cross).NoShadow();
    m.Add(PrimitiveShape::Box, {0.065f, 0.02f, 0.2f}, {0.0f, 0.25f, 0.0f}, c.cross).NoShadow();
  });
  return m;
}

const Model& PillModel() {
  static const Model m("Pill", [](Model& m) {
    m.Add(TubeMesh(), {0.25f, 0.17f, 0.25f}, {0.0f, 0.085f, 0.0f}, c.amber);
    m.Add(TubeMesh(), {0.27f, 0.07f, 0.27f}, {0.0f, 0.205f, 0.0f}, c.cap);
  });
  return m;
}

const Model& SyrupModel() {
  static const Model m("Syrup", [](Model& m) {
    m.Add(BottleMesh(), {0.24f, 0.28f, 0.24f}, {0.0f, 0.14f, 0.0f}, c.syrup);
    // The band spans 0.045 to 0.135. The bottle's straight side ends at 0.62 × 0.28 = 0.17, so a
    // label moved higher than that would stand off the shoulder.
    m.Add(TubeMesh(), {0.246f, 0.09f, 0.246f}, {0.0f, 0.09f, 0.0f}, c.label).NoShadow();
    m.Add(TubeMesh(), {0.11f, 0.05f, 0.11f}, {0.0f, 0.295f, 0.0f}, c.label);
  });
  return m;
}

const Model& WasteModel() {
  // Narrower than its box: the bags on a bed's plate lie in slots 0.3 across and 0.22 apart.
  static const Model m("Waste", [](Model& m) {
    m.Blob({0.3f, 0.17f, 0.3f}, kSoftSeed, kSoftRoughness, {0.0f, 0.085f, 0.0f}, c.bag);
    // The knot, sunk into the bag: it starts at 0.155, below the bag's top at 0.17, and ends at
    // 0.215.
    m.Blob({0.1f, 0.06f, 0.1f}, kSoftSeed, kSoftRoughness, {0.0f, 0.185f, 0.0f}, c.bag).Turn({0.0f, 45.0f, 0.0f});
  });
  return m;
}

const Model& LitterModel() {
  static const Model m("Litter", [](Model& m) {
    m.Blob({0.28f, 0.22f, 0.28f}, kCrumpledSeed, kCrumpledRoughness, {0.0f, 0.115f, 0.0f}, c.paper);
  });
  return m;
}

const Model& WrapperModel(int variant) {
  static const auto make = [](const char* name, const glm::vec4& colour) {
    // The colour is captured by value, so the builder does not depend on the caller's reference
    // staying alive.
    return Model(name, [colour](Model& m) {
      m.Blob({0.16f, 0.07f, 0.12f}, kCrumpledSeed, kCrumpledRoughness, {0.0f, 0.035f, 0.0f}, colour);
      for (float side : {-1.0f, 1.0f}) {
        // The quarter turns point both cones inwards, tips into the sweet and wide ends out, like
        // twisted paper. Each is 0.07 long and centred 0.11 out, so it ends at 0.145 and the whole
        // is 0.29 wide.
        m.Add(PrimitiveShape::Cone, {0.08f, 0.07f, 0.1f}, {side * 0.11f, 0.04f, 0.0f}, colour)
            .Turn({0.0f, 0.0f, side * 90.0f});
      }
    });
  };
  static const Model red = make("WrapperRed", c.wrapperRed);
  static const Model blue = make("WrapperBlue", c.wrapperBlue);
  // Any number is accepted: even ones give red and odd ones blue, negatives included, as -1 % 2 is
  // -1 and not 0.
  return variant % 2 == 0 ? red : blue;
}

}  // namespace clinic::content
