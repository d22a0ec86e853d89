#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace clinic {

// What the command line asked for.
struct AppOptions {
  bool headless = false;
  std::optional<int64_t> frames;    // stop after this many frames
  std::optional<double> seconds;    // stop after this much game time
  std::filesystem::path dataDir;    // resolved: --data-dir, else the player's data folder
  uint64_t seed = 0;
  bool seedGiven = false;
  bool printPrefs = false;
};

}  // namespace clinic
