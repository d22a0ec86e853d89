/*
 * Describes the ball to the physics code, its radius in size.x.
 */
#include "platform/physics/SphereCollider.h"

namespace clinic {

ColliderShape SphereCollider::Describe() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = center;
  s.size = glm::vec3(radius, 0.0f, 0.0f);
  return s;
}

}  // namespace clinic
