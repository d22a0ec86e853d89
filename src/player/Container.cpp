#include "player/Container.h"

#include <utility>

#include "platform/scene/AssetRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "player/CarrierPack.h"
#include "player/InputProvider.h"
#include "player/ItemTransfer.h"
#include "player/PickupItem_Item.h"

namespace clinic {

clinic::Inventory& Container::PrepareInventory() {
  if (!inventory()) runtimeInventory_ = std::make_unique<clinic::Inventory>();
  return *inventory();
}

glm::vec3 Container::BasePos() const {
  if (CarrierPack* p = pack.get()) return p->transform().position();
  return transform().position();
}

ItemTransfer* Container::GetItem(ItemType* type) {
  if (!inventory()->Has(type, 1)) return nullptr;
  // The item leaves only with a visual to carry it: without one (no pack, or a kind with no
  // Drop template) it stays counted rather than vanishing.
  CarrierPack* p = pack.get();
  ItemTransfer* visual = p ? p->GetItem(type) : nullptr;
  if (visual) inventory()->Use(type, 1);
  return visual;
}

void Container::AddItem(ItemType* type) {
  if (!inventory()->HasSpace()) return;
  if (inventory()->TryAdd(type, 1)) ItemPickEvent.Invoke(type);
}

bool Container::PickItem(PickupItem_Item& item) {
  ItemType* type = item.DropType();
  // A worker's bag takes only what its chore wants, from the ground as from piles.
  if (PickExtraCondition && !PickExtraCondition.Invoke(type)) return false;
  // A refusal for lack of space raises the inventory's MaxCapacityEvent.
  if (!inventory()->TryAdd(type, 1)) return false;
  CarrierPack* p = pack.get();
  Transform* target = p ? &p->transform() : &transform();
  const glm::vec3 offset = p ? p->GetStorePos() : glm::vec3(0.0f);
  item.Pick(target, offset, [self = Ref<Container>(this), pickup = Ref<PickupItem_Item>(&item), type] {
    PickupItem_Item* it = pickup.get();
    Container* c = self.get();
    if (!c) {
      if (it) it->Deactive();
      return;
    }
    if (CarrierPack* cp = c->pack.get()) {
      if (it) cp->PutItem(*it);
    } else if (it) {
      it->Deactive();
    }
    c->ItemPickEvent.Invoke(type);
  });
  return true;
}

bool Container::PickItem(ItemTransfer& item, ItemType* type) {
  if (!inventory()->TryAdd(type, 1)) return false;
  CarrierPack* p = pack.get();
  const glm::vec3 offset = p ? p->GetStorePos() : glm::vec3(0.0f);
  // The point is read every frame so the visual follows the walking carrier; should the
  // carrier go away mid-flight, the visual lands where it last was.
  Ref<Transform> node(p ? &p->transform() : &transform());
  item.Goto(
      [node, offset, last = node->position() + offset]() mutable {
        if (Transform* t = node.get()) last = t->position() + offset;
        return last;
      },
      [self = Ref<Container>(this), type](ItemTransfer& arrived) {
        Container* c = self.get();
        CarrierPack* cp = c ? c->pack.get() : nullptr;
        if (!cp) {
          arrived.DeactivateObject();
        } else {
          cp->PutItem(arrived, type);
        }
        if (c) c->ItemPickEvent.Invoke(type);
      });
  return true;
}

bool Container::CanPick(ItemType* type) const {
  return inventory()->HasSpace() && (!PickExtraCondition || PickExtraCondition.Invoke(type));
}

int Container::getItemCount(ItemType* type) const { return inventory()->GetAmount(type); }

void Container::Awake() {
  PrepareInventory();
  if (!PickExtraCondition) PickExtraCondition = [](ItemType*) { return true; };
}

void Container::Start() {
  if (InputProvider* input = inputprovider.get()) input->AddOnTouch(*this, &Container::OnTouch);
  if (capacity) {
    inventory()->SetCapacity(capacity->Value());
    Listen(capacity->ValueChangeEvent, &Container::OnCapacityChanged);
  }
}

void Container::OnDestroy() {
  // An authored inventory goes back to what was authored: its next use starts from there
  // and only what was saved survives.
  if (!runtimeInventory_ && Inventory) AssetRegistry::Instance().ResetToAuthored(*Inventory);
}

void Container::OnCapacityChanged(int value) { inventory()->SetCapacity(value); }

void Container::OnTouch(bool touching) { DepleteEvent.Invoke(!touching); }

}  // namespace clinic
