#include "activities/RandomPosGenerator.h"

#include <cmath>

#include "camera/CameraFrustumCheck.h"
#include "platform/base/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace clinic {

glm::vec3 RandomPosGenerator::Centre() const { return transform().position() + offset; }

glm::vec3 RandomPosGenerator::GetPos() const {
  const float a = Random::Range(-boxSize.x, boxSize.x);
  const float b = Random::Range(-boxSize.y, boxSize.y);
  return Centre() + transform().rotation() * glm::vec3(a, 0.0f, b);
}

bool RandomPosGenerator::isInView() const {
  // The centre seen, or the rectangle reaching into the view: the box test covers both. A
  // turned area is measured by the world-axis box around it, so no corner of it is missed.
  const glm::quat r = transform().rotation();
  const glm::vec3 x = r * glm::vec3(boxSize.x, 0.0f, 0.0f);
  const glm::vec3 z = r * glm::vec3(0.0f, 0.0f, boxSize.y);
  const glm::vec2 extents{std::abs(x.x) + std::abs(z.x), std::abs(x.z) + std::abs(z.z)};
  return CameraFrustumCheck::IsInView(Centre(), extents);
}

}  // namespace clinic
