#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace clinic {
class Engine;
}

namespace clinic::sdl {

// How the app wants its window.
struct WindowOptions {
  // Window size in screen units; any shape works. 0 × 0: the largest 9:16 portrait that
  // fits the display (see Window::DefaultSize).
  int width = 0;
  int height = 0;
  bool fullscreen = false;  // F11 toggles it while playing
  bool vsync = true;  // else (or when the driver refuses) a timer paces the frames at
                      // Time::targetFrameRate() (60 when unset)
  // Stop after this many frames. With a frame limit every frame advances the game by
  // exactly 1/60 s, so frame N shows the same picture on every run; without one each frame
  // advances it by the real time since the last.
  std::optional<int64_t> frames;
  // When set, each frame advances the game by what it returns instead (with or without a
  // frame limit): a replay steps by the times it recorded.
  std::function<double()> frameTime;
  // Non-empty: after drawing the last frame (`frames`, or the first when no limit is
  // given) save it to this PNG file and stop. Only the last few frames of such a run are
  // drawn. Capture runs open no audio device and no game pads. Works with SDL_VIDEODRIVER=offscreen: no display needed.
  std::filesystem::path screenshot;
  // Asked once a frame; true stops the loop (the app's SIGINT / SIGTERM flag).
  std::function<bool()> stopRequested;
};

// Plays the engine's game in a window: each frame the window's events go into the engine
// (see Window), the engine steps one frame, and the renderer draws it; 60 frames a second
// with vsync. Runs until the window is closed, the frame limit is reached, the game quits
// or stopRequested says so; then the quit path runs (engine.Quit()) and SDL is shut down.
//
// Returns 0; or 1, after a line on stderr, when no window with an OpenGL 3.3 core context
// could be opened, or a screenshot was asked for and not written (the file could not be
// written, or the run stopped before the frame).
int RunWindowed(Engine& engine, const WindowOptions& options);

// Whether the game's window is open (from the moment it is opened until it is closed at the
// end of RunWindowed): quit hooks see it still open, as the game saves before closing it.
bool WindowOpen();

// Reads a window size written "WIDTHxHEIGHT" (e.g. "1280x720"; 'X' works too), each side
// 1 … 16384; false, leaving the outputs alone, for anything else.
bool ParseWindowSize(std::string_view text, int& width, int& height);

}  // namespace clinic::sdl
