#pragma once

#include <cstdint>
#include <optional>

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

  // Returns the number of frames run.
  static int64_t Run(Engine& engine, std::optional<int64_t> maxFrames, bool paced);
};

}  // namespace clinic
