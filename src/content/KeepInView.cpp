/*
 * Each LateUpdate puts the canvas back at its recorded local position, projects its four corners
 * to the screen and turns any overshoot in pixels into a move in the world. Starting again from
 * the recorded place keeps slides from adding up, and every early return after it leaves the
 * canvas there.
 */
#include "content/KeepInView.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/input/Input.h"
#include "platform/interface/Canvas.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace clinic::content {

void KeepInView::Start() {
  authored_ = transform().localPosition();
  placed_ = true;
}

void KeepInView::LateUpdate() {
  // Covers an update that comes before Start. Once a slide has happened Start must not run again,
  // or it would record the slid position.
  if (!placed_) Start();
  transform().SetLocalPosition(static_cast<const glm::vec3&>(authored_));
  const Canvas* canvas = GetComponent<Canvas>();
  const Camera* camera = Camera::main();
  if (canvas == nullptr || !canvas->worldSpace() || camera == nullptr) return;
  const float width = static_cast<float>(Input::screenWidth()), height = static_cast<float>(Input::screenHeight());
  if (!(width > 0.0f && height > 0.0f)) return;
  const glm::vec2 size = canvas->size();
  glm::vec2 low(INFINITY), high(-INFINITY);
  for (const glm::vec2 corner : {glm::vec2(0.0f), glm::vec2(size.x, 0.0f), glm::vec2(0.0f, size.y), size}) {
    const glm::vec3 s = camera->WorldToScreenPoint(canvas->CanvasToWorldPoint(corner, camera));
    if (!(s.z > 0.0f)) return;  // behind the camera: nothing sensible to slide to
    low = glm::min(low, glm::vec2(s));
    high = glm::max(high, glm::vec2(s));
  }
  // Returns the pixels to move along one axis. With a margin of 8 on a 1000 pixel screen, edges at
  // -20 and 300 give 28. When both sides stick out, `keepLow` picks the edge to save: left in x,
  // top in y, as screen y grows upwards.
  const auto slide = [&](float lowEdge, float highEdge, float screen, bool keepLow) {
    const float under = margin - lowEdge, over = highEdge - (screen - margin);
    if (under > 0.0f && over > 0.0f) return keepLow ? under : -over;  // wider than the screen
    return under > 0.0f ? under : over > 0.0f ? -over : 0.0f;
  };
  const glm::vec2 shift(slide(low.x, high.x, width, true), slide(low.y, high.y, height, false));
  if (shift == glm::vec2(0.0f)) return;
  // Pixels to metres at the canvas's depth, square to the view.
  const float depth = camera->WorldToScreenPoint(transform().position()).z;
  // NaN has to be replaced first because clamp would let it through. The limits keep the tangent
  // below positive and finite.
  const float fov = std::clamp(std::isnan(camera->fieldOfView) ? 60.0f : camera->fieldOfView, 1e-3f, 179.9f);
  // The view is 2 × depth × tan(fov / 2) tall at this depth: for 60 degrees at 10 m that is 11.5
  // m, or 0.0115 m a pixel on a screen 1000 high.
  const float metresPerPixel = 2.0f * depth * std::tan(glm::radians(fov) * 0.5f) / height;
  const glm::quat turn = camera->transform().rotation();
  // The camera's rotation turns right and up on the screen into world directions. A zero z keeps
  // the depth, and so the pixel scale, unchanged.
  transform().SetPosition(transform().position() +
                          turn * glm::vec3(shift.x * metresPerPixel, shift.y * metresPerPixel, 0.0f));
}

}  // namespace clinic::content
