/*
 * Works out a canvas's scale, size and placement, and enters it with the EventSystem while it is
 * enabled. Screen canvases derive both values from the current Input size on each call, so a
 * resize needs no notification; world-space ones use their own fields.
 */
#include "platform/interface/Canvas.h"

#include <algorithm>

#include <glm/common.hpp>

#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/interface/EventSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/input/Input.h"
#include "platform/scene/Transform.h"

namespace clinic {

float Canvas::scaleFactor() const {
  constexpr float kSmallest = 1e-4f;
  if (worldSpace()) return 1.0f;
  if (scaleMode == ScaleMode::ConstantPixelSize) return std::max(constantScaleFactor, kSmallest);
  const float screenShort = static_cast<float>(std::min(Input::screenWidth(), Input::screenHeight()));
  const float referenceShort = std::min(referenceResolution.x, referenceResolution.y);
  // The negated test also catches NaN, and a zero reference never reaches the division.
  if (!(referenceShort > 0.0f)) return 1.0f;
  return std::max(screenShort / referenceShort, kSmallest);
}

glm::vec2 Canvas::size() const {
  if (worldSpace()) return glm::max(canvasSize, glm::vec2(0.0f));
  // With the default reference, a 720 × 1280 screen has scale 2/3 and so measures 1080 × 1920
  // units.
  return glm::vec2(static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight())) /
         scaleFactor();
}

glm::quat Canvas::DrawnRotation(const Camera* camera) const {
  if (faceCamera && camera != nullptr) return camera->transform().rotation();
  return transform().rotation();
}

glm::vec3 Canvas::CanvasToWorldPoint(glm::vec2 point, const Camera* camera) const {
  // Measured from the panel's centre: by default, the corner (200, 100) is offset by (1, 0.5)
  // world units.
  const glm::vec2 offset = (point - 0.5f * size()) * worldScale;
  return transform().position() + DrawnRotation(camera) * glm::vec3(offset, 0.0f);
}

Canvas* Canvas::Of(const GameObject& object) {
  for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    if (Canvas* canvas = t->gameObject().GetComponent<Canvas>()) return canvas;
  }
  return nullptr;
}

void Canvas::OnEnable() {
  if (registeredWith_ != nullptr) return;
  if (Engine* engine = Engine::CurrentOrNull()) engine->Subsystem<EventSystem>().AddCanvas(*this);
}

void Canvas::OnDisable() {
  // RemoveCanvas clears `registeredWith_`, so a later enable registers afresh.
  if (registeredWith_ != nullptr) registeredWith_->RemoveCanvas(*this);
}

}  // namespace clinic
