#pragma once

#include <cstdint>
#include <string>

#include <glm/vec4.hpp>

#include "platform/scene/Component.h"
#include "platform/animation/IColorTarget.h"

namespace clinic {

class RectTransform;

// A label on a canvas: `text` set in its RectTransform at `fontSize` (canvas units),
// aligned inside the rectangle. Animation clips key the colour through IColorTarget.
//
// With `raycastTarget` the label's whole rectangle catches the pointer, as an Image does.
//
// With `outlineWidth` > 0 the glyphs are drawn first in `outlineColor`, `outlineWidth`
// canvas units out in eight directions, then in `color` on top: a rim that keeps a label
// readable over a busy background. The outline fades with the label's canvas groups.
//
// With `wrap` a line longer than the rectangle's width is broken at spaces so it fits
// (a single word wider than the rectangle stays whole); line breaks in `text` always hold.
class Text : public ComponentOf<Text>, public IColorTarget {
 public:
  enum class Alignment : uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
  };

  std::string text;
  int fontSize = 40;
  glm::vec4 color{1.0f};
  Alignment alignment = Alignment::MiddleCenter;
  bool raycastTarget = true;
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
  float outlineWidth = 0.0f;
  bool wrap = false;

  // The colour the renderer uses: `color` with its alpha multiplied by the canvas groups
  // above.
  glm::vec4 displayColor() const;
  // `outlineColor` faded the same way.
  glm::vec4 displayOutlineColor() const;
  RectTransform* rectTransform() const;

  glm::vec4 GetColor() const override { return color; }
  void SetColor(const glm::vec4& value) override { color = value; }
};

}  // namespace clinic
