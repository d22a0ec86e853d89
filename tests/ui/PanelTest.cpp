/*
 * Checks how panels open, close and are counted: one log gathers the panels' hooks, their own
 * events and the manager's two events, so tests can compare order as well as content. The count of
 * open panels and the manager's events are static, so the fixture resets them around each test.
 * Later tests reach a panel without holding it: through a static call, through a shared event
 * asset and through the tap that starts the game.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameEventsManager.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/base/Statics.h"
#include "ui/GamePlayPanel.h"
#include "core/GameUIPanelsManager.h"
#include "ui/PanelEvent.h"
#include "ui/StartPanel.h"
#include "ui/UIPanelEventConnector.h"
#include "ui/UpgradePanel.h"

namespace clinic {
namespace {

// Its hooks write to the same log as the events, which fixes where each hook falls among them.
class TestPanel : public ComponentOf<TestPanel, GameUIPanel> {
 public:
  // Borrowed from the fixture and used unchecked by the hooks, so it must be set before the panel
  // first opens or closes.
  std::vector<std::string>* log = nullptr;

 protected:
  void OnShow() override { log->push_back("OnShow"); }
  void OnHide() override { log->push_back("OnHide"); }
};

class PanelTest : public ::testing::Test {
 protected:
  // The reset comes first, as it would also undo handlers added before it. Each entry carries the
  // count at the moment of the call, so "AnyShow@0" means the opening panel is not yet counted.
  void SetUp() override {
    Statics::ResetAll();
    AssetRegistry::Instance().Clear();
    GameUIPanelsManager::OnAnyPanelShow.Add([this] { log.push_back("AnyShow@" + std::to_string(GameUIPanelsManager::activePanels)); });
    GameUIPanelsManager::OnAllPanelsHide.Add([this] { log.push_back("AllHide@" + std::to_string(GameUIPanelsManager::activePanels)); });
  }
  // The scene goes first: destroying a panel that is still open lowers the static count and can
  // raise the all-hidden event, which writes to the log.
  void TearDown() override {
    engine.scene().Clear();
    AssetRegistry::Instance().Clear();
    Statics::ResetAll();
  }

  // The content starts hidden, so a test can see that opening turned it on. The handlers take the
  // name by value because they outlive this call.
  TestPanel& MakePanel(const std::string& name) {
    GameObject& o = engine.scene().CreateObject(name);
    GameObject& content = engine.scene().CreateObject(name + "Content", &o.transform());
    content.SetActive(false);
    TestPanel& p = o.AddComponent<TestPanel>();
    p.log = &log;
    p.content = Ref<GameObject>(&content);
    p.OpenedEvent.Add([this, name] { log.push_back(name + " opened"); });
    p.ClosedEvent.Add([this, name] { log.push_back(name + " closed"); });
    return p;
  }

  Engine engine;
  std::vector<std::string> log;
};

// The count runs 0, 1, 2, 1, 0. Only the steps from 0 to 1 and from 1 to 0 reach the manager's
// events; B opening at 1 and A closing at 2 log just their own two entries.
TEST_F(PanelTest, TheFirstOpenAndTheLastCloseAreReportedOnce) {
  TestPanel& a = MakePanel("A");
  TestPanel& b = MakePanel("B");
  a.Show();
  EXPECT_TRUE(a.content->activeSelf());
  b.Show();
  a.Show();  // already open: nothing
  a.Hide();
  a.Hide();  // already closed: nothing
  b.Hide();
  EXPECT_FALSE(b.content->activeSelf());
  // AnyShow comes before the count becomes 1; AllHide once it is back at 0, inside the
  // last Hide and before that panel's OnHide.
  const std::vector<std::string> expected = {"OnShow", "A opened", "AnyShow@0", "OnShow",   "B opened",
                                             "OnHide", "A closed", "AllHide@0", "OnHide",   "B closed"};
  // Comparing the whole log also catches an extra entry from the repeated calls.
  EXPECT_EQ(log, expected);
  EXPECT_EQ(GameUIPanelsManager::activePanels, 0);
}

TEST_F(PanelTest, AnInactivePanelNeitherOpensNorCloses) {
  TestPanel& a = MakePanel("A");
  a.gameObject().SetActive(false);
  a.Show();
  EXPECT_FALSE(a.IsActive());
  EXPECT_TRUE(log.empty());
}

// Destruction reports less than closing: the count drops and the manager's event fires, but
// neither the hide hook nor the closed event runs. Code that must also react to destruction can't
// rely on those two.
TEST_F(PanelTest, DestroyingAnOpenPanelLowersTheCount) {
  TestPanel& a = MakePanel("A");
  a.Show();
  log.clear();
  engine.scene().DestroyImmediate(a.gameObject());
  EXPECT_EQ(GameUIPanelsManager::activePanels, 0);
  EXPECT_EQ(log, std::vector<std::string>{"AllHide@0"});
}

// Counts the openings of a panel it listens to.
class Listener : public ComponentOf<Listener> {
 public:
  int* count = nullptr;
  void Opened() { ++*count; }
};

TEST_F(PanelTest, SingletonPanelsAreReachedStaticallyWhileTheyExist) {
  UpgradePanel::ShowPanel();  // none yet: nothing
  GameObject& o = engine.scene().CreateObject("Upgrade");
  UpgradePanel& panel = o.AddComponent<UpgradePanel>();
  int opened = 0;
  Listener& listener = engine.scene().CreateObject("listener").AddComponent<Listener>();
  listener.count = &opened;
  // The listener joins before the panel opens, and the call reaches it within the opening itself,
  // so the number is checked without running a frame.
  UpgradePanel::RegisterOpenedListener(listener, &Listener::Opened);
  UpgradePanel::ShowPanel();
  EXPECT_TRUE(panel.IsActive());
  EXPECT_EQ(opened, 1);
  engine.scene().DestroyImmediate(o);
  EXPECT_EQ(UpgradePanel::Instance.get(), nullptr);
  EXPECT_EQ(GameUIPanelsManager::activePanels, 0);
  UpgradePanel::ShowPanel();  // gone: nothing, no crash
}

TEST_F(PanelTest, TheConnectorEnabledLastReceivesAndDisablingEitherClears) {
  PanelEvent& event = AssetRegistry::Instance().Add<PanelEvent>("Shop");
  TestPanel& a = MakePanel("A");
  TestPanel& b = MakePanel("B");
  auto& ca = a.gameObject().AddComponent<UIPanelEventConnector>();
  // Both connectors stay off until their event is set, so the order of enabling below is the
  // test's own: A first, then B, which takes the event over.
  ca.SetEnabled(false);
  ca.panelEvent = &event;
  auto& cb = b.gameObject().AddComponent<UIPanelEventConnector>();
  cb.SetEnabled(false);
  cb.panelEvent = &event;
  ca.SetEnabled(true);
  cb.SetEnabled(true);
  event.Show();
  EXPECT_FALSE(a.IsActive());
  EXPECT_TRUE(b.IsActive());
  event.Hide();
  EXPECT_FALSE(b.IsActive());
  // A's connector is the one that no longer receives, yet turning it off also cuts off B.
  ca.SetEnabled(false);
  event.Show();
  EXPECT_FALSE(b.IsActive()) << "disabling either connector clears both listeners";
}

// The start panel brings the count to 1; the tap closes it and opens the gameplay panel, so the
// count ends at 1 again. The second tap finds the start panel closed and raises nothing.
TEST_F(PanelTest, TheStartTapOpensTheGameplayPanelOnce) {
  auto& startEvent = AssetRegistry::Instance().Add<GameStartEvent>("GameStartEvent");
  Scene& scene = engine.scene();
  scene.BeginBuild();
  scene.CreateObject("Events").AddComponent<GameEventsManager>().gameStartEvent = &startEvent;
  GameObject& startObj = scene.CreateObject("Start");
  StartPanel& start = startObj.AddComponent<StartPanel>();
  GameObject& hudObj = scene.CreateObject("Hud");
  GamePlayPanel& hud = hudObj.AddComponent<GamePlayPanel>();
  scene.EndBuild();
  engine.Frame(1.0 / 60);  // the gameplay panel registers at its first frame
  start.Show();
  int raised = 0;
  startEvent.listener.Add([&] { ++raised; });
  start.TapToStart();
  start.TapToStart();
  EXPECT_FALSE(start.IsActive());
  EXPECT_TRUE(hud.IsActive());
  EXPECT_EQ(raised, 1) << "the start event fires once";
  EXPECT_EQ(GameUIPanelsManager::activePanels, 1);

  scene.DestroyImmediate(hudObj);
  // The one listener left is the test's own counter.
  EXPECT_EQ(startEvent.listener.ListenerCount(), 1u) << "the destroyed panel left the event";
}

}  // namespace
}  // namespace clinic
