/*
 * Fills the bar through the base class, then places the marker in world space from the same
 * clamped fraction.
 */
#include "ui/SpriteFill_Location.h"

#include <algorithm>
#include <cmath>

namespace clinic {

void SpriteFill_Location::SetFillAmount(float t) {
  SpriteFillBar::SetFillAmount(t);
  Transform* marker = target.get();
  if (!marker) return;
  const glm::vec3 p = transform().position();
  const glm::vec3 u = transform().up();
  const float c = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
  // With range (1, 3), fill 0.25 puts the marker 1.5 along up.
  marker->SetPosition(p + u * range.x + (u * range.y - u * range.x) * c + glm::vec3(0.0f, 0.0f, 0.1f));
}

}  // namespace clinic
