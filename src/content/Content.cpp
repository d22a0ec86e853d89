/*
 * Fills the asset registry with the game's shared assets and templates, and pairs each scene name
 * with the function that builds it.
 */
#include "content/Content.h"

#include "content/Assets.h"
#include "content/CustomerTemplates.h"
#include "content/HudTemplates.h"
#include "content/Icons.h"
#include "content/ItemTemplates.h"
#include "content/StartScenes.h"
#include "content/Templates.h"
#include "content/WorkerTemplates.h"
#include "content/World1Trash.h"
#include "platform/physics/LayerMask.h"
#include "content/World1.h"

namespace clinic::content {

void RegisterAll() {
  AssetRegistry& registry = AssetRegistry::Instance();
  // The Cash item type stands for the whole set, so finding it ends the call before anything is
  // added twice.
  if (registry.Find<ItemType>("Cash")) return;
  LayerMask::SetLayerName(kGroundLayer, "Ground");
  LayerMask::SetLayerName(kWaterLayer, "Water");
  RegisterSharedAssets(registry);
  RegisterIcons();
  RegisterTemplates(registry);
  RegisterItemTemplates(registry);
  RegisterTrashTemplates(registry);
  // Comes after the shared assets and the items because it looks up CustomerLevel and the CashNote
  // template.
  RegisterCustomerTemplates(registry);
  RegisterHudTemplates(registry);
  RegisterWorkerTemplates(registry);
  registry.MarkAuthored();
}

std::vector<Engine::SceneEntry> SceneList() {
  return {
      {"Start", &BuildStart},
      {"Loading", &BuildLoading},
      {"World_1", &BuildWorld1},
  };
}

}  // namespace clinic::content
