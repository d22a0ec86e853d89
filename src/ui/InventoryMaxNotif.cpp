#include "ui/InventoryMaxNotif.h"

#include "core/Inventory.h"
#include "ui/AnimationPlayer.h"

namespace clinic {

void InventoryMaxNotif::Awake() {
  if (!target) return;
  // Starting from the opposite state makes the first check apply the real one.
  isMaxed_ = target->HasSpace();
  Check();
  Listen(target->MaxCapacityEvent, &InventoryMaxNotif::notif);
  Listen(target->InventoryUpdateEvent(), &InventoryMaxNotif::OnUpdate);
}

void InventoryMaxNotif::Check() {
  if (!target) return;
  const bool full = !target->HasSpace();
  if (full == isMaxed_) return;
  isMaxed_ = full;
  if (AnimationPlayer* a = anim.get()) a->Activate(full);
}

void InventoryMaxNotif::notif() {
  // A capacity set over free room is no news to the player: only a full inventory pulses.
  if (!target || target->HasSpace()) return;
  if (AnimationPlayer* a = anim.get()) a->Notif();
}

}  // namespace clinic
