#pragma once

#include "platform/scene/MethodTable.h"
#include "workers/AITask.h"

namespace clinic {

// Applies when the worker's target has no room left, or when its bag is full of things the
// target does not take (it could fetch nothing): the worker takes what it carries to the
// trash can and gives the target up a second after arriving. With nothing to dump, or no
// trash can, the target is given up at once.
class AITask_EmptyHand : public ComponentOf<AITask_EmptyHand, AITask> {
 public:
  bool HasCondition() override;
  void StartTask() override;
  void FinishTask() override;
  void ClearTarget();

  static void DeclareMethods(MethodTable& m) { m.Add<&AITask_EmptyHand::ClearTarget>("ClearTarget"); }
};

}  // namespace clinic
