#pragma once

#include <deque>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Runtime.h"

namespace clinic {

// Hands out stand points in turn: the offsets, placed at the node and shuffled once, come
// round again and again in that one order.
class PointHolder : public ComponentOf<PointHolder> {
 public:
  // Authored: offsets from the node's world position, in world axes.
  std::vector<glm::vec3> localposes;

  // The next point of the cycle; the node's own position when there are no offsets.
  glm::vec3 GetPos();
  const std::deque<glm::vec3>& AvailablePoses() const { return availablePoses_; }

  void Start() override;

 private:
  void Build();

  Runtime<std::deque<glm::vec3>> availablePoses_;
  Runtime<bool> built_ = false;
};

}  // namespace clinic
