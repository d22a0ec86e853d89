/*
 * Decides when and where trash packs are laid and keeps the list of those still lying out.
 * Requests reach SpawnRequest from spawnEvent or from the delayed call in OnPackCleared; it prunes
 * the list, counts the request and picks an area out of view, then Spawn creates the pack and
 * hooks its OnPick. Each list entry owns that hook, so dropping an entry must also stop the
 * listening. The static calls work through the claimed instance and give null or false without
 * one.
 */
#include "activities/TrashGenerator.h"

#include <algorithm>

#include "activities/RandomPosGenerator.h"
#include "activities/TrashPack.h"
#include "core/ScriptableBool.h"
#include "core/ScriptableEvent.h"
#include "platform/base/ContentError.h"
#include "platform/base/Random.h"
#include "platform/scene/GameObject.h"

namespace clinic {

void TrashGenerator::Awake() {
  instance.Claim(*this);
  if (trashPrefabs.empty()) ContentError::Report(gameObject().name(), "has no trash pack templates (trashPrefabs)");
  for (const Ref<TrashPack>& prefab : trashPrefabs) {
    if (!prefab) {
      ContentError::Report(gameObject().name(), "lists an empty trash pack template (trashPrefabs)");
      break;
    }
  }
}

void TrashGenerator::Start() { StartRoutine(StartOfPlay()); }

bool TrashGenerator::spawnAllowed() const { return !trashSpawn || trashSpawn->Value(); }

Routine TrashGenerator::StartOfPlay() {
  // One frame more than the others' first: every area and camera has settled.
  co_await NextFrame{};
  // A missing trashSpawn lays no opening packs, although spawnAllowed treats it as permission for
  // later requests.
  if (trashSpawn && trashSpawn->Value()) {
    // The upper bound is exclusive, so this gives 1 or 2; the index draws below rely on the same
    // rule to stay under size().
    const int count = Random::Range(1, 3);
    for (int i = 0; i < count; ++i) SpawnTrash(startGenerator.get());
  }
  if (spawnEvent) Listen(spawnEvent->Event, &TrashGenerator::SpawnRequest);
}

std::vector<TrashPack*> TrashGenerator::trashes() const {
  std::vector<TrashPack*> out;
  for (const LivePack& live : trashes_) {
    TrashPack* p = live.pack.get();
    if (p && !p->inPool() && p->gameObject().activeSelf()) out.push_back(p);
  }
  return out;
}

void TrashGenerator::Prune() {
  std::erase_if(trashes_, [this](LivePack& live) {
    const TrashPack* p = live.pack.get();
    if (p && !p->inPool() && p->gameObject().activeSelf()) return false;
    // The pack object is pooled and outlives its entry; a hook left on it would fire alongside the
    // new one when the pack is laid again.
    StopListening(live.cleared);
    return true;
  });
}

void TrashGenerator::SpawnRequest() {
  if (!spawnAllowed()) return;
  Prune();
  const size_t alive = trashes_.size();
  // With trashMinRequestCount {1, 3}, no pack alive needs one request and one alive needs three.
  // With two alive the request returns here uncounted, which also keeps the index below in range.
  if (alive >= trashMinRequestCount.size()) return;
  spawnRequestCount_ += 1;
  if (spawnRequestCount_ < trashMinRequestCount[alive]) return;
  std::vector<RandomPosGenerator*> candidates;
  for (const Ref<RandomPosGenerator>& r : defaultGenerators) {
    RandomPosGenerator* g = r.get();
    if (g && !g->isInView()) candidates.push_back(g);
  }
  if (candidates.empty()) return;  // the count stays: the next request tries again
  spawnRequestCount_ = 0;
  RandomPosGenerator* at = candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
  Spawn(*at, nullptr);
}

// Goes straight to Spawn, so neither trashSpawn, the limit on live packs nor the request count
// applies to packs laid this way.
TrashPack* TrashGenerator::SpawnTrash(RandomPosGenerator* generator, TrashPack* prefab) {
  TrashGenerator* self = instance.get();
  if (!self || !generator) return nullptr;
  return self->Spawn(*generator, prefab);
}

TrashPack* TrashGenerator::Spawn(RandomPosGenerator& generator, TrashPack* prefab) {
  if (!prefab) {
    if (trashPrefabs.empty()) return nullptr;
    prefab = trashPrefabs[static_cast<size_t>(Random::Range(0, static_cast<int>(trashPrefabs.size())))].get();
  }
  if (!prefab) return nullptr;
  TrashPack* pack = prefab->Create(generator.GetPos());
  if (!pack) return nullptr;
  trashes_.push_back(LivePack{Ref<TrashPack>(pack), Listen(pack->OnPick, &TrashGenerator::OnPackCleared)});
  return pack;
}

void TrashGenerator::OnPackCleared(TrashPack& pack) {
  // The hook was added when the pack was laid; pooled packs are laid again and again.
  std::erase_if(trashes_, [&](LivePack& live) {
    // Entries whose pack no longer exists go out along with the cleared one, so they can't keep
    // the list from counting as empty.
    if (live.pack.get() && live.pack.get() != &pack) return false;
    StopListening(live.cleared);
    return true;
  });
  // The check keeps a single refill pending. It arrives as an ordinary request, so it still has to
  // meet trashMinRequestCount[0] and find an area out of view.
  if (trashes_.empty() && !IsInvoking("SpawnRequest")) Invoke("SpawnRequest", kRefillDelay);
}

TrashPack* TrashGenerator::getRandomTrashPack() {
  TrashGenerator* self = instance.get();
  if (!self) return nullptr;
  // Pruning first means the draw can't land on a pack that has already gone back to its pool.
  self->Prune();
  if (self->trashes_.empty()) return nullptr;
  return self->trashes_[static_cast<size_t>(Random::Range(0, static_cast<int>(self->trashes_.size())))].pack.get();
}

bool TrashGenerator::hasTrash() {
  TrashGenerator* self = instance.get();
  if (!self) return false;
  self->Prune();
  return !self->trashes_.empty();
}

}  // namespace clinic
