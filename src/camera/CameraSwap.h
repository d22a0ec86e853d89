#pragma once

#include "camera/CameraController.h"
#include "camera/cameraProjectionData.h"
#include "core/ScriptableEvent.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

// A development switch on the camera rig between two views: each swap moves to the other
// one, setting the rig's follow offset to that view's and making the camera orthographic
// exactly when that view is not a perspective one. Swaps on `swapEvent` and on the
// development key Shift+S (S alone walks the player on the desktop).
// The rig's controller (on the same node) and the camera below it are found at the first
// frame; the view current at the start is the perspective one.
class CameraSwap : public ComponentOf<CameraSwap> {
 public:
  // Authored.
  cameraProjectionData prespective;
  cameraProjectionData ortho{glm::vec3(0.0f), glm::vec3(0.0f), false};
  ScriptableEvent* swapEvent = nullptr;

  bool isPrespective() const { return isPrespective_; }
  CameraController* camController() const { return camController_.get(); }
  Camera* cam() const { return cam_.get(); }

  void swap();

  void Start() override;
  void Update() override;

  static void DeclareMethods(MethodTable& m) { m.Add<&CameraSwap::swap>("swap"); }

 private:
  Runtime<Ref<CameraController>> camController_;
  Runtime<Ref<Camera>> cam_;
  Runtime<bool> isPrespective_ = true;
};

}  // namespace clinic
