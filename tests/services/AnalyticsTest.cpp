/*
 * Sends events through the static Analytics front end to a recording client, then through
 * DesktopAnalytics into a file that is read back line by line. The front end holds one client
 * pointer shared by the whole process, so the test that sets it also clears it before ending. The
 * file tests call the desktop client directly and never register it. Statics are reset before and
 * after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/Statics.h"
#include "platform/scene/Engine.h"
#include "services/Analytics.h"
#include "services/DesktopAnalytics.h"
#include "services/RecordingAnalytics.h"

namespace clinic {
namespace {

namespace fs = std::filesystem;

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Statics::ResetAll();
    // The test name keeps tests of one run in separate folders. Clearing the path first matters
    // because the client appends: lines left by an aborted run would break the line count.
    folder = fs::temp_directory_path() / ("clinic_analytics_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    fs::remove_all(folder);
    Statics::ResetAll();
  }
  // Returns the lines without their newlines; a file that cannot be opened gives an empty list.
  static std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  fs::path folder;
};

TEST_F(AnalyticsTest, EventsGoToTheClientThatIsSet) {
  Analytics::DesignEvent("nobody listens");  // no client: nothing happens
  RecordingAnalytics recording;
  Analytics::SetClient(&recording);
  Analytics::DesignEvent("TutorialStep:1_A");
  Analytics::SetClient(nullptr);
  Analytics::DesignEvent("dropped");
  EXPECT_EQ(recording.events, (std::vector<std::string>{"TutorialStep:1_A"}));
}

TEST_F(AnalyticsTest, TheDesktopClientAppendsOneJsonLinePerEvent) {
  const fs::path file = folder / "analytics.jsonl";
  Engine engine;
  {
    DesktopAnalytics client(file);
    ASSERT_TRUE(client.open());
    client.DesignEvent("TutorialStep:1_BandageTable");
    // The written time follows the engine's clock: 90 frames of 1/60 s make the 1.500 expected on
    // the second line.
    for (int i = 0; i < 90; ++i) engine.Frame(1.0 / 60.0);
    // A quote, a backslash, a newline and a control character must all come out escaped, or one
    // event would spread over two lines or break the JSON.
    client.DesignEvent("say \"hi\"\\\n\x01");
  }
  {
    DesktopAnalytics again(file);  // a later launch adds to the same file
    again.DesignEvent("LevelProgression:World1:0_BandageTable");
  }
  const std::vector<std::string> lines = Lines(file);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "{\"time\": 0.000, \"name\": \"TutorialStep:1_BandageTable\"}");
  EXPECT_EQ(lines[1], "{\"time\": 1.500, \"name\": \"say \\\"hi\\\"\\\\\\n\\u0001\"}");
  EXPECT_NE(lines[2].find("\"name\": \"LevelProgression:World1:0_BandageTable\""), std::string::npos);
}

TEST_F(AnalyticsTest, AFileThatCannotBeOpenedIsSaidAndTheEventsAreDropped) {
  // Two ways to fail: the path is itself a folder, or its parent folder does not exist.
  for (const fs::path& bad : {folder, folder / "missing" / "analytics.jsonl"}) {
    SCOPED_TRACE(bad.string());
    testing::internal::CaptureStderr();
    DesktopAnalytics client(bad);
    client.DesignEvent("TutorialStep:1_A");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(client.open());
    EXPECT_NE(said.find(bad.string()), std::string::npos) << said;
  }
}

}  // namespace
}  // namespace clinic
