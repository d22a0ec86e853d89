/*
 * Converts points between world, viewport and screen space and builds the renderer's matrices from
 * the node's Transform, the view fields and the current screen size. The world and viewport
 * conversions hold the projection maths; screen conversions and rays are built on them. main()
 * searches a process-wide list that OnEnable and OnDisable maintain. Out-of-range view fields are
 * bounded where they are used, so the fields themselves keep what the game wrote.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/GameObject.h"
#include "platform/input/Input.h"
#include "platform/scene/Ref.h"
#include "platform/base/Statics.h"
#include "platform/scene/Transform.h"

namespace clinic {
namespace {

struct Listed {
  uint64_t seq;
  Ref<Camera> camera;
};

// The enabled cameras, by creation order.
std::vector<Listed>& Enabled() {
  static std::vector<Listed> cameras;
  return cameras;
}

// Runs during static initialisation, so that a statics reset also empties the camera list.
const bool kCameraReset = Statics::Register(&Camera::ResetStatics);

// Keeps the perspective divide finite without changing side: 0 becomes 1e-6 and -1e-9 becomes
// -1e-6.
float SafeDepth(float z) {
  constexpr float kTiny = 1e-6f;
  if (std::abs(z) >= kTiny) return z;
  return z < 0.0f ? -kTiny : kTiny;
}

}  // namespace

Camera::Camera() = default;

void Camera::ResetStatics() {
  Enabled().clear();
  CreationOrder<Camera>::Reset();
}

void Camera::OnEnable() {
  if (listed_) return;
  auto& list = Enabled();
  // Inserting by seq keeps the list sorted, so a camera enabled again goes back to its place
  // rather than to the end, and main() keeps its order.
  const auto at = std::upper_bound(list.begin(), list.end(), seq_.value(),
                                   [](uint64_t s, const Listed& l) { return s < l.seq; });
  list.insert(at, Listed{seq_.value(), Ref<Camera>(this)});
  listed_ = true;
}

void Camera::OnDisable() {
  if (!listed_) return;
  // Entries whose camera no longer exists go in the same sweep.
  std::erase_if(Enabled(), [this](const Listed& l) { return l.camera.get() == this || !l.camera; });
  listed_ = false;
}

Camera* Camera::main() {
  Camera* first = nullptr;
  for (const Listed& l : Enabled()) {
    Camera* camera = l.camera.get();
    if (!camera || !camera->isActiveAndEnabled()) continue;
    // A tagged camera ends the search at once, even behind untagged ones; the first usable camera
    // is only the fallback.
    if (camera->gameObject().CompareTag("MainCamera")) return camera;
    if (!first) first = camera;
  }
  return first;
}

int Camera::pixelWidth() const { return Input::screenWidth(); }
int Camera::pixelHeight() const { return Input::screenHeight(); }

float Camera::aspect() const {
  // A height of 0 counts as 1 to avoid dividing by zero.
  return static_cast<float>(Input::screenWidth()) / static_cast<float>(std::max(Input::screenHeight(), 1));
}

float Camera::TanHalfFov() const {
  // NaN would pass through std::clamp unchanged, so it is caught first. The upper bound stays
  // short of 180 degrees, where the tangent has no finite value.
  const float fov = std::isnan(fieldOfView) ? 60.0f : std::clamp(fieldOfView, 1e-3f, 179.9f);
  return std::tan(glm::radians(fov) * 0.5f);
}

float Camera::HalfHeight() const {
  return std::isnan(orthographicSize) ? 5.0f : std::max(orthographicSize, 1e-4f);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const Transform& t = transform();
  // The conjugate of a unit quaternion is its inverse, so this undoes the node's position and
  // rotation and leaves its scale out.
  const glm::vec3 local = glm::conjugate(t.rotation()) * (world - t.position());
  if (orthographic) {
    const float half = HalfHeight();
    return glm::vec3(0.5f * (local.x / (half * aspect()) + 1.0f), 0.5f * (local.y / half + 1.0f), local.z);
  }
  const float z = SafeDepth(local.z);
  const float tanHalf = TanHalfFov();
  // At 60 degrees and 10 ahead the view reaches about 5.77 up, so a local.y of 5.77 gives y = 1
  // here and 1 in the viewport.
  const float x = local.x / (z * tanHalf * aspect());
  const float y = local.y / (z * tanHalf);
  // Returns the real depth, not the bounded one, so a caller can still tell points behind the
  // camera.
  return glm::vec3(0.5f * (x + 1.0f), 0.5f * (y + 1.0f), local.z);
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  const Transform& t = transform();
  if (orthographic) {
    const float half = HalfHeight();
    const glm::vec3 local((2.0f * viewport.x - 1.0f) * half * aspect(), (2.0f * viewport.y - 1.0f) * half, viewport.z);
    return t.position() + t.rotation() * local;
  }
  const float tanHalf = TanHalfFov();
  const float z = viewport.z;
  // Undoes WorldToViewportPoint. At z = 0 every x and y land on the camera's own position.
  const glm::vec3 local((2.0f * viewport.x - 1.0f) * tanHalf * aspect() * z, (2.0f * viewport.y - 1.0f) * tanHalf * z,
                        z);
  return t.position() + t.rotation() * local;
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
  return glm::vec3(screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()),
                   screen.z);
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
  return glm::vec3(viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()),
                   viewport.z);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Camera::Ray Camera::ViewportPointToRay(const glm::vec3& viewport) const {
  // With a near plane at 0, onNear would be the camera's position and a perspective ray would have
  // no direction to normalise.
  const float nearPlane = std::max(nearClipPlane, 1e-4f);
  const glm::vec3 onNear = ViewportToWorldPoint(glm::vec3(viewport.x, viewport.y, nearPlane));
  Ray ray;
  ray.origin = onNear;
  ray.direction = orthographic ? transform().forward() : glm::normalize(onNear - transform().position());
  return ray;
}

Camera::Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

glm::mat4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // Matrices apply from right to left: first the camera's position is taken off, then its rotation
  // undone.
  return glm::mat4_cast(glm::conjugate(t.rotation())) * glm::translate(glm::mat4(1.0f), -t.position());
}

glm::mat4 Camera::projectionMatrix() const {
  const float nearPlane = std::max(nearClipPlane, 1e-4f);
  // The projection divides by far minus near, so far is kept beyond near.
  const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
  if (orthographic) {
    const float half = HalfHeight();
    return glm::orthoLH_NO(-half * aspect(), half * aspect(), -half, half, nearPlane, farPlane);
  }
  // glm wants the full angle, so the bounded tangent is turned back into one.
  return glm::perspectiveLH_NO(2.0f * std::atan(TanHalfFov()), aspect(), nearPlane, farPlane);
}

}  // namespace clinic
