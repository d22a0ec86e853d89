#pragma once

#include "platform/render/Model.h"

// The looks of the items: what flies between holders, lies in piles and rides on carried
// stacks. Many are on screen at once, so each is two or three cheap parts, shaped to be told
// apart from the game camera. A model stands on its node's origin (y = 0 is the bottom of
// its slot in a stack) and keeps inside its kind's box, given here as width × height × depth.
namespace clinic::content {

// A green note lying flat, a pale band across it with a mark. 0.45 × 0.06 × 0.25.
const clinic::Model& CashNoteModel();
// A cut stone: a pointed base under a flat top. 0.3 × 0.3 × 0.3.
const clinic::Model& GemModel();
// A log on its end, its cut top lighter than the bark. 0.22 × 0.5 × 0.22.
const clinic::Model& WoodModel();
// Cut aloe: a clump of spiky leaves. 0.3 × 0.4 × 0.3.
const clinic::Model& AloeCuttingModel();
// A white roll lying on its side round a grey core. 0.34 × 0.26 × 0.34.
const clinic::Model& GauzeModel();
// A bunch of leaves on a tied stalk. 0.36 × 0.26 × 0.36.
const clinic::Model& HerbModel();
// A small glass tube with a coloured liquid and a cap. 0.2 × 0.3 × 0.2.
const clinic::Model& VialModel();
// A small boxed pack with a red cross on its lid. 0.42 × 0.26 × 0.3.
const clinic::Model& BandageModel();
// An amber bottle with a white cap. 0.4 × 0.24 × 0.28.
const clinic::Model& PillModel();
// A purple bottle with a neck, a white label and cap. 0.28 × 0.32 × 0.28.
const clinic::Model& SyrupModel();
// A tied grey bag. 0.34 × 0.24 × 0.34, kept to 0.3 × 0.22 × 0.3 to fit a plate.
const clinic::Model& WasteModel();
// A crumpled paper ball. 0.3 × 0.24 × 0.3.
const clinic::Model& LitterModel();
// A crumpled sweet wrapper lying flat, twisted at both ends; `variant` 0 red, 1 blue.
// 0.3 × 0.08 × 0.14.
const clinic::Model& WrapperModel(int variant);

}  // namespace clinic::content
