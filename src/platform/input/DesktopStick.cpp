/*
 * Keeps one steering direction for the whole program, replacing non-finite input before the length
 * is taken.
 */
#include "platform/input/DesktopStick.h"

#include <cmath>

#include "platform/base/Statics.h"

namespace clinic {
namespace {
const bool kStickReset = Statics::Register(&DesktopStick::ResetStatics);
}  // namespace

void DesktopStick::SetDirection(glm::vec2 direction) {
  if (!std::isfinite(direction.x) || !std::isfinite(direction.y)) direction = glm::vec2(0.0f);
  const float length = std::hypot(direction.x, direction.y);
  // (3, 4) has length 5 and becomes (0.6, 0.8); (0.3, 0) keeps its partial tilt.
  direction_ = length > 1.0f ? direction / length : direction;
}

}  // namespace clinic
