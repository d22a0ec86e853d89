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

// The payment pads of the areas, in the order they become buyable.
struct AreaPlace {
  std::string_view id;
  glm::vec3 pad;
};
inline constexpr std::array<AreaPlace, 20> kAreas{{
    {"Area_BandageTable", {-7.4f, 0.0f, -4.6f}},
    {"Area_WardA", {-1.0f, 0.0f, 6.0f}},
    {"Area_PillLab", {4.0f, 0.0f, -3.6f}},
    {"Area_Cashier", {12.0f, 0.0f, -6.5f}},
    {"Area_Stocker", {-3.0f, 0.0f, -7.6f}},
    {"Area_WardB", {8.0f, 0.0f, 6.0f}},
    {"Area_Donation", {0.8f, 0.0f, -11.3f}},
    {"Area_Waiting1", {-12.8f, 0.0f, -11.6f}},
    {"Area_SyrupLine", {-7.0f, 0.0f, 3.0f}},
    {"Area_Cleaner", {5.5f, 0.0f, -7.2f}},
    {"Area_Plants", {6.0f, 0.0f, -12.4f}},
    {"Area_BackYard", {0.0f, 0.0f, 12.6f}},
    {"Area_Carrier", {-13.0f, 0.0f, -8.2f}},
    {"Area_WardC", {-9.0f, 0.0f, 11.0f}},
    {"Area_Decor1", {-6.2f, 0.0f, -8.4f}},
    {"Area_Decor2", {-6.2f, 0.0f, -8.4f}},
    {"Area_HealingGarden", {11.5f, 0.0f, 15.6f}},
    {"Area_Waiting2", {-12.8f, 0.0f, -11.6f}},
    {"Area_Waiting3", {-12.8f, 0.0f, -11.6f}},
    {"Area_NextClinic", {13.0f, 0.0f, -16.5f}},
}};

}  // namespace clinic::content::places
