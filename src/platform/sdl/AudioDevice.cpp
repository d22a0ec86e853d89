#include "platform/sdl/AudioDevice.h"

#include <dlfcn.h>

#include <cstring>

#include <SDL.h>

namespace clinic::sdl {
namespace {
void Silence(void* /*user*/, Uint8* stream, int length) { std::memset(stream, 0, static_cast<size_t>(length)); }

extern "C" void SayNothing(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                           const char* /*format*/, ...) {}

// On a machine without a sound card the ALSA library prints every failed probe on stderr
// by itself, while the game simply runs silent. Give the library a handler that says
// nothing before SDL loads it; SDL's own load then finds the same library with the handler
// in place. The library stays loaded for the rest of the run.
void QuietAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!alsa) return;  // no ALSA here: nothing to quiet
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&SayNothing);
}
}  // namespace

AudioDevice::AudioDevice() {
  QuietAlsa();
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
  if (device_ == 0) {
    // No device: the game runs silent and holds no sound system, so quitting does not wait
    // for one to shut down.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    started_ = false;
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

AudioDevice::~AudioDevice() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace clinic::sdl
