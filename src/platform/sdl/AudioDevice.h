#pragma once

#include <cstdint>

namespace clinic::sdl {

// The sound output: an SDL audio device playing silence for now (the game has no sounds
// yet), so the device is claimed and the mixer can be added later. Having no audio device
// (none on the machine, SDL_AUDIODRIVER unusable) is fine: open() then reads false.
class AudioDevice {
 public:
  AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
  ~AudioDevice();

  bool open() const { return device_ != 0; }

 private:
  uint32_t device_ = 0;
  bool started_ = false;
};

}  // namespace clinic::sdl
