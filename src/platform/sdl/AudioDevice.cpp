#include "platform/sdl/AudioDevice.h"

#include <cstring>

#include <SDL.h>

namespace clinic::sdl {
namespace {
void Silence(void* /*user*/, Uint8* stream, int length) { std::memset(stream, 0, static_cast<size_t>(length)); }
}  // namespace

AudioDevice::AudioDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  started_ = true;
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;  // silence is all zero bytes in this format
  want.channels = 2;
  want.samples = 1024;
  want.callback = &Silence;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
}

AudioDevice::~AudioDevice() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace clinic::sdl
