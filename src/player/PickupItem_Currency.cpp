#include "player/PickupItem_Currency.h"

#include "core/Inventory.h"
#include "core/MoneyPopUp.h"
#include "platform/scene/Transform.h"

namespace clinic {
namespace {
constexpr float kPopupFadeDelay = 0.2f;
}  // namespace

void PickupItem_Currency::Collect(Container& /*catcher*/) {
  if (collected()) return;
  MarkCollected();
  if (collect_popup) collect_popup->Create(transform().position(), Value(), {}, kPopupFadeDelay);
  // Whoever touched it, the value goes to the authored inventory (the player's wallet).
  if (targetInventory && type) targetInventory->TryAdd(type, Value());
  Deactive();
}

}  // namespace clinic
