/*
 * Keeps a clip clock: Play finds a clip by name and restarts the time, and Update advances it
 * until the clip ends or wraps.
 */
#include "platform/Animation.h"

#include "platform/Time.h"

namespace clinic {

const Animation::Clip* Animation::Find(std::string_view clip) const {
  for (const Clip& c : clips) {
    if (c.name == clip) return &c;
  }
  return nullptr;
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
  const Clip* c = Find(clip);
  if (!c) return false;
  // The distance from the first element is the clip's index.
  playing_ = static_cast<int>(c - clips.data());
  time_ = 0.0f;
  return true;
}

void Animation::Stop() {
  playing_ = -1;
  time_ = 0.0f;
}

void Animation::Update() {
  const Clip* clip = current();
  if (!clip) return;
  time_ += Time::deltaTime();
  if (time_ >= clip->length) {
    // A 1 second loop at time 2.5 wraps to 0.5. With length 0 the subtraction would never finish,
    // so such a clip ends instead.
    if (clip->loop && clip->length > 0.0f) {
      while (time_ >= clip->length) time_ -= clip->length;
    } else {
      // Unlike Stop, this leaves time_ where the clip ended.
      playing_ = -1;
    }
  }
}

}  // namespace clinic
