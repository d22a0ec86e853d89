// The game a player launches opens on the start screen; the runs nobody taps (headless, the
// bot, recordings and their replays) and --skip-start open the clinic at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "PngDecoder.h"
#include "app/AppTestSupport.h"

namespace clinic {
namespace {

namespace fs = std::filesystem;

// What one run of the game left behind, read from its exit code, its saved preferences and its
// screenshot. LaunchGame returns early when a step fails and the fields start false, so a false
// counted or paleScreen says something only once ran is true.
struct Launch {
  bool ran = false;
  bool counted = false;      // the world opened and counted the launch
  bool paleScreen = false;   // the picture is the start screen's pale sky
};

// Each name gets its own data folder and picture under dir, so launches sharing dir keep separate
// preferences. Reusing a name would carry the launch count over.
Launch LaunchGame(const fs::path& dir, const std::string& name, std::vector<std::string> extra) {
  const fs::path data = dir / name;
  std::vector<std::string> args{"--frames", "30", "--screenshot", (dir / (name + ".png")).string(), "--data-dir",
                                data.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  const apptest::ClinicRun run = apptest::RunClinic(dir, args);
  Launch l;
  l.ran = run.exitCode == 0;
  if (!l.ran) return l;
  auto store = PreferenceStore::OpenFile(data / "prefs.db");
  // Exactly 1 fits a fresh data folder; a store that does not open, or a missing key, reads as not
  // counted.
  l.counted = store && store->GetInt("AppOpensCount", 0) == 1;
  const std::string bytes = apptest::ReadFile(dir / (name + ".png"));
  const test::DecodedPng png =
      test::DecodePng({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  if (!png.ok()) return l;
  int pale = 0, samples = 0;
  for (int y = 10; y < png.height; y += 40) {
    for (int x = 10; x < png.width; x += 40) {
      const uint8_t* p = png.At(x, y);
      ++samples;
      // Each channel may be off by at most 7, so red passes from 210 to 224. The bytes widen to
      // int, so the differences can go negative before abs.
      if (std::abs(p[0] - 217) < 8 && std::abs(p[1] - 237) < 8 && std::abs(p[2] - 247) < 8) ++pale;
    }
  }
  // Strictly more than nine tenths, in whole numbers: of 45 samples, 405 / 10 gives 40, so 41 must
  // be pale. With no samples, 0 > 0 stays false.
  l.paleScreen = pale > samples * 9 / 10;
  return l;
}

TEST(StartScreenTest, APlayerLaunchingTheGameMeetsTheStartScreenAndTheSkipFlagGoesStraightIn) {
  apptest::TempFolder folder("clinic-start-screen");
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const Launch player = LaunchGame(folder.path(), "player", {});
  // Only a failed run whose errors mention OpenGL is skipped; other failures reach the assertion
  // below.
  if (!player.ran && apptest::ReadFile(folder.path() / "err").find("OpenGL") != std::string::npos) {
    GTEST_SKIP() << "no offscreen OpenGL context";
  }
  ASSERT_TRUE(player.ran) << apptest::ReadFile(folder.path() / "err");
  EXPECT_TRUE(player.paleScreen) << "the start screen is drawn";
  EXPECT_FALSE(player.counted) << "no world opened without a tap";

  const Launch skipping = LaunchGame(folder.path(), "skip", {"--skip-start"});
  ASSERT_TRUE(skipping.ran) << apptest::ReadFile(folder.path() / "err");
  EXPECT_FALSE(skipping.paleScreen) << "the clinic is drawn";
  EXPECT_TRUE(skipping.counted);

  const Launch bot = LaunchGame(folder.path(), "bot", {"--autoplay"});
  ASSERT_TRUE(bot.ran) << apptest::ReadFile(folder.path() / "err");
  EXPECT_FALSE(bot.paleScreen) << "the bot plays in the clinic at once";
  EXPECT_TRUE(bot.counted);
}

}  // namespace
}  // namespace clinic
