#pragma once

#include <vector>

#include "core/ScriptableBool.h"
#include "core/ScriptableProperty.h"
#include "core/IUnlockable.h"
#include "platform/animation/Animator.h"
#include "platform/scene/Component.h"
#include "platform/base/Event.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

class ItemHoarder;
class ItemShelf;
class ItemTransfer;
class Transform;

// Turns material items into products: whenever enough material lies in the material pile
// and the product pile has room, it consumes the material, flies one of the consumed items
// into the machine, works for the production time and sends a product onto the product
// pile. Hidden and inert until its area is bought.
class Factory : public ComponentOf<Factory>, public IUnlockable {
 public:
  Factory() = default;

  // Authored.
  int resourcePerItem = 1;
  Ref<Transform> producePoint;
  Ref<ItemHoarder> product_hoarder;
  Ref<ItemHoarder> material_hoarder;
  ScriptableProperty<float> produceDuration = ScriptableProperty<float>::Constant(3.0f);
  ScriptableBool* unlockBool = nullptr;
  std::vector<Ref<Animator>> anim;  // each gets "Working"
  Ref<GameObject> graphic;
  Ref<ItemShelf> connectedShelf;
  float speedMultiplier = 1.0f;

  Event<> ItemProduceEvent;

  bool isProducing() const { return static_cast<bool>(currentItem_); }
  bool canProduce() const;
  ItemHoarder* Product() const { return product_hoarder.get(); }
  ItemHoarder* Material() const { return material_hoarder.get(); }
  bool initiated() const { return initiated_; }

  void Unlock(bool unlock) override;
  void JustUnlocked() override { Unlock(true); }
  void SetSpeedMulitplier(float multiplier) { speedMultiplier = multiplier; }
  // Starts a product when there is material and room and nothing is being made.
  void CheckProduction();

  void Update() override;

  static void DeclareMethods(MethodTable& m) {
    m.Add<&Factory::CheckProduction>("CheckProduction");
    m.Add<&Factory::SetSpeedMulitplier>("SetSpeedMulitplier");
  }

 private:
  void Initiate();
  void StartProduction();
  void Produce();
  void SetWorking(bool working);

  Runtime<Ref<ItemTransfer>> currentItem_;
  Runtime<float> timer_ = 0.0f;
  Runtime<bool> initiated_ = false;
};

}  // namespace clinic
