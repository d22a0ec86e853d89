#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SingleInstance.h"
#include "platform/time/Routine.h"

namespace clinic {

class RandomPosGenerator;
class ScriptableBool;
class ScriptableEvent;
class TrashPack;

// Lays trash packs out of the camera's sight. At the start of play (while `trashSpawn`
// holds) one or two packs lie in the start area; after that a pack is added only on spawn
// requests, throttled by how many packs are alive: with k alive it takes
// trashMinRequestCount[k] requests (counted since the last pack was laid) to add one, and no
// more than trashMinRequestCount's length are ever alive. A request while every area is in
// view keeps its count for the next one. Once the last pack is cleared it asks for a new
// one itself 8 s later. Nothing is laid while `trashSpawn` is false.
class TrashGenerator : public ComponentOf<TrashGenerator> {
 public:
  static inline SingleInstance<TrashGenerator> instance;
  static constexpr float kRefillDelay = 8.0f;  // seconds from the last pack cleared to the next request

  // Authored.
  ScriptableEvent* spawnEvent = nullptr;               // a request to spawn
  Ref<RandomPosGenerator> startGenerator;              // the packs at the start of play
  std::vector<Ref<RandomPosGenerator>> defaultGenerators;
  std::vector<Ref<TrashPack>> trashPrefabs;            // templates, drawn uniformly
  ScriptableBool* trashSpawn = nullptr;                // false: nothing is laid
  std::vector<int> trashMinRequestCount;

  // Lays a pack of `prefab` (none: a random template) in the generator's area; the new
  // pack, or nullptr without a generator instance, an area or a template.
  static TrashPack* SpawnTrash(RandomPosGenerator* generator, TrashPack* prefab = nullptr);
  // A uniformly random live pack, or nullptr.
  static TrashPack* getRandomTrashPack();
  static bool hasTrash();

  // The live packs, in the order they were laid.
  std::vector<TrashPack*> trashes() const;
  int spawnRequestCount() const { return spawnRequestCount_; }
  bool spawnAllowed() const;

  // A spawn request, as spawnEvent raises it.
  void SpawnRequest();

  // Claims the instance; a generator with no templates, or with an empty entry, is a
  // content error.
  void Awake() override;
  void Start() override;

  static void DeclareMethods(MethodTable& m) { m.Add<&TrashGenerator::SpawnRequest>("SpawnRequest"); }

 private:
  Routine StartOfPlay();
  TrashPack* Spawn(RandomPosGenerator& generator, TrashPack* prefab);
  void OnPackCleared(TrashPack& pack);
  // Forgets packs gone back to their pool without being cleared (the scene was changed).
  void Prune();

  struct LivePack {
    Ref<TrashPack> pack;
    ListenId cleared;  // the hook on its OnPick, for as long as it lies out
  };
  Runtime<std::vector<LivePack>> trashes_;
  Runtime<int> spawnRequestCount_ = 0;
};

}  // namespace clinic
