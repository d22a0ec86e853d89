/*
 * Plays the bag's clip and puts the arriving visual away, then creates a new one from the kind's
 * Drop template when an item leaves. No contents are kept here, so the caller must check the count
 * first.
 */
#include "player/CarrierPack_Bag.h"

#include "core/ItemType.h"
#include "platform/animation/Animation.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "player/ItemTransfer.h"
#include "player/PickupItem_Item.h"

namespace clinic {
namespace {
constexpr glm::vec3 kWorldForward{0.0f, 0.0f, 1.0f};
}  // namespace

void CarrierPack_Bag::PutItem(PickupItem_Item& item) {
  if (Animation* a = anim.get()) a->Play();
  item.Deactive();
}

void CarrierPack_Bag::PutItem(ItemTransfer& item, ItemType* /*type*/) {
  if (Animation* a = anim.get()) a->Play();
  item.DeactivateObject();
}

ItemTransfer* CarrierPack_Bag::GetItem(ItemType* type) {
  // Null tells Container::GetItem that there is no visual to carry the item, so the item stays
  // counted.
  if (!type || !type->Drop) return nullptr;
  return type->Drop->Create(BagPosition(), kWorldForward);
}

glm::vec3 CarrierPack_Bag::GetStorePos() const {
  const Animation* a = anim.get();
  // A clip player on the pack's own node gives zero, because its local position is not measured
  // from the pack.
  return a && &a->gameObject() != &gameObject() ? a->transform().localPosition() : glm::vec3(0.0f);
}

glm::vec3 CarrierPack_Bag::BagPosition() const {
  const Animation* a = anim.get();
  return a ? a->transform().position() : transform().position();
}

void CarrierPack_Bag::ShowBag(bool shown) {
  Animation* a = anim.get();
  // The bag hangs on a node of its own; a clip player on the pack's node is left alone.
  if (a && &a->gameObject() != &gameObject()) a->gameObject().SetActive(shown);
}

void CarrierPack_Bag::OnEnable() { ShowBag(true); }

void CarrierPack_Bag::OnDisable() { ShowBag(false); }

}  // namespace clinic
