#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace clinic {

// The sun: a directional light shining along its node's forward axis.
class Light : public ComponentOf<Light> {
 public:
  glm::vec3 color{1.0f, 0.97f, 0.9f};
  float intensity = 1.0f;
  float ambient = 0.35f;  // how bright the shaded side stays
  bool shadows = true;

  void OnEnable() override { sun_ = this; }
  void OnDisable() override {
    if (sun_ == this) sun_ = nullptr;
  }
  // The light the renderer uses: the one enabled last.
  static Light* sun() { return sun_; }
  static void ResetStatics() { sun_ = nullptr; }

 private:
  static inline Light* sun_ = nullptr;
};

}  // namespace clinic
