/*
 * Keeps a row of spots stocked with pickups. The first unlock runs Initiate, which prepares the
 * worker points, registers the provider and fills the spots through ApplyCapacity; later capacity
 * changes come back to that same method. SpawnNow records each pickup in ready_ with its listener
 * and pose. When one is taken, OnPickup finds its record and Replace turns it into a delayed
 * SpawnNow at the same pose.
 */
#include "production/PickupItemSpawner.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/base/ContentError.h"
#include "platform/scene/Transform.h"
#include "player/PickupItem_Item.h"
#include "workers/WorkerData.h"

namespace clinic {

ItemType* PickupItemSpawner::Type() const {
  const PickupItem_Item* item = targetItem.get();
  return item ? item->DropType() : nullptr;
}

void PickupItemSpawner::Unlock(bool unlock) {
  gameObject().SetActive(unlock);
  if (unlock) Initiate();
}

void PickupItemSpawner::Initiate() {
  // Later unlocks only switch the object on; a second pass would register the provider and the
  // capacity listener again.
  if (initiated_) return;
  initiated_ = true;
  if (!targetItem) ContentError::Report(gameObject().name(), "has no pickup template (targetItem)");
  if (!(SpawnRate > 0.0f)) ContentError::Report(gameObject().name(), "SpawnRate must be > 0 (seconds to grow again)");
  const glm::vec3 origin = transform().position();
  translatedPoints_.clear();
  for (const glm::vec3& offset : _workerPoint) translatedPoints_.push_back(origin + offset);
  // The kind comes from the template, so without one the workers are not offered this provider.
  if (Type()) WorkerData::AddProvider(*this);
  ApplyCapacity(Capacity.Value());
  Capacity.AddForUpdate(*this, &PickupItemSpawner::ApplyCapacity);
}

int PickupItemSpawner::UsedSpots(int capacity) const {
  // With 3 points, a capacity of 5 gives 3 and a capacity of -1 gives 0.
  return std::clamp(capacity, 0, static_cast<int>(SpawnPoints.size()));
}

void PickupItemSpawner::ApplyCapacity(int capacity) {
  const int used = UsedSpots(capacity);
  for (size_t i = 0; i < SpawnPoints.size(); ++i) {
    const Transform* point = SpawnPoints[i].get();
    const Transform* spot = point ? point->parent() : nullptr;
    if (spot && spot->childCount() > 0) spot->GetChild(0)->gameObject().SetActive(static_cast<int>(i) < used);
  }
  // Lowering hides markers only: pickups lying there stay, and the count of filled spots
  // never goes down, so raising again does not fill a spot twice.
  while (currentPointIndex_ < used) {
    if (const Transform* point = SpawnPoints[static_cast<size_t>(currentPointIndex_)].get()) {
      SpawnNow(point->position(), point->rotation());
    }
    // Counts an empty point reference as filled too, so the loop always ends. Going from capacity
    // 2 to 4 fills only spots 2 and 3.
    ++currentPointIndex_;
  }
}

void PickupItemSpawner::SpawnNow(const glm::vec3& position, const glm::quat& rotation) {
  PickupItem_Item* original = targetItem.get();
  if (!original) return;
  // Laid down, not thrown: collectable at once.
  auto* pickup = dynamic_cast<PickupItem_Item*>(original->Create(nullptr, position));
  if (!pickup) return;
  pickup->SetFaceDirection(rotation);
  const ListenId listen = Listen(pickup->PickupEvent, &PickupItemSpawner::OnPickup);
  ready_.push_back(Ready{Ref<PickupItem_Item>(pickup), listen, position, rotation});
}

// The pose is taken by value because the coroutine needs it after the wait, when the caller's
// record is gone.
Routine PickupItemSpawner::SpawnLater(glm::vec3 position, glm::quat rotation) {
  co_await WaitSeconds{SpawnRate};
  SpawnNow(position, rotation);
}

void PickupItemSpawner::OnPickup(PickupItem& pickup) {
  for (size_t i = 0; i < ready_.size(); ++i) {
    if (static_cast<PickupItem*>(ready_[i].pickup.get()) == &pickup) {
      Replace(i);
      return;
    }
  }
}

void PickupItemSpawner::Replace(size_t index) {
  // Copied first: the erase destroys the record, while its listener id and pose are still needed
  // below.
  Ready gone = ready_[index];
  ready_.erase(ready_.begin() + static_cast<std::ptrdiff_t>(index));
  StopListening(gone.listen);
  // Where the taken pickup lay, facing as the first one there did.
  StartRoutine(SpawnLater(gone.position, gone.rotation));
}

}  // namespace clinic
