#pragma once

#include "core/IUnlockable.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

class ScriptableBool;
class Transform;
class Worker;

// What an area buys to hire a worker: once bought, a worker made from `workerPrefab`
// stands at `spawnPoint` (or at the spawner's own node) and goes about its tasks. Bought
// during play, the camera shows the new worker for a moment.
class WorkerSpawner : public ComponentOf<WorkerSpawner>, public IUnlockable {
 public:
  // Authored.
  Ref<Worker> workerPrefab;
  ScriptableBool* shopUnlockBool = nullptr;  // set to the bought state (shop entries for this worker)
  Ref<Transform> spawnPoint;

  Runtime<Ref<Worker>> WorkerRef;

  // A worker is made once: buying again (or a second Unlock) keeps the one there is.
  void Unlock(bool unlock) override;
  void JustUnlocked() override;
  // The new worker is ready, before its first task check.
  virtual void OnWorkerUnlocked(Worker& worker) { (void)worker; }

  // Reports a spawner without a worker template.
  void Awake() override;
};

}  // namespace clinic
