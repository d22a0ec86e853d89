/*
 * Initiation waits a frame, resolves the container, builds the row and subscribes to the
 * container's events. From then on a refresh rebuilds the whole row, an update touches one kind's
 * slot, and a collapse empties the row. `slots_` keeps the row's order and Layout derives
 * positions from it, so adding or removing a single slot is followed by a new layout.
 */
#include "ui/Inventory_UI.h"

#include <algorithm>

#include "core/IItemContainer.h"
#include "core/ItemType.h"
#include "core/ScriptableTransform.h"
#include "platform/base/ContentError.h"
#include "platform/interface/RectTransform.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "ui/InventorySlot.h"

namespace clinic {

void Inventory_UI::Start() { Initiate(); }

void Inventory_UI::OnEnable() {
  // Hiding stops a routine: an initiation cut short that way starts again.
  if (asked_) Initiate();
}

void Inventory_UI::Initiate() {
  asked_ = true;
  // A display that is not active only records the request in `asked_`, for OnEnable to pick up.
  // `following_` keeps a repeated request from subscribing twice.
  if (following_ || IsRunning(initiation_) || !isActiveAndEnabled()) return;
  initiation_ = StartRoutine(Initiation());
}

Routine Inventory_UI::Initiation() {
  co_await NextFrame{};
  target_ = dynamic_cast<IItemContainer*>(targetObject.get());
  // The cast gives null both for an empty reference and for an object that is no container; either
  // way the display hides itself.
  if (!target_) {
    gameObject().SetActive(false);
    co_return;
  }
  if (!Slots_pref) {
    ContentError::Report(gameObject().name(), "an amount display needs a slot template (Slots_pref)");
    gameObject().SetActive(false);
    co_return;
  }
  following_ = true;
  PopulateSlots();
  Listen(target_->ItemRefreshEvent(), &Inventory_UI::PopulateSlots);
  Listen(target_->InventoryUpdateEvent(), &Inventory_UI::UpdateSlotValue);
}

InventorySlot* Inventory_UI::SlotOf(const ItemType* type) const {
  for (const auto& [kind, slot] : slots_) {
    if (kind == type) return slot.get();
  }
  return nullptr;
}

void Inventory_UI::PopulateSlots() {
  if (!target_) return;
  for (auto& entry : slots_) {
    if (InventorySlot* slot = entry.second.get()) slot->Recycle();
  }
  slots_.clear();
  for (const ItemAmount& item : target_->ContainerItems()) CreateSlot(item.type, item.amount);
  // OnCollapse gives this subscription up, so a rebuild takes it again, but only when none is
  // held; otherwise rebuilds would stack up handlers.
  if (!collapseListen_) collapseListen_ = Listen(target_->ContainerCollapseEvent(), &Inventory_UI::OnCollapse);
}

void Inventory_UI::CreateSlot(ItemType* type, int amount) {
  InventorySlot* prefab = Slots_pref.get();
  if (!prefab) return;
  InventorySlot* slot = prefab->Create(&transform(), type, amount);
  if (!slot) return;
  slots_.emplace_back(type, Ref<InventorySlot>(slot));
  Layout();
  // Without a `collectKind` each new slot is published in turn, so after a rebuild the last one
  // created is the collection point.
  if (cashCollectPoint && (!collectKind || collectKind == type)) cashCollectPoint->SetTransform(&slot->transform());
  // A kind that arrives with 0 goes through the same rule as one that drops to 0, so its slot may
  // be recycled right here.
  if (amount == 0) EmptySlot(type);
}

void Inventory_UI::UpdateSlotValue(ItemType* type, int amount) {
  InventorySlot* slot = SlotOf(type);
  if (!slot) {
    CreateSlot(type, amount);
    return;
  }
  slot->SetNum(amount);
  if (amount == 0) EmptySlot(type);
}

void Inventory_UI::EmptySlot(ItemType* type) {
  InventorySlot* slot = SlotOf(type);
  if (!slot) return;
  if (slot->IsCheckable) {
    slot->Check();
    return;
  }
  if (!type || !type->TakeSpace) return;  // a currency stays in view at 0
  // Gone for good: home to its pool, and the row closes up.
  slots_.erase(std::remove_if(slots_.begin(), slots_.end(), [type](const auto& e) { return e.first == type; }),
               slots_.end());
  // Cleared only while the point still names this slot, as another slot may have been published
  // since.
  if (cashCollectPoint && cashCollectPoint->transform() == &slot->transform()) cashCollectPoint->SetTransform(nullptr);
  slot->Recycle();
  Layout();
}

void Inventory_UI::OnCollapse() {
  StopListening(collapseListen_);
  for (auto& entry : slots_) {
    if (InventorySlot* slot = entry.second.get()) slot->Recycle();
  }
  slots_.clear();
}

void Inventory_UI::Layout() {
  int i = 0;
  for (const auto& entry : slots_) {
    InventorySlot* slot = entry.second.get();
    // An empty reference takes no place in the row: with the default spacing the third living slot
    // sits at (0, -200) whatever lies between.
    if (!slot) continue;
    if (RectTransform* rect = slot->GetComponent<RectTransform>()) {
      rect->anchoredPosition = slotSpacing * static_cast<float>(i);
    }
    ++i;
  }
}

}  // namespace clinic
