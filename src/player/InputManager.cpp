/*
 * Turns a pointer, or the desktop stick, into touch and drag events. Update asks
 * UpdateDesktopStick first and skips the pointer while the stick steers, so one source steers at a
 * time. A press sets the centre, leaving the dead zone starts a drag, and release ends both.
 */
#include "player/InputManager.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/input/DesktopStick.h"
#include "platform/interface/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/base/Maths.h"
#include "platform/time/Time.h"

namespace clinic {

void InputManager::Awake() {
  Instance.Claim(*this);
  // On a 1080 by 1920 screen the default fractions give a radius of 108 pixels and a dead zone of
  // 21.6.
  const float side = static_cast<float>(std::min(Input::screenWidth(), Input::screenHeight()));
  _maxDragRadius = _dragMax * side;
  _minDragRadius = _dragMin * side;
}

bool InputManager::UpdateDesktopStick() {
  // Keys and a game pad steer like a finger held on the joystick, while no finger is down.
  const bool held = DesktopStick::Held() && !_isTouching && !Input::GetPointerDown();
  if (held) {
    const glm::vec2 stick = DesktopStick::Direction();
    if (!stickSteering_) {
      stickSteering_ = true;
      OnTouchEvent.Invoke(true);
    }
    isDragging_ = true;
    _worldDirection = Maths::Normalize(glm::vec3(stick.x, 0.0f, stick.y));
    if (OnDragEvent.HasListeners()) OnDragEvent.Invoke(_worldDirection, std::clamp(glm::length(stick), 0.0f, 1.0f));
  } else if (stickSteering_) {
    // When a finger press ends stick steering, this false goes out before Update reports the
    // finger's true in the same frame.
    stickSteering_ = false;
    isDragging_ = false;
    OnTouchEvent.Invoke(false);
  }
  return stickSteering_;
}

void InputManager::Update() {
  if (UpdateDesktopStick()) return;
  const glm::vec3 pointer = Input::pointerPosition();
  if (Input::GetPointerDown() && !EventSystem::IsPointerOverUI(glm::vec2(pointer))) {
    _isTouching = true;
    OnTouchEvent.Invoke(true);
    centerPos_ = handlePos_ = pointer;
  }
  if (!_isTouching) return;

  if (Input::GetPointer() || Input::GetPointerDown()) {
    handlePos_ = pointer;
    glm::vec3 delta = handlePos_ - centerPos_;
    const float length = glm::length(delta);
    if (length > _maxDragRadius && length > 0.0f) delta *= _maxDragRadius / length;
    const float dist = glm::length(delta);
    // Once started, a drag lasts until release, even if the finger returns to the dead zone.
    isDragging_ = isDragging_ || dist >= _minDragRadius;
    if (isDragging_) {
      if (_freeMove) {
        const float t = std::clamp(_handleFollowSpeed * Time::deltaTime(), 0.0f, 1.0f);
        // The goal is the centre that puts the finger exactly on the radius. With radius 108 and a
        // finger 208 pixels to the right, it lies 100 pixels right; inside the radius it equals
        // the present centre.
        centerPos_ += ((handlePos_ - delta) - centerPos_) * t;
      }
      if (delta.x != 0.0f || delta.y != 0.0f) _worldDirection = Maths::Normalize(glm::vec3(delta.x, 0.0f, delta.y));
      if (OnDragEvent.HasListeners()) {
        const float strength = _distanceSensitive && _maxDragRadius > 0.0f ? dist / _maxDragRadius : 1.0f;
        OnDragEvent.Invoke(_worldDirection, std::clamp(strength, 0.0f, 1.0f));
      }
    }
  }

  if (Input::GetPointerUp()) {
    isDragging_ = false;
    _isTouching = false;
    OnTouchEvent.Invoke(false);
  }
}

}  // namespace clinic
