/*
 * Reads the target's position afresh each frame and turns the node toward it.
 */
#include "camera/LookAtTransform.h"

#include <glm/geometric.hpp>

namespace clinic {

void LookAtTransform::Update() {
  if (!target || !target->transform()) return;
  const glm::vec3 at = target->position();
  const glm::vec3 d = at - transform().position();
  // Less than a millionth of a unit apart leaves no usable direction.
  if (glm::dot(d, d) < 1e-12f) return;
  transform().LookAt(at);
}

}  // namespace clinic
