#include "core/LoadManager.h"

#include "core/ILoadable.h"
#include "core/LevelLoad.h"

namespace clinic {

void LoadManager::Awake() {
  for (ScriptableObject* asset : tagetScriptables) {
    if (auto* loadable = dynamic_cast<ILoadable*>(asset)) loadable->Load();
  }
  Listen(LevelLoad::OnSaveData, &LoadManager::Save);
}

void LoadManager::Start() {
  for (const auto& preload : prefabPreloads) {
    if (PooledMonobehaviour* p = preload.get()) p->PreLoad();
  }
}

void LoadManager::Save() {
  for (ScriptableObject* asset : tagetScriptables) {
    if (auto* loadable = dynamic_cast<ILoadable*>(asset)) loadable->Save();
  }
}

}  // namespace clinic
