#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/AnimationCurve.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

namespace clinic {

class Component;
class GameObject;
class Transform;

// A call made by name when a clip's clock passes `time`: every component of the playing
// object that registered `method` (MethodTable) receives it, with `arg` when the method takes
// one. For an Animation clip `time` is in seconds; for an Animator state it is normalised
// (0 = start, 1 = end of the state's clip).
struct AnimationEvent {
  float time = 0.0f;
  std::string method;
  MethodArg arg;
};

// One clip of keyed animation, a plain value: a name, a length in seconds, a loop flag, float
// curves bound to nodes and properties, and events. A component that plays clips holds them
// by value, so an instantiated copy carries its own clips and animates its own nodes.
//
// A curve is bound by a path relative to the playing object's node: "" is the node itself,
// "Panel/Icon" walks direct children by name. The property is one float channel of the node:
//   Active            the node's active flag (GameObject::SetActive, on when the key is > 0.5)
//   Position X/Y/Z    one axis of the local position
//   Scale X/Y/Z       one axis of the local scale
//   Color R/G/B/A     one channel of the first component at the node implementing IColorTarget
//   Fill              the fill amount of the first component implementing IFillTarget
// A binding whose node or component is missing is skipped.
class AnimationClip {
 public:
  enum class Property : uint8_t {
    Active,
    PositionX,
    PositionY,
    PositionZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    ColorR,
    ColorG,
    ColorB,
    ColorA,
    Fill,
  };
  struct Curve {
    std::string path;
    Property property = Property::Active;
    AnimationCurve curve;
  };

  AnimationClip() = default;
  AnimationClip(std::string name, float length = 1.0f, bool loop = false)
      : name(std::move(name)), length(length), loop(loop) {}

  std::string name;
  float length = 1.0f;  // seconds
  bool loop = false;    // wraps at the end instead of stopping

  // Binds a curve to (path, property), replacing an earlier curve of the same binding.
  AnimationClip& SetCurve(std::string path, Property property, AnimationCurve curve);
  const std::vector<Curve>& curves() const { return curves_; }
  void ClearCurves() { curves_.clear(); }

  // Adds an event; the list stays in time order (events at equal times keep their order).
  AnimationClip& AddEvent(float time, std::string method, MethodArg arg = {});
  const std::vector<AnimationEvent>& events() const { return events_; }
  void ClearEvents() { events_.clear(); }

  // The node a path leads to from `root` ("" is root itself); nullptr if there is none.
  static Transform* ResolvePath(Transform& root, std::string_view path);
  // Writes one keyed value to a node. Active changes run the node's OnEnable / OnDisable
  // before this returns.
  static void Apply(Transform& node, Property property, float value);

 private:
  std::vector<Curve> curves_;
  std::vector<AnimationEvent> events_;
};

// The most passes of one looping clip whose events fire in a single frame (a very short
// looping clip under a long frame); later passes of that frame fire nothing.
inline constexpr int kMaxEventPassesPerFrame = 100;

// Walks the events a clip clock passed while it moved from `from` to `to`. The clock is
// unwrapped: pass k of a clip of length `period` covers [k·period, (k+1)·period), and an
// event at time e of the clip lies at k·period + e in every pass. Events fire in time order
// across passes and in list order within a pass, each once per pass. The window is
// [from, to), or [from, to] when `throughEnd` (a clip that stops this frame fires its events
// at its very end). `events()` gives the current list, or nullptr to stop; it is asked again
// after every call, so handlers may change what is playing. `fire(event)` returning false
// stops the walk.
template <class Events, class Fire>
void WalkPassedEvents(double period, double from, double to, bool throughEnd, Events&& events, Fire&& fire) {
  if (!(period > 0.0) || !(to >= from)) return;
  // An event at the very end of pass k lies at (k + 1)·period, where pass k + 1 begins.
  const double firstPass = std::max(0.0, std::floor(from / period) - 1.0);
  double lastPass = throughEnd ? std::ceil(to / period) - 1.0 : std::floor(to / period);
  lastPass = std::min(lastPass, firstPass + kMaxEventPassesPerFrame);
  for (double k = firstPass; k <= lastPass; k += 1.0) {
    for (size_t i = 0;; ++i) {
      const std::vector<AnimationEvent>* list = events();
      if (!list || i >= list->size()) break;
      const AnimationEvent& e = (*list)[i];
      const double at = k * period + std::clamp(static_cast<double>(e.time), 0.0, period);
      const bool inside = at >= from && (at < to || (throughEnd && at <= to));
      if (inside && !fire(e)) return;
    }
  }
}

// Delivers animation events to the components of an object. Holds reusable buffers, so a
// player that keeps one allocates nothing per event once warmed up. Its owner holds it as
// Runtime<AnimationEventSender>: a copy of the owner starts with empty buffers.
class AnimationEventSender {
 public:

  // Calls `event.method` on every component of `target` that registered it, in component
  // order. Returns false as soon as the object `owner` (the playing component) is gone, so
  // the caller knows not to touch itself any more. A send made from inside a handler of
  // another send of the same sender is dropped.
  bool Send(GameObject& target, const AnimationEvent& event, Handle owner);

 private:
  struct Call {
    Ref<Component> target;
    const MethodTable::Method* method;
  };
  std::vector<Component*> components_;
  std::vector<Call> calls_;
  MethodArg arg_;           // the event's argument, unless it is text
  MethodArg text_{std::string()};  // a text argument: always holds text, so its buffer is reused
  bool busy_ = false;
};

}  // namespace clinic
