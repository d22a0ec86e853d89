/*
 * Computes a label's drawing colours by multiplying canvas group alpha into copies, so the stored
 * colours stay unfaded and repeated calls do not compound the fade.
 */
#include "platform/interface/Text.h"

#include "platform/interface/CanvasGroup.h"
#include "platform/scene/GameObject.h"
#include "platform/interface/RectTransform.h"

namespace clinic {

glm::vec4 Text::displayColor() const {
  glm::vec4 c = color;
  c.w *= CanvasGroup::AlphaOf(gameObject());
  return c;
}

glm::vec4 Text::displayOutlineColor() const {
  glm::vec4 c = outlineColor;
  c.w *= CanvasGroup::AlphaOf(gameObject());
  return c;
}

RectTransform* Text::rectTransform() const { return GetComponent<RectTransform>(); }

}  // namespace clinic
