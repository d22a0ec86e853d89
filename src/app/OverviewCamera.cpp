/*
 * Looks up the camera rig anew at each frame's end, so a rig that appears later is held too;
 * without one nothing happens.
 */
#include "app/OverviewCamera.h"

#include "camera/CameraController.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace clinic {

void OverviewCamera::OnFrameEnd() {
  CameraController* rig = engine().scene().FindObjectOfType<CameraController>();
  if (!rig) return;
  if (rig->enabled()) rig->SetEnabled(false);
  rig->transform().SetPosition(kRigPosition);
}

}  // namespace clinic
