#pragma once

#include "platform/scene/MethodTable.h"
#include "workers/AITask.h"

namespace clinic {

// Always applies: with something in the bag the worker takes it to the trash can and,
// a second after arriving, walks back to where it was made; with an empty bag (or no trash
// can) it walks straight back.
class AITask_DispenceItem : public ComponentOf<AITask_DispenceItem, AITask> {
 public:
  bool HasCondition() override { return true; }
  void StartTask() override;
  void FinishTask() override { CancelInvoke(); }
  void Rest() { GoRest(); }

  static void DeclareMethods(MethodTable& m) { m.Add<&AITask_DispenceItem::Rest>("Rest"); }
};

}  // namespace clinic
