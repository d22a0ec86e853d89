#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/scene/EngineSubsystem.h"
#include "platform/scene/Ref.h"

namespace clinic {

class Button;
class Canvas;
class GameObject;
class Input;

// Where the pointer meets the interface: the pointer-over-widget test, and clicks for
// buttons. One per engine (`engine.Subsystem<EventSystem>()`, made when the first canvas
// is enabled), so no scene has to carry one.
//
// Hit test: a point is over the interface when an Image or Text with `raycastTarget`,
// active and enabled, with a RectTransform containing the point, belongs to an enabled
// canvas on an active object, and every enabled canvas group above it blocks raycasts.
// World-space canvases are never hit (they are part of the 3-D view).
// The topmost such widget is the hit (see Canvas for the order).
//
// Clicks: at each frame start, right after Input fixed the frame's state (before any
// Start or Update), a press records the button under the pointer (the nearest active,
// enabled Button at or above the widget hit); a release over that same button clicks it
// (Button::Click checks it is interactable then). A tap inside one frame is a press, then
// a release.
class EventSystem : public EngineSubsystem {
 public:
  static constexpr SubsystemOrder kOrder = SubsystemOrder::InterfaceEvents;
  explicit EventSystem(Engine& engine);

  // ---- Gameplay: the current engine's interface. ----
  static bool IsPointerOverUI(glm::vec2 screenPoint);
  // At the pointer's position this frame.
  static bool IsPointerOverUI();

  // The object of the topmost widget hit at `screenPoint` (pixels), or nullptr.
  GameObject* Raycast(glm::vec2 screenPoint);
  // The button the held pointer went down on, if any (until the release).
  Button* pressedButton() const;
  // The enabled canvases in the order they were enabled (the renderer draws them by
  // sortingOrder, keeping this order among equals).
  const std::vector<Ref<Canvas>>& canvases() const { return canvases_; }

  void OnFrameStart() override;
  void OnSceneClearing() override { pressed_.Reset(); }

 private:
  friend class Canvas;
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  GameObject* RaycastIn(GameObject& node, glm::vec2 point, bool canvasRoot);
  Button* ButtonAt(glm::vec2 screenPoint);

  Input& input_;
  std::vector<Ref<Canvas>> canvases_;  // enabled canvases, in enable order
  std::vector<Canvas*> order_;         // reused: canvases_ from the top down
  uint64_t nextSeq_ = 0;
  Ref<Button> pressed_;
};

}  // namespace clinic
