#pragma once

#include <glm/vec3.hpp>

namespace clinic {

class VectorMath {
 public:
  // The quadratic Bézier curve from p1 to p3 with control point p2, at t clamped to [0, 1].
  // Flying items follow this curve.
  static glm::vec3 TriLerp(const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                           float t);
};

}  // namespace clinic
