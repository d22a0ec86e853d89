#pragma once

#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "core/ScriptableProperty.h"
#include "core/IUnlockable.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/time/Routine.h"
#include "core/IWorkerStand.h"

namespace clinic {

class PickupItem;
class PickupItem_Item;
class Transform;

// A row of spots where ground pickups of one kind lie ready; each one taken is replaced at
// the same spot `SpawnRate` seconds later. Also the workers' provider of its kind.
//
// Layout: each spawn point's parent node has a first child that marks the spot; spot i
// (and its marker) is in use while i < Capacity. A capacity above the number of points
// uses every point and no more.
class PickupItemSpawner : public ComponentOf<PickupItemSpawner>, public IUnlockable, public IWorkerStand {
 public:
  PickupItemSpawner() = default;

  // Authored.
  Ref<PickupItem_Item> targetItem;  // template of the pickup; its kind is the spawner's
  std::vector<Ref<Transform>> SpawnPoints;
  ScriptableProperty<int> Capacity = ScriptableProperty<int>::Constant(3);
  float SpawnRate = 3.0f;
  std::vector<glm::vec3> _workerPoint;  // from the node, in world axes

  // Spots filled so far; never lowered.
  int currentPointIndex() const { return currentPointIndex_; }
  // Pickups of this spawner lying ready and not yet taken.
  int readyCount() const { return static_cast<int>(ready_.size()); }
  bool initiated() const { return initiated_; }

  // Registers as the provider, then fills the spots in use; once only.
  void Initiate();
  // Shows the markers of the spots in use and fills those not filled yet.
  void ApplyCapacity(int capacity);

  // IUnlockable: shows or hides the spawner.
  void Unlock(bool unlock) override;
  void JustUnlocked() override { Unlock(true); }

  // IWorkerStand: never needs filling, always counts as stocked.
  int TotalFreeSpace() const override { return 0; }
  int ItemCount() const override { return 6; }
  ItemType* Type() const override;
  std::span<const glm::vec3> Stands() const override { return translatedPoints_; }


 private:
  struct Ready {
    Ref<PickupItem_Item> pickup;
    ListenId listen;
    glm::vec3 position;
    glm::quat rotation;
  };

  int UsedSpots(int capacity) const;
  void SpawnNow(const glm::vec3& position, const glm::quat& rotation);
  Routine SpawnLater(glm::vec3 position, glm::quat rotation);
  void OnPickup(PickupItem& pickup);
  // The pickup at ready_[index] is gone: a new one comes to its spot later.
  void Replace(size_t index);

  Runtime<std::vector<glm::vec3>> translatedPoints_;
  Runtime<std::vector<Ready>> ready_;
  Runtime<int> currentPointIndex_ = 0;
  Runtime<bool> initiated_ = false;
};

}  // namespace clinic
