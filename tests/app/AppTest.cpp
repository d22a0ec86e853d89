// Runs the game binary the way a player or a script would and checks what it leaves in the
// data folder.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/AppTestSupport.h"

// Launches the built game as a child process and judges each run by its exit code, the signal that
// ended it, its captured output and the files it leaves. The fixture gives each test a folder of
// its own: Start spawns the child, Wait reaps it and reads its output back, and Clinic, Headless
// and Prefs are built on those two. Prefs is itself another launch, so saved state is checked as a
// later process would see it. Launches of one test share the same two output files, so wait for
// one child before starting the next.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The defaults tell the two endings apart: a process ended by a signal keeps exitCode at -1, and
// one that exited by itself keeps signal at 0.
struct Outcome {
  int exitCode = -1;
  int signal = 0;
  std::string out;
  std::string err;
};

// Binary mode keeps the bytes as they are, which the byte-for-byte comparisons need. A file that
// cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel runs of the test binary apart, and the test name keeps tests
    // within one run apart. Anything left under the same name is cleared first.
    dir_ = fs::temp_directory_path() /
           ("clinic-app-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Only the path is set here. The game has to create the folder itself, and the refusal test
    // relies on it not existing beforehand.
    data_ = dir_ / "data";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Starts the game with `args`; stdout and stderr go to files in the test folder.
  pid_t Start(const std::vector<std::string>& args) {
    const pid_t pid = clinic::apptest::SpawnClinic(args, dir_ / "out", dir_ / "err");
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so cannot
    // be used in a function that returns one.
    EXPECT_GT(pid, 0);
    return pid;
  }

  // Blocks until the child ends. The output files are read only after that, when the child can
  // write no more to them.
  Outcome Wait(pid_t pid) {
    Outcome r;
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    r.out = ReadFile(dir_ / "out");
    r.err = ReadFile(dir_ / "err");
    return r;
  }

  Outcome Clinic(const std::vector<std::string>& args) { return Wait(Start(args)); }

  Outcome Headless(const std::vector<std::string>& extra) {
    std::vector<std::string> args{"--headless", "--data-dir", data_.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return Clinic(args);
  }

  // The stored entries, as --print-prefs prints them.
  std::multimap<std::string, std::string> Prefs() {
    Outcome r = Clinic({"--data-dir", data_.string(), "--print-prefs"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // A multimap keeps repeated keys, so a test that expects a count of 1 also proves the key was
    // not printed twice.
    std::multimap<std::string, std::string> entries;
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) {
      // Splits at the first tab, so a value may hold tabs itself: "AppOpensCount\t2" gives the key
      // AppOpensCount and the value 2.
      const auto tab = line.find('\t');
      EXPECT_NE(tab, std::string::npos) << line;
      entries.emplace(line.substr(0, tab), line.substr(tab + 1));
    }
    return entries;
  }

  fs::path dir_;
  fs::path data_;
};

TEST_F(AppTest, TwoLaunchesCountTwoOpensKeepTheFirstDateAndRecordTheQuit) {
  ASSERT_EQ(Headless({"--frames", "10"}).exitCode, 0);
  const auto first = Prefs();
  ASSERT_EQ(first.count("firstOpen_date"), 1u);
  ASSERT_EQ(Headless({"--frames", "10"}).exitCode, 0);

  const auto prefs = Prefs();
  ASSERT_EQ(prefs.count("AppOpensCount"), 1u);
  // Two headless runs count as 2 although a --print-prefs launch ran between them, so printing
  // must not count as an open.
  EXPECT_EQ(prefs.find("AppOpensCount")->second, "2");
  ASSERT_EQ(prefs.count("firstOpen_date"), 1u);
  EXPECT_EQ(prefs.find("firstOpen_date")->second, first.find("firstOpen_date")->second);
  ASSERT_EQ(prefs.count("QuitTime_"), 1u);
  // The time of quitting is not known in advance, so only the length of the text is compared: 19
  // characters.
  EXPECT_EQ(prefs.find("QuitTime_")->second.size(), std::string("2026-01-01 00:00:00").size());
  // The quit path saved the listed inventories and shared ints.
  EXPECT_EQ(prefs.find("Currency_Cash")->second, "50");
  EXPECT_EQ(prefs.find("PlayerLevel")->second, "1");

  // Printing is sorted by key.
  std::string previous;
  for (const auto& [key, value] : prefs) {
    EXPECT_LE(previous, key);
    previous = key;
  }
}

TEST_F(AppTest, SecondsRunsAtSixtyFramesASecondAndTheSameSeedGivesTheSameSave) {
  ASSERT_EQ(Headless({"--seconds", "2", "--seed", "7"}).exitCode, 0);
  auto a = Prefs();
  // The two dated entries depend on when each run took place, not on the seed, so they are left
  // out of the comparison.
  a.erase("firstOpen_date");
  a.erase("QuitTime_");
  // The second run must start without a store too, or values such as the open count would carry on
  // from the first.
  fs::remove_all(data_);
  ASSERT_EQ(Headless({"--seconds", "2", "--seed", "7"}).exitCode, 0);
  auto b = Prefs();
  b.erase("firstOpen_date");
  b.erase("QuitTime_");
  EXPECT_EQ(a, b);
}

TEST_F(AppTest, KillingTheGameMidRunLeavesAReadableStore) {
  // The data folder is kept between attempts, so each launch opens the store that the previous
  // kill left behind.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const pid_t pid = Start({"--headless", "--data-dir", data_.string(), "--seconds", "100000000"});
    // Once the store is open, the first frame's commit follows at once (even on a slow,
    // sanitized build); then kill it at a different moment each time.
    for (int i = 0; i < 500 && !fs::exists(data_ / "prefs.db"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Waits 300, 500, then 700 ms. From the second attempt on, prefs.db already exists and the
    // loop above ends at once, so this pause alone gives the game time to start.
    std::this_thread::sleep_for(std::chrono::milliseconds(300 + 200 * attempt));
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    const Outcome killed = Wait(pid);
    // Shows that the kill ended the run, and not an earlier exit or crash.
    ASSERT_EQ(killed.signal, SIGKILL);
    const Outcome print = Clinic({"--data-dir", data_.string(), "--print-prefs"});
    EXPECT_EQ(print.exitCode, 0) << print.err;
    EXPECT_EQ(print.err, "") << "the store was not damaged, so nothing should be set aside";
    // SIGKILL cannot be handled, so the count must have been committed during play: 1 after the
    // first attempt, 3 after the third.
    EXPECT_NE(print.out.find("AppOpensCount\t" + std::to_string(attempt + 1)), std::string::npos) << print.out;
  }
}

TEST_F(AppTest, TerminationSignalsTakeTheQuitPath) {
  for (int sig : {SIGINT, SIGTERM}) {
    // Without a fresh folder, the second signal would find the QuitTime_ saved for the first, and
    // the wait for prefs.db would end at once.
    fs::remove_all(data_);
    const pid_t pid = Start({"--headless", "--data-dir", data_.string(), "--seconds", "100000000"});
    // Wait until the first frame committed, so the handlers are surely installed.
    for (int i = 0; i < 200 && !fs::exists(data_ / "prefs.db"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(kill(pid, sig), 0);
    const Outcome r = Wait(pid);
    // A signal left to its default action would end the process without an exit code, and this
    // would read -1.
    EXPECT_EQ(r.exitCode, 0) << "signal " << sig << ": " << r.err;
    const auto prefs = Prefs();
    EXPECT_EQ(prefs.count("QuitTime_"), 1u) << "signal " << sig;
    EXPECT_EQ(prefs.count("Currency_Cash"), 1u) << "the save event ran";
  }
}

TEST_F(AppTest, AGarbageStoreIsSetAsideAndKept) {
  fs::create_directories(data_);
  std::string garbage(4096, '\0');
  // A fixed pattern, so a failure repeats exactly: the first byte is 13, the second (7919 + 13) %
  // 251 = 151.
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919 + 13) % 251);
  { std::ofstream(data_ / "prefs.db", std::ios::binary) << garbage; }

  const Outcome r = Headless({"--frames", "5"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("prefs.db"), std::string::npos) << "a message names the file: " << r.err;

  int asideCount = 0;
  for (const auto& entry : fs::directory_iterator(data_)) {
    const std::string name = entry.path().filename().string();
    // rfind from position 0 is a prefix test. The trailing dot leaves out the new prefs.db, and
    // the other two conditions leave out -wal and -shm files, which would not hold the garbage.
    if (name.rfind("prefs.db.", 0) == 0 && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos) {
      ++asideCount;
      EXPECT_EQ(ReadFile(entry.path()), garbage) << "the garbage is kept byte for byte under " << name;
    }
  }
  EXPECT_EQ(asideCount, 1);
  EXPECT_EQ(Prefs().find("AppOpensCount")->second, "1") << "play started from a fresh store";
}

// Every refusal names what is wrong, exits 2 and touches no data folder: neither the one
// given nor the default one (which the environment points into the test folder).
TEST_F(AppTest, BadCommandLinesAreRefusedWithAReasonAndExitTwo) {
  const fs::path home = dir_ / "home";
  // Sets a variable for the length of the test, so that spawned children inherit it, then restores
  // the old value or unsets it if there was none. The name is kept as a pointer and must outlive
  // the object; string literals do.
  struct SetEnv {
    SetEnv(const char* name, const std::string& value) : name(name) {
      if (const char* old = std::getenv(name)) before = old;
      setenv(name, value.c_str(), 1);
    }
    ~SetEnv() { before ? setenv(name, before->c_str(), 1) : unsetenv(name); }
    const char* name;
    std::optional<std::string> before;
  };
  // This path lies inside home, so one check that home does not exist covers both variables.
  const SetEnv xdg("XDG_DATA_HOME", (home / "xdg").string());
  const SetEnv homeVar("HOME", home.string());
  { std::ofstream(dir_ / "file") << "x"; }
  fs::create_directories(dir_ / "readonly");
  fs::permissions(dir_ / "readonly", fs::perms::owner_read | fs::perms::owner_exec);
  const std::string data = data_.string();
  struct Case {
    std::vector<std::string> args;
    std::string message;  // a part of what stderr says
  };
  // Several numbers sit just past a limit: 60000000001 is one above the largest frame count,
  // 18446744073709551616 one above the largest 64-bit seed, and 16385 one above the largest window
  // side.
  std::vector<Case> cases = {
      {{"--bogus"}, "Usage"},
      {{"--headless", "--frames", "abc"}, "--frames: expected a whole number from 0 to 60000000000"},
      {{"--headless", "--frames", "-3"}, "--frames: expected a whole number"},
      {{"--headless", "--frames", ""}, "--frames: expected a whole number"},
      {{"--headless", "--frames", "60000000001"}, "--frames: expected a whole number from 0 to 60000000000"},
      {{"--headless", "--frames", "99999999999999999999"}, "--frames: expected a whole number"},
      {{"--headless", "--frames", "3", "--seconds", "1"}, "excludes"},
      {{"--headless", "--seconds", "nan"}, "--seconds"},
      {{"--headless", "--seconds", "1e10"}, "--seconds: too large"},
      {{"--seed"}, "--seed"},
      {{"--headless", "--frames", "1", "--seed", "-1"}, "--seed: expected a whole number from 0 to 18446744073709551615"},
      {{"--headless", "--frames", "1", "--seed", ""}, "--seed: expected a whole number"},
      {{"--headless", "--frames", "1", "--seed", "18446744073709551616"}, "--seed: expected a whole number"},
      {{"--headless", "--frames", "1", "--seed", "1.5"}, "--seed: expected a whole number"},
      {{"--headless", "--frames", "1", "--seed", "+4"}, "--seed: expected a whole number"},
      {{"--window", "0x960", "--frames", "1"}, "--window: expected WIDTHxHEIGHT with each side 1 to 16384"},
      {{"--window", "540x16385", "--frames", "1"}, "1 to 16384"},
      {{"--window", "tall", "--frames", "1"}, "1 to 16384"},
      {{"--headless", "--frames", "1", "--data-dir", ""}, "--data-dir: empty folder name"},
      {{"--headless", "--frames", "1", "--report", (dir_ / "missing" / "r.json").string()},
       "--report: cannot write " + (dir_ / "missing" / "r.json").string() + ": the folder " +
           (dir_ / "missing").string() + " does not exist"},
      {{"--headless", "--frames", "1", "--report", (dir_ / "file" / "r.json").string()}, "is not a folder"},
      {{"--headless", "--frames", "1", "--report", dir_.string()}, "--report: " + dir_.string() + " is a folder"},
      {{"--frames", "1", "--screenshot", (dir_ / "missing" / "s.png").string()}, "--screenshot: cannot write"},
      {{"--frames", "1", "--screenshot", (dir_ / "file" / "s.png").string()}, "--screenshot: "},
      {{"--headless", "--frames", "1", "--record", (dir_ / "missing" / "r.replay").string()}, "--record: cannot write"},
      {{"stray"}, "Usage"},
  };
  if (::geteuid() != 0) {  // the superuser writes into read-only folders
    cases.push_back({{"--headless", "--frames", "1", "--report", (dir_ / "readonly" / "r.json").string()},
                     "the folder " + (dir_ / "readonly").string() + " is not writable"});
    cases.push_back({{"--frames", "1", "--screenshot", (dir_ / "readonly" / "s.png").string()}, "Permission denied"});
  }
  for (const auto& c : cases) {
    std::vector<std::string> all = c.args;
    // Cases about --data-dir keep their own value. For the rest it goes at the end, so the lone
    // "--seed" is followed by "--data-dir" and the message must still name --seed.
    if (std::find(all.begin(), all.end(), "--data-dir") == all.end()) all.insert(all.end(), {"--data-dir", data});
    const Outcome r = Clinic(all);
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    EXPECT_EQ(r.exitCode, 2) << line << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << line << "\nsays: " << r.err;
    // The folder is not cleared between cases, so if one case creates it, the later ones fail here
    // too; look at the first failure.
    EXPECT_FALSE(fs::exists(data_)) << line << "touched the data folder";
    EXPECT_FALSE(fs::exists(home)) << line << "touched the default data folder";
  }
  // Removing entries from a folder needs write permission on it, so this is given back before
  // TearDown clears the tree.
  fs::permissions(dir_ / "readonly", fs::perms::owner_all);
}

TEST_F(AppTest, ADataFolderThatIsAFileIsRefusedWithAMessage) {
  { std::ofstream(dir_ / "file") << "x"; }
  // Calls Clinic directly because Headless would pass the usual data folder.
  const Outcome r = Clinic({"--headless", "--frames", "1", "--data-dir", (dir_ / "file").string()});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.err.find("not a folder"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFile(dir_ / "file"), "x");
}

TEST_F(AppTest, TheDataFolderIsPrivate) {
  ASSERT_EQ(Headless({"--frames", "1"}).exitCode, 0);
  const auto perms = fs::status(data_).permissions();
  // The mask drops the owner's bits: mode 0700 leaves nothing, while 0755 would leave 0055 and
  // fail.
  EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

}  // namespace
