#pragma once

// What the tests that run the game binary share: a private folder per test, reading a
// file back, and one run of `clinic` with its exit code and what it wrote on stderr.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "app/Autoplay.h"
#include "content/Content.h"
#include "content/Tuning.h"
#include "core/LevelLoad.h"
#include "platform/scene/Engine.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/Prefs.h"
#include "platform/base/Random.h"
#include "platform/base/Statics.h"

extern char** environ;

namespace clinic::apptest {

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A folder of its own for each test, removed afterwards.
class TempFolder {
 public:
  explicit TempFolder(std::string_view prefix) {
    path_ = std::filesystem::temp_directory_path() /
            (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline constexpr std::string_view kTutorialDone = "World_1TutorialKey";

// World 1 as a fresh process runs it, in this process: statics and assets as at start-up,
// a fresh in-memory store holding `save`, Random seeded with `seed`.
class FreshWorld {
 public:
  // The first play's tutorial is taken as done unless `save` says otherwise (with
  // "World_1TutorialKey" 0): most tests look at a world the player runs freely.
  FreshWorld(uint64_t seed, const std::vector<std::pair<std::string, int>>& save) {
    Statics::ResetAll();
    store_->SetInt(std::string(kTutorialDone), 1);
    for (const auto& [key, value] : save) store_->SetInt(key, value);
    Prefs::SetStore(store_.get());
    content::RegisterAll();
    Random::InitState(seed);
    engine_ = std::make_unique<Engine>();
    engine_->SetSceneList(content::SceneList());
  }
  ~FreshWorld() {
    engine_.reset();
    Prefs::SetStore(nullptr);
    Statics::ResetAll();
  }
  FreshWorld(const FreshWorld&) = delete;
  FreshWorld& operator=(const FreshWorld&) = delete;

  Engine& engine() { return *engine_; }
  void Load() { ASSERT_TRUE(engine_->LoadScene(LevelLoad::StartScene)); }
  glm::vec3 PlayerPosition() const {
    GameObject* player = PlayerObject(engine_->scene());
    return player ? player->transform().position() : glm::vec3(-1000.0f);
  }

 protected:
  std::unique_ptr<PreferenceStore> store_ = PreferenceStore::InMemory();
  std::unique_ptr<Engine> engine_;
};

// World 1 loaded with every area bought (each price line saved as paid), so every look and
// pile of the world is on stage; three frames run.
class EverythingBought : public FreshWorld {
 public:
  EverythingBought() : FreshWorld(0, Save()) {
    Load();
    for (int i = 0; i < 3; ++i) engine_->Frame(1.0 / 60);
  }

 private:
  static std::vector<std::pair<std::string, int>> Save() {
    std::vector<std::pair<std::string, int>> save{{"SeenIntro", 1}};
    for (const content::AreaTuning& a : content::kAreas) {
      for (const content::PriceLine& line : a.price) {
        if (!line.kind.empty()) save.emplace_back("World_1" + std::string(a.id) + std::string(line.kind), 0);
      }
    }
    return save;
  }
};

struct ClinicRun {
  int exitCode = -1;  // -1: it did not exit normally
  std::string err;
};

// Starts the game binary with `args`, stdout into `out`, stderr into `err` (both made
// afresh); -1 when it cannot be started.
inline pid_t SpawnClinic(std::vector<std::string> args, const std::filesystem::path& out,
                         const std::filesystem::path& err) {
  args.insert(args.begin(), CLINIC_BINARY);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Runs the game binary with `args`; stdout is dropped, stderr lands in folder/"err".
inline ClinicRun RunClinic(const std::filesystem::path& folder, std::vector<std::string> args) {
  ClinicRun run;
  const pid_t pid = SpawnClinic(std::move(args), "/dev/null", folder / "err");
  if (pid > 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  }
  run.err = ReadFile(folder / "err");
  return run;
}

}  // namespace clinic::apptest
