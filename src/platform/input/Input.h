#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/EngineSubsystem.h"

namespace clinic {

// The keys the game reads (desktop play and debugging).
enum class Key : uint8_t {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Tab, Backspace,
  LeftShift, RightShift, LeftControl, RightControl,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

// The player's input as the game sees it: the primary pointer (a finger, or the mouse's
// left button) and the keyboard.
//
// Backends (the window, the scripted input of headless runs) queue raw events at any time;
// at the start of each frame (OnFrameStart, before any Start or Update) the queued events
// are folded into the frame's state, in the order they were queued. The state then stays
// the same for the whole frame, so every component reads the same values. Events queued
// during a frame belong to the next one.
//
// Per frame:
// - GetPointerDown: the pointer went down during the frame.
// - GetPointerUp: the pointer was released during the frame.
// - GetPointer: the pointer is held once the frame's events are applied. A tap inside one
//   frame (down, then up) reads down and up both true and held false.
// - Keys likewise: GetKeyDown, GetKey, GetKeyUp.
// A down while already held, or an up while not held, is ignored.
//
// Positions are in screen pixels, origin at the bottom left, y up, z 0. The screen size is
// the backend's window size (headless: settable, 1080 × 1920 portrait by default).
//
// The state belongs to the engine, not to a scene: it survives scene loads. Gameplay
// reads it through the static functions, which look at the current engine's Input (and
// read as nothing pressed, at the default screen size, when there is none).
class Input : public EngineSubsystem {
 public:
  static constexpr SubsystemOrder kOrder = SubsystemOrder::Input;
  static constexpr int kDefaultScreenWidth = 1080;
  static constexpr int kDefaultScreenHeight = 1920;
  static constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);

  // Something that queues events just before each frame's state is fixed (the scripted
  // input, a window's event pump). A source must outlive the Input it is added to, or
  // remove itself first.
  class Source {
   public:
    virtual ~Source() = default;
    // Called at the start of frame `frame` (as Time::frameCount() reads during it).
    virtual void FeedFrame(uint64_t frame, Input& input) = 0;
  };

  // What one frame sees.
  struct State {
    bool pointerDown = false;  // went down this frame
    bool pointer = false;      // held
    bool pointerUp = false;    // released this frame
    glm::vec2 pointerPosition{0.0f};
    glm::vec2 pressPosition{0.0f};  // where the latest press went down
    std::bitset<kKeyCount> keyDown;
    std::bitset<kKeyCount> key;
    std::bitset<kKeyCount> keyUp;
  };

  explicit Input(Engine& engine);

  // ---- Gameplay: the current engine's input. ----
  static bool GetPointerDown();
  static bool GetPointer();
  static bool GetPointerUp();
  static glm::vec3 pointerPosition();
  static glm::vec3 pointerPressPosition();
  static bool GetKeyDown(Key key);
  static bool GetKey(Key key);
  static bool GetKeyUp(Key key);
  static int screenWidth();
  static int screenHeight();
  // Takes effect at once (a backend calls it between frames); sizes below 1 become 1.
  static void SetScreenSize(int width, int height);

  // ---- Backends. ----
  void QueuePointerDown(glm::vec2 position);
  void QueuePointerMove(glm::vec2 position);
  void QueuePointerUp(glm::vec2 position);
  void QueueKeyDown(Key key);
  void QueueKeyUp(Key key);
  void AddSource(Source& source);
  void RemoveSource(Source& source);
  void Resize(int width, int height);

  const State& state() const { return state_; }
  int width() const { return width_; }
  int height() const { return height_; }

  void OnFrameStart() override;

 private:
  struct RawEvent {
    enum class Type : uint8_t { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
    Type type;
    Key key;
    glm::vec2 position;
  };
  static const Input* Find();
  static size_t IndexOf(Key key);

  State state_;
  std::vector<RawEvent> pending_;
  std::vector<Source*> sources_;
  int width_ = kDefaultScreenWidth;
  int height_ = kDefaultScreenHeight;
};

}  // namespace clinic
