#pragma once

#include <array>
#include <string_view>

#include <glm/vec3.hpp>

// Where world 1's stocking, cash and payment places stand. The world is built from these,
// and the bot walks to them.
namespace clinic::content::places {

// Piles: the pile node (items sit from here), and the spot in front where a carrier
// stands to be served.
struct PilePlace {
  std::string_view name;
  glm::vec3 pile;
  glm::vec3 stand;
};

inline constexpr PilePlace kGauzePile{"GauzePile", {-13.0f, 0.45f, -5.0f}, {-13.0f, 0.0f, -6.3f}};
inline constexpr PilePlace kBandageMaterial{"BandageTable_Material", {-11.5f, 0.55f, -2.0f}, {-11.5f, 0.0f, -3.3f}};
inline constexpr PilePlace kBandageProduct{"BandageTable_Product", {-8.5f, 0.55f, -2.0f}, {-8.5f, 0.0f, -3.3f}};
inline constexpr PilePlace kBandageShelf{"BandageShelf_Pile", {-5.0f, 1.0f, -3.0f}, {-5.0f, 0.0f, -4.3f}};
inline constexpr PilePlace kPillMaterial{"PillPress_Material", {11.5f, 0.55f, -1.0f}, {11.5f, 0.0f, -2.3f}};
inline constexpr PilePlace kPillProduct{"PillPress_Product", {8.5f, 0.55f, -1.0f}, {8.5f, 0.0f, -2.3f}};
inline constexpr PilePlace kPillShelf{"PillShelf_Pile", {-1.0f, 1.0f, -3.0f}, {-1.0f, 0.0f, -4.3f}};
inline constexpr PilePlace kVialPile{"VialPile", {-14.0f, 0.55f, 5.0f}, {-14.0f, 0.0f, 3.7f}};
inline constexpr PilePlace kSyrupMaterial{"SyrupMixer_Material", {-11.5f, 0.55f, 5.0f}, {-11.5f, 0.0f, 3.7f}};
inline constexpr PilePlace kSyrupShelf{"SyrupShelf_Pile", {-8.5f, 0.55f, 5.0f}, {-8.5f, 0.0f, 3.7f}};

// The machines of the three lines.
inline constexpr glm::vec3 kBandageTable{-10.0f, 0.0f, -2.0f};
inline constexpr glm::vec3 kPillPress{10.0f, 0.0f, -1.0f};
inline constexpr glm::vec3 kSyrupMixer{-10.0f, 0.0f, 5.0f};

// Sources.
inline constexpr glm::vec3 kTruckParked{-17.5f, 0.0f, -5.0f};
inline constexpr glm::vec3 kHerbGarden{17.0f, 0.0f, 2.5f};
inline constexpr glm::vec3 kRailStart{-19.5f, 0.9f, 5.0f};
inline constexpr glm::vec3 kRailEnd{-15.0f, 0.9f, 5.0f};

// Cash stacks: the grid's corner and where the player steps onto it.
struct StackPlace {
  std::string_view key;  // the stack's save key (after the world key)
  glm::vec3 corner;
  glm::ivec3 cells;
  glm::vec3 stand;
};
inline constexpr glm::vec3 kCheckoutStackCorner{9.3f, 0.0f, -11.8f};
inline constexpr glm::vec3 kCheckoutStackStand{9.8f, 0.0f, -12.3f};
inline constexpr glm::vec3 kDonationStackCorner{-2.0f, 0.0f, -12.2f};

// The beds of the three wards (their cash stacks lie 1.6 units south of each bed).
inline constexpr std::array<glm::vec3, 8> kBeds{{
    {-4.0f, 0.0f, 10.0f}, {-1.0f, 0.0f, 10.0f}, {2.0f, 0.0f, 10.0f},
    {5.0f, 0.0f, 10.0f}, {8.0f, 0.0f, 10.0f}, {11.0f, 0.0f, 10.0f},
    {-12.5f, 0.0f, 9.0f}, {-12.5f, 0.0f, 12.0f},
}};

// A ward: its beds (each bed's node; the patient lies along the bed's forward axis, head at
// the back), the index its first bed takes in the guide's list, its nurse's base point and
// patrol (offsets from the base, in world axes) with the one point she rests at.
struct WardPlace {
  std::string_view name;
  int firstBed;    // into kBeds
  int bedCount;
  float bedYaw;    // degrees: 0 = forward +z
  glm::vec3 nurseBase;
  std::array<glm::vec3, 4> patrol;
  int restPoint;
  glm::vec3 curtain;  // the curtain rail's middle, behind the beds' heads
  float curtainYaw;
};
inline constexpr std::array<WardPlace, 3> kWards{{
    {"WardA", 0, 3, 0.0f, {-1.0f, 0.0f, 7.6f}, {{{-3, 0, 0}, {0, 0, 0}, {3, 0, 0}, {0, 0, -0.8f}}}, 3,
     {-1.0f, 0.0f, 11.9f}, 0.0f},
    {"WardB", 3, 3, 0.0f, {8.0f, 0.0f, 7.6f}, {{{-3, 0, 0}, {0, 0, 0}, {3, 0, 0}, {0, 0, -0.8f}}}, 3,
     {8.0f, 0.0f, 11.9f}, 0.0f},
    {"WardC", 6, 2, -90.0f, {-10.5f, 0.0f, 10.5f}, {{{0, 0, -1.5f}, {0, 0, 0}, {0, 0, 1.5f}, {0.8f, 0, 0}}}, 3,
     {-14.4f, 0.0f, 10.5f}, 90.0f},
}};
// A bed's plate (its waste pile) and the stand in front of it; its cash stack's corner.
inline constexpr glm::vec3 kPlateOffset{1.0f, 0.6f, 0.0f};
inline constexpr glm::vec3 kPlateStandOffset{1.0f, 0.0f, -1.3f};
inline constexpr glm::vec3 kBedStackCornerOffset{-0.5f, 0.0f, -1.28f};

// A payment pad: the area's id and where the pad lies. The pads stand with the rest of an
// area's numbers, by id, in Tuning.h (kAreas).
struct AreaPlace {
  std::string_view id;
  glm::vec3 pad;
};

}  // namespace clinic::content::places
