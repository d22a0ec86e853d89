/*
 * Turns queued raw events into one fixed snapshot per frame and answers static queries from it.
 * The Queue functions only append to `pending_`; OnFrameStart first lets the sources append
 * theirs, then folds the list into `state_` and empties it. Queries find the current engine's
 * Input on each call and fall back to a neutral value without one. The screen size bypasses the
 * queue and changes at once.
 */
#include "platform/input/Input.h"

#include <algorithm>

#include "platform/scene/Engine.h"
#include "platform/time/Time.h"

namespace clinic {

Input::Input(Engine& engine) : EngineSubsystem(engine) {
  pending_.reserve(16);
}

const Input* Input::Find() {
  const Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->FindSubsystem<Input>() : nullptr;
}

size_t Input::IndexOf(Key key) {
  const auto index = static_cast<size_t>(key);
  // An out-of-range value, Key::Count included, shares slot 0 with None, so the bitset lookups
  // cannot throw. The slot stays clear because QueueKeyDown and QueueKeyUp drop index 0.
  return index < kKeyCount ? index : 0;  // Key::None is never pressed
}

bool Input::GetPointerDown() {
  const Input* in = Find();
  return in && in->state_.pointerDown;
}

bool Input::GetPointer() {
  const Input* in = Find();
  return in && in->state_.pointer;
}

bool Input::GetPointerUp() {
  const Input* in = Find();
  return in && in->state_.pointerUp;
}

glm::vec3 Input::pointerPosition() {
  const Input* in = Find();
  return in ? glm::vec3(in->state_.pointerPosition, 0.0f) : glm::vec3(0.0f);
}

glm::vec3 Input::pointerPressPosition() {
  const Input* in = Find();
  return in ? glm::vec3(in->state_.pressPosition, 0.0f) : glm::vec3(0.0f);
}

bool Input::GetKeyDown(Key key) {
  const Input* in = Find();
  return in && in->state_.keyDown.test(IndexOf(key));
}

bool Input::GetKey(Key key) {
  const Input* in = Find();
  return in && in->state_.key.test(IndexOf(key));
}

bool Input::GetKeyUp(Key key) {
  const Input* in = Find();
  return in && in->state_.keyUp.test(IndexOf(key));
}

int Input::screenWidth() {
  const Input* in = Find();
  return in ? in->width_ : kDefaultScreenWidth;
}

int Input::screenHeight() {
  const Input* in = Find();
  return in ? in->height_ : kDefaultScreenHeight;
}

void Input::SetScreenSize(int width, int height) {
  if (Engine* engine = Engine::CurrentOrNull()) engine->Subsystem<Input>().Resize(width, height);
}

void Input::Resize(int width, int height) {
  // At least one pixel a side, so code that divides by a scale made from the size never meets
  // zero: Resize(0, 720) stores 1 × 720.
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

void Input::QueuePointerDown(glm::vec2 position) {
  pending_.push_back({RawEvent::Type::PointerDown, Key::None, position});
}

void Input::QueuePointerMove(glm::vec2 position) {
  pending_.push_back({RawEvent::Type::PointerMove, Key::None, position});
}

void Input::QueuePointerUp(glm::vec2 position) {
  pending_.push_back({RawEvent::Type::PointerUp, Key::None, position});
}

void Input::QueueKeyDown(Key key) {
  if (IndexOf(key) != 0) pending_.push_back({RawEvent::Type::KeyDown, key, glm::vec2(0.0f)});
}

void Input::QueueKeyUp(Key key) {
  if (IndexOf(key) != 0) pending_.push_back({RawEvent::Type::KeyUp, key, glm::vec2(0.0f)});
}

void Input::AddSource(Source& source) {
  // A source listed twice would be fed twice in each frame, so a repeated add does nothing.
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void Input::RemoveSource(Source& source) { std::erase(sources_, &source); }

void Input::OnFrameStart() {
  const uint64_t frame = Time::frameCount();
  // Sources run before the fold below, so what they queue counts for this very frame. The loop
  // goes by index because a source may add another while being fed, and growing the vector would
  // invalidate iterators.
  for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->FeedFrame(frame, *this);

  State& s = state_;
  // Only the one-frame edges are cleared; the held flags and both positions carry over from the
  // frame before.
  s.pointerDown = false;
  s.pointerUp = false;
  s.keyDown.reset();
  s.keyUp.reset();
  for (const RawEvent& e : pending_) {
    switch (e.type) {
      case RawEvent::Type::PointerDown:
        s.pointerPosition = e.position;
        // A second down while held still moves the pointer but leaves the press position and the
        // edge alone. If a held pointer goes up and then down in one frame, all three flags end up
        // true, a case EventSystem handles apart.
        if (!s.pointer) {
          s.pointer = true;
          s.pointerDown = true;
          s.pressPosition = e.position;
        }
        break;
      case RawEvent::Type::PointerMove:
        s.pointerPosition = e.position;
        break;
      case RawEvent::Type::PointerUp:
        s.pointerPosition = e.position;
        if (s.pointer) {
          s.pointer = false;
          s.pointerUp = true;
        }
        break;
      case RawEvent::Type::KeyDown: {
        const size_t k = IndexOf(e.key);
        if (!s.key.test(k)) {
          s.key.set(k);
          s.keyDown.set(k);
        }
        break;
      }
      case RawEvent::Type::KeyUp: {
        const size_t k = IndexOf(e.key);
        // An up counts only for a held key, so a stray release gives no edge.
        if (s.key.test(k)) {
          s.key.reset(k);
          s.keyUp.set(k);
        }
        break;
      }
    }
  }
  pending_.clear();
}

}  // namespace clinic
