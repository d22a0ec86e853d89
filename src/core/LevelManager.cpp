/*
 * Turns the level number into a scene to load, wrapping round the authored list. NextLevel stores
 * the raised number first, because LoadLevel reads it back from LevelNumber.
 */
#include "core/LevelManager.h"

#include "core/LevelLoad.h"
#include "core/LevelNumber.h"
#include "platform/scene/Engine.h"

namespace clinic {

void LevelManager::Awake() { Instance.Claim(*this); }

int LevelManager::SceneListIndex(int level, int count) {
  if (count <= 0) return -1;
  if (level < 1) level = 1;
  // Levels count from 1 and list entries from 0: with 3 scenes, level 3 gives index 2 and level 4
  // wraps to 0.
  return (level - 1) % count;
}

void LevelManager::LoadLevel() {
  const LevelManager* manager = Instance.get();
  if (!manager) return;
  Engine& engine = Engine::Current();
  const int index = SceneListIndex(LevelNumber::Value(), static_cast<int>(manager->allScenes.size()));
  // Without a list (or with a name the build does not know) the first world opens.
  int buildIndex = index < 0 ? -1 : engine.SceneIndexOf(manager->allScenes[static_cast<size_t>(index)]);
  if (buildIndex < 0) buildIndex = LevelLoad::StartScene;
  engine.LoadSceneAsync(buildIndex);
}

void LevelManager::NextLevel() {
  LevelNumber::SetValue(LevelNumber::Value() + 1);
  LoadLevel();
}

void LevelManager::RestartLevel() {
  Engine& engine = Engine::Current();
  if (engine.activeSceneIndex() >= 0) engine.LoadSceneAsync(engine.activeSceneIndex());
}

}  // namespace clinic
