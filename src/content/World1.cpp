#include "content/World1.h"

#include "content/Assets.h"
#include "core/LevelLoad.h"
#include "core/LoadManager.h"

namespace clinic::content {

void BuildWorld1(Scene& scene) {
  // The scene's lifecycle comes first: everything after it reads the world key and the
  // loaded shared values.
  GameObject& lifecycle = scene.CreateObject("LevelLoad");
  lifecycle.AddComponent<LevelLoad>();
  LoadManager& loader = lifecycle.AddComponent<LoadManager>();
  loader.tagetScriptables = {&Asset<Inventory>("CurrencyInventory"), &Asset<Inventory>("PlayerBag"),
                             &Asset<ScriptableInt>("CustomerLevel"), &Asset<ScriptableInt>("PlayerLevel"),
                             &Asset<ScriptableInt>("LobbyDecorLevel")};
}

}  // namespace clinic::content
