/*
 * Runs the money and level resources, the start event and the level-to-scene mapping on an
 * in-memory store and a real engine. The fixture registers the assets first; BuildManagers then
 * creates one object whose components point at them, and the static calls under test go through
 * that wiring. A test about loading writes to Prefs before BuildManagers, because the managers
 * read the store during the build and no frame has to pass. Several tests destroy the managers or
 * build them again to check which state ends with them and which lives on in the assets or the
 * store.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Cash.h"
#include "core/GameEventsManager.h"
#include "core/GameResourceManager.h"
#include "core/LevelManager.h"
#include "core/LevelNumber.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/Prefs.h"
#include "platform/base/Statics.h"

namespace clinic {
namespace {

// Shows the cash: a component listening to the resource.
class Label : public ComponentOf<Label> {
 public:
  // Not owned. It must be set before the label is registered, since Show follows it without a
  // check.
  std::vector<int>* seen = nullptr;
  void Show(int v) { seen->push_back(v); }
};

class GameResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Resetting and clearing come before anything is added, so a test starts without static state
    // or assets left by the previous one.
    Statics::ResetAll();
    AssetRegistry::Instance().Clear();
    Prefs::SetStore(store.get());
    cash = &AssetRegistry::Instance().Add<Cash>("Cash");
    level = &AssetRegistry::Instance().Add<LevelNumber>("LevelNumber");
    // The level that comes back when the stored one is unusable.
    level->defaultValue = 1;
    startEvent = &AssetRegistry::Instance().Add<GameStartEvent>("GameStartEvent");
  }
  void TearDown() override {
    // The engine goes first: its managers act on the assets when they end, so the registry must
    // still hold them at that point.
    engine.reset();
    Prefs::SetStore(nullptr);
    AssetRegistry::Instance().Clear();
    Statics::ResetAll();
  }

  // A scene with the resource and event managers, and a level manager over `scenes`.
  void BuildManagers(std::vector<std::string> scenes = {}) {
    Scene& s = engine->scene();
    // The references are filled in before EndBuild, so they are in place when the managers load.
    s.BeginBuild();
    GameObject& o = s.CreateObject("Managers");
    auto& resources = o.AddComponent<GameResourceManager>();
    resources.cash = cash;
    resources.levelNumber = level;
    o.AddComponent<GameEventsManager>().gameStartEvent = startEvent;
    o.AddComponent<LevelManager>().allScenes = std::move(scenes);
    s.EndBuild();
  }

  std::unique_ptr<PreferenceStore> store = PreferenceStore::InMemory();
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  Cash* cash = nullptr;
  LevelNumber* level = nullptr;
  GameStartEvent* startEvent = nullptr;
};

TEST_F(GameResourceTest, CashLoadsItsStoredValueAndWritesEveryAssignment) {
  Prefs::SetInt("PlayerMoney", 120);
  BuildManagers();
  EXPECT_EQ(Cash::Value(), 120);

  std::vector<int> seen;
  Label& label = engine->scene().CreateObject("label").AddComponent<Label>();
  label.seen = &seen;
  Cash::Register(label, &Label::Show);
  Cash::SetValue(130);
  Cash::SetValue(130);  // the same value writes and notifies again
  EXPECT_EQ(Prefs::GetInt("PlayerMoney"), 130);
  // Only the two assignments arrive. Registering does not deliver the current 120 to the new
  // listener.
  EXPECT_EQ(seen, (std::vector<int>{130, 130}));

  // The manager's end clears the listeners (the label stays); a new manager reads the
  // store again.
  engine->scene().DestroyImmediate(*engine->scene().Find("Managers"));
  Cash::SetValue(1);  // the resource object is gone from the manager but the asset lives
  EXPECT_EQ(seen.size(), 2u);
}

// Money or a level stored as something that is no count reads as the default, never as a
// gift, and the entry is rewritten.
TEST_F(GameResourceTest, ADamagedSavedValueReadsAsTheDefaultAndIsRewritten) {
  struct Bad {
    const char* what;
    void (*store)();
  };
  const Bad cases[] = {{"text", [] { Prefs::SetString("PlayerMoney", "lots"); }},
                       {"negative", [] { Prefs::SetInt("PlayerMoney", -500); }}};
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.what);
    c.store();
    // Text, and too large for an int (at most 2147483647), so the level is damaged in both passes.
    Prefs::SetString("LN", "9999999999999");
    testing::internal::CaptureStderr();
    BuildManagers();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Cash::Value(), 0);
    EXPECT_EQ(LevelNumber::Value(), 1);
    EXPECT_NE(said.find("PlayerMoney"), std::string::npos) << said;
    EXPECT_NE(said.find("LN"), std::string::npos) << said;
    Prefs::Commit();
    // The -1 default tells a rewritten 0 from an entry that is missing.
    EXPECT_EQ(Prefs::GetInt("PlayerMoney", -1), 0);
    EXPECT_EQ(Prefs::GetInt("LN", -1), 1);
    // The next pass builds its own managers, so these must be gone first.
    engine->scene().DestroyImmediate(*engine->scene().Find("Managers"));
  }
}

TEST_F(GameResourceTest, FindByTypeIsExact) {
  BuildManagers();
  EXPECT_EQ(GameResourceManager::FindEventByType(typeid(Cash)), cash);
  EXPECT_EQ(GameResourceManager::FindEventByType(typeid(LevelNumber)), level);
  // A lookup that also accepted related types could return cash or level here.
  EXPECT_EQ(GameResourceManager::FindEventByType(typeid(GameResource)), nullptr);
  EXPECT_EQ(GameEventsManager::FindEventByType(typeid(GameStartEvent)), startEvent);
  EXPECT_EQ(GameEventsManager::FindEventByType(typeid(GameEvent)), nullptr);
}

TEST_F(GameResourceTest, TheStartEventFiresOnceUntilItsManagerGoes) {
  BuildManagers();
  int calls = 0;
  startEvent->listener.Add([&] { ++calls; });
  GameStartEvent::Invoke();
  GameStartEvent::Invoke();
  // The second Invoke is ignored because the event is still active from the first.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(GameStartEvent::IsActive());

  engine->scene().Clear();  // the manager clears it: raisable again, no listeners
  EXPECT_FALSE(startEvent->isActive);
  EXPECT_FALSE(startEvent->hasListener());
  BuildManagers();
  // The earlier listener went with the clear, so this one alone counts and the total goes from 1
  // to 2, not 3.
  startEvent->listener.Add([&] { ++calls; });
  GameStartEvent::Invoke();
  EXPECT_EQ(calls, 2);
}

TEST(LevelManagerIndexTest, LevelsMapOntoTheSceneList) {
  struct Case {
    int level, count, index;
  };
  // Levels count from 1 and list positions from 0. Level 4 of 3 wraps to position 0, anything
  // below 1 also gives 0, and an empty list gives -1.
  const Case cases[] = {{1, 3, 0}, {3, 3, 2}, {4, 3, 0}, {0, 3, 0}, {-5, 3, 0}, {2, 1, 0}, {1, 0, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(LevelManager::SceneListIndex(c.level, c.count), c.index) << c.level << " of " << c.count;
  }
}

TEST_F(GameResourceTest, LoadLevelOpensTheSceneTheLevelNumberPicks) {
  std::vector<std::string> built;
  auto entry = [&](const char* name) {
    // The name is copied because the parameter is gone by the time the builder runs, while built
    // is shared with the test.
    return Engine::SceneEntry{name, [&built, name](Scene&) { built.push_back(name); }};
  };
  engine->SetSceneList({entry("Start"), entry("Loading"), entry("World_1"), entry("World_2"), entry("World_3")});
  Prefs::SetInt("LN", 4);
  BuildManagers({"World_1", "World_2", "World_3"});
  LevelManager::LoadLevel();
  EXPECT_TRUE(built.empty()) << "the scene changes at the end of the frame";
  engine->Frame(1.0 / 60);
  EXPECT_EQ(built, std::vector<std::string>{"World_1"}) << "level 4 of 3 wraps to the first";

  built.clear();
  BuildManagers({});
  LevelManager::LoadLevel();
  engine->Frame(1.0 / 60);
  EXPECT_EQ(built, std::vector<std::string>{"World_1"}) << "no list: the first world";

  built.clear();
  BuildManagers({"World_1", "World_2", "World_3"});
  // Level 4 becomes 5, and (5 - 1) % 3 = 1 picks the second entry, World_2.
  LevelManager::NextLevel();
  EXPECT_EQ(Prefs::GetInt("LN"), 5) << "stored at once";
  engine->Frame(1.0 / 60);
  EXPECT_EQ(built, std::vector<std::string>{"World_2"});
}

}  // namespace
}  // namespace clinic
