#include "workers/WorkerData.h"

#include <algorithm>

#include "platform/base/Statics.h"
#include "core/IWorkerStand.h"

namespace clinic {

WorkerData::Registry WorkerData::activeShelves_;
WorkerData::Registry WorkerData::activeFactories_;
WorkerData::Registry WorkerData::wasteSpawners_;
std::map<const ItemType*, WorkerData::Provided> WorkerData::materialProviders_;
glm::vec3 WorkerData::trashCan_{0.0f};

namespace {
const bool registered = Statics::Register(&WorkerData::ResetStatics);
}

void WorkerData::Registry::Add(IWorkerStand& stand) {
  owners_.push_back(Ref<Component>(dynamic_cast<Component*>(&stand)));
  stands_.push_back(&stand);
}

void WorkerData::Registry::RemoveFirst(const IWorkerStand& stand) {
  const auto it = std::find(stands_.begin(), stands_.end(), &stand);
  if (it == stands_.end()) return;
  owners_.erase(owners_.begin() + (it - stands_.begin()));
  stands_.erase(it);
}

const std::vector<IWorkerStand*>& WorkerData::Registry::Living() {
  size_t kept = 0;
  for (size_t i = 0; i < stands_.size(); ++i) {
    if (!owners_[i]) continue;  // its scene was unloaded
    owners_[kept] = owners_[i];
    stands_[kept] = stands_[i];
    ++kept;
  }
  owners_.resize(kept);
  stands_.resize(kept);
  return stands_;
}

void WorkerData::Registry::Clear() {
  owners_.clear();
  stands_.clear();
}

void WorkerData::AddActiveShelf(IWorkerStand& stand) { activeShelves_.Add(stand); }
void WorkerData::AddActiveFactory(IWorkerStand& stand) { activeFactories_.Add(stand); }
void WorkerData::AddWasteSpawner(IWorkerStand& stand) { wasteSpawners_.Add(stand); }
void WorkerData::RemoveWasteSpawner(IWorkerStand& stand) { wasteSpawners_.RemoveFirst(stand); }

void WorkerData::AddProvider(IWorkerStand& stand) {
  materialProviders_[stand.Type()] = Provided{Ref<Component>(dynamic_cast<Component*>(&stand)), &stand};
}

IWorkerStand* WorkerData::Provider(const ItemType* type) {
  auto it = materialProviders_.find(type);
  if (it == materialProviders_.end()) return nullptr;
  if (!it->second.owner) {
    materialProviders_.erase(it);
    return nullptr;
  }
  return it->second.stand;
}

void WorkerData::ResetStatics() {
  activeShelves_.Clear();
  activeFactories_.Clear();
  wasteSpawners_.Clear();
  materialProviders_.clear();
  trashCan_ = glm::vec3(0.0f);
}

}  // namespace clinic
