/*
 * Keeps a cleaner walking between live waste stands. InitiateTask limits what the bag accepts, and
 * WastePass draws a stand and passes itself as the arrival callback, so the walk continues until
 * LiveWaste comes back empty. UpdateTask starts a new pass early when the chosen stand is no
 * longer live.
 */
#include "staff/AITask_PickWaste.h"

#include <vector>

#include "platform/base/Random.h"
#include "player/Container.h"
#include "workers/WorkerData.h"

namespace clinic {

namespace {

std::vector<InterfaceRef<IWorkerStand>> LiveWaste() {
  std::vector<InterfaceRef<IWorkerStand>> live;
  for (const InterfaceRef<IWorkerStand>& s : WorkerData::WasteSpawners()) {
    // Stands without points are left out because WastePass takes the first point without checking.
    if (WorkerData::Live(s) && !s->Stands().empty()) live.push_back(s);
  }
  return live;
}

}  // namespace

void AITask_PickWaste::InitiateTask(NavmeshMovement* motor, Container* container, WorkerData* data) {
  AITask::InitiateTask(motor, container, data);
  if (container) {
    // Reads the registry on each call, so the accepted kinds follow the stands that are live at
    // that moment.
    container->PickExtraCondition = [](ItemType* kind) {
      for (const InterfaceRef<IWorkerStand>& s : WorkerData::WasteSpawners()) {
        if (WorkerData::Live(s) && s->Type() == kind) return true;
      }
      return false;
    };
  }
}

bool AITask_PickWaste::HasCondition() {
  const Container* bag = container();
  return bag && bag->HasStoreSpace() && !LiveWaste().empty();
}

void AITask_PickWaste::StartTask() { WastePass(); }

void AITask_PickWaste::UpdateTask() {
  // The plate walked to was cleared by someone else, or went away: on to another one.
  if (currentStand.component() && !WorkerData::Live(currentStand)) WastePass();
}

void AITask_PickWaste::WastePass() {
  const auto live = LiveWaste();
  if (live.empty()) {
    currentStand.Reset();
    return;
  }
  // The draw does not exclude the current stand, so a lone live one is chosen again.
  currentStand = live[static_cast<size_t>(Random::Range(0, static_cast<int>(live.size())))];
  MoveTo(currentStand->Stands()[0], [this] { WastePass(); });
}

}  // namespace clinic
