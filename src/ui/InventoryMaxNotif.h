#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

class AnimationPlayer;
class Inventory;
class ItemType;

// The notice of a full inventory: it shows while the inventory has no space left (from
// creation on), and pulses when an addition is refused, or the capacity is set, while the
// inventory is full.
class InventoryMaxNotif : public ComponentOf<InventoryMaxNotif> {
 public:
  // Authored.
  Inventory* target = nullptr;
  Ref<AnimationPlayer> anim;

  bool isMaxed() const { return isMaxed_; }

  void Awake() override;
  void Check();
  void notif();

 private:
  void OnUpdate(ItemType*, int) { Check(); }
  Runtime<bool> isMaxed_ = false;
};

}  // namespace clinic
