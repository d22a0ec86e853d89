/*
 * Static calls hand a world node to the one claimed panel and raise a flag, and the per-frame
 * update works only while both are set. That update projects the node, clamps the result, then
 * turns and places the pointer. Visibility is decided last and from world distance alone, so a far
 * node gets a pointer even when it is in view.
 */
#include "ui/PointerPanel.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/interface/Canvas.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"

namespace clinic {

void PointerPanel::PointerPopUp(Transform* target) {
  PointerPanel* panel = instance.get();
  if (!panel) return;
  if (RectTransform* p = panel->pointer.get()) p->gameObject().SetActive(true);
  panel->currentTransform_ = Ref<Transform>(target);
  panel->updatePosition_ = true;
}

void PointerPanel::PointerPopDown() {
  PointerPanel* panel = instance.get();
  if (!panel) return;
  // Left set, this flag would let the next Update show the pointer again whenever the player is
  // far.
  panel->updatePosition_ = false;
  if (RectTransform* p = panel->pointer.get()) p->gameObject().SetActive(false);
}

glm::vec3 PointerPanel::PositionClamper(glm::vec3 p) const {
  const RectTransform* area = pointerArea.get();
  const glm::vec2 half = area ? area->rect().size() * 0.5f : glm::vec2(0.0f);
  return glm::vec3(std::clamp(p.x, -half.x, half.x), std::clamp(p.y, -half.y, half.y), 0.0f);
}

void PointerPanel::Update() {
  Transform* target = currentTransform_.get();
  RectTransform* p = pointer.get();
  Camera* cam = Camera::main();
  if (!target || !updatePosition_ || !p || !cam) return;

  // Where the camera sees the target, in canvas units from the screen's centre.
  glm::vec3 v = cam->WorldToViewportPoint(target->position());
  // Behind the camera (0.2, 0.7, -5) becomes (0.8, 0.3, 5).
  if (v.z < 0.0f) v = glm::vec3(1.0f - v.x, 1.0f - v.y, -v.z);
  const Canvas* canvas = Canvas::Of(gameObject());
  const glm::vec2 size = canvas ? canvas->size() : glm::vec2(static_cast<float>(cam->pixelWidth()), static_cast<float>(cam->pixelHeight()));
  const glm::vec3 seen((v.x - 0.5f) * size.x, (v.y - 0.5f) * size.y, 0.0f);

  const glm::vec3 c = PositionClamper(seen);
  const float length = glm::length(glm::vec2(c));
  // At the centre there is no direction to divide out, so the last rotation stays.
  if (length > 1e-4f) {
    const glm::vec2 d = glm::vec2(c) / length;
    // Angle 0 is up and grows counter-clockwise: d = (1, 0) gives -90 degrees, which points right.
    p->transform().SetRotation(glm::angleAxis(std::atan2(-d.x, d.y), glm::vec3(0.0f, 0.0f, 1.0f)));
  }
  // Done after the pointer turns, as the icon inside it would otherwise keep that turn.
  if (RectTransform* icon = PointerGraphics.get()) icon->transform().SetRotation(glm::identity<glm::quat>());
  p->anchoredPosition = glm::vec2(c);

  const glm::vec3 me = player ? player->position() : glm::vec3(0.0f);
  const glm::vec3 goal = target->position() + offset;
  const bool far = std::abs(me.x - goal.x) > limitDistance.x || std::abs(me.z - goal.z) > limitDistance.y;
  if (p->gameObject().activeSelf() != far) p->gameObject().SetActive(far);
}

}  // namespace clinic
