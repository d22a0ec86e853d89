#include "app/App.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <tuple>

#include <CLI/CLI.hpp>

#include "app/AppOptions.h"
#include "app/Autoplay.h"
#include "app/OverviewCamera.h"
#include "app/DataFolder.h"
#include "app/DataFolderLock.h"
#include "app/FrameTimes.h"
#include "app/GameLoop.h"
#include "services/Analytics.h"
#include "services/DesktopAnalytics.h"
#include "platform/sdl/WindowApp.h"
#include "app/InputRecorder.h"
#include "app/InputReplay.h"
#include "app/PlayReport.h"
#include "content/Content.h"
#include "core/LevelLoad.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/Prefs.h"
#include "platform/base/Random.h"

namespace clinic {
namespace {

constexpr int kUsageError = 2;
constexpr const char* kStoreFile = "prefs.db";
constexpr const char* kAnalyticsFile = "analytics.jsonl";  // one JSON line per design event
constexpr int64_t kBenchFrames = 3600;  // --bench without a length: one minute of game
// How long the last save waits for a write lock someone else holds; frame commits never wait.
constexpr std::chrono::milliseconds kQuitLockWait{250};

// The longest run the command line takes: 1e9 seconds of game, in seconds, minutes or frames.
constexpr double kMaxSeconds = 1e9;
constexpr uint64_t kMaxFrames = 60'000'000'000;

// A whole number written in decimal digits only (no sign, no spaces), at most `max`.
bool ParseWhole(std::string_view text, uint64_t max, uint64_t& value) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && value <= max;
}

// Why a file cannot be written at `file` (empty when it can, as far as can be told without
// writing): the folder it goes into is missing, is not a folder or is not writable, or the
// name is a folder or a file that is not writable.
std::string UnwritableReason(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_directory(file, ec)) return file.string() + " is a folder";
  const std::string cannot = "cannot write " + file.string() + ": ";
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (!fs::exists(folder, ec)) return cannot + "the folder " + folder.string() + " does not exist";
  if (!fs::is_directory(folder, ec)) return cannot + folder.string() + " is not a folder";
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return cannot + "the folder " + folder.string() + " is not writable (" + std::strerror(errno) + ")";
  }
  if (fs::exists(file, ec) && ::access(file.c_str(), W_OK) != 0) return cannot + std::strerror(errno);
  return {};
}

// Keeps one entry on one line: tabs, line breaks and backslashes are written escaped, and
// every other control character or NUL byte as \xHH.
std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
          char hex[5];
          std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
          out += hex;
        } else {
          out += c;
        }
    }
  }
  return out;
}

int PrintPrefs(const AppOptions& options) {
  // Only reads: a damaged store is reported and left for the game to set aside.
  const auto entries = PreferenceStore::ReadFile(options.dataDir / kStoreFile);
  if (!entries) return 1;
  for (const auto& entry : *entries) {
    std::string value;
    if (const auto* i = std::get_if<long long>(&entry.value)) {
      value = std::to_string(*i);
    } else {
      value = Escaped(std::get<std::string>(entry.value));
    }
    std::printf("%s\t%s\n", Escaped(entry.key).c_str(), value.c_str());
  }
  return 0;
}

// The helpers that play, record or report a session. They are set up on the engine before
// the scene loads and the frame loop runs (whichever loop that is), and finished after it.
struct SessionTools {
  InputRecorder* recorder = nullptr;
  PlayReport* report = nullptr;
};

bool SetUpSession(Engine& engine, const AppOptions& options, uint64_t seed,
                  std::optional<InputReplay::Recording> replay, SessionTools& tools, std::string& error) {
  if (replay) engine.Subsystem<InputReplay>().Play(std::move(*replay));
  if (options.overview) engine.Subsystem<OverviewCamera>();
  if (options.autoplay) {
    Autoplay& bot = engine.Subsystem<Autoplay>();
    bot.AddWorld1Play();
  }
  if (!options.recordFile.empty()) {
    tools.recorder = &engine.Subsystem<InputRecorder>();
    if (!tools.recorder->Start(options.recordFile, seed, error)) return false;
  }
  if (!options.reportFile.empty()) {
    tools.report = &engine.Subsystem<PlayReport>();
    tools.report->Begin(seed, Autoplay::World1Tour());
  }
  return true;
}

// After the loop (and its quit path): closes the recording and writes the report.
int FinishSession(const AppOptions& options, SessionTools& tools) {
  int code = 0;
  std::string error;
  if (tools.recorder && !tools.recorder->Finish(error)) {
    std::fprintf(stderr, "clinic: --record: %s\n", error.c_str());
    code = 1;
  }
  if (tools.report && !PlayReport::Write(options.reportFile, tools.report->Collect(), error)) {
    std::fprintf(stderr, "clinic: --report: %s\n", error.c_str());
    code = 1;
  }
  return code;
}

int RunGame(const AppOptions& options, std::optional<InputReplay::Recording> replay) {
  // First of all: a stop asked for while the game is still starting takes the quit path too.
  GameLoop::InstallSignalHandlers();
  std::string error;
  if (!EnsureDataFolder(options.dataDir, error)) {
    std::fprintf(stderr, "clinic: %s\n", error.c_str());
    return 1;
  }
  // Before the store is touched: a second game on the folder would overwrite the first's
  // progress. Held until the process ends.
  bool running = false;
  const auto folderLock = DataFolderLock::Take(options.dataDir, error, running);
  if (!folderLock) {
    std::fprintf(stderr, "clinic: %s%s\n", error.c_str(), running ? "; not starting a second one" : "");
    return 1;
  }
  auto store = PreferenceStore::OpenFile(options.dataDir / kStoreFile);
  if (!store) return 1;
  Prefs::SetStore(store.get());
  uint64_t seed = options.seedGiven ? options.seed : (options.headless ? 0 : std::random_device{}());
  if (replay) seed = replay->seed;  // a replay plays with the seed it was recorded with
  Random::InitState(seed);
  content::RegisterAll();
  // The design events of play (tutorial steps, areas bought), a JSON line each.
  DesktopAnalytics analytics(options.dataDir / kAnalyticsFile);
  Analytics::SetClient(&analytics);

  std::optional<int64_t> frames = options.frames;
  if (options.seconds) frames = static_cast<int64_t>(std::llround(*options.seconds / GameLoop::kFrameTime));
  if (options.minutes) frames = static_cast<int64_t>(std::llround(*options.minutes * 60.0 / GameLoop::kFrameTime));
  if (!frames && replay) frames = static_cast<int64_t>(replay->frameCount);  // as long as the recording
  const bool replaying = replay.has_value();
  int code = 0;
  {
    Engine engine;
    engine.SetSceneList(content::SceneList());
    SessionTools tools;
    if (!SetUpSession(engine, options, seed, std::move(replay), tools, error)) {
      std::fprintf(stderr, "clinic: --record: %s\n", error.c_str());
      code = 1;
    } else {
      engine.LoadScene(options.skipStart ? LevelLoad::StartScene : content::kLaunchScene);
      // A replay steps every frame by the time its frame took when recorded, in any loop.
      std::function<double()> frameTime;
      if (replaying) frameTime = [&replayer = engine.Subsystem<InputReplay>()] { return replayer.NextFrameTime(); };
      if (options.bench) {
        FrameTimes times;
        GameLoop::Run(engine, frames.value_or(kBenchFrames), false, &times, frameTime);
        std::printf("%s\n", FrameTimes::Format(times.Summarise()).c_str());
      } else if (options.headless) {
        GameLoop::Run(engine, frames, false, nullptr, frameTime);
      } else {
        sdl::WindowOptions window;
        window.width = options.windowWidth;
        window.height = options.windowHeight;
        window.frames = frames;
        window.frameTime = frameTime;
        window.screenshot = options.screenshot;
        window.stopRequested = &GameLoop::StopRequested;
        code = sdl::RunWindowed(engine, window);
      }
      const int finish = FinishSession(options, tools);
      if (code == 0) code = finish;
    }
  }
  if (!store->FinalCommit(kQuitLockWait)) {
    std::fprintf(stderr, "clinic: could not save (%s): progress since the last good save was not kept\n",
                 store->LastError().c_str());
    if (code == 0) code = 1;
  }
  Analytics::SetClient(nullptr);
  Prefs::SetStore(nullptr);
  return code;
}

}  // namespace

int RunApp(int argc, char** argv) {
  AppOptions options;
  CLI::App app{"clinic: run a small clinic. Drag to walk; everything else happens by walking into places."};
  app.add_flag("--headless", options.headless, "Run without window or sound, at a fixed 60 frames a second, as fast as possible");
  app.add_flag("--bench", options.bench,
               "Run headless (one game minute unless --frames, --seconds or --minutes say otherwise) and "
               "print the frames' wall-clock times: min, median, mean, max");
  std::string frames;
  double seconds = 0;
  auto* framesOpt = app.add_option("--frames", frames, "Stop after N frames")->type_name("N");
  auto* secondsOpt = app.add_option("--seconds", seconds, "Stop after S seconds of game time")->check(CLI::NonNegativeNumber);
  framesOpt->excludes(secondsOpt);
  std::string dataDir;
  auto* dataDirOpt = app.add_option("--data-dir", dataDir, "Folder of the saved game (default: $XDG_DATA_HOME/clinic or ~/.local/share/clinic)");
  std::string seed;
  auto* seedOpt = app.add_option("--seed", seed, "Seed of every random draw, 0 to 2^64-1 (same seed and input, same game)")
                      ->type_name("N");
  app.add_flag("--print-prefs", options.printPrefs, "Print every saved entry as key<TAB>value, sorted by key, and exit");
  double minutes = 0;
  auto* minutesOpt = app.add_option("--minutes", minutes, "Stop after N minutes of game time")->check(CLI::NonNegativeNumber);
  minutesOpt->excludes(framesOpt)->excludes(secondsOpt);
  std::string recordFile;
  std::string replayFile;
  std::string reportFile;
  auto* recordOpt = app.add_option("--record", recordFile, "Record the session's input into FILE, to replay it later")
                        ->type_name("FILE");
  auto* replayOpt = app.add_option("--replay", replayFile,
                                   "Play the input recorded in FILE, with its seed; without --frames, --seconds or "
                                   "--minutes the run lasts as long as the recording")
                        ->type_name("FILE");
  auto* autoplayOpt = app.add_flag("--autoplay", options.autoplay,
                                   "Let the bot play: it starts the game and walks a tour of the clinic by dragging");
  replayOpt->excludes(autoplayOpt);
  app.add_flag("--overview", options.overview,
               "Hold the camera high over the whole clinic, tilted as in play (a development view)");
  bool skipStart = false;
  app.add_flag("--skip-start", skipStart,
               "Open the clinic at once, without the start and loading screens (implied by --headless, --autoplay, "
               "--record and --replay)");
  auto* reportOpt = app.add_option("--report", reportFile, "Write a JSON summary of the run to FILE at its end")
                        ->type_name("FILE");
  std::string windowSize;
  auto* windowOpt = app.add_option("--window", windowSize, "Window size, e.g. 540x960; without it a 9:16 portrait that fits the screen (F11 toggles fullscreen)")
                        ->type_name("WxH");
  std::string screenshot;
  auto* screenshotOpt = app.add_option("--screenshot", screenshot,
                                       "Save the last frame drawn (--frames N, else the first) as a PNG and stop")
                            ->type_name("FILE");
  windowOpt->excludes("--headless")->excludes("--bench");
  screenshotOpt->excludes("--headless")->excludes("--bench");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "clinic: " << e.what() << "\n\n" << app.help();
    return kUsageError;
  }
  if (options.bench) options.headless = true;  // a bench run is a headless run, timed
  if (*framesOpt) {
    uint64_t count = 0;
    if (!ParseWhole(frames, kMaxFrames, count)) {
      std::cerr << "clinic: --frames: expected a whole number from 0 to " << kMaxFrames << ", not '" << frames
                << "'\n\n" << app.help();
      return kUsageError;
    }
    options.frames = static_cast<int64_t>(count);
  }
  if (*secondsOpt) {
    if (!std::isfinite(seconds) || seconds > kMaxSeconds) {
      std::cerr << "clinic: --seconds: too large\n\n" << app.help();
      return kUsageError;
    }
    options.seconds = seconds;
  }
  if (*minutesOpt) {
    if (!std::isfinite(minutes) || minutes > kMaxSeconds / 60.0) {
      std::cerr << "clinic: --minutes: too large\n\n" << app.help();
      return kUsageError;
    }
    options.minutes = minutes;
  }
  for (auto [opt, value, target] : {std::tuple{recordOpt, &recordFile, &options.recordFile},
                                    std::tuple{replayOpt, &replayFile, &options.replayFile},
                                    std::tuple{reportOpt, &reportFile, &options.reportFile}}) {
    if (!*opt) continue;
    if (value->empty()) {
      std::cerr << "clinic: " << opt->get_name() << ": empty file name\n\n" << app.help();
      return kUsageError;
    }
    *target = *value;
  }
  if (*windowOpt && !sdl::ParseWindowSize(windowSize, options.windowWidth, options.windowHeight)) {
    std::cerr << "clinic: --window: expected WIDTHxHEIGHT with each side 1 to 16384 pixels, e.g. 540x960, not '"
              << windowSize << "'\n\n" << app.help();
    return kUsageError;
  }
  if (*screenshotOpt) {
    if (screenshot.empty()) {
      std::cerr << "clinic: --screenshot: empty file name\n\n" << app.help();
      return kUsageError;
    }
    options.screenshot = screenshot;
  }
  // Files the run writes are checked before it starts, so that a run is not played only to
  // lose its report at the end, and a refused command line leaves the data folder alone.
  for (auto [name, file] : {std::pair{"--record", &options.recordFile}, std::pair{"--report", &options.reportFile},
                            std::pair{"--screenshot", &options.screenshot}}) {
    if (file->empty()) continue;
    if (const std::string reason = UnwritableReason(*file); !reason.empty()) {
      std::cerr << "clinic: " << name << ": " << reason << "\n";
      return kUsageError;
    }
  }
  options.seedGiven = static_cast<bool>(*seedOpt);
  if (options.seedGiven && !ParseWhole(seed, UINT64_MAX, options.seed)) {
    std::cerr << "clinic: --seed: expected a whole number from 0 to 18446744073709551615, not '" << seed
              << "'\n\n" << app.help();
    return kUsageError;
  }
  // Nobody taps the start screen of a run without a window or of the bot, and a recording
  // begins in the world, so its replay does too.
  options.skipStart = skipStart || options.headless || options.autoplay || !options.recordFile.empty() ||
                      !options.replayFile.empty();
  if (*dataDirOpt && dataDir.empty()) {
    std::cerr << "clinic: --data-dir: empty folder name\n\n" << app.help();
    return kUsageError;
  }
  if (!dataDir.empty()) {
    options.dataDir = dataDir;
  } else if (auto folder = DefaultDataFolder()) {
    options.dataDir = *folder;
  } else {
    std::cerr << "clinic: no data folder: set --data-dir, XDG_DATA_HOME or HOME\n";
    return kUsageError;
  }

  if (options.printPrefs) return PrintPrefs(options);

  // A replay is read before anything is written: a file that is not one changes nothing.
  std::optional<InputReplay::Recording> replay;
  if (!options.replayFile.empty()) {
    std::string error;
    replay = InputReplay::Load(options.replayFile, error);
    if (!replay) {
      std::cerr << "clinic: --replay: " << error << "\n";
      return kUsageError;
    }
    if (options.seedGiven && options.seed != replay->seed) {
      std::cerr << "clinic: --seed " << options.seed << " differs from the replay's seed " << replay->seed << "\n";
      return kUsageError;
    }
  }
  return RunGame(options, std::move(replay));
}

}  // namespace clinic
