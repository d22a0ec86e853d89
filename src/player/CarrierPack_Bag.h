#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/Ref.h"
#include "player/CarrierPack.h"

namespace clinic {

class Animation;

// A worker's pack: a bag that swallows what arrives and produces a fresh visual whenever
// one is asked for. Only the inventory knows what is inside.
class CarrierPack_Bag : public ComponentOf<CarrierPack_Bag, CarrierPack> {
 public:
  // Authored: the bag's clip player, on a node of its own.
  Ref<Animation> anim;

  void PutItem(PickupItem_Item& item) override;
  void PutItem(ItemTransfer& item, ItemType* type) override;
  ItemTransfer* GetItem(ItemType* type) override;
  glm::vec3 GetStorePos() const override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowBag(bool shown);
  glm::vec3 BagPosition() const;
};

}  // namespace clinic
