#pragma once

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"

namespace clinic {

class Canvas;

// The layout of an interface widget, beside its object's Transform. All values are in
// canvas units (see Canvas) relative to the parent's rectangle: the nearest RectTransform
// above it, or the whole canvas when the parent is the canvas's object (objects without a
// RectTransform in between are passed through).
//
// - anchorMin, anchorMax: the corners of the anchor box, as fractions of the parent
//   rectangle (equal corners: a fixed-size widget anchored to a point; (0,0)-(1,1): it
//   stretches with the parent).
// - sizeDelta: the size minus the anchor box's size (for point anchors, simply the size).
//   A resulting size below zero counts as zero.
// - pivot: the point of the widget, as a fraction of its own size, that anchoredPosition
//   places and that scaling turns about.
// - anchoredPosition: the pivot's offset from its point in the anchor box (the anchor box
//   corner mix given by the pivot).
// The Transform's local scale (x and y) scales the widget and its children about the
// pivot; rotation and the Transform's position are ignored by the layout.
//
// Without a canvas above, the widget measures against the whole screen at one pixel per
// unit. On a world-space canvas (see Canvas) "screen" reads "the canvas's panel": the
// screen rectangle and points are in canvas units from the panel's bottom-left corner.
class RectTransform : public ComponentOf<RectTransform> {
 public:
  // An axis-aligned rectangle; contains its min edges, not its max edges.
  struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
  };

  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};

  // The widget's rectangle in its own units, with the pivot at (0, 0).
  Rect rect() const;
  // The widget's rectangle on the screen, in pixels (origin bottom left).
  Rect screenRect() const;
  bool ContainsScreenPoint(glm::vec2 screenPoint) const { return screenRect().Contains(screenPoint); }
  // Between screen pixels and this widget's own units (pivot at the origin).
  glm::vec2 ScreenToLocalPoint(glm::vec2 screenPoint) const;
  glm::vec2 LocalToScreenPoint(glm::vec2 localPoint) const;

  // The canvas this widget belongs to (see Canvas::Of), or nullptr.
  Canvas* canvas() const;

  // Sets the four layout values at once (a small convenience for content).
  void Set(glm::vec2 anchorMinValue, glm::vec2 anchorMaxValue, glm::vec2 pivotValue, glm::vec2 position,
           glm::vec2 size);

 private:
  // How this widget's own units map to screen pixels: screen = offset + scale * local.
  struct Space {
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};
    Rect rect;  // in own units
  };
  static Space CanvasSpace(const Canvas& canvas);
  static Space ParentSpace(const GameObject& object);
  Space SpaceOf() const;
};

}  // namespace clinic
