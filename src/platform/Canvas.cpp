/*
 * Converts screen pixels to canvas units, finds the canvas an object belongs to, and signs the
 * canvas up with the event system when enabled.
 */
#include "platform/Canvas.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/EventSystem.h"
#include "platform/GameObject.h"
#include "platform/Input.h"

namespace clinic {

// registeredWith_ is left out: a copy carrying it would skip its own registration in OnEnable.
Canvas::Canvas(const Canvas& other)
    : ComponentOf<Canvas>(other),
      scaleMode(other.scaleMode),
      referenceResolution(other.referenceResolution),
      constantScaleFactor(other.constantScaleFactor),
      sortingOrder(other.sortingOrder) {}

float Canvas::scaleFactor() const {
  // A floor above zero, because size() divides by the factor.
  constexpr float kSmallest = 1e-4f;
  if (scaleMode == ScaleMode::ConstantPixelSize) return std::max(constantScaleFactor, kSmallest);
  const float screenShort = static_cast<float>(std::min(Input::screenWidth(), Input::screenHeight()));
  const float referenceShort = std::min(referenceResolution.x, referenceResolution.y);
  // Written as a negation so that NaN also ends here.
  if (!(referenceShort > 0.0f)) return 1.0f;
  // A 1080 by 1920 screen with a 540 by 960 reference gives 2, so size() is 540 by 960.
  return std::max(screenShort / referenceShort, kSmallest);
}

glm::vec2 Canvas::size() const {
  return glm::vec2(static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight())) /
         scaleFactor();
}

Canvas* Canvas::Of(const GameObject& object) {
  // The walk starts at the object itself, so the nearest canvas wins.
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
  if (registeredWith_ != nullptr) registeredWith_->RemoveCanvas(*this);
}

}  // namespace clinic
