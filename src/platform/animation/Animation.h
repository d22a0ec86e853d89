#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/Runtime.h"

namespace clinic {

// A clip player: named clips (AnimationClip values), one playing at a time, a default clip,
// and a queue of clips to play next.
//
// Each Update the playing clip's clock advances by the frame's game time; then the clip's
// curves are sampled at the new time and written to the nodes they are bound to (paths are
// relative to this component's node), then the events the clock passed fire on the
// components of this object, in time order, each once per pass of a looping clip. A
// non-looping clip that reaches its end applies its last keys, fires its events up to and
// including its end, and stops; the next queued clip then starts from its beginning (sampled
// at once). A looping clip wraps, or, when a clip is queued behind it, ends at the end of its
// current pass. A clip of zero length ends on its first update, without events.
//
// If a handler (an event, or OnEnable/OnDisable run by an Active key) plays, stops or rewinds
// this player, the rest of that frame's sampling and events of the old clip is skipped.
//
// Copies (instantiation) take the clips, the play state and the queue; play state is kept as
// indices, never as pointers into the copied vectors.
class Animation : public ComponentOf<Animation> {
 public:
  using Clip = AnimationClip;

  // Authored.
  std::vector<Clip> clips;
  std::string defaultClip;  // empty: the first clip
  bool playAutomatically = false;  // plays the default clip in Start

  void Start() override;
  void Update() override;

  // Plays the default clip from its start; false when there is none. Drops the queue.
  bool Play();
  // Plays a clip from its start; false (and nothing changes) when there is no such clip.
  // Drops the queue.
  bool Play(std::string_view clip);
  // Plays `clip` when the clips playing and queued before it have ended; at once when
  // nothing plays. False when there is no such clip.
  bool PlayQueued(std::string_view clip);
  // Stops playing and drops the queue; the nodes keep their last sampled values.
  void Stop();
  // Puts the playing clip back to its start (the queue stays).
  void Rewind();
  // Writes the playing clip's curves at the current time to its nodes now.
  void Sample();

  bool isPlaying() const { return playing_ >= 0; }
  bool IsPlaying(std::string_view clip) const;
  const Clip* current() const { return ClipAt(playing_); }
  // Seconds into the playing clip (wrapped into one pass of a looping clip).
  float time() const;
  int queuedCount() const { return static_cast<int>(queue_.size()); }

  // The clip of this name, or nullptr.
  Clip* clip(std::string_view name);
  const Clip* clip(std::string_view name) const;
  const Clip* Find(std::string_view name) const { return clip(name); }

 private:
  const Clip* ClipAt(int index) const {
    return index >= 0 && static_cast<size_t>(index) < clips.size() ? &clips[static_cast<size_t>(index)] : nullptr;
  }
  int IndexOf(std::string_view name) const;
  void Begin(int index);
  // Samples clip `index` at `time`; false when a handler changed what plays or removed us.
  bool SampleAt(int index, float time);

  int playing_ = -1;    // index into clips (copies stay valid)
  double clock_ = 0.0;  // seconds since the clip started, not wrapped: event times of every
                        // pass are measured on it, so each fires exactly once
  unsigned generation_ = 0;  // changes whenever Play, Stop or Rewind changes what plays
  std::vector<int> queue_;   // indices into clips, next first
  Runtime<AnimationEventSender> sender_;
};

}  // namespace clinic
