#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/input/Input.h"

namespace clinic::sdl {

// How the window's raw input becomes the game's: keys, pointer positions and the desktop
// steering direction. Plain functions of their arguments, so tests need no window.
class InputMapping {
 public:
  // The game key for an SDL scancode (the USB HID usage number, so the key's place on the
  // keyboard, whatever the layout: WASD stays under the left hand); Key::None if the game
  // has no such key.
  static Key KeyForScancode(int scancode);

  // A mouse position in window coordinates (origin top left, y down, window units) as a
  // pointer position in drawable pixels (origin bottom left, y up). The drawable may have
  // more pixels than the window has units (high-DPI screens).
  static glm::vec2 PointerFromWindow(glm::vec2 window, glm::ivec2 windowSize, glm::ivec2 drawableSize);
  // A finger position as SDL reports it (0…1 across the window, y down) in drawable pixels.
  static glm::vec2 PointerFromFinger(glm::vec2 normalised, glm::ivec2 drawableSize);

  // The steering direction of the held direction keys (x right, y forward): full length,
  // diagonals normalised, opposite keys cancel.
  static glm::vec2 KeysDirection(bool forward, bool back, bool left, bool right);
  // A game pad stick's axes as SDL reports them (−32768…32767, y down) as a direction of
  // length 0…1 (y forward): a dead zone of kStickDeadZone of the full tilt reads 0, and
  // the rest is rescaled so the tilt grows smoothly from the zone's edge.
  static glm::vec2 StickDirection(int16_t x, int16_t y);
  // Keys win over the stick when any is held.
  static glm::vec2 Steering(glm::vec2 keys, glm::vec2 stick);

  static constexpr float kStickDeadZone = 0.2f;
};

}  // namespace clinic::sdl
