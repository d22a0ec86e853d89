#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/Autoplay.h"
#include "platform/scene/EngineSubsystem.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace clinic {

// What a session did, for scripts and test runs: written as JSON at the end of the run
// (`--report FILE`). It watches the player from Begin on and notes each place the first time
// the player comes within Autoplay::kReachDistance of it, whoever steers (a person, a
// replay, the bot).
//
//   {"seed": 0, "frames": 7200, "gameSeconds": 120, "placesVisited": ["check-in desk", ...],
//    "placesTotal": 9, "cash": 50, "tutorialStep": 0, "areasBought": 0}
//
// `engine.Subsystem<PlayReport>()` makes it.
class PlayReport : public EngineSubsystem {
 public:
  static constexpr SubsystemOrder kOrder = SubsystemOrder::PlayReport;
  struct Summary {
    uint64_t seed = 0;
    uint64_t frames = 0;       // frames run since Begin
    double gameSeconds = 0.0;  // game time since Begin, to the millisecond
    std::vector<std::string> placesVisited;  // in the order first visited
    int placesTotal = 0;
    double wallSeconds = 0.0;  // real time since Begin
    long long cash = 0;        // the cash held (the currency inventory)
    long long gems = 0;        // the gems held
    std::vector<std::string> areasBought;  // ids of the areas bought (none can be bought yet)
    int customersServed = 0;   // patients who paid (zombies included)
    long long cashEarned = 0;  // cash the patients paid in (bills and tips)
    int tutorialStep = 0;      // steps of the world's tutorial done (all of them once it is done)
    // The tutorial's steps completed during the run: the step's number (from 1), its
    // analytics name, and the game time since Begin.
    struct TutorialTime {
      int step = 0;
      std::string name;
      double seconds = 0.0;
    };
    std::vector<TutorialTime> tutorialTimes;
    std::vector<std::string> areasAfterTutorial;  // bought after the tutorial ended in this run
    std::vector<std::pair<std::string, int>> shopLevels;  // every shop upgrade's level, by its key
    std::vector<std::string> workers;  // the staff hired, by kind, in the order they stand in the world
    float playerPosition[3] = {0.0f, 0.0f, 0.0f};  // where the player stands at the end
  };

  explicit PlayReport(Engine& engine);

  // Counts frames and game time from now on, and watches `places`.
  void Begin(uint64_t seed, std::vector<TourPlace> places);

  const std::vector<std::string>& placesVisited() const { return visited_; }
  Summary Collect() const;

  static std::string ToJson(const Summary& summary);
  // Writes the JSON (and a line break) to `file`; false, with a one-line reason, on failure.
  static bool Write(const std::filesystem::path& file, const Summary& summary, std::string& error);

  void OnFrameEnd() override;
  void OnSceneBuilt() override { player_.Reset(); }

 private:
  uint64_t seed_ = 0;
  bool begun_ = false;
  uint64_t startFrame_ = 0;
  double startTime_ = 0.0;
  int startServed_ = 0;
  long long startEarned_ = 0;
  std::chrono::steady_clock::time_point wallStart_ = std::chrono::steady_clock::now();
  std::vector<TourPlace> places_;
  std::vector<bool> seen_;
  std::vector<std::string> visited_;
  Ref<Transform> player_;
  // The tutorial as last seen: steps done, and the areas bought when it ended.
  void WatchTutorial();
  int tutorialSeen_ = -1;
  bool tutorialEnded_ = false;
  std::vector<Summary::TutorialTime> tutorialTimes_;
  std::vector<std::string> boughtAtTutorialEnd_;
};

}  // namespace clinic
