#include "core/BoolDeactivator.h"

#include "platform/scene/GameObject.h"

namespace clinic {

void BoolDeactivator::Awake() {
  if (targetEvent) targetEvent->ValueChangeEvent.Add(this, &BoolDeactivator::Activate);
  gameObject().SetActive(defaultActive);
}

void BoolDeactivator::OnDestroy() {
  if (targetEvent) targetEvent->ValueChangeEvent.Remove(this, &BoolDeactivator::Activate);
}

void BoolDeactivator::Activate(bool active) { gameObject().SetActive(active != reverse); }

}  // namespace clinic
