#pragma once

#include "platform/scene/Ref.h"
#include "staff/WorkerSpawner.h"

namespace clinic {

class Reception;

// Hires a desk worker: the new worker staffs `targetReception`.
class WorkerSpawner_Reception : public ComponentOf<WorkerSpawner_Reception, WorkerSpawner> {
 public:
  // Authored.
  Ref<Reception> targetReception;

  void OnWorkerUnlocked(Worker& worker) override;
  // Reports a desk spawner without a desk, as well as the spawner's own mistakes.
  void Awake() override;
};

}  // namespace clinic
