/*
 * Chooses between a trip to the trash can and immediate rest; the trip ends in a delayed Rest,
 * which FinishTask cancels.
 */
#include "staff/AITask_DispenceItem.h"

#include "player/Container.h"
#include "workers/WorkerData.h"

namespace clinic {

void AITask_DispenceItem::StartTask() {
  const Container* bag = container();
  if (!bag || bag->ItemCount() <= 0 || !WorkerData::hasTrashCan()) {
    GoRest();
    return;
  }
  MoveTo(WorkerData::trashCan(), [this] { Invoke("Rest", 1.0f); });
}

}  // namespace clinic
