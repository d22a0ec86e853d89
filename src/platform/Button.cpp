/*
 * Passes a click on, first to onClick and then to clicked, only while the button and its canvas
 * groups allow it.
 */
#include "platform/Button.h"

#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"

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
