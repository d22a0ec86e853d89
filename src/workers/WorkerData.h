#pragma once

#include <map>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace clinic {

class IWorkerStand;
class ItemType;
class Reception;

// On every worker: the stand it supplies now and the desk it staffs. The process-wide
// registries through which workers find their work live here too; the stands register
// themselves when they initiate. A stand destroyed since (its scene was unloaded) is no
// longer listed: readers only ever see stands that still exist.
class WorkerData : public ComponentOf<WorkerData> {
 public:
  IWorkerStand* TargetFactory = nullptr;
  Reception* TargetReception = nullptr;

  static void AddActiveShelf(IWorkerStand& stand);
  static void AddActiveFactory(IWorkerStand& stand);
  // One provider per kind: a second one for a kind replaces the first.
  static void AddProvider(IWorkerStand& stand);
  static void AddWasteSpawner(IWorkerStand& stand);
  static void RemoveWasteSpawner(IWorkerStand& stand);
  static void SetTrashPoint(const glm::vec3& point) { trashCan_ = point; }

  // Living stands, in registration order.
  static std::vector<IWorkerStand*> ActiveShelves();
  static std::vector<IWorkerStand*> ActiveFactories();
  static std::vector<IWorkerStand*> WasteSpawners();
  // The provider of a kind, or none.
  static IWorkerStand* Provider(const ItemType* type);
  static glm::vec3 trashCan() { return trashCan_; }

  static void ResetStatics();

 private:
  struct Entry {
    Ref<Component> owner;  // the component that is the stand
    IWorkerStand* stand = nullptr;
    bool alive() const { return static_cast<bool>(owner); }
  };
  static Entry MakeEntry(IWorkerStand& stand);
  static std::vector<IWorkerStand*> Living(std::vector<Entry>& list);

  static std::vector<Entry> activeShelves_;
  static std::vector<Entry> activeFactories_;
  static std::vector<Entry> wasteSpawners_;
  static std::map<const ItemType*, Entry> materialProviders_;
  static glm::vec3 trashCan_;
};

}  // namespace clinic
