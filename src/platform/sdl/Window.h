#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/input/Input.h"

struct SDL_Window;
struct _SDL_GameController;

namespace clinic {
class Engine;
}

namespace clinic::sdl {

// The game's window: an SDL window with an OpenGL 3.3 core context (libepoxy loads the
// functions), and the translation of its events into the engine.
//
// Events, each frame before the engine's frame (PumpEvents):
// - the left mouse button, or the first finger down, is the primary pointer (pixels of the
//   drawable, origin bottom left); mouse events SDL makes up from touches are ignored;
// - keys the game knows (see InputMapping) pass through as key events, except F11, which
//   toggles full screen;
// - WASD / arrow keys, or the first game pad's left stick, set DesktopStick's direction;
// - minimising pauses the game (engine.SendPause(true)), restoring resumes it; losing and
//   regaining the focus calls engine.SendFocus, and releases the pointer and every held key
//   so nothing stays stuck down;
// - closing the window (or SIGINT) makes PumpEvents return false.
class Window {
 public:
  struct Options {
    // In screen units; 0 × 0 fits the window to the display it opens on (DefaultSize).
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    bool vsync = true;
    bool gamepads = true;
    std::string title = "clinic";
  };

  // Opens the window and makes its context current; nullptr with a reason when SDL has no
  // video driver or no OpenGL 3.3 core context (with SDL_VIDEODRIVER=offscreen no display
  // is needed).
  static std::unique_ptr<Window> Open(const Options& options, std::string& error);
  // The window a launch without a size opens, for a display whose usable area (without
  // task bars) is `display`: the largest 9:16 portrait within 90 % of its width and height,
  // no larger than 1080 × 1920 and no smaller than 270 × 480.
  static glm::ivec2 DefaultSize(glm::ivec2 display);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // Takes every pending event (see above). False once the window is to close.
  bool PumpEvents(Engine& engine);
  // Sleeps until an event arrives or `milliseconds` pass (while minimised).
  void WaitForEvents(int milliseconds);
  void Swap();
  // Takes the window off the screen at once (quitting: the teardown that follows is unseen).
  void Hide();
  void ToggleFullscreen();

  glm::ivec2 drawableSize() const;
  glm::ivec2 windowSize() const;
  bool minimised() const { return minimised_; }
  bool vsync() const { return vsync_; }
  // "OpenGL <version> (<renderer>)", for error messages and tests.
  const std::string& description() const { return description_; }

 private:
  Window() = default;
  void ReleaseAll(Input& input);
  void Pause(Engine& engine, bool paused);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  _SDL_GameController* pad_ = nullptr;
  int32_t padId_ = -1;
  uint32_t subsystems_ = 0;
  bool vsync_ = false;
  bool minimised_ = false;
  bool paused_ = false;
  bool pointerHeld_ = false;
  int64_t finger_ = -1;  // the touch that is the primary pointer; -1 when none
  bool fingerDown_ = false;
  glm::vec2 pointer_{0.0f};
  std::bitset<Input::kKeyCount> held_;
  std::string description_;
};

}  // namespace clinic::sdl
