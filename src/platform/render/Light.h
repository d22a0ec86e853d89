#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace clinic {

// The sun: a directional light shining along its node's forward axis.
class Light : public ComponentOf<Light> {
 public:
  glm::vec3 color{1.0f, 0.97f, 0.9f};
  float intensity = 1.12f;
  float ambient = 0.42f;  // how bright the shaded side stays
  // The shaded side takes its colour from the sky above and the ground below, so a side in
  // shadow is a cool or a warm tone of its colour, never black.
  glm::vec3 skyColor{0.86f, 0.93f, 1.0f};
  glm::vec3 groundColor{0.82f, 0.76f, 0.66f};
  // A soft light along the outlines seen edge-on, so things stand apart from the floor.
  float rim = 0.22f;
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
