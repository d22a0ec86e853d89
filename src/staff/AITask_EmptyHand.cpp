/*
 * Gives up a target the worker can no longer serve, dumping the bag first where that applies.
 * HasCondition detects the case, StartTask decides on the trip, and ClearTarget resets
 * TargetFactory either directly or by a delayed call.
 */
#include "staff/AITask_EmptyHand.h"

#include "core/IWorkerStand.h"
#include "player/Container.h"
#include "workers/WorkerData.h"

namespace clinic {

bool AITask_EmptyHand::HasCondition() {
  WorkerData* d = data();
  IWorkerStand* target = d ? d->Target() : nullptr;
  if (!target) return false;
  if (target->TotalFreeSpace() <= 0) return true;
  const Container* bag = container();
  return bag && !bag->HasStoreSpace() && bag->getItemCount(target->Type()) <= 0;
}

void AITask_EmptyHand::StartTask() {
  WorkerData* d = data();
  const Container* bag = container();
  IWorkerStand* target = d->Target();
  const bool full = target && target->TotalFreeSpace() <= 0;
  // For a full target only its own kind is worth the trip: a bag holding just other kinds skips
  // the trash can. Otherwise anything carried counts.
  const bool dump = bag && (full ? target && bag->getItemCount(target->Type()) > 0 : bag->ItemCount() > 0);
  if (!dump || !WorkerData::hasTrashCan()) {
    ClearTarget();
    return;
  }
  MoveTo(WorkerData::trashCan(), [this] { Invoke("ClearTarget", 1.0f); });
}

void AITask_EmptyHand::FinishTask() { CancelInvoke("ClearTarget"); }

void AITask_EmptyHand::ClearTarget() {
  if (WorkerData* d = data()) d->TargetFactory.Reset();
}

}  // namespace clinic
