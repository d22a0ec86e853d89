/*
 * Forwards to the shared Bézier helper; p2 bends the curve and is generally not passed through.
 */
#include "core/VectorMath.h"

#include "platform/base/Maths.h"

namespace clinic {

glm::vec3 VectorMath::TriLerp(const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                              float t) {
  return Maths::QuadraticBezier(p1, p2, p3, t);
}

}  // namespace clinic
