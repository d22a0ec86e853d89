/*
 * Gives customers access to a pile by forwarding their questions to it and passing its arrivals on
 * as two signals. Awake or Initiate finds the pile and keeps it in hoarder; Unlock shows the body
 * and starts the shelf. The list of offered shelves is static, so all shelves share it.
 */
#include "production/ItemShelf.h"

#include "core/ItemType.h"
#include "platform/scene/GameObject.h"
#include "platform/interface/Image.h"
#include "platform/scene/Transform.h"
#include "player/ItemTransfer.h"
#include "production/ItemHoarder.h"
#include "platform/base/ContentError.h"
#include "production/PointHolder.h"

namespace clinic {

ItemHoarder* ItemShelf::FindPile() {
  // Also below a body that is still hidden: customers and factories may ask for the kind
  // before the shelf is shown.
  if (!hoarder) hoarder = Ref<ItemHoarder>(GetComponentInChildren<ItemHoarder>(true));
  return hoarder.get();
}

void ItemShelf::Awake() { FindPile(); }

glm::vec3 ItemShelf::getStandPoint() {
  if (PointHolder* points = customerStandPoint.get()) return points->GetPos();
  return transform().position();
}

bool ItemShelf::hasItem() const {
  const ItemHoarder* pile = hoarder.get();
  return pile && pile->hasItem(1);
}

// May hand out an item still in flight, since the pile counts it from acceptance; it then belongs
// to the caller.
ItemTransfer* ItemShelf::GetItem() {
  ItemHoarder* pile = hoarder.get();
  return pile ? pile->UseItem() : nullptr;
}

ItemType* ItemShelf::Type() const {
  const ItemHoarder* pile = hoarder.get();
  return pile ? pile->type : nullptr;
}

void ItemShelf::Unlock(bool unlock) {
  if (GameObject* body = content.get()) body->SetActive(unlock);
  if (unlock) Initiate();
}

// Without a pile initiated_ stays false, so a later Unlock tries again; once set, it keeps
// OnRestock from being registered twice.
void ItemShelf::Initiate() {
  if (initiated_) return;
  ItemHoarder* pile = FindPile();
  if (!pile) return;
  initiated_ = true;
  pile->Initiate();
  Listen(pile->ItemAddEvent, &ItemShelf::OnRestock);
  if (Image* image = icon.get(); image && pile->type) image->sprite = Ref<const Sprite>(pile->type->Icon);
}

void ItemShelf::OnRestock() {
  ShelfVIPUpdateEvent.Invoke();
  ShelfUpdateEvent.Invoke();
}

void ItemShelf::OfferToCustomers(ItemShelf& shelf) {
  const PointHolder* points = shelf.customerStandPoint.get();
  if (!points || points->localposes.empty()) {
    ContentError::Report(shelf.gameObject().name(), "a shelf offered to customers without points to stand at");
  }
  // Compared by object, so a repeated offer keeps its first place in the list.
  for (const InterfaceRef<ItemShelf>& offered : customerShelves_.Living()) {
    if (offered.get() == &shelf) return;
  }
  customerShelves_.Add(shelf);
}

}  // namespace clinic
