#pragma once

#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/CreationOrder.h"
#include "platform/scene/Runtime.h"

namespace clinic {

// A view of the scene from its object's Transform: it looks along the Transform's forward
// (+z), with its up (+y) up on the screen and its right (+x) to the right. The Transform's
// scale plays no part. The view is a perspective one, or with `orthographic` a parallel
// one: a box `orthographicSize` world units high above and below the forward axis (and
// aspect × that to either side), where distance changes nothing but z.
//
// Spaces:
// - viewport: x and y in [0, 1] across the view (0, 0 bottom left), z the distance in
//   front of the camera along its forward axis. A point straight ahead at distance d is
//   (0.5, 0.5, d). In perspective, points behind the camera (z < 0) come out mirrored, as
//   any perspective divide gives: check z before using x and y.
// - screen: viewport x and y times the screen size in pixels (origin bottom left), same z.
//
// The view spans `fieldOfView` degrees vertically and aspect × that horizontally (in
// tangent terms), where aspect is the screen's width / height (Input::screenWidth and
// screenHeight).
class Camera : public ComponentOf<Camera> {
 public:
  // A half line in world space; direction has length 1.
  struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
  };

  Camera();

  float fieldOfView = 60.0f;  // vertical, degrees, kept within (0, 180) when used
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // orthographic: half the view's height, world units (> 0 when used)

  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  // The enabled camera (on an active object) tagged "MainCamera"; else the first enabled
  // camera; nullptr when none. "First" is creation order.
  static Camera* main();

  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;  // z: distance ahead
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;      // z: distance ahead
  glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
  glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
  // The ray from the near plane through the given point (z is ignored); orthographic rays
  // all run along forward.
  Ray ViewportPointToRay(const glm::vec3& viewport) const;
  Ray ScreenPointToRay(const glm::vec3& screen) const;

  // For the renderer: world to camera space (x right, y up, z forward), and camera space
  // to clip space (left-handed, depth -1 at the near plane and 1 at the far plane).
  glm::mat4 worldToCameraMatrix() const;
  glm::mat4 projectionMatrix() const;

  void OnEnable() override;
  void OnDisable() override;

  static void ResetStatics();

 private:
  float TanHalfFov() const;
  float HalfHeight() const;  // orthographic

  CreationOrder<Camera> seq_;  // for main()
  Runtime<bool> listed_ = false;
};

}  // namespace clinic
