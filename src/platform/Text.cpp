/*
 * Scales the alpha of a text's colour by CanvasGroup::AlphaOf and finds its RectTransform through
 * GetComponent.
 */
#include "platform/Text.h"

#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"

namespace clinic {

glm::vec4 Text::displayColor() const {
  glm::vec4 c = color;
  c.w *= CanvasGroup::AlphaOf(gameObject());
  return c;
}

RectTransform* Text::rectTransform() const { return GetComponent<RectTransform>(); }

}  // namespace clinic
