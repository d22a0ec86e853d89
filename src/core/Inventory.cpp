#include "core/Inventory.h"

#include <algorithm>

#include "platform/scene/AssetRegistry.h"

namespace clinic {
namespace {
int SaturatingAdd(int a, int b) { return b > INT_MAX - a ? INT_MAX : a + b; }
}  // namespace

ItemAmount* Inventory::Find(const ItemType* type) {
  for (ItemAmount& e : items_) {
    if (e.type == type) return &e;
  }
  return nullptr;
}

const ItemAmount* Inventory::Find(const ItemType* type) const {
  for (const ItemAmount& e : items_) {
    if (e.type == type) return &e;
  }
  return nullptr;
}

bool Inventory::TryAdd(ItemType* type, int count) {
  if (!type || count <= 0) return false;
  const long long free = FreeSpace();
  if (free <= 0) {
    // No space: a capped inventory refuses; so does an uncapped one whose capacity was set
    // this low, rather than report an addition of nothing as a success.
    MaxCapacityEvent.Invoke();
    return false;
  }
  ItemAmount* entry = Find(type);
  if (!entry) {
    items_.push_back(ItemAmount{type, 0});
    entry = &items_.back();
  }
  const int wanted = static_cast<int>(std::min<long long>(count, free));
  const int added = std::min(wanted, INT_MAX - entry->amount);
  if (added <= 0) return false;  // the amount is already at the int maximum
  entry->amount += added;
  if (type->TakeSpace) currentCount_ = SaturatingAdd(currentCount_, added);
  Changed(type);
  inventoryUpdateEvent_.Invoke(type, entry->amount);
  return true;
}

bool Inventory::Use(ItemType* type, int count) {
  if (!type || count <= 0) return false;
  ItemAmount* entry = Find(type);
  if (!entry || entry->amount < count) return false;
  entry->amount -= count;
  if (type->TakeSpace) currentCount_ -= count;
  Changed(type);
  inventoryUpdateEvent_.Invoke(type, entry->amount);
  return true;
}

bool Inventory::Has(const ItemType* type, int count) const {
  const ItemAmount* entry = Find(type);
  return entry && entry->amount >= count;
}

int Inventory::GetAmount(const ItemType* type) const {
  const ItemAmount* entry = Find(type);
  return entry ? entry->amount : 0;
}

void Inventory::SetCapacity(int capacity) {
  maxCapacity_ = capacity;
  MaxCapacityEvent.Invoke();
}

void Inventory::Load() {
  // Start from nothing, so loading again (a scene reloaded in the same run) cannot add the
  // stored amounts twice.
  items_.clear();
  currentCount_ = 0;
  // What was held before is replaced: an earlier change still waiting is not written.
  SaveQueue::Cancel(*this);
  changed_.clear();
  persisted_ = true;
  auto add = [this](ItemType* type, int amount) {
    items_.push_back(ItemAmount{type, amount});
    if (type->TakeSpace) currentCount_ = SaturatingAdd(currentCount_, std::max(amount, 0));
  };
  for (ItemType* type : AssetRegistry::Instance().All<ItemType>()) {
    int count = 0;
    if (type->Load(save_prefix, count)) add(type, count);
  }
  for (const DefaultValue& d : defaultValues) {
    if (d.type && !Find(d.type)) add(d.type, d.value);
  }
  // What is held from now on is in the store by the end of the frame (defaults included),
  // so that a save event finds nothing left to write.
  for (const ItemAmount& e : items_) changed_.push_back(e.type);
  if (!changed_.empty()) SaveQueue::Queue(*this);
}

void Inventory::Save() {
  for (const ItemAmount& e : items_) e.type->Save(save_prefix, e.amount);
}

void Inventory::Changed(ItemType* type) {
  if (!persisted_) return;
  if (std::find(changed_.begin(), changed_.end(), type) == changed_.end()) changed_.push_back(type);
  SaveQueue::Queue(*this);
}

void Inventory::WriteSaved() {
  for (ItemType* type : changed_) type->Save(save_prefix, GetAmount(type));
  changed_.clear();
}

}  // namespace clinic
