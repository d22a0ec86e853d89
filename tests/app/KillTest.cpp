// A game killed without warning (as phones do) keeps what was played up to its last frame.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "content/Tuning.h"
#include "content/World1Shop.h"

namespace clinic {
namespace {

namespace fs = std::filesystem;
using apptest::ReadFile;
using apptest::SpawnClinic;

// The saved entries as `--print-prefs` shows them; std::nullopt when it fails.
std::optional<std::map<std::string, std::string>> PrintPrefs(const fs::path& folder, const fs::path& data) {
  const pid_t pid = SpawnClinic({"--print-prefs", "--data-dir", data.string()}, folder / "prefs.txt", folder / "prefs.err");
  if (pid < 0) return std::nullopt;
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  std::map<std::string, std::string> entries;
  std::istringstream lines(ReadFile(folder / "prefs.txt"));
  for (std::string line; std::getline(lines, line);) {
    const size_t tab = line.find('\t');
    if (tab != std::string::npos) entries[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return entries;
}

// An int entry, or std::nullopt when absent or not a number.
std::optional<long long> IntOf(const std::map<std::string, std::string>& entries, const std::string& key) {
  const auto it = entries.find(key);
  if (it == entries.end()) return std::nullopt;
  try {
    size_t used = 0;
    const long long v = std::stoll(it->second, &used);
    if (used == it->second.size()) return v;
  } catch (...) {
  }
  return std::nullopt;
}

// The world 1 areas the store calls bought (nothing left to pay of any kind).
std::vector<std::string> Bought(const std::map<std::string, std::string>& entries) {
  std::vector<std::string> bought;
  for (const content::AreaTuning& a : content::kAreas) {
    bool any = false;
    bool left = false;
    for (const content::PriceLine& line : a.price) {
      if (line.kind.empty()) continue;
      const auto v = IntOf(entries, "World_1" + std::string(a.id) + std::string(line.kind));
      any = any || v.has_value();
      left = left || !v || *v != 0;
    }
    if (any && !left) bought.emplace_back(a.id);
  }
  return bought;
}

// Where the saved money is: the currency, the stacks, what was paid into the areas and what
// the shop's levels cost (the bot buys them with cash). The bot's tour of world 1 earns
// nothing, so it always adds up to the starting cash.
long long SavedMoney(const std::map<std::string, std::string>& entries) {
  long long money = IntOf(entries, "Currency_Cash").value_or(content::kStartingCash);
  for (const auto& [key, value] : entries) {
    if (key.rfind("World_1Stack_", 0) == 0) money += IntOf(entries, key).value_or(0);
  }
  for (const content::AreaTuning& a : content::kAreas) {
    for (const content::PriceLine& line : a.price) {
      if (line.kind != "Cash") continue;
      if (const auto left = IntOf(entries, "World_1" + std::string(a.id) + "Cash")) money += line.count - *left;
    }
  }
  money += content::World1ShopCashSpent(
      [&](std::string_view key) { return static_cast<int>(IntOf(entries, std::string(key)).value_or(0)); });
  return money;
}

// An int the store file under `data` holds, read as any other reader of the file would,
// while the game runs; std::nullopt when absent or not an int.
std::optional<long long> StoredInt(const fs::path& data, const std::string& key) {
  sqlite3* db = nullptr;
  std::optional<long long> value;
  if (sqlite3_open_v2((data / "prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 50);
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = "SELECT value FROM prefs WHERE key = '" + key + "'";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW &&
        sqlite3_column_type(stmt, 0) == SQLITE_INTEGER) {
      value = sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return value;
}

// Whether the store says `key` (a price line of an area) is paid.
bool StoreSaysBought(const fs::path& data, const std::string& key) { return StoredInt(data, key) == 0; }

// The bot plays a fresh game and is killed right after its first purchase reached the file
// (or after 20 s of wall time): the next launch finds the area bought and the money it had.
TEST(KillTest, AGameKilledRightAfterAPurchaseComesBackWithThePurchaseAndItsMoney) {
  apptest::TempFolder folder("clinic-kill");
  const fs::path data = folder.path() / "data";
  fs::create_directories(data);
  const pid_t pid = SpawnClinic({"--headless", "--autoplay", "--seed", "1", "--minutes", "10000", "--data-dir", data.string()},
                          "/dev/null", folder.path() / "err");
  ASSERT_GT(pid, 0);
  const auto start = std::chrono::steady_clock::now();
  bool seen = false;
  while (!seen && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
    seen = StoreSaysBought(data, "World_1Area_BandageTableCash");
    if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the run ended before the kill";
  ASSERT_TRUE(seen) << "the purchase never reached the store while the game ran";

  const auto entries = PrintPrefs(folder.path(), data);
  ASSERT_TRUE(entries.has_value()) << ReadFile(folder.path() / "prefs.err");
  const std::vector<std::string> bought = Bought(*entries);
  EXPECT_NE(std::find(bought.begin(), bought.end(), "Area_BandageTable"), bought.end());
  EXPECT_EQ(SavedMoney(*entries), content::kStartingCash) << "the money agrees with what was paid";
  EXPECT_LE(IntOf(*entries, "Currency_Cash").value_or(-1), content::kStartingCash - 20);

  // The next launch plays on from there: the bot pays for ward A with what is left, and the
  // patients' payments are all the money there is on top of the starting cash.
  const fs::path report = folder.path() / "report.json";
  ASSERT_EQ(apptest::RunClinic(folder.path(), {"--headless", "--autoplay", "--seed", "1", "--seconds", "120",
                                               "--data-dir", data.string(), "--report", report.string()})
                .exitCode,
            0)
      << ReadFile(folder.path() / "err");
  const auto after = PrintPrefs(folder.path(), data);
  ASSERT_TRUE(after.has_value());
  const std::vector<std::string> boughtAfter = Bought(*after);
  ASSERT_GE(boughtAfter.size(), 2u);
  EXPECT_EQ(boughtAfter[0], "Area_BandageTable");
  EXPECT_EQ(boughtAfter[1], "Area_WardA");
  const std::string text = ReadFile(report);
  const size_t at = text.find("\"cash_earned\": ");
  ASSERT_NE(at, std::string::npos) << text;
  const long long earned = std::stoll(text.substr(at + 15));
  EXPECT_EQ(SavedMoney(*after), content::kStartingCash + earned) << text;
}

// Killed at many moments of one run after another on the same folder, the store always
// opens, what was bought stays bought and no money is lost: what the clinic holds (the
// currency, the stacks, what was paid into areas) never shrinks from one run to the next;
// it only grows by what patients paid.
TEST(KillTest, KillsAtAnyMomentNeverUnbuyAnythingNorLoseMoney) {
  apptest::TempFolder folder("clinic-kills");
  const fs::path data = folder.path() / "data";
  fs::create_directories(data);
  std::vector<std::string> boughtBefore;
  long long moneyBefore = content::kStartingCash;
  const int delaysMs[] = {3, 9, 17, 28, 40, 55, 75, 100};
  for (int delay : delaysMs) {
    SCOPED_TRACE("killed after " + std::to_string(delay) + " ms");
    const pid_t pid = SpawnClinic({"--headless", "--autoplay", "--seed", std::to_string(delay), "--minutes", "10000",
                             "--data-dir", data.string()},
                            "/dev/null", folder.path() / "err");
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    const auto entries = PrintPrefs(folder.path(), data);
    ASSERT_TRUE(entries.has_value()) << ReadFile(folder.path() / "prefs.err");
    const std::vector<std::string> bought = Bought(*entries);
    for (const std::string& area : boughtBefore) {
      EXPECT_NE(std::find(bought.begin(), bought.end(), area), bought.end()) << area << " went unbought";
    }
    const long long money = SavedMoney(*entries);
    EXPECT_GE(money, moneyBefore);
    boughtBefore = bought;
    moneyBefore = money;
  }
}

// A first play killed while its tenth step ("Get more gauze", nine steps done) runs: the
// bot's run is stopped (SIGSTOP) as soon as the store file says nine steps are done,
// checked to be still inside the tenth, then killed. The next launch resumes at that step,
// with everything the later steps hold still held, and a bot plays the tutorial on from
// there. The design events of the first run name the steps exactly.
TEST(KillTest, AFirstPlayKilledInItsTenthStepResumesThere) {
  apptest::TempFolder folder("clinic-tutorial-kill");
  const fs::path data = folder.path() / "data";
  const fs::path events = data / "analytics.jsonl";
  bool caught = false;
  for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
    fs::remove_all(data);
    fs::create_directories(data);
    const pid_t pid = SpawnClinic({"--headless", "--autoplay", "--seed", "1", "--minutes", "10000", "--data-dir",
                                   data.string()},
                                  "/dev/null", folder.path() / "err");
    ASSERT_GT(pid, 0);
    // Nine steps done as the store file says (it is what the next launch reads).
    const auto start = std::chrono::steady_clock::now();
    bool ninthDone = false;
    while (!ninthDone && std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
      ninthDone = StoredInt(data, "World_1StepKey").value_or(0) >= 9;
    }
    if (ninthDone) kill(pid, SIGSTOP);
    const std::string seen = ReadFile(events);
    caught = ninthDone && StoredInt(data, "World_1StepKey") == 9 && seen.find("TutorialStep:10_") == std::string::npos;
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before the kill";
    if (caught) {
      for (const char* name : {"LevelProgression:World1:0_BandageTable", "TutorialStep:1_BandageTable",
                               "TutorialStep:2_SausageBlock", "LevelProgression:World1:1_WardA",
                               "TutorialStep:7_WardA", "TutorialStep:9_CustomerBlock"}) {
        EXPECT_NE(seen.find("\"name\": \"" + std::string(name) + "\"}"), std::string::npos) << name << " in\n" << seen;
      }
    }
  }
  ASSERT_TRUE(caught) << "the tenth step never ran long enough to be caught";

  const auto entries = PrintPrefs(folder.path(), data);
  ASSERT_TRUE(entries.has_value()) << ReadFile(folder.path() / "prefs.err");
  EXPECT_EQ(IntOf(*entries, "World_1StepKey").value_or(-1), 9);
  EXPECT_NE(IntOf(*entries, "World_1TutorialKey").value_or(0), 1);

  // Resumed: a second's play with nobody at the screen still has nine steps done and
  // nothing bought beyond ward A.
  const fs::path idle = folder.path() / "idle.json";
  ASSERT_EQ(apptest::RunClinic(folder.path(), {"--headless", "--skip-start", "--seconds", "1", "--data-dir",
                                               data.string(), "--report", idle.string()})
                .exitCode,
            0)
      << ReadFile(folder.path() / "err");
  const std::string idleReport = ReadFile(idle);
  EXPECT_NE(idleReport.find("\"tutorial_step\": 9,"), std::string::npos) << idleReport;
  EXPECT_NE(idleReport.find("\"areas_bought\": [\"Area_BandageTable\", \"Area_WardA\"]"), std::string::npos)
      << idleReport;

  // The bot plays on: the first step it completes is the tenth, and more follow.
  const fs::path report = folder.path() / "report.json";
  ASSERT_EQ(apptest::RunClinic(folder.path(), {"--headless", "--autoplay", "--seed", "1", "--seconds", "120",
                                               "--data-dir", data.string(), "--report", report.string()})
                .exitCode,
            0)
      << ReadFile(folder.path() / "err");
  const std::string text = ReadFile(report);
  EXPECT_NE(text.find("\"tutorial_times\": [{\"step\": 10, \"name\": \"Pick_Gauze\""), std::string::npos) << text;
  EXPECT_NE(text.find("{\"step\": 12, "), std::string::npos) << text;
}

}  // namespace
}  // namespace clinic
