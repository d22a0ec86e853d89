#pragma once

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/Component.h"
#include "platform/animation/IColorTarget.h"
#include "platform/animation/IFillTarget.h"
#include "platform/scene/Ref.h"
#include "platform/render/Sprite.h"

namespace clinic {

class RectTransform;

// A picture on a canvas: a sprite (or a plain rectangle without one) tinted by `color`,
// filling its RectTransform. A filled image shows only `fillAmount` of itself (progress
// bars, timers), cut by `fillMethod` from `fillOrigin`. Animation clips key the colour
// and the fill through IColorTarget and IFillTarget.
//
// With `raycastTarget` the image catches the pointer over its whole rectangle (whatever
// its fill or alpha): EventSystem reports the pointer over the interface there and takes
// clicks for the buttons above it. An image needs a RectTransform on its object to be hit.
class Image : public ComponentOf<Image>, public IColorTarget, public IFillTarget {
 public:
  enum class Type : uint8_t { Simple, Filled };
  // Horizontal / Vertical cut straight; the radial ones sweep around a corner, an edge's
  // middle or the centre. fillOrigin picks the side or corner to start from (0 = left /
  // bottom / bottom-left, counting on clockwise):
  // - Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  // - Radial90 turns about a corner: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
  // - Radial180 about the middle of an edge, Radial360 about the centre, starting from the
  //   side: 0 bottom, 1 left, 2 top, 3 right.
  // A radial fill sweeps clockwise (as seen on the screen) with fillClockwise, starting at
  // the edge of its quarter or half that comes first that way round; Radial360 starts
  // pointing at its origin side.
  enum class FillMethod : uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };

  Ref<const Sprite> sprite;
  glm::vec4 color{1.0f};
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool raycastTarget = true;

  // Kept in [0, 1] (NaN reads as 0).
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

  // The colour the renderer uses: `color` with its alpha multiplied by the canvas groups
  // above.
  glm::vec4 displayColor() const;
  // Whether the point `at` of the rectangle (fractions of its size, (0, 0) bottom left)
  // shows through the fill; always for a Simple image. The renderer draws exactly this.
  bool FillShows(glm::vec2 at) const;
  RectTransform* rectTransform() const;

  glm::vec4 GetColor() const override { return color; }
  void SetColor(const glm::vec4& value) override { color = value; }
  float GetFill() const override { return fillAmount_; }
  void SetFill(float amount) override { SetFillAmount(amount); }

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace clinic
