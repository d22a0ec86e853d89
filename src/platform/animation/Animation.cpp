/*
 * Advances one clip at a time on an unwrapped clock, writes its curves to nodes and fires the
 * events the clock passed. Play, PlayQueued and the queue step of Update start clips through
 * Begin, which resets the clock and bumps generation_. Update and SampleAt remember that number
 * and a handle to this component and check them after calls that can run handlers, so the work of
 * a replaced clip or a destroyed player stops in mid-frame.
 */
#include "platform/animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/scene/Transform.h"

namespace clinic {
namespace {

// A time on an unwrapped clock as a time into one pass of a looping clip.
double Wrap(double t, double length) {
  if (!(length > 0.0)) return 0.0;
  const double w = t - std::floor(t / length) * length;
  // Rounding can make the remainder equal to length, as for a tiny negative t; that counts as the
  // start of a pass.
  return w < length ? w : 0.0;
}

}  // namespace

int Animation::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < clips.size(); ++i) {
    if (clips[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

Animation::Clip* Animation::clip(std::string_view name) {
  const int i = IndexOf(name);
  return i >= 0 ? &clips[static_cast<size_t>(i)] : nullptr;
}

const Animation::Clip* Animation::clip(std::string_view name) const { return ClipAt(IndexOf(name)); }

bool Animation::IsPlaying(std::string_view clip) const {
  const Clip* c = current();
  return c != nullptr && c->name == clip;
}

void Animation::Start() {
  if (playAutomatically) Play();
}

bool Animation::Play() {
  if (!defaultClip.empty()) return Play(defaultClip);
  if (clips.empty()) return false;
  return Play(clips.front().name);
}

bool Animation::Play(std::string_view clip) {
  const int index = IndexOf(clip);
  if (index < 0) return false;
  queue_.clear();
  Begin(index);
  return true;
}

bool Animation::PlayQueued(std::string_view clip) {
  const int index = IndexOf(clip);
  if (index < 0) return false;
  if (isPlaying()) {
    queue_.push_back(index);
  } else {
    Begin(index);
  }
  return true;
}

void Animation::Stop() {
  playing_ = -1;
  clock_ = 0.0;
  queue_.clear();
  ++generation_;
}

void Animation::Rewind() {
  clock_ = 0.0;
  ++generation_;
}

float Animation::time() const {
  const Clip* c = current();
  if (!c) return 0.0f;
  return static_cast<float>(c->loop ? Wrap(clock_, c->length) : clock_);
}

void Animation::Sample() {
  if (ClipAt(playing_)) SampleAt(playing_, time());
}

void Animation::Begin(int index) {
  playing_ = index;
  clock_ = 0.0;
  ++generation_;
}

bool Animation::SampleAt(int index, float time) {
  const Handle self = handle();
  const unsigned generation = generation_;
  // The clip is looked up again for every curve: an Active key runs OnEnable / OnDisable,
  // and those may change the clip list.
  for (size_t i = 0;; ++i) {
    const Clip* c = ClipAt(index);
    if (!c || i >= c->curves().size()) break;
    const Clip::Curve& curve = c->curves()[i];
    Transform* node = AnimationClip::ResolvePath(transform(), curve.path);
    if (!node) continue;
    AnimationClip::Apply(*node, curve.property, curve.curve.Evaluate(time));
    // The handle is tested first: generation_ may be read only while this component still exists.
    if (!Object::Resolve(self) || generation_ != generation) return false;
  }
  return true;
}

void Animation::Update() {
  const int index = playing_;
  const Clip* c = ClipAt(index);
  if (!c) {
    playing_ = -1;  // the clip list shrank under it
    return;
  }
  const Handle self = handle();
  const unsigned generation = generation_;
  const double length = c->length;
  const double from = clock_;
  double to = from + std::max(0.0, static_cast<double>(Time::deltaTime()));
  bool ends = false;
  if (!(length > 0.0)) {
    ends = true;
    to = from;
  } else if (!c->loop || !queue_.empty()) {
    // A looping clip with a clip queued behind it ends with its current pass.
    const double end = c->loop ? (std::floor(from / length) + 1.0) * length : length;
    // With length 2 and from 4.5, a looping clip's end is (2 + 1) * 2 = 6, and a step to 6.1 is
    // cut back to 6.
    if (to >= end) {
      ends = true;
      to = end;
    }
  }
  // At the end the time is length itself: Wrap(6, 2) would give 0 and sample the first keys
  // instead of the last.
  const float now = static_cast<float>(ends ? length : c->loop ? Wrap(to, length) : to);
  clock_ = to;  // handlers see the new time

  // Curves come before events, so event handlers find the nodes already posed for the new time.
  if (!SampleAt(index, now)) return;
  bool interrupted = false;
  WalkPassedEvents(
      length, from, to, ends,
      [this, index]() -> const std::vector<AnimationEvent>* {
        const Clip* clip = ClipAt(index);
        return clip ? &clip->events() : nullptr;
      },
      [&](const AnimationEvent& e) {
        // `this` may be gone once Send returns false.
        if (!sender_.Send(gameObject(), e, self) || generation_ != generation) {
          interrupted = true;
          return false;
        }
        return true;
      });
  if (interrupted) return;

  if (!ends) return;
  // Time beyond the end is not carried over: the next clip starts at 0 through Begin.
  playing_ = -1;
  clock_ = 0.0;
  ++generation_;
  while (!queue_.empty()) {
    const int next = queue_.front();
    queue_.erase(queue_.begin());
    // Queued indices are checked only now; one that no longer fits the clip list is skipped.
    if (ClipAt(next)) {
      Begin(next);
      // Poses the nodes in this frame. Events at time 0 wait for the first Update that moves the
      // clock, as its window includes 0.
      SampleAt(next, 0.0f);
      return;
    }
  }
}

}  // namespace clinic
