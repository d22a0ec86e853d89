/*
 * Looks up the shared base node once at Start if none is authored, then copies its rotation with
 * an extra turn about its up axis.
 */
#include "camera/CameraAdjuster.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/AssetRegistry.h"

namespace clinic {

void CameraAdjuster::Start() {
  if (!target) target = AssetRegistry::Instance().Find<ScriptableTransform>(kCameraBase);
  Face();
}

void CameraAdjuster::Face() {
  const Transform* base = target ? target->transform() : nullptr;
  if (!base) return;
  const glm::vec3 up = base->up();
  // An offset of 180 makes the extra angle 0, so the object takes the base's rotation unchanged.
  transform().SetRotation(glm::angleAxis(glm::radians(yRotOffset - 180.0f), up) * base->rotation());
}

}  // namespace clinic
