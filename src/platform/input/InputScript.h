#pragma once

#include <cstdint>
#include <deque>

#include <glm/vec2.hpp>

#include "platform/scene/EngineSubsystem.h"
#include "platform/input/Input.h"

namespace clinic {

// Scripted input for headless runs, tests, the autoplay bot and replays: pointer and key
// events queued for given frames, handed to the engine's Input at the start of each of
// those frames. `engine.Subsystem<InputScript>()` makes it (and the Input) on first use.
//
// Frames are numbered as Time::frameCount() reads during them (the first frame is 1). Each
// call has a form for an explicit frame and one for the next frame to run (the current
// frame + 1 when called during a frame). An event for a frame already past is delivered
// on the next frame. Events of the same frame are delivered in the order they were
// scheduled, so a press and a release scheduled for one frame make a tap.
//
// Positions are screen pixels, origin bottom left, y up (as Input reports them).
class InputScript : public EngineSubsystem, private Input::Source {
 public:
  static constexpr SubsystemOrder kOrder = SubsystemOrder::InputScript;
  explicit InputScript(Engine& engine);

  // The frame the next-frame forms schedule for.
  static uint64_t NextFrame();

  // The pointer goes down at `position`.
  void PressAt(uint64_t frame, glm::vec2 position);
  void PressAt(glm::vec2 position) { PressAt(NextFrame(), position); }
  // The pointer moves (held or hovering).
  void MoveTo(uint64_t frame, glm::vec2 position);
  void MoveTo(glm::vec2 position) { MoveTo(NextFrame(), position); }
  // The pointer is released where it was last scheduled to be.
  void Release(uint64_t frame);
  void Release() { Release(NextFrame()); }
  // Down and up at `position` within one frame.
  void Tap(uint64_t frame, glm::vec2 position);
  void Tap(glm::vec2 position) { Tap(NextFrame(), position); }
  // Down at `from` on `frame`; then one even step toward `to` on each of the next `frames`
  // frames (at least 1), released on the last of them, at `to`.
  void Drag(uint64_t frame, glm::vec2 from, glm::vec2 to, int frames);
  void Drag(glm::vec2 from, glm::vec2 to, int frames) { Drag(NextFrame(), from, to, frames); }

  void PressKey(uint64_t frame, Key key);
  void PressKey(Key key) { PressKey(NextFrame(), key); }
  void ReleaseKey(uint64_t frame, Key key);
  void ReleaseKey(Key key) { ReleaseKey(NextFrame(), key); }
  // Down and up within one frame.
  void TapKey(uint64_t frame, Key key);
  void TapKey(Key key) { TapKey(NextFrame(), key); }
  // Down on `frame`, up `frames` frames later (at least 1).
  void HoldKey(uint64_t frame, Key key, int frames);
  void HoldKey(Key key, int frames) { HoldKey(NextFrame(), key, frames); }

  // Nothing is waiting to be delivered.
  bool empty() const { return queue_.empty(); }
  // The last frame something is scheduled for (0 when empty).
  uint64_t lastScheduledFrame() const { return queue_.empty() ? 0 : queue_.back().frame; }
  // Drops everything not yet delivered.
  void Clear() { queue_.clear(); }

 private:
  enum class Type : uint8_t { Down, Move, Up, KeyDown, KeyUp };
  struct Scheduled {
    uint64_t frame;
    Type type;
    Key key;
    glm::vec2 position;
  };

  void Schedule(uint64_t frame, Type type, Key key, glm::vec2 position);
  void FeedFrame(uint64_t frame, Input& input) override;

  std::deque<Scheduled> queue_;  // by frame, then scheduling order
  glm::vec2 lastPosition_{0.0f};
};

}  // namespace clinic
