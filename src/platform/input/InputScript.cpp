/*
 * Plays back pointer and key events at chosen frames. Each scheduling call ends in Schedule, which
 * keeps `queue_` sorted by frame; the Input then calls FeedFrame at its own frame start, and due
 * events move into its pending list in time for that frame. The pointer calls also share
 * `lastPosition_`, so they should be made in the order they are to happen.
 */
#include "platform/input/InputScript.h"

#include <algorithm>

#include "platform/scene/Engine.h"
#include "platform/time/Time.h"

namespace clinic {

// The Input pulls the script's events from its own frame start, so the order of the two
// in the engine's subsystem list does not matter.
InputScript::InputScript(Engine& engine) : EngineSubsystem(engine) { engine.Subsystem<Input>().AddSource(*this); }

uint64_t InputScript::NextFrame() { return Time::frameCount() + 1; }

void InputScript::Schedule(uint64_t frame, Type type, Key key, glm::vec2 position) {
  // The current frame's input is already fixed, so the next frame is the earliest that can still
  // receive an event.
  frame = std::max(frame, NextFrame());
  // The upper bound lies behind events of an equal frame, which keeps a tap's press ahead of its
  // release.
  const auto at = std::upper_bound(queue_.begin(), queue_.end(), frame,
                                   [](uint64_t f, const Scheduled& s) { return f < s.frame; });
  queue_.insert(at, Scheduled{frame, type, key, position});
}

void InputScript::PressAt(uint64_t frame, glm::vec2 position) {
  Schedule(frame, Type::Down, Key::None, position);
  lastPosition_ = position;
}

void InputScript::MoveTo(uint64_t frame, glm::vec2 position) {
  Schedule(frame, Type::Move, Key::None, position);
  lastPosition_ = position;
}

// Uses the position of the latest PressAt or MoveTo call, whichever frame that call was for.
void InputScript::Release(uint64_t frame) { Schedule(frame, Type::Up, Key::None, lastPosition_); }

void InputScript::Tap(uint64_t frame, glm::vec2 position) {
  PressAt(frame, position);
  Release(frame);
}

void InputScript::Drag(uint64_t frame, glm::vec2 from, glm::vec2 to, int frames) {
  // Clamped here as well as in Schedule, or a late drag would collapse. With 10 as the next frame,
  // Drag(5, from, to, 3) presses on 10, moves on 11, 12 and 13 and releases on 13; unclamped, the
  // moves for 6, 7 and 8 would all land on 10.
  frame = std::max(frame, NextFrame());
  frames = std::max(frames, 1);
  PressAt(frame, from);
  for (int i = 1; i <= frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(frames);
    // The last step takes `to` itself, free of rounding error.
    MoveTo(frame + static_cast<uint64_t>(i), i == frames ? to : from + (to - from) * t);
  }
  Release(frame + static_cast<uint64_t>(frames));
}

void InputScript::PressKey(uint64_t frame, Key key) { Schedule(frame, Type::KeyDown, key, glm::vec2(0.0f)); }

void InputScript::ReleaseKey(uint64_t frame, Key key) { Schedule(frame, Type::KeyUp, key, glm::vec2(0.0f)); }

void InputScript::TapKey(uint64_t frame, Key key) {
  PressKey(frame, key);
  ReleaseKey(frame, key);
}

void InputScript::HoldKey(uint64_t frame, Key key, int frames) {
  frame = std::max(frame, NextFrame());
  PressKey(frame, key);
  ReleaseKey(frame + static_cast<uint64_t>(std::max(frames, 1)), key);
}

void InputScript::FeedFrame(uint64_t frame, Input& input) {
  while (!queue_.empty() && queue_.front().frame <= frame) {
    const Scheduled& s = queue_.front();
    switch (s.type) {
      case Type::Down: input.QueuePointerDown(s.position); break;
      case Type::Move: input.QueuePointerMove(s.position); break;
      case Type::Up: input.QueuePointerUp(s.position); break;
      case Type::KeyDown: input.QueueKeyDown(s.key); break;
      case Type::KeyUp: input.QueueKeyUp(s.key); break;
    }
    // Popped last, because `s` refers to the front element.
    queue_.pop_front();
  }
}

}  // namespace clinic
