#pragma once

#include <glm/vec3.hpp>

#include "core/PooledMonobehaviour.h"
#include "platform/scene/Runtime.h"

namespace clinic {

class ItemType;
class Transform;

// One kind's place in an amount display (an icon and a number), pooled. A slot taken with
// Create belongs to its display until Recycle sends it home; hiding it (or its display)
// keeps it assigned.
//
// The number shown can lag behind the amount: Hold keeps part of it back while a flying
// icon carries it to the slot, and Release adds it when the icon arrives.
class InventorySlot : public ComponentOf<InventorySlot, PooledMonobehaviour> {
 public:
  // Authored: a slot that reaches zero shows a check mark instead of vanishing.
  bool IsCheckable = false;

  // Called on the template: an instance under `parent` (keeping its local values) showing
  // `count` of `type`.
  InventorySlot* Create(Transform* parent, ItemType* type, int count);
  // Back to the pool for good.
  void Recycle();
  bool isSpawned() const { return isSpawned_; }

  ItemType* type() const { return type_; }
  // The amount, and the part of it shown now.
  int Num() const { return num_; }
  int Shown() const { return num_ - held_ > 0 ? num_ - held_ : 0; }
  int Held() const { return held_; }

  // Where icons flying to this slot end, in screen pixels (z = 0).
  virtual glm::vec3 CollectPos() const = 0;
  void SetType(ItemType* type);
  void SetNum(int count);
  // Keeps `amount` of the number back until Release gives it (some or all of it) back.
  void Hold(int amount);
  void Release(int amount);
  // Shows a check mark for an amount that reached zero.
  virtual void Check() = 0;

  void OnDisable() override;

 protected:
  // Shows the kind's picture, and `shown` as the number.
  virtual void ShowType(ItemType* type) = 0;
  virtual void ShowNum(int shown) = 0;

 private:
  Runtime<bool> isSpawned_ = false;
  Runtime<ItemType*> type_ = nullptr;
  Runtime<int> num_ = 0;
  Runtime<int> held_ = 0;
};

}  // namespace clinic
