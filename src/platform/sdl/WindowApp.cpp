#include "platform/sdl/WindowApp.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include <SDL.h>

#include "platform/scene/Engine.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "platform/sdl/AudioDevice.h"
#include "platform/sdl/PngWriter.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Window.h"

namespace clinic::sdl {
namespace {

constexpr double kFixedFrame = 1.0 / 60.0;
constexpr double kLongestFrame = 0.25;  // a stall (a dragged window) counts as this much
// While minimised the loop sleeps in slices this long, so a stop signal is seen soon.
constexpr int kMinimisedWaitMs = 16;

const Window* openWindow = nullptr;

// Marks the window open for as long as it lives.
struct OpenMark {
  explicit OpenMark(const Window& w) { openWindow = &w; }
  ~OpenMark() { openWindow = nullptr; }
  OpenMark(const OpenMark&) = delete;
  OpenMark& operator=(const OpenMark&) = delete;
};

int Loop(Engine& engine, const WindowOptions& options) {
  const bool capture = !options.screenshot.empty();
  std::optional<int64_t> frames = options.frames;
  if (capture) frames = std::max<int64_t>(frames.value_or(1), 1);

  Window::Options windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.fullscreen = options.fullscreen;
  windowOptions.vsync = options.vsync;
  windowOptions.gamepads = !capture;
  std::string error;
  std::unique_ptr<Window> window = Window::Open(windowOptions, error);
  if (!window) {
    std::fprintf(stderr, "clinic: cannot open the window: %s\n", error.c_str());
    return 1;
  }
  const OpenMark open(*window);
  std::unique_ptr<Renderer> renderer = Renderer::Create(Renderer::Options{}, error);
  if (!renderer) {
    std::fprintf(stderr, "clinic: cannot draw with %s: %s\n", window->description().c_str(), error.c_str());
    return 1;
  }
  if (!renderer->warning().empty()) std::fprintf(stderr, "clinic: %s\n", renderer->warning().c_str());
  std::optional<AudioDevice> audio;
  if (!capture) audio.emplace();

  constexpr int64_t kDrawnBeforeCapture = 3;
  using Clock = std::chrono::steady_clock;
  Input& input = engine.Subsystem<Input>();
  const bool fixedStep = frames.has_value();
  auto last = Clock::now();
  auto nextFrame = last;
  double delta = kFixedFrame;
  int64_t done = 0;
  bool captured = false;
  std::vector<uint8_t> pixels;
  while (!frames || done < *frames) {
    if (options.stopRequested && options.stopRequested()) break;
    if (!window->PumpEvents(engine)) break;
    if (window->minimised() && !capture) {
      window->WaitForEvents(kMinimisedWaitMs);
      last = nextFrame = Clock::now();
      continue;
    }
    const glm::ivec2 size = window->drawableSize();
    if (size.x != input.width() || size.y != input.height()) input.Resize(size.x, size.y);

    engine.Frame(options.frameTime ? options.frameTime() : fixedStep ? kFixedFrame : delta);
    ++done;
    if (engine.quitting()) break;
    // A stop asked for during the frame quits now, without drawing and swapping first.
    if (options.stopRequested && options.stopRequested() && !capture) break;
    // A capture shows only its last frame: the ones long before it are played, not drawn
    // (the game is the same either way), so a picture ten minutes into play takes seconds.
    if (capture && done + kDrawnBeforeCapture < *frames) continue;
    renderer->Render(engine, size.x, size.y);
    if (capture && done == *frames) {
      Renderer::ReadPixels(size.x, size.y, pixels);
      std::string why;
      if (!PngWriter::Write(options.screenshot, size.x, size.y, pixels, &why)) {
        std::fprintf(stderr, "clinic: cannot write the screenshot %s: %s\n", options.screenshot.string().c_str(),
                     why.c_str());
        return 1;
      }
      captured = true;
      break;
    }
    window->Swap();

    if (!window->vsync() && !fixedStep) {
      const int rate = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : 60;
      nextFrame += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
      const auto now = Clock::now();
      if (nextFrame > now) {
        std::this_thread::sleep_until(nextFrame);
      } else if (now - nextFrame > std::chrono::milliseconds(250)) {
        nextFrame = now;  // far behind: do not race to catch up
      }
    }
    const auto now = Clock::now();
    delta = std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, kLongestFrame);
    last = now;
  }
  // Quitting: the game saves first, and the window leaves the screen at once; closing the
  // renderer, the window and the sound (which can take a while) follows out of sight.
  engine.Quit();
  window->Hide();
  if (capture && !captured) {
    std::fprintf(stderr, "clinic: stopped after %lld of %lld frames: no screenshot written\n",
                 static_cast<long long>(done), static_cast<long long>(*frames));
    return 1;
  }
  return 0;
}

}  // namespace

int RunWindowed(Engine& engine, const WindowOptions& options) {
  const int code = Loop(engine, options);
  engine.Quit();
  SDL_Quit();
  return code;
}

bool WindowOpen() { return openWindow != nullptr; }

bool ParseWindowSize(std::string_view text, int& width, int& height) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  const auto side = [](std::string_view part, int& out) {
    int value = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (ec != std::errc() || end != part.data() + part.size() || part.empty()) return false;
    if (value < 1 || value > 16384) return false;
    out = value;
    return true;
  };
  int w = 0, h = 0;
  if (!side(text.substr(0, x), w) || !side(text.substr(x + 1), h)) return false;
  width = w;
  height = h;
  return true;
}

}  // namespace clinic::sdl
