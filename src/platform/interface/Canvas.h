#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Runtime.h"

namespace clinic {

class Camera;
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
//
// World space (renderMode WorldSpace): the canvas is a flat panel in the 3-D view instead
// (name labels, speech bubbles). It is `canvasSize` canvas units across, `worldScale`
// world units per canvas unit, its centre at its Transform's position, its x along the
// Transform's right and its y along its up; with `faceCamera` it is turned each drawn frame
// to lie square to the view (the camera's own rotation), so it always reads upright. The
// Transform's scale plays no part. Its widgets are laid out in canvas units with (0, 0)
// the panel's bottom-left corner, drawn depth-tested among the see-through things of the
// scene, and never hit by the pointer. The scale mode and the sorting order are unused.
class Canvas : public ComponentOf<Canvas> {
 public:
  enum class ScaleMode : uint8_t { ConstantPixelSize, ScaleWithScreenSize };
  enum class RenderMode : uint8_t { ScreenSpaceOverlay, WorldSpace };

  Canvas() = default;

  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  float constantScaleFactor = 1.0f;
  int sortingOrder = 0;

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  float worldScale = 0.01f;            // world space: world units per canvas unit
  glm::vec2 canvasSize{200.0f, 100.0f}; // world space: the panel in canvas units
  bool faceCamera = true;              // world space: square to the view each frame

  bool worldSpace() const { return renderMode == RenderMode::WorldSpace; }

  // Screen pixels per canvas unit (always > 0); 1 for a world-space canvas.
  float scaleFactor() const;
  // The screen in canvas units; a world-space canvas's canvasSize (negative parts as 0).
  glm::vec2 size() const;

  // World space: the panel's rotation as drawn (the camera's with faceCamera and a camera,
  // else the Transform's), and where a point of the panel (canvas units from its
  // bottom-left corner) is in the world then.
  glm::quat DrawnRotation(const Camera* camera) const;
  glm::vec3 CanvasToWorldPoint(glm::vec2 point, const Camera* camera) const;

  // The canvas a widget on `object` belongs to, or nullptr.
  static Canvas* Of(const GameObject& object);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class EventSystem;
  Runtime<EventSystem*> registeredWith_ = nullptr;
  Runtime<uint64_t> enableSeq_ = 0;  // set by the event system: later enabled is on top
};

}  // namespace clinic
