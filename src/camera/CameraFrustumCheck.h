#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SingleInstance.h"

namespace clinic {

class CameraController;

// Answers whether a place on the ground may be seen: the camera shows a ground rectangle of
// half-extents `size` (world x and z) around the rig's look point plus `offset`. Height is
// ignored. Sits on the camera rig, beside its CameraController.
class CameraFrustumCheck : public ComponentOf<CameraFrustumCheck> {
 public:
  static inline SingleInstance<CameraFrustumCheck> instance;

  // Authored.
  glm::vec3 offset{0.0f};  // from the look point to the rectangle's centre, world axes
  glm::vec2 size{0.0f};    // half-extents of the visible rectangle along world x and z

  // Whether a rectangle of half-extents `boxSize` around `pos` overlaps the visible one;
  // false for every point when there is no live check.
  static bool IsInView(const glm::vec3& pos, const glm::vec2& boxSize = glm::vec2(0.0f));
  // The same test on this instance.
  bool InView(const glm::vec3& pos, const glm::vec2& boxSize) const;
  // The visible rectangle's centre now: the controller's look point plus `offset` (the
  // rig's own position plus `offset` without a controller).
  glm::vec3 Centre() const;

  // A rig without a CameraController is a content error.
  void Awake() override;

 private:
  Runtime<Ref<CameraController>> controller_;
};

}  // namespace clinic
