#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace clinic {

// An area of the floor where trash may be laid: a rectangle of half-extents `boxSize` along
// the node's local x and z, centred `offset` (world axes) from the node.
class RandomPosGenerator : public ComponentOf<RandomPosGenerator> {
 public:
  // Authored.
  glm::vec3 offset{0.0f};
  glm::vec2 boxSize{0.0f};

  glm::vec3 Centre() const;
  // A uniformly random point of the area.
  glm::vec3 GetPos() const;
  // Whether the camera may see any of the area (its centre, or the rectangle reaching into
  // the view); false without a view check.
  bool isInView() const;
};

}  // namespace clinic
