#pragma once

#include "content/SceneBuilder.h"
#include "platform/scene/AssetRegistry.h"

namespace clinic::content {

// The trash heaps: three pooled pack templates ("TrashPack3", "TrashPack4", "TrashPack5")
// of crumpled paper balls and sweet wrappers, each piece worth one Litter. Needs the item
// kinds registered first.
void RegisterTrashTemplates(AssetRegistry& registry);

// World 1's trash: the camera's view check on the rig, the trash generator with its areas
// of the lobby, hall, wards and street, the ticker that asks it for packs while
// TrashSpawnAllowed holds, and the vacuum on the player. Call after the player and the
// camera rig are built.
void BuildWorld1Trash(SceneBuilder& b, GameObject& player);

}  // namespace clinic::content
