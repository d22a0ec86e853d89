#include "core/GameResourceManager.h"

#include <algorithm>

#include "platform/base/Statics.h"

namespace clinic {

static const bool kGameResourcesReset = Statics::Register(&GameResourceManager::ResetStatics);

GameResource* FindRegisteredResource(const std::type_info& type) { return GameResourceManager::FindEventByType(type); }

void GameResourceManager::Awake() {
  Instance = this;
  dataSources.clear();
  if (cash) dataSources.push_back(cash);
  if (levelNumber) dataSources.push_back(levelNumber);
  std::stable_sort(dataSources.begin(), dataSources.end(),
                   [](const GameResource* a, const GameResource* b) { return a->InitOrder() < b->InitOrder(); });
  for (GameResource* r : dataSources) r->OnAwake();
}

void GameResourceManager::OnDestroy() {
  for (GameResource* r : dataSources) r->ClearEvents();
  if (Instance == this) Instance = nullptr;
}

GameResource* GameResourceManager::FindEventByType(const std::type_info& type) {
  if (!Instance) return nullptr;
  for (GameResource* r : Instance->dataSources) {
    if (typeid(*r) == type) return r;
  }
  return nullptr;
}

int LevelNumber::Value() {
  GameResourceManager* m = GameResourceManager::Instance;
  return m && m->levelNumber ? m->levelNumber->value() : 1;
}

void LevelNumber::SetValue(int v) {
  GameResourceManager* m = GameResourceManager::Instance;
  if (m && m->levelNumber) m->levelNumber->value(v);
}

}  // namespace clinic
