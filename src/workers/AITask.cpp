/*
 * Gives worker tasks their shared base: the worker's parts, a rest position and a guarded way to
 * walk. InitiateTask must run before MoveTo, which returns false without a mover.
 */
#include "workers/AITask.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "player/Container.h"
#include "workers/NavmeshMovement.h"
#include "workers/Worker.h"
#include "workers/WorkerData.h"

namespace clinic {

NavmeshMovement* AITask::motor() const { return motor_.get(); }
Container* AITask::container() const { return container_.get(); }
WorkerData* AITask::data() const { return data_.get(); }

void AITask::InitiateTask(NavmeshMovement* motor, Container* container, WorkerData* data) {
  motor_ = Ref<NavmeshMovement>(motor);
  container_ = Ref<Container>(container);
  data_ = Ref<WorkerData>(data);
  restPos_ = transform().position();
}

// Looks for the Worker on this task's own object, so a task placed elsewhere never counts as
// current.
bool AITask::IsCurrent() const {
  const Worker* worker = GetComponent<Worker>();
  return worker && worker->CurrentTask.get() == this;
}

bool AITask::MoveTo(const glm::vec3& to, std::function<void()> reached, const glm::vec3& look) {
  NavmeshMovement* mover = motor();
  if (!mover) return false;
  std::function<void()> guarded;
  if (reached) {
    // The weak reference covers a task destroyed during the walk, and IsCurrent one that was
    // replaced; in both cases the arrival passes silently.
    guarded = [self = Ref<AITask>(this), reached = std::move(reached)] {
      if (AITask* task = self.get(); task && task->IsCurrent()) reached();
    };
  }
  return mover->Move(to, std::move(guarded), true, look);
}

}  // namespace clinic
