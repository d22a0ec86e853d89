#pragma once

#include "platform/scene/MethodTable.h"
#include "workers/AITask.h"

namespace clinic {

class Reception;

// Staffs the worker's desk (WorkerData's TargetReception): the worker walks to the desk's
// worker point, snaps onto it facing world forward (+z) and staffs the desk for good. It
// applies while the desk is there and switched on; a desk gone or switched off is never
// walked to.
class AITask_Reception : public ComponentOf<AITask_Reception, AITask> {
 public:
  bool HasCondition() override;
  void StartTask() override;
  void FinishTask() override { CancelInvoke("DeskMove"); }
  void DeskMove();

  static void DeclareMethods(MethodTable& m) { m.Add<&AITask_Reception::DeskMove>("DeskMove"); }

 private:
  Reception* Desk() const;
  void TakePosition();
};

}  // namespace clinic
