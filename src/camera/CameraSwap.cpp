#include "camera/CameraSwap.h"

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"

namespace clinic {

void CameraSwap::Start() {
  camController_ = Ref<CameraController>(GetComponent<CameraController>());
  cam_ = Ref<Camera>(GetComponentInChildren<Camera>(true));
  if (swapEvent) Listen(swapEvent->Event, &CameraSwap::swap);
}

// The development key is S with a shift key held: S alone walks the player down.
void CameraSwap::Update() {
  const bool shift = Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift);
  if (shift && Input::GetKeyDown(Key::S)) swap();
}

void CameraSwap::swap() {
  isPrespective_ = !isPrespective_;
  const cameraProjectionData& view = isPrespective_ ? prespective : ortho;
  if (CameraController* c = camController_.get()) c->StartOffset = view.Offset;
  if (Camera* c = cam_.get()) c->orthographic = !view.isPrespective;
}

}  // namespace clinic
