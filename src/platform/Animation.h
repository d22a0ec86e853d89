#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"

namespace clinic {

// A clip player: named clips with lengths, one playing at a time, a default clip.
// Headless it keeps the clip clock and play state.
class Animation : public ComponentOf<Animation> {
 public:
  struct Clip {
    std::string name;
    float length = 1.0f;
    bool loop = false;
  };

  // Authored.
  std::vector<Clip> clips;
  std::string defaultClip;  // empty: the first clip
  bool playAutomatically = false;

  void Start() override;
  void Update() override;

  // Plays the default clip from its start; false when there is none.
  bool Play();
  bool Play(std::string_view clip);
  void Stop();
  void Rewind() { time_ = 0.0f; }

  bool isPlaying() const { return playing_ >= 0; }
  bool IsPlaying(std::string_view clip) const { return playing_ >= 0 && clips[static_cast<size_t>(playing_)].name == clip; }
  const Clip* current() const { return playing_ >= 0 ? &clips[static_cast<size_t>(playing_)] : nullptr; }
  float time() const { return time_; }
  const Clip* Find(std::string_view clip) const;

 private:
  int playing_ = -1;  // index into clips (copies stay valid)
  float time_ = 0.0f;
};

}  // namespace clinic
