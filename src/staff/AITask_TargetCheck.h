#pragma once

#include <vector>

#include "core/IWorkerStand.h"
#include "platform/scene/InterfaceRef.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Runtime.h"
#include "production/HoarderType.h"
#include "workers/AITask.h"

namespace clinic {

// Applies while the worker has no target: every 0.4 s it looks over the stands of its
// registry (factory inputs or shelves) for one with room whose kind has a living provider
// holding at least two items, and picks one of them at random. The worker's bag then only
// takes that kind. With nothing to supply the worker walks back to where it was made.
class AITask_TargetCheck : public ComponentOf<AITask_TargetCheck, AITask> {
 public:
  // Authored: Factory for factory inputs, anything else for shelves.
  HoarderType targetHoarder = HoarderType::Shelf;

  Runtime<std::vector<InterfaceRef<IWorkerStand>>> availablePoint;

  bool HasCondition() override;
  void StartTask() override;
  void FinishTask() override;
  void TargetCheck();

  static void DeclareMethods(MethodTable& m) { m.Add<&AITask_TargetCheck::TargetCheck>("TargetCheck"); }
};

}  // namespace clinic
