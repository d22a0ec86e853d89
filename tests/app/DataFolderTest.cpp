// The data folder as the game binary treats it: one game at a time, a last save that fails
// loudly, and a --print-prefs that only ever reads.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/AppTestSupport.h"
#include "platform/store/PreferenceStore.h"

namespace clinic {
namespace {

namespace fs = std::filesystem;
using apptest::ReadFile;
using apptest::TempFolder;
using ::testing::HasSubstr;

struct Outcome {
  int exitCode = -1;
  int signal = 0;
  std::string out;
  std::string err;
};

class DataFolderTest : public ::testing::Test {
 protected:
  // Starts the game; its stdout and stderr go to files named after `tag` in the test folder.
  pid_t Start(const std::vector<std::string>& args, const std::string& tag = "run") {
    const pid_t pid = apptest::SpawnClinic(args, dir_.path() / (tag + ".out"), dir_.path() / (tag + ".err"));
    EXPECT_GT(pid, 0);
    return pid;
  }

  Outcome Wait(pid_t pid, const std::string& tag = "run") {
    Outcome r;
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    r.out = ReadFile(dir_.path() / (tag + ".out"));
    r.err = ReadFile(dir_.path() / (tag + ".err"));
    return r;
  }

  Outcome Clinic(const std::vector<std::string>& args) { return Wait(Start(args)); }
  Outcome PrintPrefs() { return Clinic({"--data-dir", data_.string(), "--print-prefs"}); }

  // A game that runs until it is stopped, once its store is open and its first frame saved.
  pid_t StartEndlessGame(const std::string& tag = "run") {
    const pid_t pid = Start({"--headless", "--data-dir", data_.string(), "--seconds", "100000000"}, tag);
    for (int i = 0; i < 500 && !fs::exists(data_ / "prefs.db"); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return pid;
  }

  // Every file of the data folder with a digest of its bytes and its time of last change.
  // SQLite's shared-memory index (-shm) is scratch that every reader may rebuild: only its
  // presence counts.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(data_)) {
      const std::string name = entry.path().filename().string();
      if (name.size() > 4 && name.substr(name.size() - 4) == "-shm") {
        files[name] = "present";
        continue;
      }
      const std::string bytes = ReadFile(entry.path());
      files[name] = std::to_string(bytes.size()) + " bytes, digest " + std::to_string(std::hash<std::string>{}(bytes)) +
                    ", changed " + std::to_string(fs::last_write_time(entry.path()).time_since_epoch().count());
    }
    return files;
  }

  TempFolder dir_{"clinic-data"};
  fs::path data_ = dir_.path() / "data";
};

TEST_F(DataFolderTest, ASecondGameOnTheSameFolderRefusesAndTheFirstPlaysOn) {
  const pid_t first = StartEndlessGame("first");
  const Outcome second = Wait(Start({"--headless", "--data-dir", data_.string(), "--frames", "5"}, "second"),
                              "second");
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_THAT(second.err, HasSubstr("already running"));
  EXPECT_THAT(second.err, HasSubstr(data_.string()));

  ASSERT_EQ(kill(first, SIGTERM), 0);
  const Outcome firstDone = Wait(first, "first");
  EXPECT_EQ(firstDone.exitCode, 0) << firstDone.err;
  EXPECT_EQ(firstDone.err, "");
  const Outcome print = PrintPrefs();
  EXPECT_THAT(print.out, HasSubstr("AppOpensCount\t1\n")) << "the refused game never opened the store";

  // The lock dies with its holder, a kill included: the next game starts.
  const pid_t killed = StartEndlessGame("killed");
  ASSERT_EQ(kill(killed, SIGKILL), 0);
  EXPECT_EQ(Wait(killed, "killed").signal, SIGKILL);
  const Outcome after = Clinic({"--headless", "--data-dir", data_.string(), "--frames", "3"});
  EXPECT_EQ(after.exitCode, 0) << after.err;
}

TEST_F(DataFolderTest, ALastSaveThatFailsExitsNonZeroAndSaysProgressWasLost) {
  const pid_t game = StartEndlessGame();
  fs::remove(data_ / "prefs.db");  // the file goes while the game runs
  ASSERT_EQ(kill(game, SIGTERM), 0);
  const Outcome r = Wait(game);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_THAT(r.err, HasSubstr("progress since the last good save was not kept"));
  EXPECT_THAT(r.err, ::testing::Not(HasSubstr("kept for the next try")));
}

TEST_F(DataFolderTest, PrintPrefsEscapesControlBytesOneEntryALine) {
  fs::create_directories(data_);
  {
    auto store = PreferenceStore::OpenFile(data_ / "prefs.db");
    ASSERT_NE(store, nullptr);
    using namespace std::string_literals;
    store->SetString("plain", "value");
    store->SetString("nul\0key"s, "a\0b"s);
    store->SetString("tab\tkey", "line\nbreak\rreturn");
    store->SetString("bell\a", "esc\x1b del\x7f back\\slash");
    store->SetInt("\x01number", -7);
  }
  const Outcome r = PrintPrefs();
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "\\x01number\t-7\n"
            "bell\\x07\tesc\\x1b del\\x7f back\\\\slash\n"
            "nul\\x00key\ta\\x00b\n"
            "plain\tvalue\n"
            "tab\\tkey\tline\\nbreak\\rreturn\n");
}

TEST_F(DataFolderTest, PrintPrefsNeverChangesCreatesOrSetsAsideAnything) {
  // No folder yet: nothing printed, nothing made.
  Outcome r = PrintPrefs();
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(fs::exists(data_));

  // A cleanly closed store on a folder and file that may not be written.
  ASSERT_EQ(Clinic({"--headless", "--data-dir", data_.string(), "--frames", "5"}).exitCode, 0);
  const auto before = Snapshot();
  ::chmod((data_ / "prefs.db").c_str(), 0400);
  ::chmod(data_.c_str(), 0500);
  r = PrintPrefs();
  ::chmod(data_.c_str(), 0700);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("AppOpensCount\t1\n"));
  EXPECT_EQ(Snapshot(), before);

  // A store left by a killed game, its log beside it: read with the log, nothing changed.
  // The game is killed once its launch is in the store, however busy the machine is.
  const pid_t game = StartEndlessGame();
  for (int i = 0; i < 200 && PrintPrefs().out.find("AppOpensCount\t2\n") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_EQ(kill(game, SIGKILL), 0);
  Wait(game);
  ASSERT_TRUE(fs::exists(data_ / "prefs.db-wal"));
  const auto killed = Snapshot();
  r = PrintPrefs();
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("AppOpensCount\t2\n"));
  EXPECT_EQ(Snapshot(), killed);

  // A damaged store is reported and left where it is, for the game to set aside.
  for (const auto& entry : fs::directory_iterator(data_)) fs::remove(entry.path());
  { std::ofstream(data_ / "prefs.db", std::ios::binary) << std::string(3000, 'x'); }
  const auto damaged = Snapshot();
  r = PrintPrefs();
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_THAT(r.err, HasSubstr("left as it is"));
  EXPECT_EQ(Snapshot(), damaged);
}

}  // namespace
}  // namespace clinic
