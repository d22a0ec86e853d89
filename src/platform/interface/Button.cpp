/*
 * Gates each click behind one test, made before either list runs; an `onClick` call that clears
 * `interactable` does not stop `clicked`.
 */
#include "platform/interface/Button.h"

#include "platform/interface/CanvasGroup.h"
#include "platform/scene/GameObject.h"

namespace clinic {

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

void Button::Click() {
  if (!IsInteractable()) return;
  onClick.Invoke();
  clicked.Invoke();
}

}  // namespace clinic
