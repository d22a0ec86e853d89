#pragma once

#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"

namespace clinic {

// A box around `center` (in the node's space), `size` across, turned and scaled with its
// node.
class BoxCollider : public ComponentOf<BoxCollider, Collider> {
 public:
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};

  ColliderShape Describe() const override;
};

}  // namespace clinic
