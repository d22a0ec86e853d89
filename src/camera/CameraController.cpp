/*
 * Drives the rig from a look-point function: LateUpdate eases the rig toward PosFunc() plus
 * StartOffset, then eases the zoom and places the zoom node. The focus and zoom setters only
 * change goals, which LateUpdate works toward; Snap moves the rig at once. Follow and zoom both
 * stand still while PosFunc is empty. The near clip plane moves separately, in a routine.
 */
#include "camera/CameraController.h"

#include <algorithm>
#include <limits>

#include "platform/scene/GameObject.h"
#include "platform/base/Maths.h"
#include "platform/time/Time.h"

namespace clinic {

void CameraController::Awake() {
  Instance.Claim(*this);
  mainCam_ = Ref<Camera>(GetComponentInChildren<Camera>(true));
  currentZoom_ = targetZoom_ = 1.0f;
}

void CameraController::SetPositionFunc(std::function<glm::vec3()> Pos, bool CalculateOffset) {
  PosFunc = std::move(Pos);
  // A rig at (0, 10, -8) with a look point at (0, 0, 2) gets the offset (0, 10, -10).
  if (CalculateOffset && PosFunc) StartOffset = transform().position() - PosFunc();
}

void CameraController::Snap() {
  if (PosFunc) transform().SetPosition(PosFunc() + StartOffset);
}

float CameraController::distanceFromTarget() const {
  if (!PosFunc) return 0.0f;
  const glm::vec3 d = transform().position() - (PosFunc() + StartOffset);
  return d.x * d.x + d.z * d.z;
}

void CameraController::SetZoomAmount(float Amount) { targetZoom_ = Amount; }

void CameraController::SetZoomAmount(float Amount, float Duration) {
  targetZoom_ = Amount;
  // Restarts the countdown; a reset still pending from an earlier timed zoom would cut this one
  // short.
  CancelInvoke("ResetZoom");
  Invoke("ResetZoom", Duration);
}

void CameraController::LateUpdate() {
  if (!PosFunc) return;
  const float dt = Time::deltaTime();
  const glm::vec3 p = PosFunc();
  basePosition_ = p;
  transform().SetPosition(Maths::SmoothDamp(transform().position(), p + StartOffset, Velocity, FollowSpeed, dt,
                                            std::numeric_limits<float>::infinity()));
  currentZoom_ = Maths::SmoothDamp(currentZoom_, targetZoom_, zoomCurrentSpeed_, ZoomTime, dt,
                                   std::numeric_limits<float>::infinity());
  if (Transform* z = zoomCam.get()) {
    // With camZoom (6, 0), a zoom of 0.25 puts the node at 6 + (0 - 6) * 0.25 = 4.5 along forward.
    z->SetLocalPosition(glm::vec3(0.0f, 0.0f, 1.0f) * (camZoom.x + (camZoom.y - camZoom.x) * currentZoom_));
  }
}

void CameraController::SetClipPlaneDistance(float Distance, float Duration) {
  StopRoutine(currentCliping_);
  currentCliping_ = StartRoutine(ClipTransition(Distance, Duration));
}

Routine CameraController::ClipTransition(float distance, float duration) {
  Camera* cam = mainCam_.get();
  if (!cam || duration <= 0.0f) co_return;
  // Read once, so each step blends from the same value; a transition that replaces another starts
  // wherever that one left the plane.
  const float start = cam->nearClipPlane;
  float time = 0.0f;
  while (time < duration) {
    time = std::min(time + Time::deltaTime(), duration);
    if (Camera* c = mainCam_.get()) c->nearClipPlane = start + std::clamp(time / duration, 0.0f, 1.0f) * (distance - start);
    co_await EndOfFrame{};
  }
  currentCliping_ = {};
}

}  // namespace clinic
