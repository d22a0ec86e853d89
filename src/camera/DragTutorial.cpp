/*
 * Shows its node, waits for a single touch, then stops listening, raises `gameStart` and hides the
 * node again.
 */
#include "camera/DragTutorial.h"

#include "platform/scene/GameObject.h"

namespace clinic {

void DragTutorial::StartTutorial() {
  gameObject().SetActive(true);
  // The `listening_` check keeps a repeated start from subscribing twice.
  if (input && !listening_) listening_ = input->AddOnTouch(*this, &DragTutorial::Touch);
}

void DragTutorial::Touch(bool touching) {
  if (!touching) return;
  StopListening(listening_);
  if (gameStart) gameStart->Invoke();
  gameObject().SetActive(false);
}

}  // namespace clinic
