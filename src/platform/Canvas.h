#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/Component.h"

namespace clinic {

class EventSystem;
class GameObject;

// The root of a piece of interface: the widgets below it (RectTransform, Image, Text,
// Button, ...) are laid out in canvas units and drawn over the 3-D view. A canvas always
// covers the whole screen; a RectTransform on the canvas's own object is ignored.
//
// Scale: with ScaleWithScreenSize (the default) the canvas is `referenceResolution` units
// on its shorter side, whatever the screen's orientation: scaleFactor = the screen's
// shorter side in pixels / the reference's shorter side. A 1080 × 1920 screen gives 1,
// 720 × 1280 gives 2/3, and a 1920 × 1080 desktop window also gives 1 (the canvas is then
// 1920 × 1080 units; stretched anchors follow it). ConstantPixelSize uses
// `constantScaleFactor` pixels per unit.
//
// Order: canvases are drawn, and hit by the pointer, by `sortingOrder` (higher on top);
// among equal orders the canvas enabled later is on top. Inside a canvas the hierarchy
// order holds: later siblings over earlier ones, children over their parent.
//
// A widget belongs to the nearest Canvas in its parent chain (its own object included);
// a canvas below another one is a canvas of its own.
class Canvas : public ComponentOf<Canvas> {
 public:
  enum class ScaleMode : uint8_t { ConstantPixelSize, ScaleWithScreenSize };

  Canvas() = default;
  Canvas(const Canvas& other);  // authored fields; the copy registers itself when enabled

  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  float constantScaleFactor = 1.0f;
  int sortingOrder = 0;

  // Screen pixels per canvas unit (always > 0).
  float scaleFactor() const;
  // The screen in canvas units.
  glm::vec2 size() const;

  // The canvas a widget on `object` belongs to, or nullptr.
  static Canvas* Of(const GameObject& object);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class EventSystem;
  EventSystem* registeredWith_ = nullptr;
  uint64_t enableSeq_ = 0;  // set by the event system: later enabled is on top
};

}  // namespace clinic
