/*
 * Registers the cash and level resources on creation, loads them, and answers type lookups and
 * level reads through the claimed instance.
 */
#include "core/GameResourceManager.h"

#include <algorithm>


namespace clinic {

GameResource* FindRegisteredResource(const std::type_info& type) { return GameResourceManager::FindEventByType(type); }

void GameResourceManager::Awake() {
  Instance.Claim(*this);
  dataSources.clear();
  // Unset resources are skipped here, so the sort and the loops need no null tests.
  if (cash) dataSources.push_back(cash);
  if (levelNumber) dataSources.push_back(levelNumber);
  std::stable_sort(dataSources.begin(), dataSources.end(),
                   [](const GameResource* a, const GameResource* b) { return a->InitOrder() < b->InitOrder(); });
  // Loading follows the sort, so a resource with a lower InitOrder is ready before the next one
  // loads.
  for (GameResource* r : dataSources) r->OnAwake();
}

void GameResourceManager::OnDestroy() {
  for (GameResource* r : dataSources) r->ClearEvents();
}

GameResource* GameResourceManager::FindEventByType(const std::type_info& type) {
  const GameResourceManager* m = Instance.get();
  if (!m) return nullptr;
  for (GameResource* r : m->dataSources) {
    if (typeid(*r) == type) return r;
  }
  return nullptr;
}

int LevelNumber::Value() {
  GameResourceManager* m = GameResourceManager::Instance.get();
  // Level 1 stands in while there is no manager or level resource; SetValue drops the write in
  // that case.
  return m && m->levelNumber ? m->levelNumber->value() : 1;
}

void LevelNumber::SetValue(int v) {
  GameResourceManager* m = GameResourceManager::Instance.get();
  if (m && m->levelNumber) m->levelNumber->value(v);
}

}  // namespace clinic
