#pragma once

#include <map>
#include <vector>

#include <glm/vec3.hpp>

#include "core/IWorkerStand.h"
#include "platform/scene/Component.h"
#include "platform/scene/InterfaceRef.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Runtime.h"

namespace clinic {

class ItemType;
class Reception;

// On every worker: the stand it supplies now and the desk it staffs. The process-wide
// registries through which workers find their work live here too; the stands register
// themselves when they initiate. A stand destroyed since (its scene was unloaded) is no
// longer listed: readers only ever see stands that still exist.
class WorkerData : public ComponentOf<WorkerData> {
 public:
  // Weak: a stand or desk destroyed meanwhile reads as none.
  Runtime<InterfaceRef<IWorkerStand>> TargetFactory;
  Runtime<Ref<Reception>> TargetReception;

  // The target, when it is still there and switched on; a target gone or switched off is
  // dropped here (the worker then looks for another).
  IWorkerStand* Target();
  // A stand a worker may walk to: it exists and its node and component are switched on.
  static bool Live(const InterfaceRef<IWorkerStand>& stand);
  static bool Live(IWorkerStand* stand) { return Live(InterfaceRef<IWorkerStand>(stand)); }

  static void AddActiveShelf(IWorkerStand& stand);
  static void AddActiveFactory(IWorkerStand& stand);
  // One provider per kind: a second one for a kind replaces the first.
  static void AddProvider(IWorkerStand& stand);
  static void AddWasteSpawner(IWorkerStand& stand);
  static void RemoveWasteSpawner(IWorkerStand& stand);
  static void SetTrashPoint(const glm::vec3& point) {
    trashCan_ = point;
    hasTrashCan_ = true;
  }

  // Living stands, in registration order, as weak references. Read every frame by the
  // workers: no copy is made (stands gone since are dropped from the list in place).
  static const std::vector<InterfaceRef<IWorkerStand>>& ActiveShelves() { return activeShelves_.Living(); }
  static const std::vector<InterfaceRef<IWorkerStand>>& ActiveFactories() { return activeFactories_.Living(); }
  static const std::vector<InterfaceRef<IWorkerStand>>& WasteSpawners() { return wasteSpawners_.Living(); }
  // The provider of a kind, or none.
  static IWorkerStand* Provider(const ItemType* type);
  static glm::vec3 trashCan() { return trashCan_; }
  // A trash can has told where it stands.
  static bool hasTrashCan() { return hasTrashCan_; }

  static void ResetStatics();

 private:
  static inline Registry<IWorkerStand> activeShelves_;
  static inline Registry<IWorkerStand> activeFactories_;
  static inline Registry<IWorkerStand> wasteSpawners_;
  static std::map<const ItemType*, InterfaceRef<IWorkerStand>> materialProviders_;
  static glm::vec3 trashCan_;
  static inline bool hasTrashCan_ = false;
};

}  // namespace clinic
