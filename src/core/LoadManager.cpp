#include "core/LoadManager.h"

#include "core/ILoadable.h"
#include "core/LevelLoad.h"

namespace clinic {

void LoadManager::Awake() {
  for (ScriptableObject* asset : tagetScriptables) {
    if (auto* loadable = dynamic_cast<ILoadable*>(asset)) loadable->Load();
  }
  LevelLoad::OnSaveData.Add(this, &LoadManager::Save);
}

void LoadManager::Start() {
  for (const auto& preload : prefabPreloads) {
    if (PooledMonobehaviour* p = preload.get()) p->PreLoad();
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
