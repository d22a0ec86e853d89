// The autoplay bot: it starts the game and walks world 1's tour through the joystick alone,
// and the run's report says what it did.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AppTestSupport.h"

#include <glm/geometric.hpp>

#include "app/Autoplay.h"
#include "app/InputRecorder.h"
#include "app/InputReplay.h"
#include "app/PlayReport.h"
#include "camera/DragTutorial.h"
#include "content/Content.h"
#include "core/LevelLoad.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/base/Maths.h"
#include "platform/navigation/NavMesh.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/Prefs.h"
#include "platform/base/Random.h"
#include "platform/base/Statics.h"

extern char** environ;

namespace clinic {
namespace {

namespace fs = std::filesystem;
using apptest::ReadFile;

class TempFolder : public apptest::TempFolder {
 public:
  TempFolder() : apptest::TempFolder("clinic-autoplay") {}
};

constexpr uint64_t kTwoMinutes = 120 * 60;

// World 1 as a fresh process runs it.
class World : public apptest::FreshWorld {
 public:
  explicit World(const std::vector<std::pair<std::string, int>>& save, uint64_t seed = 0) : FreshWorld(seed, save) {}
  bool PromptUp() const { return engine_->scene().FindObjectOfType<DragTutorial>() != nullptr; }
};

std::vector<std::string> TourNames() {
  std::vector<std::string> names;
  for (const TourPlace& p : Autoplay::World1Tour()) names.push_back(p.name);
  return names;
}

std::set<std::string> TourNameSet() {
  const std::vector<std::string> names = TourNames();
  return {names.begin(), names.end()};
}

// The motor walks along camera rotation × (drag x, 0, drag y), laid on the ground: the drag
// the bot picks must walk the asked direction for any camera that looks down at the ground.
TEST(AutoplaySteeringTest, TheDragWalksTheAskedDirectionForAnyTiltedCamera) {
  const glm::vec3 cameras[] = {{52, 0, 0}, {30, 45, 0}, {70, 200, 0}, {10, -90, 0}, {52, 0, 8}};
  const glm::vec3 directions[] = {{0, 0, 1}, {1, 0, 0}, {-1, 0, 1}, {0.3f, 0, -2}, {-5, 0, -0.1f}};
  for (const glm::vec3& euler : cameras) {
    const glm::quat q = Maths::Euler(euler);
    for (const glm::vec3& d : directions) {
      SCOPED_TRACE(::testing::Message() << "camera " << euler.x << "," << euler.y << "," << euler.z << " direction "
                                        << d.x << "," << d.z);
      const glm::vec2 drag = Autoplay::DragFor(d, q);
      EXPECT_NEAR(glm::length(drag), 1.0f, 1e-5f);
      const glm::vec3 v = q * glm::vec3(drag.x, 0.0f, drag.y);
      const glm::vec3 walked = glm::normalize(glm::vec3(v.x, 0.0f, v.z));
      const glm::vec3 asked = glm::normalize(d);
      EXPECT_NEAR(walked.x, asked.x, 1e-4f);
      EXPECT_NEAR(walked.z, asked.z, 1e-4f);
    }
  }
  EXPECT_EQ(Autoplay::DragFor(glm::vec3(0.0f), Maths::Euler({52, 0, 0})), glm::vec2(0.0f));
}

// Two minutes of world 1 from a fresh install (the intro plays first) and from a later
// launch (the prompt is up at once), on a phone and on screens of other shapes: every place
// of the tour is reached, as the player's own track shows, and the bot never touches the
// screen before the prompt is up.
TEST(AutoplayTourTest, EveryPlaceIsReachedWithinTwoMinutesOnEitherLaunch) {
  struct Launch {
    const char* what;
    std::vector<std::pair<std::string, int>> save;
    bool intro;
    glm::ivec2 screen;
  };
  const glm::ivec2 phone(Input::kDefaultScreenWidth, Input::kDefaultScreenHeight);
  const Launch launches[] = {
      {"first launch", {}, true, phone},
      {"later launch", {{"SeenIntro", 0}}, false, phone},
      {"later launch, landscape tablet", {{"SeenIntro", 0}}, false, {2048, 1536}},
      {"later launch, small phone", {{"SeenIntro", 0}}, false, {480, 800}},
  };
  for (const Launch& launch : launches) {
    SCOPED_TRACE(launch.what);
    World w(launch.save);
    w.engine().Subsystem<Input>().Resize(launch.screen.x, launch.screen.y);
    Autoplay& bot = w.engine().Subsystem<Autoplay>();
    bot.AddWorld1Tour();
    PlayReport& report = w.engine().Subsystem<PlayReport>();
    report.Begin(0, Autoplay::World1Tour());
    w.Load();

    const auto& tour = Autoplay::World1Tour();
    std::vector<float> closest(tour.size(), std::numeric_limits<float>::max());
    uint64_t promptFrame = 0;
    uint64_t firstTouchFrame = 0;
    for (uint64_t f = 1; f <= kTwoMinutes; ++f) {
      w.engine().Frame(1.0 / 60);
      if (promptFrame == 0 && w.PromptUp()) promptFrame = f;
      if (firstTouchFrame == 0 && w.engine().Subsystem<Input>().state().pointerDown) firstTouchFrame = f;
      const glm::vec3 at = w.PlayerPosition();
      for (size_t i = 0; i < tour.size(); ++i) {
        closest[i] = std::min(closest[i], glm::length(glm::vec2(at.x - tour[i].position.x, at.z - tour[i].position.z)));
      }
    }

    ASSERT_NE(promptFrame, 0u) << "the prompt came up";
    if (launch.intro) {
      EXPECT_GT(promptFrame, 5u * 60u) << "the intro played first";
    }
    EXPECT_GT(firstTouchFrame, promptFrame) << "no touch while the intro played";
    EXPECT_TRUE(bot.done()) << "stuck at: " << (bot.currentGoal() ? bot.currentGoal()->name() : "");
    EXPECT_EQ(bot.placesReached(), TourNames());
    for (size_t i = 0; i < tour.size(); ++i) EXPECT_LE(closest[i], Autoplay::kReachDistance) << tour[i].name;
    const std::vector<std::string>& visited = report.placesVisited();
    EXPECT_EQ(std::set<std::string>(visited.begin(), visited.end()),
              TourNameSet());
    EXPECT_EQ(visited.size(), tour.size()) << "each place once";
    EXPECT_GT(bot.doneAtSeconds(), 0.0);
    RecordProperty(std::string(launch.what) + ": tour done at (s)", std::to_string(bot.doneAtSeconds()));

    const PlayReport::Summary summary = report.Collect();
    EXPECT_EQ(summary.frames, kTwoMinutes);
    EXPECT_DOUBLE_EQ(summary.gameSeconds, 120.0);
    EXPECT_EQ(summary.placesTotal, static_cast<int>(tour.size()));
    EXPECT_EQ(summary.cash, 50) << "the starting cash: nothing to spend it on yet";
  }
}

// What the bot does reaches the game through the touch screen alone: its session, recorded
// and replayed without it, ends with the player in the very same spot.
TEST(AutoplayTourTest, TheBotPlaysOnlyThroughTheTouchScreen) {
  TempFolder folder;
  const fs::path file = folder.path() / "bot.replay";
  glm::vec3 botEnd{0.0f};
  std::vector<std::string> botVisited;
  {
    World w({}, 99);
    w.engine().Subsystem<Autoplay>().AddWorld1Tour();
    w.engine().Subsystem<PlayReport>().Begin(99, Autoplay::World1Tour());
    std::string error;
    ASSERT_TRUE(w.engine().Subsystem<InputRecorder>().Start(file, 99, error)) << error;
    w.Load();
    for (uint64_t f = 0; f < kTwoMinutes; ++f) w.engine().Frame(1.0 / 60);
    ASSERT_TRUE(w.engine().Subsystem<InputRecorder>().Finish(error)) << error;
    botEnd = w.PlayerPosition();
    botVisited = w.engine().Subsystem<PlayReport>().placesVisited();
  }
  ASSERT_EQ(botVisited.size(), Autoplay::World1Tour().size());

  std::string error;
  auto recording = InputReplay::Load(file, error);
  ASSERT_TRUE(recording) << error;
  World w({}, recording->seed);
  w.engine().Subsystem<InputReplay>().Play(std::move(*recording));
  w.engine().Subsystem<PlayReport>().Begin(99, Autoplay::World1Tour());
  w.Load();
  for (uint64_t f = 0; f < kTwoMinutes; ++f) w.engine().Frame(1.0 / 60);
  const glm::vec3 end = w.PlayerPosition();
  EXPECT_EQ(end.x, botEnd.x);
  EXPECT_EQ(end.y, botEnd.y);
  EXPECT_EQ(end.z, botEnd.z);
  EXPECT_EQ(w.engine().Subsystem<PlayReport>().placesVisited(), botVisited);
}

// A crate the nav-mesh does not know of stands across the way to the first place: the bot
// walks into it, makes no headway, steps aside until it is past, and goes on.
TEST(AutoplayTourTest, ACrateInTheWayIsWalkedAround) {
  World w({{"SeenIntro", 0}});
  Autoplay& bot = w.engine().Subsystem<Autoplay>();
  bot.AddWorld1Tour();
  w.Load();
  GameObject& crate = w.engine().scene().CreateObject("Crate");
  crate.transform().SetPosition({-4.5f, 0.0f, -9.7f});
  BoxCollider& box = crate.AddComponent<BoxCollider>();
  box.center = {0.0f, 0.75f, 0.0f};
  box.size = {0.8f, 1.5f, 4.0f};
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath(w.PlayerPosition(), Autoplay::World1Tour()[0].position, path));
  ASSERT_EQ(path.corners.size(), 2u) << "the planned way runs straight through the crate";

  for (uint64_t f = 1; f <= kTwoMinutes && !bot.done(); ++f) w.engine().Frame(1.0 / 60);
  EXPECT_TRUE(bot.done()) << "stuck at: " << (bot.currentGoal() ? bot.currentGoal()->name() : "") << " at "
                          << w.PlayerPosition().x << ", " << w.PlayerPosition().z;
}

// Something lifts the finger in the middle of a walk: the joystick lets go, and the bot
// presses again and finishes the tour.
TEST(AutoplayTourTest, AFingerLiftedMidWalkIsPressedAgain) {
  World w({{"SeenIntro", 0}});
  Autoplay& bot = w.engine().Subsystem<Autoplay>();
  bot.AddWorld1Tour();
  w.Load();
  InputScript& script = w.engine().Subsystem<InputScript>();
  int presses = 0;
  for (uint64_t f = 1; f <= kTwoMinutes; ++f) {
    if (f == 200 || f == 400) script.Release();
    w.engine().Frame(1.0 / 60);
    if (w.engine().Subsystem<Input>().state().pointerDown) ++presses;
  }
  EXPECT_TRUE(bot.done()) << "stuck at: " << (bot.currentGoal() ? bot.currentGoal()->name() : "");
  EXPECT_EQ(presses, 4) << "the touch that starts play, the walk, and one press after each lift";
}

// ---- Through the binary. ----

// Just enough JSON to read the report back: values, nested, and nothing left over.
struct Json {
  enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
  bool boolean = false;
  double number = 0.0;
  std::string text;
  std::vector<Json> items;
  std::vector<std::pair<std::string, Json>> members;

  const Json* Get(std::string_view key) const {
    for (const auto& [k, v] : members) {
      if (k == key) return &v;
    }
    return nullptr;
  }
};

class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : s_(text) {}
  bool Read(Json& out) {
    if (!Value(out, 0)) return false;
    Space();
    return i_ == s_.size();
  }

 private:
  void Space() {
    while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
  }
  bool Eat(char c) {
    Space();
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  bool Word(std::string_view w) {
    if (s_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }
  bool String(std::string& out) {
    if (!Eat('"')) return false;
    while (i_ < s_.size() && s_[i_] != '"') {
      char c = s_[i_++];
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c == '\\') {
        if (i_ >= s_.size()) return false;
        const char e = s_[i_++];
        if (e == 'u') {
          if (i_ + 4 > s_.size()) return false;
          c = static_cast<char>(std::stoi(std::string(s_.substr(i_, 4)), nullptr, 16));
          i_ += 4;
        } else if (e == 'n') {
          c = '\n';
        } else if (e == 't') {
          c = '\t';
        } else if (e == '"' || e == '\\' || e == '/') {
          c = e;
        } else {
          return false;
        }
      }
      out += c;
    }
    return Eat('"');
  }
  bool Value(Json& out, int depth) {
    if (depth > 16) return false;
    Space();
    if (i_ >= s_.size()) return false;
    const char c = s_[i_];
    if (c == '{') {
      out.kind = Json::Kind::Object;
      ++i_;
      if (Eat('}')) return true;
      do {
        std::string key;
        Json value;
        if (!String(key) || !Eat(':') || !Value(value, depth + 1)) return false;
        out.members.emplace_back(std::move(key), std::move(value));
      } while (Eat(','));
      return Eat('}');
    }
    if (c == '[') {
      out.kind = Json::Kind::Array;
      ++i_;
      if (Eat(']')) return true;
      do {
        Json value;
        if (!Value(value, depth + 1)) return false;
        out.items.push_back(std::move(value));
      } while (Eat(','));
      return Eat(']');
    }
    if (c == '"') {
      out.kind = Json::Kind::String;
      return String(out.text);
    }
    if (Word("true") || Word("false")) {
      out.kind = Json::Kind::Bool;
      out.boolean = s_[i_ - 1] == 'e' && s_[i_ - 2] == 'u';
      return true;
    }
    if (Word("null")) return true;
    const size_t start = i_;
    if (i_ < s_.size() && s_[i_] == '-') ++i_;
    while (i_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '.' || s_[i_] == 'e' ||
                              s_[i_] == 'E' || s_[i_] == '+' || s_[i_] == '-')) {
      ++i_;
    }
    if (i_ == start) return false;
    out.kind = Json::Kind::Number;
    size_t used = 0;
    const std::string number(s_.substr(start, i_ - start));
    out.number = std::stod(number, &used);
    return used == number.size();
  }

  std::string_view s_;
  size_t i_ = 0;
};

int Clinic(const fs::path& folder, std::vector<std::string> args) {
  return apptest::RunClinic(folder, std::move(args)).exitCode;
}

TEST(AutoplayAppTest, TheReportOfATwoMinuteBotRunListsTheWholeTourAndAReplayReportsTheSame) {
  TempFolder folder;
  const fs::path report = folder.path() / "r.json";
  const fs::path record = folder.path() / "bot.replay";
  ASSERT_EQ(Clinic(folder.path(), {"--headless", "--autoplay", "--seconds", "120", "--report", report.string(),
                                   "--record", record.string(), "--data-dir", (folder.path() / "a").string()}),
            0)
      << ReadFile(folder.path() / "err");
  ASSERT_TRUE(fs::exists(report));
  const std::string text = ReadFile(report);
  Json json;
  ASSERT_TRUE(JsonReader(text).Read(json)) << text;
  ASSERT_EQ(json.kind, Json::Kind::Object) << text;

  auto number = [&](const char* key) {
    const Json* v = json.Get(key);
    EXPECT_TRUE(v && v->kind == Json::Kind::Number) << key << " in " << text;
    return v && v->kind == Json::Kind::Number ? v->number : std::nan("");
  };
  EXPECT_EQ(number("seed"), 0.0);
  EXPECT_EQ(number("frames"), 7200.0);
  EXPECT_EQ(number("game_seconds"), 120.0);
  EXPECT_GE(number("wall_seconds"), 0.0);
  EXPECT_EQ(number("places_total"), 9.0);
  // The starting cash paid for the bandage lab and ward A: what the bot holds now, the
  // patients paid.
  EXPECT_GE(number("customers_served"), 1.0) << "patients came, were treated and paid";
  EXPECT_GT(number("cash_earned"), 0.0);
  EXPECT_LE(number("cash"), number("cash_earned"));
  EXPECT_EQ(number("gems"), 0.0);
  // The first play's tutorial is under way: each step done has its time, in order.
  const double stepsDone = number("tutorial_step");
  EXPECT_GE(stepsDone, 7.0) << "two minutes take the tutorial past ward A";
  const Json* times = json.Get("tutorial_times");
  ASSERT_TRUE(times && times->kind == Json::Kind::Array) << text;
  ASSERT_EQ(static_cast<double>(times->items.size()), stepsDone) << text;
  double last = 0.0;
  for (size_t i = 0; i < times->items.size(); ++i) {
    const Json& t = times->items[i];
    const Json* step = t.Get("step");
    const Json* at = t.Get("seconds");
    ASSERT_TRUE(step && at && t.Get("name")) << text;
    EXPECT_EQ(step->number, static_cast<double>(i + 1));
    EXPECT_GE(at->number, last);
    last = at->number;
  }
  EXPECT_EQ(times->items.front().Get("name")->text, "BandageTable");
  const Json* areas = json.Get("areas_bought");
  ASSERT_TRUE(areas && areas->kind == Json::Kind::Array) << text;
  std::vector<std::string> bought;
  for (const Json& a : areas->items) bought.push_back(a.text);
  EXPECT_EQ(bought, (std::vector<std::string>{"Area_BandageTable", "Area_WardA"})) << text;
  // Every upgrade of the shop by its key, and the staff hired (nobody yet).
  const Json* shop = json.Get("shop_levels");
  ASSERT_TRUE(shop && shop->kind == Json::Kind::Object) << text;
  for (const char* key : {"PlayerCarry", "PlayerSpeed", "WorkerCarry"}) {
    const Json* level = shop->Get(key);
    ASSERT_TRUE(level && level->kind == Json::Kind::Number) << key << " in " << text;
    EXPECT_GE(level->number, 0.0);
  }
  const Json* workers = json.Get("workers");
  ASSERT_TRUE(workers && workers->kind == Json::Kind::Array) << text;
  EXPECT_TRUE(workers->items.empty()) << text;
  const Json* places = json.Get("places_visited");
  ASSERT_TRUE(places && places->kind == Json::Kind::Array) << text;
  std::set<std::string> names;
  for (const Json& p : places->items) {
    EXPECT_EQ(p.kind, Json::Kind::String);
    names.insert(p.text);
  }
  EXPECT_EQ(names, TourNameSet()) << text;

  // The recording, replayed on a fresh install, reports the same run.
  const fs::path again = folder.path() / "again.json";
  ASSERT_EQ(Clinic(folder.path(), {"--headless", "--replay", record.string(), "--report", again.string(), "--data-dir",
                                   (folder.path() / "b").string()}),
            0)
      << ReadFile(folder.path() / "err");
  // Everything but the real time it took.
  auto withoutWallTime = [](std::string t) {
    const size_t at = t.find("\"wall_seconds\": ");
    const size_t end = t.find(',', at);
    return at == std::string::npos ? t : t.erase(at, end - at);
  };
  EXPECT_EQ(withoutWallTime(ReadFile(again)), withoutWallTime(text));
}

// Five minutes of the bot on seed 1 buys the first areas; the next launch on the same data
// folder starts with them bought and the same money, and the bot pays for none of them again.
TEST(AutoplayAppTest, AreasBoughtByTheBotStayBoughtOnTheNextLaunch) {
  TempFolder folder;
  const fs::path data = folder.path() / "data";
  auto run = [&](const char* name, const char* seconds, bool bot) {
    const fs::path report = folder.path() / name;
    std::vector<std::string> args{"--headless", "--seconds", seconds, "--seed", "1", "--report", report.string(),
                                  "--data-dir", data.string()};
    if (bot) args.push_back("--autoplay");
    EXPECT_EQ(Clinic(folder.path(), args), 0)
        << ReadFile(folder.path() / "err");
    Json json;
    EXPECT_TRUE(JsonReader(ReadFile(report)).Read(json)) << ReadFile(report);
    return json;
  };
  auto bought = [](const Json& json) {
    std::vector<std::string> names;
    if (const Json* areas = json.Get("areas_bought")) {
      for (const Json& a : areas->items) names.push_back(a.text);
    }
    return names;
  };
  auto cash = [](const Json& json) {
    const Json* v = json.Get("cash");
    return v ? v->number : -1.0;
  };
  const Json first = run("first.json", "300", true);
  const std::vector<std::string> firstBought = bought(first);
  ASSERT_GE(firstBought.size(), 2u);
  EXPECT_EQ(firstBought[0], "Area_BandageTable");
  EXPECT_EQ(firstBought[1], "Area_WardA");
  // A second of the next launch, nobody playing: bought already, and the money as it was.
  const Json second = run("second.json", "1", false);
  EXPECT_EQ(bought(second), firstBought);
  EXPECT_EQ(cash(second), cash(first));
  // The bot, on again, pays for nothing twice: what was bought stays bought, and it goes on
  // from the money it had.
  const Json third = run("third.json", "60", true);
  const std::vector<std::string> thirdBought = bought(third);
  ASSERT_GE(thirdBought.size(), firstBought.size());
  EXPECT_TRUE(std::equal(firstBought.begin(), firstBought.end(), thirdBought.begin()));
}

// Refused before the run, so that no play goes unreported and the save is left alone.
TEST(AutoplayAppTest, AReportThatCannotBeWrittenIsRefusedBeforeTheRun) {
  TempFolder folder;
  const fs::path report = folder.path() / "no-such-folder" / "r.json";
  EXPECT_EQ(Clinic(folder.path(), {"--headless", "--autoplay", "--frames", "10", "--report", report.string(),
                                   "--data-dir", (folder.path() / "a").string()}),
            2);
  EXPECT_NE(ReadFile(folder.path() / "err").find("r.json"), std::string::npos);
  EXPECT_FALSE(fs::exists(folder.path() / "a"));
}

}  // namespace
}  // namespace clinic
