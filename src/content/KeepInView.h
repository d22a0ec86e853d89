#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Runtime.h"

namespace clinic::content {

// Keeps a world-space canvas (a speech bubble over a speaker) wholly on the screen: each
// frame, after everything has moved, the canvas goes back to where it was authored beside
// its parent and, where the main camera would see part of it past the screen's edge (less
// `margin` pixels), it slides square to the view just far enough to come back inside. A
// canvas larger than the screen keeps its top-left corner in view.
class KeepInView : public ComponentOf<KeepInView> {
 public:
  float margin = 8.0f;  // pixels

  void Start() override;
  void LateUpdate() override;

 private:
  Runtime<bool> placed_ = false;
  Runtime<glm::vec3> authored_ = glm::vec3(0.0f);  // local position
};

}  // namespace clinic::content
