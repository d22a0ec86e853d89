#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SingleInstance.h"
#include "platform/base/Event.h"

namespace clinic {

// The invisible joystick: where the finger goes down becomes its centre, and the finger's
// offset from the centre gives a walking direction and strength. Screen right maps to +x,
// screen up to +z; the motor turns that by the camera. On the desktop the WASD or arrow keys
// and a game pad's stick steer the same way while no finger is down.
class InputManager : public ComponentOf<InputManager> {
 public:
  // Authored.
  float _dragMin = 0.02f;   // dead zone radius, a fraction of the shorter screen side
  float _dragMax = 0.10f;   // joystick radius, a fraction of the shorter screen side
  bool _freeMove = true;    // the centre follows a finger beyond the radius
  bool _distanceSensitive = true;
  float _handleFollowSpeed = 6.0f;  // per second

  // The joystick in use: the first one made (a persistent one outlives the scenes).
  static inline SingleInstance<InputManager> Instance;

  Event<bool> OnTouchEvent;              // true: a touch starts; false: it ends
  Event<glm::vec3, float> OnDragEvent;   // every frame of a drag: direction, strength in [0, 1]

  const glm::vec3& CenterPos() const { return centerPos_; }
  const glm::vec3& HandlePos() const { return handlePos_; }
  bool IsDragging() const { return isDragging_; }
  float maxDragRadius() const { return _maxDragRadius; }
  float minDragRadius() const { return _minDragRadius; }

  void Awake() override;
  void Update() override;

 protected:
  Runtime<glm::vec3> centerPos_{0.0f};
  Runtime<glm::vec3> handlePos_{0.0f};
  Runtime<bool> isDragging_ = false;

 private:
  float _maxDragRadius = 0.0f;
  float _minDragRadius = 0.0f;
  Runtime<glm::vec3> _worldDirection{0.0f};
  Runtime<bool> _isTouching = false;
  bool stickSteering_ = false;

  // True while the desktop stick steers (touch events wait until it is let go).
  bool UpdateDesktopStick();
};

}  // namespace clinic
