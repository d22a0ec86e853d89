#pragma once

#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/time/Routine.h"

namespace clinic {

class IItemContainer;
class ItemType;
class ScriptableTransform;
class InventorySlot;

// Shows the amounts of an item container (an inventory, a payment zone) as a row of
// pooled slots, one per kind, in the order the container lists them; a kind seen first in
// an update gets a new slot at the end of the row. A slot that reaches zero is ticked off
// when it is checkable, sent back to its pool when its kind takes space, and shows 0
// otherwise. The display follows its container from its initiation (the frame after its
// first frame) until it is destroyed; when the container collapses it sends every slot
// home and stops listening for collapses until the next rebuild. A display hidden before
// its initiation came (its pad or panel hidden in between) initiates when shown again.
class Inventory_UI : public ComponentOf<Inventory_UI> {
 public:
  using SlotList = std::vector<std::pair<ItemType*, Ref<InventorySlot>>>;

  // Authored.
  Ref<Object> targetObject;                       // must be an IItemContainer
  Ref<InventorySlot> Slots_pref;                  // the slot template
  ScriptableTransform* cashCollectPoint = nullptr;  // optional: gets the node of a new slot
  ItemType* collectKind = nullptr;                // when set, only this kind's slot is published
  glm::vec2 slotSpacing{0.0f, -100.0f};           // from one slot to the next (canvas units)

  void Start() override;
  void OnEnable() override;
  // Runs the initiation: one frame later the display is built and follows its container.
  void Initiate();

  IItemContainer* target() const { return target_; }
  const SlotList& Slots() const { return slots_; }
  // The slot of a kind, or nullptr.
  InventorySlot* SlotOf(const ItemType* type) const;

  void PopulateSlots();
  void UpdateSlotValue(ItemType* type, int amount);
  void OnCollapse();

 private:
  Routine Initiation();
  void CreateSlot(ItemType* type, int amount);
  void EmptySlot(ItemType* type);
  void Layout();

  Runtime<IItemContainer*> target_ = nullptr;
  Runtime<SlotList> slots_;
  Runtime<RoutineHandle> initiation_;
  Runtime<bool> asked_ = false;  // Initiate was called
  Runtime<bool> following_ = false;
  ListenId collapseListen_;
};

}  // namespace clinic
