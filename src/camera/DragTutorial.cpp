#include "camera/DragTutorial.h"

#include "platform/scene/GameObject.h"

namespace clinic {

void DragTutorial::StartTutorial() {
  gameObject().SetActive(true);
  if (input && !listening_) {
    input->AddOnTouch(this, &DragTutorial::Touch);
    listening_ = true;
  }
}

void DragTutorial::Touch(bool touching) {
  if (!touching) return;
  if (input && listening_) input->RemoveOnTouch(this, &DragTutorial::Touch);
  listening_ = false;
  if (gameStart) gameStart->Invoke();
  gameObject().SetActive(false);
}

void DragTutorial::OnDestroy() {
  // The joystick outlives the scene.
  if (input && listening_) input->RemoveOnTouch(this, &DragTutorial::Touch);
}

}  // namespace clinic
