#pragma once

#include "platform/scene/Component.h"

namespace clinic {

class GameObject;

// Fades and switches off a whole branch of the interface at once. A group acts on its own
// object and everything below it; nested groups combine: alphas multiply, and the branch is
// interactable (or blocks the pointer) only when every group above says so. A disabled
// group component counts as absent.
class CanvasGroup : public ComponentOf<CanvasGroup> {
 public:
  float alpha = 1.0f;           // [0, 1]; the renderer multiplies widget colours by it
  bool interactable = true;     // buttons below take clicks
  bool blocksRaycasts = true;   // widgets below can be hit by the pointer at all

  // The combined values of the groups on `object` and its parents (1 / true without any).
  static float AlphaOf(const GameObject& object);
  static bool InteractableAt(const GameObject& object);
  static bool BlocksRaycastsAt(const GameObject& object);
};

}  // namespace clinic
