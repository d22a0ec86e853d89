#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace clinic {

class ItemTransfer;
class ItemType;
class PickupItem_Item;

// The visual side of a carrier: shows what arrives and gives visuals back out.
class CarrierPack : public ComponentOf<CarrierPack> {
 public:
  // Shows a ground pickup that has arrived.
  virtual void PutItem(PickupItem_Item& item) = 0;
  // Shows an item visual that has arrived.
  virtual void PutItem(ItemTransfer& item, ItemType* type) = 0;
  // Gives up the visual of one item of the kind, detached from the pack. Never empty for a
  // kind with a Drop template.
  virtual ItemTransfer* GetItem(ItemType* type) = 0;
  // Where the next item should fly to, as an offset from the pack node's world position.
  virtual glm::vec3 GetStorePos() const = 0;
};

}  // namespace clinic
