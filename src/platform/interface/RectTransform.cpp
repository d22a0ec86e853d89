/*
 * Turns a widget's anchors, pivot, size and scale into its own rectangle plus an offset and scale
 * per axis that lead to the screen. SpaceOf asks ParentSpace for the space above, and the two
 * recurse upward until a canvas or the top of the hierarchy ends the climb. The rectangle and
 * point queries start from that result. Nothing is cached here, so an edited field shows in the
 * next call, at the price of another climb.
 */
#include "platform/interface/RectTransform.h"

#include <cmath>

#include <glm/common.hpp>

#include "platform/interface/Canvas.h"
#include "platform/scene/GameObject.h"
#include "platform/input/Input.h"

namespace clinic {
namespace {

RectTransform::Rect ScreenUnits(glm::vec2 size) { return RectTransform::Rect{glm::vec2(0.0f), size}; }

glm::vec2 ScreenSize() {
  return glm::vec2(static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight()));
}

}  // namespace

// A canvas's own rectangle: the screen at scaleFactor pixels per unit, or for a world-space
// canvas its panel in canvas units.
RectTransform::Space RectTransform::CanvasSpace(const Canvas& canvas) {
  const float k = canvas.scaleFactor();
  return Space{glm::vec2(0.0f), glm::vec2(k), ScreenUnits(canvas.size())};
}

// The space children of `object` are laid out in: the nearest canvas or RectTransform
// above, or the screen.
RectTransform::Space RectTransform::ParentSpace(const GameObject& object) {
  for (const Transform* t = object.transform().parent(); t != nullptr; t = t->parent()) {
    const GameObject& above = t->gameObject();
    // The canvas test comes first, so an object carrying both a Canvas and a RectTransform gives
    // its children the canvas space; SpaceOf keeps the same order.
    if (const Canvas* canvas = above.GetComponent<Canvas>()) return CanvasSpace(*canvas);
    if (const RectTransform* rt = above.GetComponent<RectTransform>()) return rt->SpaceOf();
  }
  return Space{glm::vec2(0.0f), glm::vec2(1.0f), ScreenUnits(ScreenSize())};
}

RectTransform::Space RectTransform::SpaceOf() const {
  if (const Canvas* own = gameObject().GetComponent<Canvas>()) return CanvasSpace(*own);
  const Space parent = ParentSpace(gameObject());
  const glm::vec2 parentSize = parent.rect.size();
  // Anchors count from the parent's min corner because the parent's origin is its pivot. Example
  // on x: a parent spanning -100 to 100, anchors 0 and 1, sizeDelta -20, pivot 0.5 and position 0
  // give size 180, pivot at 0 and a rect from -90 to 90.
  const glm::vec2 boxMin = parent.rect.min + anchorMin * parentSize;
  const glm::vec2 boxMax = parent.rect.min + anchorMax * parentSize;
  const glm::vec2 size = glm::max(boxMax - boxMin + sizeDelta, glm::vec2(0.0f));
  const glm::vec2 pivotInParent = boxMin + (boxMax - boxMin) * pivot + anchoredPosition;
  const glm::vec2 scale(transform().localScale().x, transform().localScale().y);

  Space space;
  // The pivot is in parent units, so the widget's own scale must stay out of the offset; that is
  // what keeps the pivot fixed while the widget scales.
  space.offset = parent.offset + parent.scale * pivotInParent;
  space.scale = parent.scale * scale;
  space.rect.min = -pivot * size;
  space.rect.max = space.rect.min + size;
  return space;
}

RectTransform::Rect RectTransform::rect() const { return SpaceOf().rect; }

RectTransform::Rect RectTransform::screenRect() const {
  const Space s = SpaceOf();
  const glm::vec2 a = s.offset + s.scale * s.rect.min;
  const glm::vec2 b = s.offset + s.scale * s.rect.max;
  // A negative scale swaps the corners; sorting them keeps Rect::Contains working.
  return Rect{glm::min(a, b), glm::max(a, b)};
}

glm::vec2 RectTransform::ScreenToLocalPoint(glm::vec2 screenPoint) const {
  const Space s = SpaceOf();
  glm::vec2 local(0.0f);
  for (int i = 0; i < 2; ++i) {
    // An axis scaled to nothing cannot be inverted, so its coordinate stays 0, the pivot.
    if (std::abs(s.scale[i]) > 1e-12f) local[i] = (screenPoint[i] - s.offset[i]) / s.scale[i];
  }
  return local;
}

glm::vec2 RectTransform::LocalToScreenPoint(glm::vec2 localPoint) const {
  const Space s = SpaceOf();
  return s.offset + s.scale * localPoint;
}

Canvas* RectTransform::canvas() const { return Canvas::Of(gameObject()); }

void RectTransform::Set(glm::vec2 anchorMinValue, glm::vec2 anchorMaxValue, glm::vec2 pivotValue,
                        glm::vec2 position, glm::vec2 size) {
  anchorMin = anchorMinValue;
  anchorMax = anchorMaxValue;
  pivot = pivotValue;
  anchoredPosition = position;
  sizeDelta = size;
}

}  // namespace clinic
