#pragma once

#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"

namespace clinic {

// A capsule around `center` (in the node's space) along one of the node's axes (y unless
// `direction` says otherwise: 0 x, 1 y, 2 z). `height` is the whole length, caps
// included; a height under two radii gives a ball. The node's scale along the axis scales
// the height, the larger of the other two the radius.
class CapsuleCollider : public ComponentOf<CapsuleCollider, Collider> {
 public:
  ColliderField<glm::vec3> center{glm::vec3(0.0f)};
  ColliderField<float> radius = 0.5f;
  ColliderField<float> height = 2.0f;
  ColliderField<int> direction = 1;

  ColliderShape Describe() const override;
};

}  // namespace clinic
