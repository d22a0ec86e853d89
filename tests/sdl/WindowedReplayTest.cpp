// A recording made headless plays back in the window the same way: the same places in the
// same order, the player ending on the very same spot.
#include <gtest/gtest.h>

#include <string>

#include "app/AppTestSupport.h"

namespace clinic {
namespace {

namespace fs = std::filesystem;
using apptest::ReadFile;

// The report without the one line that must differ: how long the run took.
std::string WithoutWallTime(std::string report) {
  const size_t at = report.find("\"wall_seconds\": ");
  if (at == std::string::npos) return report;
  return report.erase(at, report.find(',', at) - at);
}

TEST(WindowedReplayTest, AHeadlessRecordingMovesThePlayerTheSameWayInTheWindow) {
  apptest::TempFolder folder("clinic-windowed-replay");
  const fs::path& dir = folder.path();
  // A later launch, so play starts at the prompt (the intro is seen).
  ASSERT_EQ(apptest::RunClinic(dir, {"--headless", "--seconds", "30", "--data-dir", (dir / "seen").string()}).exitCode, 0);
  for (const char* copy : {"record", "window"}) fs::copy(dir / "seen", dir / copy, fs::copy_options::recursive);

  const auto recorded = apptest::RunClinic(
      dir, {"--headless", "--autoplay", "--frames", "300", "--record", (dir / "bot.replay").string(), "--report",
            (dir / "headless.json").string(), "--data-dir", (dir / "record").string()});
  ASSERT_EQ(recorded.exitCode, 0) << recorded.err;

  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const auto windowed = apptest::RunClinic(dir, {"--replay", (dir / "bot.replay").string(), "--report",
                                                 (dir / "window.json").string(), "--data-dir", (dir / "window").string()});
  if (windowed.exitCode != 0 && windowed.err.find("OpenGL") != std::string::npos) {
    GTEST_SKIP() << "no offscreen OpenGL context: " << windowed.err;
  }
  ASSERT_EQ(windowed.exitCode, 0) << windowed.err;

  const std::string headlessReport = ReadFile(dir / "headless.json");
  ASSERT_NE(headlessReport.find("\"places_visited\": [\""), std::string::npos) << "the bot got somewhere: " << headlessReport;
  EXPECT_EQ(WithoutWallTime(ReadFile(dir / "window.json")), WithoutWallTime(headlessReport));
}

}  // namespace
}  // namespace clinic
