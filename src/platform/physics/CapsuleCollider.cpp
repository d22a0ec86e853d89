/*
 * Packs the authored capsule fields, before node scale, into a ColliderShape.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

namespace clinic {

ColliderShape CapsuleCollider::Describe() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  // Out-of-range directions take the nearest axis: 5 becomes 2 (z).
  s.axis = std::clamp(direction.get(), 0, 2);
  s.center = center;
  s.size = glm::vec3(radius, height, 0.0f);
  return s;
}

}  // namespace clinic
