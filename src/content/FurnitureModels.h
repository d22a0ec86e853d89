#pragma once

#include "platform/render/Model.h"

namespace clinic::content {

// The looks of the clinic's furniture, one model per kind of thing, shared by every copy.
// Each model stands on its node's origin (y = 0 is the floor) unless told otherwise.

// A ward bed, its head at +z: frame, mattress, pillow, headboard and footboard, and a
// blanket over the foot half in tint slot 0 (each ward dresses its beds in its colour).
// The mattress's top lies at kBedMattressTop, where a patient's back rests.
inline constexpr float kBedMattressTop = 0.65f;
const Model& BedModel();
// The bedside table that carries a bed's plate, drawn from the plate's node: its tray's
// top is the node's origin, its feet on the floor (places::kPlateOffset.y below), its drawer
// facing −z.
const Model& BedsideTableModel();

// The ward curtain: the rail on its posts, centred on the rail's node, along x, 8.8 long;
// and the drape, which hangs from x = 0 to x = 8.6 so that scaling its node along x draws
// it to that end.
const Model& CurtainRailModel();
const Model& CurtainDrapeModel();
inline constexpr float kCurtainDrapeWidth = 8.6f;

// The two desks on the counter's node: the clerk works on the +z side of the check-in desk
// (a screen and a chair), the cashier on the −z side of the check-out desk (a till, a card
// reader and a chair). Customers come to the other side.
const Model& CheckInDeskModel();
// The chair behind a desk, where its clerk or cashier works: its own piece, off the
// counter's footprint.
const Model& DeskChairModel();
const Model& CheckOutDeskModel();

// The mat under a cash stack whose notes cover `width` (along +x) by `depth` (along −z) from
// the stack's corner, drawn from the mat's node at that corner: a golden mat with a rim,
// a little larger than the notes. One model per size.
const Model& CashMatModel(float width, float depth);

// The lobby's trash can: a green bin with a lid round its mouth and a recycling mark on
// its front (−z).
const Model& TrashCanModel();

// A lobby planter: a long pot of bushes and flowers, 1.4 wide.
const Model& PlanterModel();
// A window set into a wall, seen from the room: a white frame round sky-blue glass with a
// cross bar and a sill, 1.4 wide and 1.0 high, centred on its node, facing −z, 0.12 deep.
const Model& WallWindowModel();
// The clinic's sign on a wall: a white disc with a green cross, 1.2 across, facing −z.
const Model& ClinicSignModel();

// The lobby's comforts, each standing on its node's origin: a row of three waiting seats
// 2.1 wide facing −z; a framed poster 0.9 × 1.2 hung on a wall (centred on its node, facing
// −z); a television 1.4 × 0.85 on a wall bracket (centred, facing −z); an aquarium on its
// cabinet, 1.6 wide, 0.6 deep and 1.6 high, its glass see-through, fish inside.
const Model& WaitingSeatsModel();
const Model& PosterModel();
const Model& WallTvModel();
const Model& AquariumModel();

// The healing garden, centred on its node: a lawn of 3 × 4 with a fountain in the middle,
// two benches on the west side and flower beds on the east.
const Model& HealingGardenModel();

}  // namespace clinic::content
