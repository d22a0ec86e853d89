#include "player/CarrierPack_Stack.h"

#include <algorithm>

#include "core/Inventory.h"
#include "core/ItemType.h"
#include "platform/animation/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "player/Container.h"
#include "player/ItemTransfer.h"
#include "player/PickupItem_Item.h"

namespace clinic {
namespace {

constexpr glm::vec3 kWorldForward{0.0f, 0.0f, 1.0f};
// A loaded amount is shown up to this many visuals per kind; a column never gets taller in
// play, this only keeps a damaged save from filling the scene.
constexpr int kMaxRebuiltPerKind = 256;

}  // namespace

bool CarrierPack_Stack::Held(const ItemTransfer* visual) const {
  return visual && !visual->inPool() && visual->gameObject().activeSelf() && visual->transform().parent() == &transform();
}

void CarrierPack_Stack::Awake() {
  Container* c = GetComponentInParent<Container>();
  if (!c) {
    // A pack hung beside its carrier rather than under it: the container naming it.
    for (Container* candidate : scene().FindObjectsOfType<Container>(true)) {
      if (candidate->pack.get() == this) c = candidate;
    }
  }
  if (c) {
    targetInventory_ = &c->PrepareInventory();
    // A run-time inventory goes with its container, which may be destroyed first when the
    // scene closes; a shared one outlives the scene. The subscription minds either.
    ListenWhileEnabled(targetInventory_->InventoryUpdateEvent(), &CarrierPack_Stack::OnInventoryUpdate);
  }
}

void CarrierPack_Stack::Start() {
  if (!targetInventory_) return;
  // What the inventory held before this pack's first frame (a loaded game) has no visuals
  // yet: each such item appears in the column now.
  const std::vector<ItemAmount> held = targetInventory_->ContainerItems();
  for (const ItemAmount& entry : held) {
    ItemType* type = entry.type;
    if (!type || !type->Drop) continue;
    const int wanted = std::min(entry.amount, kMaxRebuiltPerKind);
    for (int n = VisualCount(type); n < wanted; ++n) {
      ItemTransfer* visual = type->Drop->Create(transform().position(), kWorldForward);
      if (!visual) break;
      Push(type, *visual);
    }
  }
  RefreshNotice();
}

bool CarrierPack_Stack::Accepts(ItemType* type, ItemTransfer* visual) const {
  if (!visual || !targetInventory_) return visual != nullptr;
  // The column never shows more of a kind than is counted: a visual arriving for an item
  // that was already taken (and handed out with a fresh visual) is not needed.
  return VisualCount(type) < targetInventory_->GetAmount(type);
}

void CarrierPack_Stack::PutItem(PickupItem_Item& item) {
  ItemType* type = item.DropType();
  item.Deactive();
  if (!type || !type->Drop) return;
  if (targetInventory_ && VisualCount(type) >= targetInventory_->GetAmount(type)) return;
  ItemTransfer* visual = type->Drop->Create(transform().position(), kWorldForward);
  if (visual) Push(type, *visual);
}

void CarrierPack_Stack::PutItem(ItemTransfer& item, ItemType* type) {
  if (!Accepts(type, &item)) {
    item.DeactivateObject();
    return;
  }
  Push(type, item);
}

ItemTransfer* CarrierPack_Stack::GetItem(ItemType* type) {
  auto it = items_.find(type);
  if (it != items_.end()) {
    std::vector<Ref<ItemTransfer>>& stack = it->second;
    while (!stack.empty()) {
      ItemTransfer* visual = stack.back().get();
      stack.pop_back();
      if (Held(visual)) {
        RemoveFromColumn(*visual);
        return visual;
      }
    }
  }
  // Counted but not shown (its flight has not ended, or it vanished into the carrier): a
  // fresh visual leaves from the top of the column.
  if (!type || !type->Drop) return nullptr;
  Prune();
  return type->Drop->Create(transform().TransformPoint(CalculateLocalStackPos()), kWorldForward);
}

std::vector<ItemTransfer*> CarrierPack_Stack::Column() const {
  std::vector<ItemTransfer*> out;
  for (const auto& r : itemsList_) {
    if (ItemTransfer* v = r.get(); Held(v)) out.push_back(v);
  }
  return out;
}

int CarrierPack_Stack::VisualCount(const ItemType* type) const {
  auto it = items_.find(const_cast<ItemType*>(type));
  if (it == items_.end()) return 0;
  int n = 0;
  for (const auto& r : it->second) {
    if (Held(r.get())) ++n;
  }
  return n;
}

void CarrierPack_Stack::Push(ItemType* type, ItemTransfer& visual) {
  Prune();
  AddToColumn(visual);
  items_[type].push_back(Ref<ItemTransfer>(&visual));
}

void CarrierPack_Stack::AddToColumn(ItemTransfer& visual) {
  visual.SetAlternateRot(true);
  visual.transform().SetParent(&transform(), true);
  visual.transform().SetLocalPosition(CalculateLocalStackPos());
  visual.transform().SetLocalRotation(glm::identity<glm::quat>());
  itemsList_.push_back(Ref<ItemTransfer>(&visual));
  currentHeight_ += visual.height;
  SetHold();
  Relayout();
}

void CarrierPack_Stack::RemoveFromColumn(ItemTransfer& visual) {
  visual.transform().SetParent(nullptr, true);
  std::erase_if(itemsList_, [&](const Ref<ItemTransfer>& r) { return r.get() == &visual; });
  visual.SetAlternateRot(false);
  Prune();
  SetHold();
  Relayout();
}

void CarrierPack_Stack::Prune() {
  // Visuals that went home on their own (the carrier was switched off) leave the column.
  std::erase_if(itemsList_, [&](const Ref<ItemTransfer>& r) { return !Held(r.get()); });
  for (auto& [type, stack] : items_) {
    std::erase_if(stack, [&](const Ref<ItemTransfer>& r) { return !Held(r.get()); });
  }
}

void CarrierPack_Stack::Relayout() {
  currentHeight_ = 0.0f;
  for (const auto& r : itemsList_) {
    ItemTransfer* v = r.get();
    if (!v) continue;
    v->transform().SetLocalPosition(CalculateLocalStackPos());
    currentHeight_ += v->height;
  }
}

void CarrierPack_Stack::SetHold() {
  if (Animator* a = anim.get()) a->SetBool("Hold", !itemsList_.empty());
}

void CarrierPack_Stack::OnInventoryUpdate(ItemType* /*type*/, int /*amount*/) { RefreshNotice(); }

void CarrierPack_Stack::RefreshNotice() {
  GameObject* notice = max_obj.get();
  if (!notice || !targetInventory_) return;
  const bool full = !targetInventory_->HasSpace();
  if (notice->activeSelf() == full) return;
  if (full) {
    const glm::vec3 above{0.0f, currentHeight_ + noticeHeight, 0.0f};
    if (notice->transform().parent() == &transform()) {
      notice->transform().SetLocalPosition(above);
    } else {
      notice->transform().SetPosition(transform().position() + above);
    }
  }
  notice->SetActive(full);
}

}  // namespace clinic
