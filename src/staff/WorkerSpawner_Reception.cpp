/*
 * Hands a desk spawner's targetReception to the worker it has just made, through that worker's
 * data.
 */
#include "staff/WorkerSpawner_Reception.h"

#include "customers/Reception.h"
#include "platform/base/ContentError.h"
#include "platform/scene/GameObject.h"
#include "workers/Worker.h"
#include "workers/WorkerData.h"

namespace clinic {

void WorkerSpawner_Reception::Awake() {
  WorkerSpawner::Awake();
  if (!targetReception) ContentError::Report(gameObject().name(), "a desk worker spawner without the desk to staff");
}

// A worker whose AIdata() is null is left without a desk.
void WorkerSpawner_Reception::OnWorkerUnlocked(Worker& worker) {
  if (WorkerData* data = worker.AIdata()) data->TargetReception = targetReception;
}

}  // namespace clinic
