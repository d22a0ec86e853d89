/*
 * Clamps an image's fill to 0..1 and scales the alpha of its drawn colour by CanvasGroup::AlphaOf.
 */
#include "platform/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"

namespace clinic {

// NaN would pass through std::clamp unchanged, so it becomes 0.
void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

glm::vec4 Image::displayColor() const {
  glm::vec4 c = color;
  c.w *= CanvasGroup::AlphaOf(gameObject());
  return c;
}

RectTransform* Image::rectTransform() const { return GetComponent<RectTransform>(); }

}  // namespace clinic
