#pragma once

#include "platform/render/Model.h"

// The looks of the production lines: the three machines, the truck and its bay, the conveyor
// and its vial machine, the shelves, the herb garden and the donation box. Each is authored
// once and shared by every copy. Unless told otherwise a model stands on its node's origin
// (y = 0 is the floor) and faces +z, inside the footprint of the object it dresses.
namespace clinic::content {

// A work table with gauze rolls at its back; a bandage being made lies on the middle of its
// top, where the table's produce point is. 1.6 × 1.2.
const clinic::Model& BandageTableModel();
// A press: a head held on two columns over a plate at the produce point. 1.6 × 1.2.
const clinic::Model& PillPressModel();
// A stand with a steel bowl of syrup around the produce point and a mixing arm over it.
// 1.6 × 1.2.
const clinic::Model& SyrupMixerModel();

// The small table under a machine's pile; its top is the model's origin (the pile's node).
const clinic::Model& PileTableModel();
// The pallet the truck unloads onto; its top is the model's origin (the pile's node).
const clinic::Model& PalletModel();

// The delivery truck, its front toward +z: the cab ahead, the cargo box behind with a rack
// on its roof where the load rides, on four wheels.
const clinic::Model& TruckModel();
// The marked lane the truck parks in, lying on the road. 2.2 × 4.5.
const clinic::Model& TruckBayModel();

// The conveyor's frame along x: legs and side rails around the running belt, whose top is
// 0.9 up. 4.5 × 0.6.
const clinic::Model& RailModel();
// The ribs across the belt's top, kBeltRibs of them kBeltRibSpacing apart from 2.1 before the
// belt's middle: slid along x by up to one spacing they stay on the belt.
inline constexpr int kBeltRibs = 9;
inline constexpr float kBeltRibSpacing = 0.47f;
const clinic::Model& BeltRibsModel();
// The machine at the conveyor's start that drops the vials onto it (toward +x).
const clinic::Model& VialMachineModel();

// A shelf unit: side panels, three boards and a back; items stand on the top board, 1.0 up.
// The trim on the boards' front edges takes tint 0 (the product's colour). 2.0 × 0.7.
const clinic::Model& ShelfModel();

// The herb garden's raised soil bed in its timber frame, lying on the ground. 4.1 × 4.1.
const clinic::Model& GardenBedModel();
// A tilled mound with a sprout that marks where a herb grows; its node lies 0.03 up.
const clinic::Model& HerbSpotModel();

// A glass box with a coin slot on a wooden stand, a heart on its front. 0.8 × 0.8, 1.04 tall.
const clinic::Model& DonationBoxModel();

}  // namespace clinic::content
