#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SingleInstance.h"
#include "ui/Collectible.h"

namespace clinic {

class Camera;
class Canvas;

// On the screen canvas: launches the icons that fly from a place in the world to a
// widget of the canvas (collected money flying to its counter). The first helper to reach
// its first frame serves every launch.
class UICollectibleHelper : public ComponentOf<UICollectibleHelper> {
 public:
  // Authored: the camera that sees the world; the main camera when empty.
  Ref<Camera> Targetcam;

  static inline SingleInstance<UICollectibleHelper> instance;

  // A world point on the canvas (canvas units from its bottom-left corner; z: the depth
  // in front of the camera, negative behind it).
  static glm::vec3 ProjectOnScreen(const glm::vec3& worldPos);
  // A point of the screen in pixels (where a widget is) on the canvas (z = 0).
  static glm::vec3 TransformToCanvas(const glm::vec3& screenPos);
  // Launches `prefab` under the canvas from the world point `worldPos` to the widget at
  // screen point `targetPos`; nullptr when no helper is ready.
  static Collectible* CollectUIItem(Collectible& prefab, const glm::vec3& worldPos, const glm::vec3& targetPos,
                                    int amount, Collectible::Callback callBack, float startDelay, float delay);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Runtime<bool> ready_ = false;
};

}  // namespace clinic
