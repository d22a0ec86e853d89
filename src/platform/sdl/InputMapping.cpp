/*
 * Translates SDL's keys, pointer positions and stick readings into the game's own terms, as pure
 * functions without state. Positions come out in drawable pixels with y upwards, and directions
 * have a length of at most 1. Steering takes the results of KeysDirection and StickDirection and
 * picks one.
 */
#include "platform/sdl/InputMapping.h"

#include <algorithm>
#include <cmath>

#include <SDL_scancode.h>

namespace clinic::sdl {

// The three ranges rely on SDL's scancodes and the Key values both being consecutive: C is A + 2
// in each. SDL places 0 after 9, so it has its own case below. Unlisted keys give Key::None.
Key InputMapping::KeyForScancode(int scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return static_cast<Key>(static_cast<int>(Key::A) + (scancode - SDL_SCANCODE_A));
  }
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return static_cast<Key>(static_cast<int>(Key::Alpha1) + (scancode - SDL_SCANCODE_1));
  }
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
    return static_cast<Key>(static_cast<int>(Key::F1) + (scancode - SDL_SCANCODE_F1));
  }
  switch (scancode) {
    case SDL_SCANCODE_0: return Key::Alpha0;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN: return Key::Return;
    case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftControl;
    case SDL_SCANCODE_RCTRL: return Key::RightControl;
    case SDL_SCANCODE_UP: return Key::UpArrow;
    case SDL_SCANCODE_DOWN: return Key::DownArrow;
    case SDL_SCANCODE_LEFT: return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT: return Key::RightArrow;
    default: return Key::None;
  }
}

// Window units can differ from pixels on high-density screens. With an 800 × 600 window and a 1600
// × 1200 drawable, (100, 50) becomes (200, 1100). A window size of zero uses scale 1 and avoids
// the division.
glm::vec2 InputMapping::PointerFromWindow(glm::vec2 window, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
  const glm::vec2 scale(windowSize.x > 0 ? static_cast<float>(drawableSize.x) / static_cast<float>(windowSize.x) : 1.0f,
                        windowSize.y > 0 ? static_cast<float>(drawableSize.y) / static_cast<float>(windowSize.y) : 1.0f);
  return glm::vec2(window.x * scale.x, static_cast<float>(drawableSize.y) - window.y * scale.y);
}

// SDL gives finger positions as fractions from the top left: (0.25, 0.25) on 1600 × 1200 becomes
// (400, 900).
glm::vec2 InputMapping::PointerFromFinger(glm::vec2 normalised, glm::ivec2 drawableSize) {
  return glm::vec2(normalised.x * static_cast<float>(drawableSize.x),
                   (1.0f - normalised.y) * static_cast<float>(drawableSize.y));
}

// Opposite keys cancel out. Two neighbouring ones give about 0.71 on each axis, so diagonal
// steering is no faster; the length test avoids dividing by zero.
glm::vec2 InputMapping::KeysDirection(bool forward, bool back, bool left, bool right) {
  const glm::vec2 d(static_cast<float>(right) - static_cast<float>(left),
                    static_cast<float>(forward) - static_cast<float>(back));
  const float length = std::hypot(d.x, d.y);
  return length > 0.0f ? d / length : d;
}

glm::vec2 InputMapping::StickDirection(int16_t x, int16_t y) {
  // -32768 / 32767 falls just below -1, hence the clamp. SDL's stick y is positive downwards, so
  // it is negated.
  const glm::vec2 tilt(std::max(static_cast<float>(x) / 32767.0f, -1.0f), -std::max(static_cast<float>(y) / 32767.0f, -1.0f));
  const float length = std::hypot(tilt.x, tilt.y);
  if (length <= kStickDeadZone) return glm::vec2(0.0f);
  // Stretches what lies beyond the dead zone to 0 to 1, so the output starts from 0 at its edge
  // without a jump. If the dead zone were 0.2, a tilt of 0.6 would give 0.5. The cap holds
  // corners, which can reach 1.41, to length 1.
  const float scaled = std::min((length - kStickDeadZone) / (1.0f - kStickDeadZone), 1.0f);
  return tilt * (scaled / length);
}

// The two are not added: any key direction replaces the stick entirely, and keys that cancel out
// leave the stick in charge.
glm::vec2 InputMapping::Steering(glm::vec2 keys, glm::vec2 stick) {
  return keys.x != 0.0f || keys.y != 0.0f ? keys : stick;
}

}  // namespace clinic::sdl
