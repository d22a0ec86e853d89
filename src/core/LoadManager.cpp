/*
 * Passes load, save and preload calls on to the authored lists, with loading in Awake and pool
 * filling in Start.
 */
#include "core/LoadManager.h"

#include <string>

#include "core/ILoadable.h"
#include "core/LevelLoad.h"
#include "platform/base/ContentError.h"
#include "platform/scene/GameObject.h"

namespace clinic {

void LoadManager::Awake() {
  for (ScriptableObject* asset : tagetScriptables) {
    if (auto* loadable = dynamic_cast<ILoadable*>(asset)) loadable->Load();
  }
  // Subscribed after the loads, so a save event cannot make this component write assets it has not
  // loaded yet.
  Listen(LevelLoad::OnSaveData, &LoadManager::Save);
}

void LoadManager::Start() {
  for (size_t i = 0; i < prefabPreloads.size(); ++i) {
    if (PooledMonobehaviour* p = prefabPreloads[i].get()) {
      p->PreLoad();
    } else {
      // Entries are reported counting from 1, and the loop goes on to the rest.
      ContentError::Report(gameObject().name(), "preload " + std::to_string(i + 1) + " has no template");
    }
  }
}

void LoadManager::Save() {
  for (ScriptableObject* asset : tagetScriptables) {
    if (auto* loadable = dynamic_cast<ILoadable*>(asset)) loadable->Save();
  }
}

}  // namespace clinic
