/*
 * Tests whether two axis-aligned ground rectangles overlap, one around the camera's look point and
 * one around the asked place. The static IsInView passes the question to the claimed instance,
 * which works out its centre afresh on each call.
 */
#include "camera/CameraFrustumCheck.h"

#include <algorithm>
#include <cmath>

#include "camera/CameraController.h"
#include "platform/base/ContentError.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace clinic {

void CameraFrustumCheck::Awake() {
  instance.Claim(*this);
  controller_ = Ref<CameraController>(GetComponent<CameraController>());
  if (!controller_.get()) ContentError::Report(gameObject().name(), "has no CameraController beside its view check");
}

bool CameraFrustumCheck::IsInView(const glm::vec3& pos, const glm::vec2& boxSize) {
  const CameraFrustumCheck* check = instance.get();
  return check && check->isActiveAndEnabled() && check->InView(pos, boxSize);
}

glm::vec3 CameraFrustumCheck::Centre() const {
  const CameraController* c = controller_.get();
  // BasePosition is the look point itself, not the smoothed rig position, so the rectangle doesn't
  // lag behind the target.
  return (c ? c->BasePosition() : transform().position()) + offset;
}

bool CameraFrustumCheck::InView(const glm::vec3& pos, const glm::vec2& boxSize) const {
  const glm::vec3 centre = Centre();
  const float dx = std::abs(pos.x - centre.x);
  const float dz = std::abs(pos.z - centre.z);
  // With size.x 5, dx 6 and boxSize.x 2 the gap is 4, which is in view; edges that just touch
  // count as well.
  return size.x >= std::max(dx - boxSize.x, 0.0f) && size.y >= std::max(dz - boxSize.y, 0.0f);
}

}  // namespace clinic
