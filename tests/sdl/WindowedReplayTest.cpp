// Recordings play back the same in a window and headless: one made headless moves the
// player the same way in the window, and one of a window running free (every frame as long
// as it happened to take) replays headless to the same save and the same report.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <set>
#include <sstream>
#include <string>
#include <thread>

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

// What --print-prefs prints for `data`, but for the wall-clock time of the quit.
std::string SavedState(const fs::path& dir, const fs::path& data) {
  const fs::path out = dir / "prefs.txt";
  std::string command = std::string(CLINIC_BINARY) + " --print-prefs --data-dir '" + data.string() + "' > '" +
                        out.string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::istringstream lines(ReadFile(out));
  std::string kept;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("QuitTime_\t", 0) != 0) kept += line + "\n";
  }
  return kept;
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

// The bot plays in a window that runs free for a few seconds, recorded, until it is asked to
// stop (as a player's system would ask it); the recording, replayed headless (and in the
// window again) on a copy of the same save, ends in the same saved state and the same report.
TEST(WindowedReplayTest, FreeRunningWindowedPlayReplaysHeadlessToTheSameSaveAndReport) {
  apptest::TempFolder folder("clinic-free-window-replay");
  const fs::path& dir = folder.path();
  ASSERT_EQ(apptest::RunClinic(dir, {"--headless", "--seconds", "30", "--data-dir", (dir / "seen").string()}).exitCode, 0);
  for (const char* copy : {"window", "headless", "again"}) fs::copy(dir / "seen", dir / copy, fs::copy_options::recursive);

  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const pid_t pid = apptest::SpawnClinic({"--autoplay", "--record", (dir / "window.replay").string(), "--report",
                                          (dir / "window.json").string(), "--data-dir", (dir / "window").string()},
                                         "/dev/null", dir / "window.err");
  ASSERT_GT(pid, 0);
  int status = 0;
  bool exited = false;
  for (int i = 0; i < 100 && !exited; ++i) {  // ten seconds of play, unless it could not start
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    exited = waitpid(pid, &status, WNOHANG) == pid;
  }
  if (!exited) {
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
  }
  const std::string err = ReadFile(dir / "window.err");
  if (exited && err.find("OpenGL") != std::string::npos) GTEST_SKIP() << "no offscreen OpenGL context: " << err;
  ASSERT_FALSE(exited) << "the window ran until asked to stop: " << err;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;

  // The frames took as long as they happened to: the recording holds many different steps.
  std::set<std::string> steps;
  std::istringstream lines(ReadFile(dir / "window.replay"));
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("step ", 0) == 0) steps.insert(line);
  }
  EXPECT_GE(steps.size(), 10u) << "frame times of a window running free";

  const auto headless = apptest::RunClinic(dir, {"--headless", "--replay", (dir / "window.replay").string(), "--report",
                                                 (dir / "headless.json").string(), "--data-dir",
                                                 (dir / "headless").string()});
  ASSERT_EQ(headless.exitCode, 0) << headless.err;

  const std::string windowReport = ReadFile(dir / "window.json");
  EXPECT_NE(windowReport.find("\"places_visited\": [\""), std::string::npos) << "the bot got somewhere: " << windowReport;
  EXPECT_EQ(WithoutWallTime(ReadFile(dir / "headless.json")), WithoutWallTime(windowReport));
  const std::string saved = SavedState(dir, dir / "window");
  EXPECT_NE(saved.find("Currency_Cash"), std::string::npos) << saved;
  EXPECT_EQ(SavedState(dir, dir / "headless"), saved);

  const auto again = apptest::RunClinic(dir, {"--replay", (dir / "window.replay").string(), "--report",
                                              (dir / "again.json").string(), "--data-dir", (dir / "again").string()});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(WithoutWallTime(ReadFile(dir / "again.json")), WithoutWallTime(windowReport)) << "replayed in the window";
  EXPECT_EQ(SavedState(dir, dir / "again"), saved);
}

}  // namespace
}  // namespace clinic
