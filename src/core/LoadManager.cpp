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
  LevelLoad::OnSaveData.Add(this, &LoadManager::Save);
}

void LoadManager::Start() {
  for (size_t i = 0; i < prefabPreloads.size(); ++i) {
    if (PooledMonobehaviour* p = prefabPreloads[i].get()) {
      p->PreLoad();
    } else {
      ContentError::Report(gameObject().name(), "preload " + std::to_string(i + 1) + " has no template");
    }
  }
}

void LoadManager::OnDestroy() {
  // The save event is process-wide: a destroyed manager must not stay on it.
  LevelLoad::OnSaveData.Remove(this, &LoadManager::Save);
}

void LoadManager::Save() {
  for (ScriptableObject* asset : tagetScriptables) {
    if (auto* loadable = dynamic_cast<ILoadable*>(asset)) loadable->Save();
  }
}

}  // namespace clinic
