#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "app/FrameTimes.h"
#include "platform/scene/Engine.h"

namespace clinic {

// Steps the engine at a fixed 60 frames a second until the frame budget is spent or the
// process is asked to stop (SIGINT, SIGTERM), then takes the quit path. Headless it runs
// as fast as the CPU allows; otherwise each frame is paced to real time.
class GameLoop {
 public:
  static constexpr double kFrameTime = 1.0 / 60.0;

  // Installs the SIGINT / SIGTERM handlers that ask the loop to stop.
  static void InstallSignalHandlers();
  static bool StopRequested();
  static void RequestStop();

  // Returns the number of frames run. With `times` each frame's wall-clock time (the
  // engine's frame alone, not the pacing) is added to it. With `frameTime` each frame
  // advances the game by what it returns (a replay's recorded steps) instead of kFrameTime.
  static int64_t Run(Engine& engine, std::optional<int64_t> maxFrames, bool paced, FrameTimes* times = nullptr,
                     const std::function<double()>& frameTime = {});
};

}  // namespace clinic
