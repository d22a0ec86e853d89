#pragma once

#include "core/IWorkerStand.h"
#include "platform/scene/InterfaceRef.h"
#include "platform/scene/Runtime.h"
#include "workers/AITask.h"

namespace clinic {

// Applies while the worker has a target: it walks to the provider of the target's kind and
// patrols the provider's stand points while the provider's zone fills its bag. A provider
// gone or switched off meanwhile drops the target, so the worker picks another.
class AITask_GetItem : public ComponentOf<AITask_GetItem, AITask> {
 public:
  Runtime<InterfaceRef<IWorkerStand>> targetStand;
  Runtime<int> currentStepIndex = 0;

  bool HasCondition() override;
  void StartTask() override;
  void UpdateTask() override;

 private:
  void OnReach();
};

}  // namespace clinic
