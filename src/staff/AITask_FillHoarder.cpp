/*
 * Walks a worker to its target and waits there while the bag empties. StartTask raises hasStarted,
 * arrival raises reached, and UpdateTask then runs the timer and resets TargetFactory when the
 * wait is over.
 */
#include "staff/AITask_FillHoarder.h"

#include "core/IWorkerStand.h"
#include "platform/time/Time.h"
#include "player/Container.h"
#include "workers/WorkerData.h"

namespace clinic {

int AITask_FillHoarder::Carried() const {
  WorkerData* d = data();
  IWorkerStand* target = d ? d->Target() : nullptr;
  const Container* bag = container();
  return target && bag ? bag->getItemCount(target->Type()) : 0;
}

bool AITask_FillHoarder::HasCondition() {
  WorkerData* d = data();
  // hasStarted keeps the task applicable after the last item leaves the bag, so UpdateTask can
  // still see the empty bag and release the target.
  return d && d->Target() && (Carried() >= 1 || hasStarted);
}

void AITask_FillHoarder::StartTask() {
  timer = 0.0f;
  reached = false;
  hasStarted = true;
  IWorkerStand* target = data()->Target();
  if (!target || target->Stands().empty()) {
    reached = true;  // nowhere to stand: the timer gives the target up
    return;
  }
  MoveTo(target->Stands()[0], [this] { reached = true; });
}

void AITask_FillHoarder::UpdateTask() {
  // Walking time does not count towards maxStandDuration.
  if (reached) timer += Time::deltaTime();
  WorkerData* d = data();
  if (!d) return;
  if (Carried() <= 0 || timer > maxStandDuration || !d->Target()) {
    reached = false;
    hasStarted = false;
    d->TargetFactory.Reset();
  }
}

void AITask_FillHoarder::FinishTask() {
  reached = false;
  hasStarted = false;
}

}  // namespace clinic
