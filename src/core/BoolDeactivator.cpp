/*
 * Subscribes to the shared bool on creation, then applies `defaultActive`; later changes of the
 * bool decide the visibility.
 */
#include "core/BoolDeactivator.h"

#include "platform/scene/GameObject.h"

namespace clinic {

void BoolDeactivator::Awake() {
  if (targetEvent) Listen(targetEvent->ValueChangeEvent, &BoolDeactivator::Activate);
  gameObject().SetActive(defaultActive);
}

void BoolDeactivator::Activate(bool active) { gameObject().SetActive(active != reverse); }

}  // namespace clinic
