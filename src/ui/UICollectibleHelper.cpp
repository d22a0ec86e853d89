/*
 * Turns world and pixel positions into canvas units and launches collectibles between them. The
 * static functions work through the one claimed helper and fall back to zero or a scale of 1
 * without it. Launching is stricter: it also needs the helper started, not destroyed and enabled.
 */
#include "ui/UICollectibleHelper.h"

#include <utility>

#include "platform/interface/Canvas.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace clinic {

namespace {

// Screen pixels per canvas unit, or 1 when the helper's object has no Canvas.
float ScaleOf(const UICollectibleHelper& helper) {
  const Canvas* canvas = helper.GetComponent<Canvas>();
  return canvas ? canvas->scaleFactor() : 1.0f;
}

}  // namespace

void UICollectibleHelper::Awake() { instance.Claim(*this); }

void UICollectibleHelper::Start() { ready_ = true; }

void UICollectibleHelper::OnDestroy() { ready_ = false; }

glm::vec3 UICollectibleHelper::ProjectOnScreen(const glm::vec3& worldPos) {
  const UICollectibleHelper* helper = instance.get();
  if (!helper) return glm::vec3(0.0f);
  const Camera* cam = helper->Targetcam ? helper->Targetcam.get() : Camera::main();
  if (!cam) return glm::vec3(0.0f);
  const glm::vec3 screen = cam->WorldToScreenPoint(worldPos);
  const float scale = ScaleOf(*helper);
  // At scale 2, pixel (800, 400) becomes (400, 200); z is a depth rather than a pixel count, so it
  // is not divided.
  return {screen.x / scale, screen.y / scale, screen.z};
}

glm::vec3 UICollectibleHelper::TransformToCanvas(const glm::vec3& screenPos) {
  const UICollectibleHelper* helper = instance.get();
  const float scale = helper ? ScaleOf(*helper) : 1.0f;
  return {screenPos.x / scale, screenPos.y / scale, 0.0f};
}

Collectible* UICollectibleHelper::CollectUIItem(Collectible& prefab, const glm::vec3& worldPos,
                                                const glm::vec3& targetPos, int amount, Collectible::Callback callBack,
                                                float startDelay, float delay) {
  UICollectibleHelper* helper = instance.get();
  // Callers must expect nullptr here; the callback is then dropped without being called.
  if (!helper || !helper->ready_ || !helper->isActiveAndEnabled()) return nullptr;
  const glm::vec3 start = ProjectOnScreen(worldPos);
  glm::vec3 end = TransformToCanvas(targetPos);
  end.z = 0.0f;
  // The start's depth is replaced by 0 so that the icon flies in the canvas plane.
  return prefab.Create(&helper->transform(), {start.x, start.y, 0.0f}, end, amount, std::move(callBack), startDelay,
                       delay);
}

}  // namespace clinic
