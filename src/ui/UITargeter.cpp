/*
 * Turns a target's world position into an arrow on an ellipse inside the canvas edge. Activate
 * stores the target and places the arrow at once; Update repeats that through Place each frame.
 * Place projects the node with the main camera, picks the canvas group's alpha, and for a target
 * out of view refreshes the icon, clamps the position and turns the rotator. Place relies on the
 * group that Awake finds or adds: without it, a target or a camera it leaves early.
 */
#include "ui/UITargeter.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/GameObject.h"
#include "ui/OffscreenTarget.h"

namespace clinic {

void UITargeter::Awake() {
  cam_ = Ref<Camera>(Camera::main());
  if (!parentCanvas) parentCanvas = Ref<Canvas>(Canvas::Of(gameObject()));
  if (Canvas* c = parentCanvas.get()) canvasRect_ = c->size();
  CanvasGroup* group = GetComponent<CanvasGroup>();
  if (!group) group = &gameObject().AddComponent<CanvasGroup>();
  group_ = Ref<CanvasGroup>(group);
}

void UITargeter::Activate(Transform* node, const Sprite* targetIcon) {
  target_ = Ref<Transform>(node);
  givenIcon_ = Ref<const Sprite>(targetIcon);
  gameObject().SetActive(true);
  Place();  // right at once, not a frame late
}

// The icon on the node's own tag wins over the one given to Activate. It is looked up again on
// each call, so a changed tag shows without another Activate; sprite and active state are written
// only when they differ.
void UITargeter::ShowIcon() {
  Image* i = icon.get();
  if (!i) return;
  const Sprite* sprite = givenIcon_.get();
  if (Transform* node = target_.get()) {
    if (const OffscreenTarget* tag = node->gameObject().GetComponent<OffscreenTarget>(); tag && tag->icon) {
      sprite = tag->icon.get();
    }
  }
  if (i->sprite.get() != sprite) i->sprite = Ref<const Sprite>(sprite);
  if (i->gameObject().activeSelf() != (sprite != nullptr)) i->gameObject().SetActive(sprite != nullptr);
}

void UITargeter::Deactive() {
  target_ = Ref<Transform>();
  givenIcon_ = Ref<const Sprite>();
  gameObject().SetActive(false);
}

glm::vec3 UITargeter::Clamp(glm::vec3 s, glm::vec2 size) {
  const glm::vec3 flat(s.x, s.y, 0.0f);
  const float length = glm::length(flat);
  const glm::vec3 d = length > 0.00001f ? flat / length : glm::vec3(0.0f);
  return 0.8f * glm::vec3(d.x * size.x * 0.5f, d.y * size.y * 0.5f, 0.0f);
}

void UITargeter::Update() { Place(); }

void UITargeter::Place() {
  CanvasGroup* group = group_.get();
  Transform* node = target_.get();
  if (!cam_ || !cam_->isActiveAndEnabled()) cam_ = Ref<Camera>(Camera::main());
  Camera* cam = cam_.get();
  if (!group || !node || !cam) {
    if (group) group->alpha = 0.0f;
    return;
  }
  // The canvas follows the screen, so its size is read again each frame (a resized window).
  if (Canvas* c = parentCanvas.get()) canvasRect_ = c->size();
  glm::vec3 v = cam->WorldToViewportPoint(node->position());
  const bool behind = v.z < 0.0f;
  // Perspective projection flips a point behind the camera through the viewport centre, so x = 0.2
  // becomes 0.8 here.
  if (behind) v = glm::vec3(1.0f - v.x, 1.0f - v.y, v.z);  // the side it lies on, not its mirror image
  const bool onScreen = !behind && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
  group->alpha = onScreen ? 0.0f : 1.0f;
  if (onScreen) return;
  ShowIcon();

  const float w = canvasRect_.x, h = canvasRect_.y;
  // Moves the origin from the viewport's corner to the canvas centre: v = (1.5, 0.5) on 1000 by
  // 500 gives s = (1000, 0), which Clamp brings to (400, 0).
  glm::vec3 s(v.x * w - w * 0.5f, v.y * h - h * 0.5f, 0.0f);
  if (behind && glm::length(glm::vec2(s)) < 1e-3f) s = glm::vec3(0.0f, -1.0f, 0.0f);  // right behind: below
  const glm::vec3 c = Clamp(s, canvasRect_);
  if (RectTransform* rt = GetComponent<RectTransform>()) rt->anchoredPosition = glm::vec2(c);
  if (Transform* r = rotator.get()) {
    const glm::vec2 toward = glm::vec2(s - c);
    const float len = glm::length(toward);
    // When s falls on the arrow itself there is no direction between them, so the one from the
    // centre to s is used; the lower bound keeps the division from being by zero.
    const glm::vec2 d = len > 1e-6f ? toward / len : glm::vec2(glm::vec2(s) / std::max(glm::length(glm::vec2(s)), 1e-6f));
    // Up (0, 1) turned by `angle` anticlockwise points along d.
    const float angle = std::atan2(-d.x, d.y);
    r->SetLocalRotation(glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f)));
  }
}

}  // namespace clinic
