#pragma once

#include <glm/vec3.hpp>

namespace clinic {

// One of the camera rig's views: the follow offset it uses and whether it is a perspective
// one (else orthographic).
struct cameraProjectionData {
  glm::vec3 Offset{0.0f};  // rig position minus look point in this view
  glm::vec3 Euler{0.0f};   // degrees; kept with the view, not applied
  bool isPrespective = true;
};

}  // namespace clinic
