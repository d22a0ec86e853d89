#include "ui/InventorySlot.h"

#include <algorithm>
#include <cstdint>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace clinic {

InventorySlot* InventorySlot::Create(Transform* parent, ItemType* type, int count) {
  InventorySlot* slot = Get<InventorySlot>(parent);
  if (!slot) return nullptr;
  slot->SetType(type);
  slot->SetNum(count);
  slot->isSpawned_ = true;
  return slot;
}

void InventorySlot::Recycle() {
  isSpawned_ = false;
  if (isActiveAndEnabled()) {
    gameObject().SetActive(false);  // the disable handler sends it home
  } else {
    PooledMonobehaviour::OnDisable();  // hidden already (itself or its display): home at once
  }
}

void InventorySlot::OnDisable() {
  // A slot merely hidden, or under a hidden display, stays with its display.
  if (!isSpawned_) PooledMonobehaviour::OnDisable();
}

void InventorySlot::SetType(ItemType* type) {
  type_ = type;
  held_ = 0;
  ShowType(type);
}

void InventorySlot::SetNum(int count) {
  num_ = count;
  ShowNum(Shown());
}

void InventorySlot::Hold(int amount) {
  if (amount <= 0) return;
  held_ = held_ > INT32_MAX - amount ? INT32_MAX : held_ + amount;
  ShowNum(Shown());
}

void InventorySlot::Release(int amount) {
  if (amount <= 0) return;
  held_ = std::max(held_ - amount, 0);
  ShowNum(Shown());
}

}  // namespace clinic
