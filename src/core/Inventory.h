#pragma once

#include <climits>
#include <string>
#include <vector>

#include "core/DefaultValue.h"
#include "core/IItemContainer.h"
#include "core/ILoadable.h"
#include "core/ItemType.h"
#include "core/ScriptableObject_AutoUnload.h"
#include "platform/scene/Runtime.h"
#include "platform/store/SaveQueue.h"

namespace clinic {

// Counts items per kind, optionally against a capacity in space-taking items, and keeps
// the counts in the preference store under save_prefix + kind Name. Once loaded from the
// store, every change of an amount is written at the end of the frame in which it happens
// (only the kinds that changed).
class Inventory : public AssetOf<Inventory, ScriptableObject_AutoUnload>,
                  public IItemContainer,
                  public ILoadable,
                  public SaveQueue::Saver {
 public:
  // Authored.
  std::string save_prefix;
  bool hasCapacity = true;
  std::vector<DefaultValue> defaultValues;

  // Raised when an addition is refused for lack of space, and whenever the capacity is set.
  Event<> MaxCapacityEvent;

  int Maxcapacity() const { return maxCapacity_; }
  int currentCount() const { return currentCount_; }
  // May be zero or negative after the capacity was lowered.
  long long FreeSpace() const { return static_cast<long long>(maxCapacity_) - currentCount_; }
  bool HasSpace() const { return FreeSpace() > 0 || !hasCapacity; }

  // Adds up to `count` (never past the free space, never past the int maximum). False, with
  // nothing changed, when count is not positive, when there is no space (MaxCapacityEvent is
  // raised then) or when nothing could be added; true, also when less than count was added.
  bool TryAdd(ItemType* type, int count);
  // Takes exactly `count`; false, with nothing changed, when count is not positive or more
  // than held.
  bool Use(ItemType* type, int count);
  bool Has(const ItemType* type, int count) const;
  int GetAmount(const ItemType* type) const;
  // Sets the capacity; leaves the amounts alone, even above the new capacity.
  void SetCapacity(int capacity);

  // Replaces the held amounts with the stored ones (kinds without a stored amount start
  // from defaultValues). Raises no event. From then on the inventory keeps its amounts
  // saved.
  void Load() override;
  // Writes every kind ever touched, amounts of 0 included.
  void Save() override;
  // Writes the kinds that changed since the last write.
  void WriteSaved() override;

  const std::vector<ItemAmount>& ContainerItems() const override { return items_; }
  Event<ItemType*, int>& InventoryUpdateEvent() override { return inventoryUpdateEvent_; }
  Event<>& ItemRefreshEvent() override { return itemRefreshEvent_; }
  Event<>& ContainerCollapseEvent() override { return containerCollapseEvent_; }

 private:
  ItemAmount* Find(const ItemType* type);
  const ItemAmount* Find(const ItemType* type) const;
  void Changed(ItemType* type);

  std::vector<ItemAmount> items_;
  int maxCapacity_ = INT_MAX;
  int currentCount_ = 0;
  Event<ItemType*, int> inventoryUpdateEvent_;
  Event<> itemRefreshEvent_;
  Event<> containerCollapseEvent_;
  Runtime<bool> persisted_ = false;
  Runtime<std::vector<ItemType*>> changed_;
};

}  // namespace clinic
