#pragma once

#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "player/CarrierPack.h"

namespace clinic {

class Animator;
class Container;
class GameObject;
class Inventory;

// The player's pack: the carried visuals stand in one column on the carrier's back, in the
// order they arrived, whatever their kinds. The carrier's Animator holds its carrying pose
// ("Hold") while the column has anything in it, and a notice floats above the column while
// the inventory is full.
class CarrierPack_Stack : public ComponentOf<CarrierPack_Stack, CarrierPack> {
 public:
  // The column is built for what is already carried after the carrier has prepared its
  // inventory and capacity in the same first frame.
  CarrierPack_Stack() { startPriority = -1; }

  // Authored.
  Ref<Animator> anim;        // the carrier's state machine, bool parameter "Hold"
  Ref<GameObject> max_obj;   // the full notice, shown and hidden
  float noticeHeight = 2.0f; // above the top of the column

  void PutItem(PickupItem_Item& item) override;
  void PutItem(ItemTransfer& item, ItemType* type) override;
  ItemTransfer* GetItem(ItemType* type) override;
  glm::vec3 GetStorePos() const override { return CalculateLocalStackPos(); }
  glm::vec3 CalculateLocalStackPos() const { return {0.0f, currentHeight(), 0.0f}; }

  // The carried visuals, bottom to top.
  std::vector<ItemTransfer*> Column() const;
  // How many visuals of the kind stand in the column.
  int VisualCount(const ItemType* type) const;
  float currentHeight() const { return currentHeight_; }
  Inventory* targetInventory() const { return targetInventory_; }

  void Awake() override;
  // Builds the column for what the inventory already holds (a loaded game).
  void Start() override;

 private:
  bool Accepts(ItemType* type, ItemTransfer* visual) const;
  void Push(ItemType* type, ItemTransfer& visual);
  void AddToColumn(ItemTransfer& visual);
  void RemoveFromColumn(ItemTransfer& visual);
  void Relayout();
  void Prune();
  void SetHold();
  void OnInventoryUpdate(ItemType* type, int amount);
  void RefreshNotice();
  bool Held(const ItemTransfer* visual) const;

  Runtime<std::unordered_map<ItemType*, std::vector<Ref<ItemTransfer>>>> items_;
  Runtime<Inventory*> targetInventory_ = nullptr;
  Runtime<Ref<Container>> container_;
  Runtime<std::vector<Ref<ItemTransfer>>> itemsList_;
  Runtime<float> currentHeight_ = 0.0f;
  Runtime<bool> ownedInventory_ = false;  // made by the container, goes with it
};

}  // namespace clinic
