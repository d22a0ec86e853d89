/*
 * Sends a worker to fetch what its target needs. StartTask looks up a provider by the target's
 * kind and walks to its first point, OnReach chains the walk from point to point, and UpdateTask
 * drops the target if the provider stops being live.
 */
#include "staff/AITask_GetItem.h"

#include "workers/WorkerData.h"

namespace clinic {

bool AITask_GetItem::HasCondition() {
  WorkerData* d = data();
  return d && d->Target();
}

void AITask_GetItem::StartTask() {
  WorkerData* d = data();
  IWorkerStand* target = d ? d->Target() : nullptr;
  IWorkerStand* provider = target ? WorkerData::Provider(target->Type()) : nullptr;
  currentStepIndex = 0;
  if (!provider || !WorkerData::Live(provider) || provider->Stands().empty()) {
    targetStand.Reset();
    if (d) d->TargetFactory.Reset();  // nowhere to fetch from: look for other work
    return;
  }
  targetStand = InterfaceRef<IWorkerStand>(provider);
  MoveTo(provider->Stands()[0], [this] { OnReach(); });
}

void AITask_GetItem::UpdateTask() {
  if (!targetStand.component()) return;
  if (!WorkerData::Live(targetStand)) {
    targetStand.Reset();
    if (WorkerData* d = data()) d->TargetFactory.Reset();
  }
}

void AITask_GetItem::OnReach() {
  IWorkerStand* provider = WorkerData::Live(targetStand) ? targetStand.get() : nullptr;
  if (!provider) return;
  const auto points = provider->Stands();
  // With a single point the worker stays where it arrived; no further move is started.
  if (points.size() <= 1) return;
  // StartTask already used point 0, so with three points the arrivals lead on to 1, 2, 0 and so
  // on.
  currentStepIndex = (currentStepIndex + 1) % static_cast<int>(points.size());
  MoveTo(points[static_cast<size_t>(currentStepIndex.get())], [this] { OnReach(); });
}

}  // namespace clinic
