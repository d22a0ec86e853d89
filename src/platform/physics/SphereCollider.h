#pragma once

#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"

namespace clinic {

// A ball around `center` (in the node's space). Under a non-uniform scale the radius
// grows with the largest axis, so the ball stays round.
class SphereCollider : public ComponentOf<SphereCollider, Collider> {
 public:
  ColliderField<glm::vec3> center{glm::vec3(0.0f)};
  ColliderField<float> radius = 0.5f;

  ColliderShape Describe() const override;
};

}  // namespace clinic
