#include "platform/interface/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/interface/CanvasGroup.h"
#include "platform/scene/GameObject.h"
#include "platform/interface/RectTransform.h"

namespace clinic {

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

glm::vec4 Image::displayColor() const {
  glm::vec4 c = color;
  c.w *= CanvasGroup::AlphaOf(gameObject());
  return c;
}

bool Image::FillShows(glm::vec2 at) const {
  if (type != Type::Filled) return true;
  const float fill = fillAmount_;
  const int origin = ((fillOrigin % 4) + 4) % 4;
  switch (fillMethod) {
    case FillMethod::Horizontal:
      return (origin % 2 == 1) ? at.x >= 1.0f - fill : at.x <= fill;
    case FillMethod::Vertical:
      return (origin % 2 == 1) ? at.y >= 1.0f - fill : at.y <= fill;
    default:
      break;
  }
  // The pivot, the direction into the picture from it, and the angle swept at fill 1.
  constexpr float kPi = 3.14159265358979f;
  static constexpr glm::vec2 kSideMiddle[4] = {{0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.5f}};
  static constexpr glm::vec2 kSideInward[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
  static constexpr glm::vec2 kCorner[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  glm::vec2 pivot, inward;
  float sweep;
  if (fillMethod == FillMethod::Radial90) {
    pivot = kCorner[origin];
    inward = glm::vec2(0.5f) - pivot;
    sweep = 0.5f * kPi;
  } else if (fillMethod == FillMethod::Radial180) {
    pivot = kSideMiddle[origin];
    inward = kSideInward[origin];
    sweep = kPi;
  } else {
    pivot = glm::vec2(0.5f);
    inward = kSideInward[origin];
    sweep = 2.0f * kPi;
  }
  // Start half a sweep back from the inward direction (anticlockwise of it for a clockwise
  // fill), then measure the point's angle the way the fill turns.
  const float half = fillClockwise ? 0.5f * sweep : -0.5f * sweep;
  const glm::vec2 start(inward.x * std::cos(half) - inward.y * std::sin(half),
                        inward.x * std::sin(half) + inward.y * std::cos(half));
  const glm::vec2 d = at - pivot;
  float angle = std::atan2(start.x * d.y - start.y * d.x, start.x * d.x + start.y * d.y);  // anticlockwise
  if (fillClockwise) angle = -angle;
  if (angle < 0.0f) angle += 2.0f * kPi;
  if (angle > 0.5f * (sweep + 2.0f * kPi)) angle -= 2.0f * kPi;  // just before the start edge
  return angle <= fill * sweep;
}

RectTransform* Image::rectTransform() const { return GetComponent<RectTransform>(); }

}  // namespace clinic
