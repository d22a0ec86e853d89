#pragma once

#include <functional>
#include <memory>

#include <glm/vec3.hpp>

#include "core/Inventory.h"
#include "core/ScriptableInt.h"
#include "platform/scene/Component.h"
#include "platform/base/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

class CarrierPack;
class InputProvider;
class ItemTransfer;
class ItemType;
class PickupItem_Item;

// An actor's carrier: an inventory counting what is carried against a shared capacity,
// plus the visual pack that shows it. Every hand-over of items to and from a player or a
// worker goes through here. The count changes at once; the visual arrives at the end of
// its flight.
class Container : public ComponentOf<Container> {
 public:
  Container() = default;

  // Authored. Absent: a fresh inventory is made at creation (workers); read the one in use
  // through inventory().
  clinic::Inventory* Inventory = nullptr;
  Ref<InputProvider> inputprovider;  // the player's only
  Ref<CarrierPack> pack;
  ScriptableInt* capacity = nullptr;
  bool IsPickupAllowed = false;      // the player's carrier

  Event<ItemType*> ItemPickEvent;
  // The player's touch changed: true when the finger is lifted, false when a touch begins.
  Event<bool> DepleteEvent;
  Runtime<std::function<bool(ItemType*)>> PickExtraCondition;

  // The carried inventory: the authored one, or the one made at creation.
  clinic::Inventory* inventory() const { return Inventory ? Inventory : runtimeInventory_.get(); }
  glm::vec3 BasePos() const;
  bool HasStoreSpace() const { return inventory()->HasSpace(); }
  int ItemCount() const { return inventory()->currentCount(); }

  // One item of the kind out of the inventory, with its visual; none, and the count
  // unchanged, when not held or when no visual can carry it.
  virtual ItemTransfer* GetItem(ItemType* type);
  // One item that vanishes into the carrier (no visual).
  virtual void AddItem(ItemType* type);
  // Takes a ground pickup: counted at once, it flies into the pack.
  virtual bool PickItem(PickupItem_Item& item);
  // Takes a visual: counted at once, it flies onto the pack, following the carrier.
  virtual bool PickItem(ItemTransfer& item, ItemType* type);
  bool CanPick(ItemType* type) const;
  int getItemCount(ItemType* type) const;

  // The carried inventory, made first when none was authored (as at creation). Packs call
  // it when they wake before their container.
  clinic::Inventory& PrepareInventory();
  bool runtimeMade() const { return runtimeInventory_ != nullptr; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnCapacityChanged(int value);
  void OnTouch(bool touching);

  Runtime<std::unique_ptr<clinic::Inventory>> runtimeInventory_;
};

}  // namespace clinic
