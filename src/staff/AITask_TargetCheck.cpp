/*
 * Finds a worker its next target. TargetCheck gathers the stands that can be supplied into
 * availablePoint, stores a random one in TargetFactory and narrows the bag's filter to match.
 * StartTask repeats the check by name until FinishTask cancels it.
 */
#include "staff/AITask_TargetCheck.h"

#include "platform/base/Random.h"
#include "player/Container.h"
#include "workers/WorkerData.h"

namespace clinic {

bool AITask_TargetCheck::HasCondition() {
  WorkerData* d = data();
  return d && !d->Target();
}

void AITask_TargetCheck::StartTask() {
  // The first check runs at once, as the repeats begin only after 0.4 s.
  TargetCheck();
  InvokeRepeating("TargetCheck", 0.4f, 0.4f);
}

void AITask_TargetCheck::FinishTask() { CancelInvoke("TargetCheck"); }

void AITask_TargetCheck::TargetCheck() {
  WorkerData* d = data();
  if (!d) return;
  availablePoint.clear();
  const auto& registry =
      targetHoarder == HoarderType::Factory ? WorkerData::ActiveFactories() : WorkerData::ActiveShelves();
  for (const InterfaceRef<IWorkerStand>& stand : registry) {
    if (!WorkerData::Live(stand) || stand->TotalFreeSpace() <= 0) continue;
    IWorkerStand* provider = WorkerData::Provider(stand->Type());
    // A count of 1 is rejected and 2 passes; a PickupItemSpawner, which reports a fixed 6, passes
    // this count however few pickups lie ready.
    if (!provider || !WorkerData::Live(provider) || provider->ItemCount() <= 1) continue;
    availablePoint.push_back(stand);
  }
  if (availablePoint.empty()) {
    GoRest();
    return;
  }
  const int pick = Random::Range(0, static_cast<int>(availablePoint.size()));
  d->TargetFactory = availablePoint[static_cast<size_t>(pick)];
  // The filter asks for the target on each call, so it follows a later change of target without
  // being installed again.
  if (Container* bag = container()) {
    // Only what the target takes: nothing while there is no target.
    bag->PickExtraCondition = [data = Ref<WorkerData>(d)](ItemType* kind) {
      WorkerData* w = data.get();
      IWorkerStand* target = w ? w->Target() : nullptr;
      return target && kind == target->Type();
    };
  }
}

}  // namespace clinic
