/*
 * Keeps the stands that workers look for in registries shared by all workers, and answers for each
 * worker whether its own target is still usable. Stands are held by weak references, so a lookup
 * has to test them before use. ResetStatics, registered at program start, empties the shared
 * state.
 */
#include "workers/WorkerData.h"

#include <algorithm>

#include "platform/base/Statics.h"
#include "core/IWorkerStand.h"

namespace clinic {

std::map<const ItemType*, InterfaceRef<IWorkerStand>> WorkerData::materialProviders_;
glm::vec3 WorkerData::trashCan_{0.0f};

namespace {
const bool registered = Statics::Register(&WorkerData::ResetStatics);
}

void WorkerData::AddActiveShelf(IWorkerStand& stand) { activeShelves_.Add(stand); }
void WorkerData::AddActiveFactory(IWorkerStand& stand) { activeFactories_.Add(stand); }
void WorkerData::AddWasteSpawner(IWorkerStand& stand) { wasteSpawners_.Add(stand); }
void WorkerData::RemoveWasteSpawner(IWorkerStand& stand) { wasteSpawners_.Remove(stand); }

void WorkerData::AddProvider(IWorkerStand& stand) {
  // Assignment, not insert: insert would keep the older provider of the same kind.
  materialProviders_[stand.Type()] = InterfaceRef<IWorkerStand>(&stand);
}

bool WorkerData::Live(const InterfaceRef<IWorkerStand>& stand) {
  const Component* c = stand.component();
  return c && !c->destroyed() && c->isActiveAndEnabled() && stand.get();
}

IWorkerStand* WorkerData::Target() {
  // No target was set or it no longer exists; the reset below is for one that exists but fails
  // Live.
  if (!TargetFactory.component()) return nullptr;
  if (!Live(TargetFactory)) {
    TargetFactory.Reset();
    return nullptr;
  }
  return TargetFactory.get();
}

// Tests only that the provider still exists, not that it is switched on; a caller that needs this
// can ask Live.
IWorkerStand* WorkerData::Provider(const ItemType* type) {
  auto it = materialProviders_.find(type);
  if (it == materialProviders_.end()) return nullptr;
  IWorkerStand* stand = it->second.get();
  if (!stand) materialProviders_.erase(it);  // its scene was unloaded
  return stand;
}

void WorkerData::ResetStatics() {
  // The registries empty themselves with the statics too; this reset also serves alone.
  activeShelves_.Clear();
  activeFactories_.Clear();
  wasteSpawners_.Clear();
  materialProviders_.clear();
  trashCan_ = glm::vec3(0.0f);
  // Cleared with the point, so that the zero position is not taken for a real trash can.
  hasTrashCan_ = false;
}

}  // namespace clinic
