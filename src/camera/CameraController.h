#pragma once

#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SingleInstance.h"

namespace clinic {

// The camera rig: follows a look point with a fixed offset, smoothly, after all updates,
// and zooms by sliding the camera node along the rig's forward axis.
class CameraController : public ComponentOf<CameraController> {
 public:
  static inline SingleInstance<CameraController> Instance;

  // Authored.
  float FollowSpeed = 0.12f;            // smoothing time of the follow, seconds
  float ZoomTime = 0.35f;               // smoothing time of the zoom, seconds
  glm::vec2 camZoom{6.0f, 0.0f};        // zoom node's place along forward: x at zoom 0, y at zoom 1
  Ref<Transform> zoomCam;

  std::function<glm::vec3()> PosFunc;   // the look point; none until a target is set
  glm::vec3 StartOffset{0.0f};          // rig position minus look point
  glm::vec3 Velocity{0.0f};

  const glm::vec3& BasePosition() const { return basePosition_; }
  Camera* MainCam() const { return mainCam_.get(); }
  float currentZoom() const { return currentZoom_; }
  float targetZoom() const { return targetZoom_; }

  // With `CalculateOffset` the rig keeps its current offset from the new look point.
  void SetPositionFunc(std::function<glm::vec3()> Pos, bool CalculateOffset);
  void OverrideStartOffset(const glm::vec3& newOffset) { StartOffset = newOffset; }
  void Snap();
  // The squared horizontal distance between the rig and its resting place.
  float distanceFromTarget() const;
  void SetZoomAmount(float Amount);
  // Zooms for a while, then back to 1.
  void SetZoomAmount(float Amount, float Duration);
  void ResetZoom() { targetZoom_ = 1.0f; }
  // Moves the camera's near clip plane to `Distance` over `Duration` seconds.
  void SetClipPlaneDistance(float Distance, float Duration);

  void Awake() override;
  void LateUpdate() override;

  static void DeclareMethods(MethodTable& m) { m.Add<&CameraController::ResetZoom>("ResetZoom"); }

 private:
  Routine ClipTransition(float distance, float duration);

  Runtime<Ref<Camera>> mainCam_;
  Runtime<RoutineHandle> currentCliping_;
  Runtime<float> currentZoom_ = 1.0f;
  Runtime<float> targetZoom_ = 1.0f;
  Runtime<float> zoomCurrentSpeed_ = 0.0f;
  Runtime<glm::vec3> basePosition_{0.0f};
};

}  // namespace clinic
