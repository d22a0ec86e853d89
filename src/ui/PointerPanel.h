#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/ScriptableTransform.h"
#include "platform/interface/RectTransform.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SingleInstance.h"
#include "platform/scene/Transform.h"
#include "ui/GameUIPanel.h"

namespace clinic {

// A pointer toward one world node, kept inside an area of the screen: each frame it goes to
// where the main camera sees the node (a node behind the camera is mirrored through the
// view's centre, so the pointer still leans the right way), clamped to `pointerArea`, its
// up turned from the area's centre toward that place, with its icon kept upright. It shows
// only while the player is far from the node: more than `limitDistance`.x away along x, or
// `limitDistance`.y along z, from the node's position plus `offset`.
//
// Layout: `pointerArea` is anchored to the middle of the screen canvas, and `pointer` sits
// in it anchored to its middle (its anchored position is its offset from the area's centre,
// in canvas units).
class PointerPanel : public ComponentOf<PointerPanel, GameUIPanel> {
 public:
  static inline SingleInstance<PointerPanel> instance;

  // Authored.
  ScriptableTransform* player = nullptr;
  Ref<RectTransform> pointerArea;
  Ref<RectTransform> PointerGraphics;  // the icon inside the pointer
  Ref<RectTransform> pointer;
  glm::vec2 limitDistance{3.0f, 3.0f};  // metres along x and z
  glm::vec3 offset{0.0f};

  // Starts pointing at `target` (nothing without a panel).
  static void PointerPopUp(Transform* target);
  // Stops pointing and hides the pointer (nothing without a panel).
  static void PointerPopDown();

  // `p` (canvas units from the area's centre) clamped into the area; z is 0.
  glm::vec3 PositionClamper(glm::vec3 p) const;

  Transform* currentTransform() const { return currentTransform_.get(); }
  bool UpdatePoisition() const { return updatePosition_; }

  void Awake() override { instance.Claim(*this); }
  void Update() override;

 protected:
  void OnShow() override {}
  void OnHide() override {}

 private:
  Runtime<Ref<Transform>> currentTransform_;
  Runtime<bool> updatePosition_ = false;
};

}  // namespace clinic
