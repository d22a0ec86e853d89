#pragma once

#include "core/IWorkerStand.h"
#include "platform/scene/InterfaceRef.h"
#include "platform/scene/Runtime.h"
#include "workers/AITask.h"

namespace clinic {

// Applies while seats hold trash and the bag has room: the worker walks from one littered
// seat's plate to another, drawn at random, while the plates' zones hand it the trash. Its
// bag takes only what the listed plates hold, so a cleaner passing a product pile leaves
// the products where they are.
class AITask_PickWaste : public ComponentOf<AITask_PickWaste, AITask> {
 public:
  Runtime<InterfaceRef<IWorkerStand>> currentStand;

  void InitiateTask(NavmeshMovement* motor, Container* container, WorkerData* data) override;
  bool HasCondition() override;
  void StartTask() override;
  void UpdateTask() override;

 private:
  void WastePass();
};

}  // namespace clinic
