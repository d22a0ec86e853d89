#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace clinic {

// What the command line asked for.
struct AppOptions {
  bool headless = false;
  bool bench = false;               // --bench: headless, then the frame times on stdout
  std::optional<int64_t> frames;    // stop after this many frames
  std::optional<double> seconds;    // stop after this much game time
  std::optional<double> minutes;    // the same in game minutes
  std::filesystem::path dataDir;    // resolved: --data-dir, else the player's data folder
  uint64_t seed = 0;
  bool seedGiven = false;
  bool printPrefs = false;
  std::filesystem::path recordFile;  // --record: the session's input goes there
  std::filesystem::path replayFile;  // --replay: the session's input comes from there
  std::filesystem::path reportFile;  // --report: JSON written at the end of the run
  bool autoplay = false;             // the bot plays
  bool overview = false;             // --overview: the camera held over the whole clinic
  // Open the first world at once, without the start and loading screens: --skip-start, and
  // implied by --headless, --autoplay, --record and --replay (recordings begin in the world).
  bool skipStart = false;
  int windowWidth = 0;               // --window WxH; 0 × 0 fits a 9:16 portrait to the display
  int windowHeight = 0;
  std::filesystem::path screenshot;  // --screenshot: save the last frame drawn as a PNG and stop
};

}  // namespace clinic
