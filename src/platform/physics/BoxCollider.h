#pragma once

#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"

namespace clinic {

// A box around `center` (in the node's space), `size` across, turned and scaled with its
// node.
class BoxCollider : public ComponentOf<BoxCollider, Collider> {
 public:
  ColliderField<glm::vec3> center{glm::vec3(0.0f)};
  ColliderField<glm::vec3> size{glm::vec3(1.0f)};

  ColliderShape Describe() const override;
};

}  // namespace clinic
