#include "workers/WorkerData.h"

#include <algorithm>

#include "platform/Statics.h"
#include "production/IWorkerStand.h"

namespace clinic {

std::vector<WorkerData::Entry> WorkerData::activeShelves_;
std::vector<WorkerData::Entry> WorkerData::activeFactories_;
std::vector<WorkerData::Entry> WorkerData::wasteSpawners_;
std::map<const ItemType*, WorkerData::Entry> WorkerData::materialProviders_;
glm::vec3 WorkerData::trashCan_{0.0f};

namespace {
const bool registered = Statics::Register(&WorkerData::ResetStatics);
}

WorkerData::Entry WorkerData::MakeEntry(IWorkerStand& stand) {
  return Entry{Ref<Component>(dynamic_cast<Component*>(&stand)), &stand};
}

std::vector<IWorkerStand*> WorkerData::Living(std::vector<Entry>& list) {
  std::erase_if(list, [](const Entry& e) { return !e.alive(); });
  std::vector<IWorkerStand*> out;
  out.reserve(list.size());
  for (const Entry& e : list) out.push_back(e.stand);
  return out;
}

void WorkerData::AddActiveShelf(IWorkerStand& stand) { activeShelves_.push_back(MakeEntry(stand)); }
void WorkerData::AddActiveFactory(IWorkerStand& stand) { activeFactories_.push_back(MakeEntry(stand)); }
void WorkerData::AddWasteSpawner(IWorkerStand& stand) { wasteSpawners_.push_back(MakeEntry(stand)); }

void WorkerData::AddProvider(IWorkerStand& stand) { materialProviders_[stand.Type()] = MakeEntry(stand); }

void WorkerData::RemoveWasteSpawner(IWorkerStand& stand) {
  auto it = std::find_if(wasteSpawners_.begin(), wasteSpawners_.end(),
                         [&](const Entry& e) { return e.stand == &stand; });
  if (it != wasteSpawners_.end()) wasteSpawners_.erase(it);
}

std::vector<IWorkerStand*> WorkerData::ActiveShelves() { return Living(activeShelves_); }
std::vector<IWorkerStand*> WorkerData::ActiveFactories() { return Living(activeFactories_); }
std::vector<IWorkerStand*> WorkerData::WasteSpawners() { return Living(wasteSpawners_); }

IWorkerStand* WorkerData::Provider(const ItemType* type) {
  auto it = materialProviders_.find(type);
  if (it == materialProviders_.end()) return nullptr;
  if (!it->second.alive()) {
    materialProviders_.erase(it);
    return nullptr;
  }
  return it->second.stand;
}

void WorkerData::ResetStatics() {
  activeShelves_.clear();
  activeFactories_.clear();
  wasteSpawners_.clear();
  materialProviders_.clear();
  trashCan_ = glm::vec3(0.0f);
}

}  // namespace clinic
