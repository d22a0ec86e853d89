#pragma once

#include <glm/vec2.hpp>

namespace clinic {

// The steering direction of desktop players: the WASD or arrow keys, or a game pad's left
// stick, as the window backend last saw them (it sets the direction between frames, so it
// stays the same for the whole frame).
//
// x is right, y is forward (up on the keyboard and the stick); the length is at most 1.
// Keys give a full-length direction (diagonals normalised); a stick gives its tilt past
// a small dead zone. When keys and a stick are both held, the keys win. Headless runs and
// tests read (0, 0) unless they set it themselves.
class DesktopStick {
 public:
  static glm::vec2 Direction() { return direction_; }
  // Something is steering (the direction is not zero).
  static bool Held() { return direction_.x != 0.0f || direction_.y != 0.0f; }

  // Backends: longer directions are cut to length 1; NaN or infinite ones read as (0, 0).
  static void SetDirection(glm::vec2 direction);

  static void ResetStatics() { direction_ = glm::vec2(0.0f); }

 private:
  static inline glm::vec2 direction_{0.0f};
};

}  // namespace clinic
