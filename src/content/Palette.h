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
  glm::vec4 tiles{0.96f, 0.91f, 0.80f, 1};
  glm::vec4 road{0.42f, 0.42f, 0.45f, 1};
  glm::vec4 pavement{0.72f, 0.71f, 0.68f, 1};
  glm::vec4 soil{0.55f, 0.40f, 0.26f, 1};
  glm::vec4 wardFloor{0.78f, 0.90f, 0.93f, 1};
  glm::vec4 wall{0.98f, 0.96f, 0.92f, 1};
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
  glm::vec4 skirting{0.52f, 0.68f, 0.86f, 1};
  glm::vec4 wallCap{0.86f, 0.87f, 0.90f, 1};
};
inline constexpr Palette kPalette{};

// ---- The clinic's furniture: beds, desks, the trash can, planters -------------------------

struct FurniturePalette {
  // Beds: a pale steel frame, white linen, a blanket in its ward's colour.
  glm::vec4 bedFrame{0.80f, 0.86f, 0.93f, 1};
  glm::vec4 bedBoard{0.56f, 0.72f, 0.90f, 1};
  glm::vec4 bedUnder{0.50f, 0.54f, 0.60f, 1};
  glm::vec4 linen{0.97f, 0.97f, 1.00f, 1};
  glm::vec4 pillow{1.00f, 1.00f, 1.00f, 1};
  glm::vec4 blanketWardA{0.42f, 0.64f, 0.94f, 1};
  glm::vec4 blanketWardB{0.98f, 0.70f, 0.42f, 1};
  glm::vec4 blanketWardC{0.88f, 0.56f, 0.80f, 1};
  glm::vec4 bedsideTable{0.90f, 0.82f, 0.68f, 1};
  glm::vec4 bedsideDrawer{0.76f, 0.58f, 0.40f, 1};
  glm::vec4 tray{0.98f, 0.98f, 0.97f, 1};
  // The ward curtain: a pale blue drape on a steel rail.
  glm::vec4 drape{0.70f, 0.78f, 0.96f, 1};
  glm::vec4 drapeHeader{0.58f, 0.67f, 0.90f, 1};
  glm::vec4 rail{0.66f, 0.68f, 0.72f, 1};
  // Desks: a white counter with a wooden top and a blue band, the clerk's chair and screen,
  // the cashier's till.
  glm::vec4 counter{0.95f, 0.95f, 0.96f, 1};
  glm::vec4 counterTop{0.78f, 0.60f, 0.42f, 1};
  glm::vec4 counterBand{0.32f, 0.52f, 0.86f, 1};
  glm::vec4 counterBase{0.36f, 0.38f, 0.44f, 1};
  glm::vec4 sign{1.00f, 1.00f, 1.00f, 1};
  glm::vec4 monitor{0.20f, 0.22f, 0.27f, 1};
  glm::vec4 screen{0.62f, 0.84f, 0.98f, 1};
  glm::vec4 keyboard{0.82f, 0.83f, 0.86f, 1};
  glm::vec4 chairSeat{0.36f, 0.46f, 0.76f, 1};
  glm::vec4 chairFrame{0.26f, 0.27f, 0.31f, 1};
  glm::vec4 till{0.34f, 0.36f, 0.42f, 1};
  glm::vec4 tillKeys{0.98f, 0.84f, 0.32f, 1};
  glm::vec4 tillDisplay{0.48f, 0.92f, 0.56f, 1};
  glm::vec4 tillDrawer{0.52f, 0.55f, 0.62f, 1};
  glm::vec4 notes{0.55f, 0.80f, 0.45f, 1};
  // Cash mats: a golden mat with a lighter middle.
  glm::vec4 cashMat{0.80f, 0.70f, 0.40f, 1};
  glm::vec4 cashMatInner{0.95f, 0.88f, 0.60f, 1};
  // The trash can: a green bin, a darker lid round a black mouth, a white recycling disc.
  glm::vec4 bin{0.30f, 0.62f, 0.36f, 1};
  glm::vec4 binLid{0.22f, 0.46f, 0.28f, 1};
  glm::vec4 binMouth{0.10f, 0.12f, 0.11f, 1};
  glm::vec4 recycleDisc{0.97f, 0.97f, 0.94f, 1};
  glm::vec4 recycleMark{0.22f, 0.55f, 0.30f, 1};
  // Planters and the healing garden.
  glm::vec4 pot{0.80f, 0.48f, 0.32f, 1};
  glm::vec4 potRim{0.88f, 0.58f, 0.40f, 1};
  glm::vec4 soil{0.42f, 0.30f, 0.20f, 1};
  glm::vec4 leaves{0.33f, 0.62f, 0.30f, 1};
  glm::vec4 leavesLight{0.45f, 0.72f, 0.34f, 1};
  glm::vec4 flowerPink{0.98f, 0.56f, 0.72f, 1};
  glm::vec4 flowerYellow{0.99f, 0.86f, 0.30f, 1};
  glm::vec4 flowerWhite{0.99f, 0.98f, 0.95f, 1};
  glm::vec4 lawn{0.47f, 0.72f, 0.38f, 1};
  glm::vec4 stone{0.84f, 0.83f, 0.82f, 1};
  glm::vec4 water{0.36f, 0.66f, 0.90f, 1};
  glm::vec4 benchWood{0.76f, 0.54f, 0.34f, 1};
  glm::vec4 benchFrame{0.30f, 0.31f, 0.35f, 1};
  // The building: windows of sky-blue glass in white frames, the clinic's green cross, the
  // welcome mat at the entrance.
  glm::vec4 windowFrame{1.00f, 1.00f, 1.00f, 1};
  glm::vec4 glass{0.62f, 0.82f, 0.96f, 1};
  glm::vec4 signDisc{1.00f, 1.00f, 1.00f, 1};
  glm::vec4 signCross{0.22f, 0.72f, 0.42f, 1};
  glm::vec4 welcomeMat{0.36f, 0.50f, 0.78f, 1};
  // The lobby's comforts: waiting seats, posters, a television and an aquarium.
  glm::vec4 seatCushion{0.30f, 0.62f, 0.86f, 1};
  glm::vec4 seatFrame{0.62f, 0.64f, 0.70f, 1};
  glm::vec4 posterPaper{0.99f, 0.97f, 0.90f, 1};
  glm::vec4 posterHeart{0.93f, 0.36f, 0.42f, 1};
  glm::vec4 posterLeaf{0.40f, 0.74f, 0.44f, 1};
  glm::vec4 tvCase{0.14f, 0.15f, 0.18f, 1};
  glm::vec4 tvPicture{0.50f, 0.80f, 0.98f, 1};
  glm::vec4 tvHill{0.52f, 0.80f, 0.42f, 1};
  glm::vec4 aquariumCabinet{0.72f, 0.52f, 0.36f, 1};
  glm::vec4 aquariumWater{0.40f, 0.72f, 0.95f, 0.55f};
  glm::vec4 aquariumGravel{0.90f, 0.82f, 0.62f, 1};
  glm::vec4 fishOrange{1.00f, 0.56f, 0.18f, 1};
  glm::vec4 fishYellow{1.00f, 0.86f, 0.30f, 1};
  glm::vec4 weed{0.30f, 0.66f, 0.38f, 1};
};
inline constexpr FurniturePalette kFurniture{};

// ---- Production: machines, the truck, the conveyor, shelves -------------------------------

// The three machines, the delivery truck and its bay, the conveyor with its vial machine, the
// shelves, the herb garden and the donation box. Each machine has a body colour of its own so
// the three lines are told apart across the room; steel and wood are shared.
struct ProductionPalette {
  glm::vec4 steel{0.74f, 0.76f, 0.80f, 1};
  glm::vec4 darkSteel{0.38f, 0.40f, 0.45f, 1};
  glm::vec4 rubber{0.17f, 0.17f, 0.19f, 1};
  glm::vec4 wood{0.80f, 0.62f, 0.42f, 1};
  glm::vec4 timber{0.60f, 0.42f, 0.26f, 1};
  glm::vec4 glass{0.62f, 0.80f, 0.94f, 1};
  // The bandage table: a wooden top on white legs, gauze rolls and a pink tape.
  glm::vec4 tableLegs{0.94f, 0.94f, 0.95f, 1};
  glm::vec4 gauze{0.98f, 0.97f, 0.94f, 1};
  glm::vec4 tape{0.95f, 0.62f, 0.60f, 1};
  // The pill press: a blue base, an orange head.
  glm::vec4 pressBody{0.36f, 0.55f, 0.84f, 1};
  glm::vec4 pressHead{0.97f, 0.56f, 0.22f, 1};
  // The syrup mixer: a rose stand, a red arm, purple syrup in a steel bowl.
  glm::vec4 mixerBody{0.93f, 0.62f, 0.64f, 1};
  glm::vec4 mixerArm{0.80f, 0.26f, 0.30f, 1};
  glm::vec4 syrup{0.62f, 0.35f, 0.75f, 1};
  // The delivery truck: a red cab, a white box with a blue band.
  glm::vec4 cab{0.90f, 0.30f, 0.24f, 1};
  glm::vec4 cargo{0.97f, 0.96f, 0.93f, 1};
  glm::vec4 cargoBand{0.27f, 0.47f, 0.86f, 1};
  glm::vec4 windscreen{0.22f, 0.30f, 0.40f, 1};
  glm::vec4 lamp{1.00f, 0.92f, 0.60f, 1};
  // The bay: yellow lines on dark asphalt.
  glm::vec4 bayFloor{0.30f, 0.31f, 0.34f, 1};
  glm::vec4 bayLine{0.98f, 0.82f, 0.20f, 1};
  // The conveyor and the machine that fills it.
  glm::vec4 belt{0.25f, 0.25f, 0.28f, 1};
  glm::vec4 beltRib{0.50f, 0.51f, 0.55f, 1};
  glm::vec4 vialMachine{0.62f, 0.55f, 0.86f, 1};
  // Shelves: white frames, wooden boards; the trim takes the product's colour (a tint).
  glm::vec4 shelfFrame{0.93f, 0.93f, 0.95f, 1};
  glm::vec4 shelfBoard{0.86f, 0.74f, 0.54f, 1};
  glm::vec4 bandageTrim{0.95f, 0.55f, 0.55f, 1};
  glm::vec4 pillTrim{0.98f, 0.72f, 0.25f, 1};
  // The herb garden.
  glm::vec4 soil{0.50f, 0.36f, 0.22f, 1};
  glm::vec4 tilled{0.40f, 0.28f, 0.17f, 1};
  glm::vec4 sprout{0.42f, 0.72f, 0.32f, 1};
  // The donation box: a glass box on a wooden stand with a red heart.
  glm::vec4 heart{0.93f, 0.30f, 0.38f, 1};
  glm::vec4 slot{0.20f, 0.18f, 0.18f, 1};
};
inline constexpr ProductionPalette kProduction{};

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

// ---- Items -----------------------------------------------------------------------------------

// The items carried in stacks, thrown and piled: each kind keeps one colour of its own that
// reads across the room, with a second colour for its label, cap or mark.
struct ItemPalette {
  // The cash note: green with a pale band and a dark mark.
  glm::vec4 note{0.36f, 0.72f, 0.36f, 1};
  glm::vec4 noteBand{0.88f, 0.95f, 0.82f, 1};
  glm::vec4 noteMark{0.20f, 0.48f, 0.24f, 1};
  glm::vec4 gem{0.35f, 0.62f, 0.98f, 1};
  glm::vec4 gemTable{0.75f, 0.88f, 1.00f, 1};
  glm::vec4 bark{0.52f, 0.34f, 0.19f, 1};
  glm::vec4 sapwood{0.93f, 0.78f, 0.55f, 1};
  glm::vec4 aloe{0.42f, 0.74f, 0.40f, 1};
  glm::vec4 gauze{0.98f, 0.98f, 0.96f, 1};
  glm::vec4 gauzeCore{0.70f, 0.74f, 0.80f, 1};
  glm::vec4 herb{0.30f, 0.62f, 0.24f, 1};
  glm::vec4 herbLight{0.56f, 0.80f, 0.34f, 1};
  glm::vec4 stalk{0.80f, 0.66f, 0.40f, 1};
  // The vial: pale glass, a rose liquid, a blue cap.
  glm::vec4 glass{0.80f, 0.90f, 0.98f, 1};
  glm::vec4 vialLiquid{0.94f, 0.42f, 0.50f, 1};
  glm::vec4 vialCap{0.28f, 0.38f, 0.82f, 1};
  // The bandage pack: a white box with a red cross.
  glm::vec4 pack{0.99f, 0.95f, 0.92f, 1};
  glm::vec4 cross{0.90f, 0.22f, 0.24f, 1};
  // The pill bottle: amber with a white cap.
  glm::vec4 amber{0.96f, 0.62f, 0.18f, 1};
  glm::vec4 cap{0.99f, 0.99f, 0.99f, 1};
  // The syrup bottle: purple with a white label and cap.
  glm::vec4 syrup{0.60f, 0.32f, 0.76f, 1};
  glm::vec4 label{0.97f, 0.96f, 0.92f, 1};
  // The trash: a tied grey bag, a crumpled paper ball.
  glm::vec4 bag{0.46f, 0.47f, 0.50f, 1};
  glm::vec4 paper{0.93f, 0.89f, 0.78f, 1};
  // Floor litter: crumpled sweet wrappers in loud foil colours.
  glm::vec4 wrapperRed{0.90f, 0.26f, 0.30f, 1};
  glm::vec4 wrapperBlue{0.26f, 0.52f, 0.92f, 1};
};
inline constexpr ItemPalette kItems{};

}  // namespace clinic::content
