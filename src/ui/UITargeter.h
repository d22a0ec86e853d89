#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/interface/Canvas.h"
#include "platform/interface/CanvasGroup.h"
#include "platform/interface/Image.h"
#include "platform/interface/RectTransform.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Transform.h"

namespace clinic {

// One screen-edge arrow: while its target is off the main camera's view the element sits
// on an ellipse around the canvas centre (half-axes 0.4 × the canvas's width and height)
// on the line toward the target, its `rotator` turned so its up points at the target, and
// shows; while the target is in view (the viewport edges count as in view) its canvas
// group is transparent. A target behind the camera counts as off the view, in the
// direction it lies in.
//
// The element's RectTransform is anchored to the middle of the canvas: its anchored
// position is the arrow's place in canvas units from the centre.
class UITargeter : public ComponentOf<UITargeter> {
 public:
  // Authored.
  Ref<Transform> rotator;     // the arrow graphic, turned about z
  Ref<Canvas> parentCanvas;   // the canvas it lies on; the nearest one above when unset
  Ref<Image> icon;            // optional: shows the target's icon, upright

  // Shows the element and points it at `node`. `icon` shows the icon of the node's
  // OffscreenTarget, else `targetIcon`; it hides when neither has one.
  void Activate(Transform* node, const Sprite* targetIcon = nullptr);
  // Hides the element; it keeps no target.
  void Deactive();

  Transform* target() const { return target_.get(); }
  // The canvas's size in canvas units (W, H), as of the last frame.
  glm::vec2 Canvasrect() const { return canvasRect_; }
  // Where the arrow runs for the target at `s` (canvas units from the centre) on a canvas
  // of `size`: 0.8 × (d.x·W/2, d.y·H/2) for the unit direction d of s; the centre when s is
  // (nearly) zero.
  static glm::vec3 Clamp(glm::vec3 s, glm::vec2 size);

  void Awake() override;
  void Update() override;

 private:
  void Place();

  void ShowIcon();

  Runtime<Ref<Transform>> target_;
  Runtime<Ref<const Sprite>> givenIcon_;
  Runtime<Ref<CanvasGroup>> group_;
  Runtime<Ref<Camera>> cam_;
  Runtime<glm::vec2> canvasRect_{glm::vec2(0.0f)};
};

}  // namespace clinic
