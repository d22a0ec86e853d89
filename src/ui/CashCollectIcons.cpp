/*
 * Turns each cash-collected event of a stack into an icon sent to the counter, pairing a Hold on
 * the slot with a Release of the same amount. The Release comes from the icon's arrival callback,
 * or from Fly itself when no icon was launched.
 */
#include "ui/CashCollectIcons.h"

#include "core/ScriptableTransform.h"
#include "economy/CashStack.h"
#include "platform/interface/RectTransform.h"
#include "ui/Collectible.h"
#include "ui/InventorySlot.h"
#include "ui/UICollectibleHelper.h"

namespace clinic {

void CashCollectIcons::Awake() {
  CashStack* source = stack ? stack.get() : GetComponent<CashStack>();
  if (source) Listen(source->OnCashCollected, &CashCollectIcons::Fly);
}

void CashCollectIcons::Fly(glm::vec3 from, int amount) {
  Collectible* prefab = cashUICollectible.get();
  Transform* counter = cashCollectPoint ? cashCollectPoint->transform() : nullptr;
  if (!prefab || !counter) return;
  InventorySlot* slot = counter->gameObject().GetComponent<InventorySlot>();
  glm::vec3 to(0.0f);
  if (slot) {
    to = slot->CollectPos();
  } else if (const RectTransform* rect = counter->gameObject().GetComponent<RectTransform>()) {
    // A counter without a slot still gets an icon, aimed at the middle of its screen rectangle,
    // but nothing is held or released.
    const glm::vec2 c = rect->screenRect().center();
    to = {c.x, c.y, 0.0f};
  } else {
    return;
  }
  // The counter holds the note back until its icon arrives.
  if (slot) slot->Hold(amount);
  const Ref<InventorySlot> receiver(slot);
  // Hold has to come before the launch, because an icon with no flight time can arrive, and call
  // back, before this call returns.
  Collectible* icon = UICollectibleHelper::CollectUIItem(*prefab, from, to, amount,
                                                         [receiver](int arrived) {
                                                           if (InventorySlot* s = receiver.get()) s->Release(arrived);
                                                         },
                                                         0.0f, 0.0f);
  if (!icon && slot) slot->Release(amount);  // nothing flies: count it now
}

}  // namespace clinic
