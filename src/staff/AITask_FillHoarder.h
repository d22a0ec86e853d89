#pragma once

#include "platform/scene/Runtime.h"
#include "workers/AITask.h"

namespace clinic {

// Applies while the worker has a target and carries its kind (or has begun): it walks to
// the target's stand point and stands there while the target's zone takes the items, until
// the bag holds none of the kind or `maxStandDuration` seconds after arriving. Then the
// target is given up.
class AITask_FillHoarder : public ComponentOf<AITask_FillHoarder, AITask> {
 public:
  // Authored (unit: s).
  float maxStandDuration = 5.0f;

  Runtime<float> timer = 0.0f;
  Runtime<bool> reached = false;
  Runtime<bool> hasStarted = false;

  bool HasCondition() override;
  void StartTask() override;
  void UpdateTask() override;
  // A fill broken off (by a full target, or a target gone) starts over next time.
  void FinishTask() override;

 private:
  int Carried() const;
};

}  // namespace clinic
