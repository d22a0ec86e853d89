// The way into the game as a player meets it: the start screen waits for a tap, the loading
// screen shows its bar filling, and world 1 opens with nothing of the start screen left.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "AppTestSupport.h"

#include "core/GameUIPanelsManager.h"
#include "core/Loading.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/interface/Image.h"
#include "platform/interface/Text.h"
#include "platform/scene/GameObject.h"
#include "ui/StartPanel.h"

namespace clinic {
namespace {

using Save = std::vector<std::pair<std::string, int>>;

// The game as launched, on the start screen.
class Launched : public apptest::FreshWorld {
 public:
  explicit Launched(const Save& save) : FreshWorld(0, save) {
    EXPECT_TRUE(engine_->LoadScene(content::kLaunchScene));
  }
  const std::string& scene() const { return engine_->activeSceneName(); }
  // Runs frames until the scene is `name` (at most `limit`); what the loading screen drew
  // of its bar on the way (its fill each frame it was drawn).
  std::vector<float> RunUntil(const std::string& name, int limit = 30) {
    std::vector<float> bar;
    auto token = engine_->OnDraw.Add([&] {
      if (scene() != "Loading") return;
      if (const Loading* l = engine_->scene().FindObjectOfType<Loading>()) bar.push_back(l->loadingBar->fillAmount());
    });
    for (int i = 0; i < limit && scene() != name; ++i) engine_->Frame(1.0 / 60);
    engine_->OnDraw.Remove(token);
    return bar;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Frame(1.0 / 60);
  }
  void TapMiddle() {
    engine_->Subsystem<InputScript>().Tap(
        {Input::kDefaultScreenWidth * 0.5f, Input::kDefaultScreenHeight * 0.5f});
  }
};

TEST(StartFlowTest, TheStartScreenWaitsForATapThenTheLoadingBarLeadsIntoWorldOne) {
  Launched game({});
  game.Frames(120);
  EXPECT_EQ(game.scene(), "Start") << "it waits for the player";
  const StartPanel* start = game.engine().scene().FindObjectOfType<StartPanel>();
  ASSERT_NE(start, nullptr);
  ASSERT_TRUE(start->content->activeInHierarchy()) << "the start screen is up";
  const GameObject* title = game.engine().scene().Find("Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetComponent<Text>()->text, "Tap to start");

  game.TapMiddle();
  EXPECT_TRUE(game.RunUntil("Loading").empty());
  ASSERT_EQ(game.scene(), "Loading") << "the tap opens the loading screen";
  // The bar fills over a little more than half a second, is drawn full, and the world opens.
  const std::vector<float> bar = game.RunUntil("World_1", 120);
  ASSERT_EQ(game.scene(), "World_1");
  ASSERT_GE(bar.size(), 30u) << "the player has time to see it";
  EXPECT_LT(bar.front(), 0.1f);
  EXPECT_EQ(bar.back(), 1.0f);
  EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end())) << "it only grows";
  game.Frames(2);
  EXPECT_FALSE(GameUIPanelsManager::IsAnyPanelActive()) << "no panel of the start screen is left open";
  EXPECT_NE(PlayerObject(game.engine().scene()), nullptr);
  EXPECT_EQ(Prefs::GetInt("AppOpensCount", 0), 1) << "the world counted the launch";
}

}  // namespace
}  // namespace clinic
