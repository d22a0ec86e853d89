#include "app/App.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <random>
#include <string>

#include <CLI/CLI.hpp>

#include "app/AppOptions.h"
#include "app/DataFolder.h"
#include "app/GameLoop.h"
#include "content/Content.h"
#include "core/LevelLoad.h"
#include "platform/PreferenceStore.h"
#include "platform/Prefs.h"
#include "platform/Random.h"

namespace clinic {
namespace {

constexpr int kUsageError = 2;
constexpr const char* kStoreFile = "prefs.db";

// Keeps one entry on one line: tabs, line breaks and backslashes are written escaped.
std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

int PrintPrefs(const AppOptions& options) {
  const auto file = options.dataDir / kStoreFile;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return 0;  // nothing saved yet
  auto store = PreferenceStore::OpenFile(file);
  if (!store) return 1;
  for (const auto& entry : store->Entries()) {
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

int RunGame(const AppOptions& options) {
  std::string error;
  if (!EnsureDataFolder(options.dataDir, error)) {
    std::fprintf(stderr, "clinic: %s\n", error.c_str());
    return 1;
  }
  auto store = PreferenceStore::OpenFile(options.dataDir / kStoreFile);
  if (!store) return 1;
  Prefs::SetStore(store.get());
  Random::InitState(options.seedGiven ? options.seed : (options.headless ? 0 : std::random_device{}()));
  content::RegisterAll();

  GameLoop::InstallSignalHandlers();
  std::optional<int64_t> frames = options.frames;
  if (options.seconds) frames = static_cast<int64_t>(std::llround(*options.seconds / GameLoop::kFrameTime));
  if (!options.headless) {
    std::fprintf(stderr, "clinic: this build has no window yet; the game runs without one in real time "
                         "(Ctrl+C quits)\n");
  }
  {
    Engine engine;
    engine.SetSceneList(content::SceneList());
    engine.LoadScene(LevelLoad::StartScene);
    GameLoop::Run(engine, frames, !options.headless);
  }
  Prefs::SetStore(nullptr);
  return 0;
}

}  // namespace

int RunApp(int argc, char** argv) {
  AppOptions options;
  CLI::App app{"clinic: run a small clinic. Drag to walk; everything else happens by walking into places."};
  app.add_flag("--headless", options.headless, "Run without window or sound, at a fixed 60 frames a second, as fast as possible");
  int64_t frames = 0;
  double seconds = 0;
  auto* framesOpt = app.add_option("--frames", frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
  auto* secondsOpt = app.add_option("--seconds", seconds, "Stop after S seconds of game time")->check(CLI::NonNegativeNumber);
  framesOpt->excludes(secondsOpt);
  std::string dataDir;
  app.add_option("--data-dir", dataDir, "Folder of the saved game (default: $XDG_DATA_HOME/clinic or ~/.local/share/clinic)");
  auto* seedOpt = app.add_option("--seed", options.seed, "Seed of every random draw (same seed and input, same game)");
  app.add_flag("--print-prefs", options.printPrefs, "Print every saved entry as key<TAB>value, sorted by key, and exit");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "clinic: " << e.what() << "\n\n" << app.help();
    return kUsageError;
  }
  if (*framesOpt) options.frames = frames;
  if (*secondsOpt) {
    if (!std::isfinite(seconds) || seconds > 1e9) {
      std::cerr << "clinic: --seconds: too large\n\n" << app.help();
      return kUsageError;
    }
    options.seconds = seconds;
  }
  options.seedGiven = static_cast<bool>(*seedOpt);
  if (!dataDir.empty()) {
    options.dataDir = dataDir;
  } else if (auto folder = DefaultDataFolder()) {
    options.dataDir = *folder;
  } else {
    std::cerr << "clinic: no data folder: set --data-dir, XDG_DATA_HOME or HOME\n";
    return kUsageError;
  }

  return options.printPrefs ? PrintPrefs(options) : RunGame(options);
}

}  // namespace clinic
