/*
 * Takes a world through launch, play, saving, quitting and scene change on a test engine and
 * store. Each launch builds an object with a LevelLoad, which settles the world, open count and
 * first-open date from the store, and a LoadManager, which loads the listed assets and listens to
 * LevelLoad::OnSaveData. Pause, focus loss, quitting and a scene change raise that event, and the
 * manager then writes the assets back. RestartProcess imitates a new run of the app but keeps the
 * store, so tests that loop over cases clear or overwrite entries between restarts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/CoreFixture.h"
#include "core/Inventory.h"
#include "core/ItemType.h"
#include "core/LevelLoad.h"
#include "core/LoadManager.h"
#include "core/ObjectPool.h"
#include "core/PooledMonobehaviour.h"
#include "core/SaveKey_Manual.h"
#include "core/ScriptableFloat.h"
#include "core/ScriptableInt.h"
#include "platform/base/ContentError.h"
#include "platform/time/Time.h"

namespace clinic {
namespace {

using test::CoreFixture;
using test::Recorder;

// Adds nothing of its own; it gives the pool tests a component type to put on templates.
class Crate : public ComponentOf<Crate, PooledMonobehaviour> {};

// The stored form of kLaunchTime, the time the clock shows in these tests until one changes it;
// the two must agree.
const char* const kLaunchText = "2024-05-06 07:08:09";

class LevelLoadTest : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    cash = &AddKind("Cash", false);
    box = &AddKind("Box", true);
    wallet = &AddAsset<Inventory>("CurrencyInventory");
    wallet->save_prefix = "Currency_";
    // Uncapped, so any amount of cash below the int maximum fits.
    wallet->hasCapacity = false;
    bag = &AddAsset<Inventory>("PlayerBag");
    bag->save_prefix = "Bag_";
    playerLevel = &AddShared("PlayerLevel", 1);
    customerLevel = &AddShared("CustomerLevel", 3);
    speed = &AddAsset<ScriptableFloat>("PlayerSpeed");  // not persisted: skipped by the manager
    speed->SetInitialValue(2.5f);
  }

  ItemType& AddKind(const std::string& name, bool takeSpace) {
    ItemType& kind = AddAsset<ItemType>(name);
    kind.Name = name;
    kind.TakeSpace = takeSpace;
    return kind;
  }

  // The asset name doubles as the save key. Shared values have no prefix, so tests find them in
  // the store under the plain name.
  ScriptableInt& AddShared(const std::string& key, int defaultValue) {
    ScriptableInt& shared = AddAsset<ScriptableInt>(key);
    shared.saveKey = key;
    shared.defaultValue = defaultValue;
    return shared;
  }

  // The world's lifecycle object, as a world scene starts with it.
  LevelLoad& AddLifecycle(Scene& scene, const std::function<void(LoadManager&)>& configure = {}) {
    GameObject& o = scene.CreateObject("LevelLoad");
    LevelLoad& loader = o.AddComponent<LevelLoad>();
    manager = &o.AddComponent<LoadManager>();
    manager->tagetScriptables = {wallet, speed, bag, playerLevel, customerLevel};
    // Runs while the scene is still being built, so changes to the manager's lists are in place
    // before it starts.
    if (configure) configure(*manager);
    return loader;
  }

  // One launch of the app into a world.
  LevelLoad& Launch(const std::function<void(LoadManager&)>& configure = {}) {
    LevelLoad* loader = nullptr;
    // The builder runs before Build returns, which is what makes the dereference below valid.
    Build([&](Scene& scene) { loader = &AddLifecycle(scene, configure); });
    return *loader;
  }

  // The player's progress changes after loading.
  void Play() {
    // A failed ASSERT leaves only this helper; the calling test goes on. The amounts become totals
    // of 250 and 3 only if nothing was loaded beforehand.
    ASSERT_TRUE(wallet->TryAdd(cash, 250));
    ASSERT_TRUE(bag->TryAdd(box, 3));
    playerLevel->SetValue(4);
    customerLevel->SetValue(2);
  }

  ItemType* cash = nullptr;
  ItemType* box = nullptr;
  Inventory* wallet = nullptr;
  Inventory* bag = nullptr;
  ScriptableInt* playerLevel = nullptr;
  ScriptableInt* customerLevel = nullptr;
  ScriptableFloat* speed = nullptr;
  LoadManager* manager = nullptr;
};

TEST_F(LevelLoadTest, FirstLaunchStartsInTheFirstWorld) {
  EXPECT_EQ(LevelLoad::WorldKey, "World_1");  // before any loader ran
  // Makes sure that the 60 seen after the launch was set by the loader.
  EXPECT_NE(Time::targetFrameRate(), 60);

  LevelLoad& loader = Launch();

  EXPECT_EQ(LevelLoad::instance.get(), &loader);
  EXPECT_EQ(Time::targetFrameRate(), 60);
  // Worlds follow Start and Loading in the scene list, so World_1 has index 2 and the level is the
  // index minus 1.
  EXPECT_EQ(LevelLoad::CurrentSceneIndex, 2);
  EXPECT_EQ(LevelLoad::CurrentLevel(), 1);
  EXPECT_EQ(LevelLoad::WorldKey, "World_1");
  EXPECT_EQ(store().GetInt("AppOpensCount", -1), 1);
  EXPECT_EQ(store().GetString("firstOpen_date"), kLaunchText);
  EXPECT_EQ(LevelLoad::firstOpen_date(), kLaunchTime);
  EXPECT_FALSE(store().HasKey("Level_"));
}

TEST_F(LevelLoadTest, LaterLaunchesCountUpAndKeepTheFirstOpenDate) {
  Launch();
  RestartProcess({2024, 5, 7, 18, 0, 0});
  Launch();
  RestartProcess({2024, 6, 1, 9, 30, 0});
  Launch();

  // The store outlives each restart, so the count reaches 3, while the date stays that of the
  // first launch although the clock moved on.
  EXPECT_EQ(LevelLoad::AppOpensCount(), 3);
  EXPECT_EQ(store().GetString("firstOpen_date"), kLaunchText);
  EXPECT_EQ(LevelLoad::firstOpen_date(), kLaunchTime);
}

TEST_F(LevelLoadTest, UnreadableFirstOpenDateIsWrittenAfresh) {
  using Stored = std::variant<int, std::string>;
  struct Case {
    Stored stored;
    std::string expected;
  };
  // Only a real date in the exact stored form is kept. 30 February, a T between date and time, an
  // empty text and a number are all replaced by the launch time.
  const Case cases[] = {
      {std::string("garbage"), kLaunchText},
      {std::string("5/6/2024 7:08:09 AM"), kLaunchText},
      {std::string("2024-02-30 10:00:00"), kLaunchText},
      {std::string("2024-05-06T07:08:09"), kLaunchText},
      {std::string(""), kLaunchText},
      {20240506, kLaunchText},
      {std::string("2023-01-02 03:04:05"), "2023-01-02 03:04:05"},  // readable: kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // Puts the clock back to the launch time, which the replaced entries are expected to show.
    RestartProcess(kLaunchTime);
    if (const int* i = std::get_if<int>(&c.stored)) {
      store().SetInt("firstOpen_date", *i);
    } else {
      store().SetString("firstOpen_date", std::get<std::string>(c.stored));
    }

    Launch();

    EXPECT_EQ(store().GetString("firstOpen_date"), c.expected);
    EXPECT_EQ(LevelLoad::firstOpen_date(), LocalClock::Parse(c.expected));
  }
}

TEST_F(LevelLoadTest, FirstOpenDateGetterStoresTheDateWhenAbsent) {
  EXPECT_EQ(LevelLoad::firstOpen_date(), kLaunchTime);
  EXPECT_EQ(store().GetString("firstOpen_date"), kLaunchText);

  // With the clock moved on, the same answer can only come from the stored entry.
  LocalClock::SetFixed(DateTime{2025, 1, 1, 0, 0, 0});
  EXPECT_EQ(LevelLoad::firstOpen_date(), kLaunchTime);
}

TEST_F(LevelLoadTest, SavedSceneChoosesTheWorld) {
  struct Case {
    std::optional<int> stored;
    int scene;
    const char* worldKey;
  };
  // Nothing stored, or an index below 2, which is no world, gives World_1. From 2 on, the world
  // number is the index minus 1, so 4 opens World_3.
  const Case cases[] = {
      {std::nullopt, 2, "World_1"}, {0, 2, "World_1"}, {1, 2, "World_1"},
      {2, 2, "World_1"},            {3, 3, "World_2"}, {4, 4, "World_3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "none");
    RestartProcess(kLaunchTime);
    // The store survives the restart, so the previous row's entry has to be removed.
    store().DeleteKey("Level_");
    if (c.stored) store().SetInt("Level_", *c.stored);

    Launch();

    EXPECT_EQ(LevelLoad::CurrentSceneIndex, c.scene);
    EXPECT_EQ(LevelLoad::CurrentLevel(), c.scene - 1);
    EXPECT_EQ(LevelLoad::WorldKey, c.worldKey);
    EXPECT_EQ(store().HasKey("Level_"), c.stored.has_value()) << "a launch does not write the world";
  }
}

TEST_F(LevelLoadTest, LoadLevelChangesNothing) {
  engine.SetSceneList({{"Start", nullptr}, {"Loading", nullptr}, {"World_1", nullptr}, {"World_2", nullptr}});
  LevelLoad& loader = Launch();
  // Covers every index in the list of four, and values outside it on both sides.
  for (int index : {-1, 0, 1, 2, 3, 99}) {
    SCOPED_TRACE(index);
    LevelLoad::LoadLevel(index);
    // Gives a change that is deferred or delayed time to show itself.
    Frames(30);

    EXPECT_EQ(LevelLoad::instance.get(), &loader);
    EXPECT_EQ(LevelLoad::CurrentSceneIndex, 2);
    EXPECT_EQ(LevelLoad::WorldKey, "World_1");
    // Launch builds its scene directly instead of opening one from the list, so no listed scene is
    // active before or after.
    EXPECT_EQ(engine.activeSceneIndex(), -1);
    EXPECT_FALSE(store().HasKey("Level_"));
  }
}

// What was played is in the store after any of them (every commit takes this frame's
// changes along); only pause and focus loss raise the save event.
TEST_F(LevelLoadTest, PauseAndFocusLossRaiseTheSaveEventAndEveryCommitLeavesPlaySaved) {
  const std::vector<std::string> keys = {"Currency_Cash", "Bag_Box", "PlayerLevel", "CustomerLevel"};
  struct Case {
    const char* what;
    std::function<void(Engine&)> send;
    bool saves;  // raises the save event
  };
  const Case cases[] = {
      {"pause", [](Engine& e) { e.SendPause(true); }, true},
      {"resume", [](Engine& e) { e.SendPause(false); }, false},
      {"focus lost", [](Engine& e) { e.SendFocus(false); }, true},
      {"focus back", [](Engine& e) { e.SendFocus(true); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RestartProcess(kLaunchTime);
    // The keys checked below can then only come from this row's play.
    store().DeleteAll();
    Launch();
    Play();
    int saveEvents = 0;
    // The handle is kept so that the listener can be removed in this pass: it refers to
    // saveEvents, which ends with the pass, while the event is static.
    const auto counting = LevelLoad::OnSaveData.Add([&] { ++saveEvents; });

    c.send(engine);

    LevelLoad::OnSaveData.Remove(counting);
    EXPECT_EQ(saveEvents, c.saves ? 1 : 0);
    for (const std::string& key : keys) EXPECT_TRUE(store().HasKey(key)) << key;
    EXPECT_EQ(store().GetInt("Currency_Cash"), 250);
    EXPECT_EQ(store().GetInt("Bag_Box"), 3);
    EXPECT_EQ(store().GetInt("PlayerLevel"), 4);
    EXPECT_EQ(store().GetInt("CustomerLevel"), 2);

    // The listeners stay: the next trigger writes the newer state.
    ASSERT_TRUE(wallet->Use(cash, 50));
    c.send(engine);
    // 250 - 50. The second trigger has to replace the value that the first one stored.
    EXPECT_EQ(store().GetInt("Currency_Cash"), 200);
  }
}

TEST_F(LevelLoadTest, QuitSavesFirstAndThenStampsTheQuitTime) {
  Launch();
  Play();
  int saves = 0;
  // Both flags start at the opposite of what is expected, so a listener that never ran would fail
  // the test.
  bool quitTimeAtSave = true;
  bool cashAtSave = false;
  LevelLoad::OnSaveData.Add([&] {  // subscribed after the manager, so it runs after its save
    ++saves;
    quitTimeAtSave = store().HasKey("QuitTime_");
    cashAtSave = store().HasKey("Currency_Cash");
  });
  // Earlier than the launch, which shows that the stamp is the clock's reading at quitting,
  // whatever came before.
  LocalClock::SetFixed(DateTime{2024, 1, 2, 3, 4, 5});

  engine.Quit();

  EXPECT_EQ(saves, 1);
  EXPECT_TRUE(cashAtSave);
  EXPECT_FALSE(quitTimeAtSave);
  EXPECT_EQ(store().GetInt("Currency_Cash"), 250);
  EXPECT_EQ(store().GetString("QuitTime_"), "2024-01-02 03:04:05");
}

TEST_F(LevelLoadTest, ManagerLoadsListedAssetsBeforeTheFirstFrame) {
  // Written before Launch, because loading happens while the scene is being built and no frame is
  // run here.
  store().SetInt("Currency_Cash", 500);
  store().SetInt("Bag_Box", 2);
  store().SetInt("PlayerLevel", 6);
  Recorder<int> stale(playerLevel->ValueChangeEvent);  // left over from an earlier scene

  Launch();

  EXPECT_EQ(wallet->GetAmount(cash), 500);
  EXPECT_EQ(bag->GetAmount(box), 2);
  EXPECT_EQ(bag->currentCount(), 2);
  EXPECT_EQ(playerLevel->Value(), 6);
  EXPECT_EQ(customerLevel->Value(), 3);  // its default
  EXPECT_FLOAT_EQ(speed->Value(), 2.5f);
  EXPECT_FALSE(playerLevel->ValueChangeEvent.HasListeners());
  // The old listener is dropped without hearing of the loaded 6.
  EXPECT_EQ(stale.count(), 0u);
  // That one listener is the manager's, which saves all the listed assets.
  EXPECT_EQ(LevelLoad::OnSaveData.ListenerCount(), 1u);
}

TEST_F(LevelLoadTest, ManagerFillsListedPoolsAtTheFirstFrame) {
  Crate& crates = AssetRegistry::Instance().CreateTemplate("Crate").AddComponent<Crate>();
  crates.initialPoolSize = 2;
  Crate& pills = AssetRegistry::Instance().CreateTemplate("Pill").AddComponent<Crate>();
  pills.initialPoolSize = 5;

  Launch([&](LoadManager& m) { m.prefabPreloads = {&crates, &pills}; });
  // Building the scene makes no pool yet; the filling waits for the first frame.
  EXPECT_EQ(ObjectPool::Existing(crates), nullptr);

  Frames(1);
  ASSERT_NE(ObjectPool::Existing(crates), nullptr);
  ASSERT_NE(ObjectPool::Existing(pills), nullptr);
  EXPECT_EQ(ObjectPool::Existing(crates)->availableCount(), 2u);
  EXPECT_EQ(ObjectPool::Existing(pills)->availableCount(), 5u);
}

TEST_F(LevelLoadTest, APreloadWithNoTemplateIsReportedAndTheOthersStillFill) {
  Crate& crates = AssetRegistry::Instance().CreateTemplate("Crate").AddComponent<Crate>();
  crates.initialPoolSize = 2;
  // Set up before the launch, so it catches the report whichever step makes it.
  ContentError::Capture errors;
  Launch([&](LoadManager& m) { m.prefabPreloads = {Ref<PooledMonobehaviour>(), &crates}; });
  // Running several frames also shows that the error is reported once and not in each frame.
  Frames(3);
  ASSERT_NE(ObjectPool::Existing(crates), nullptr);
  EXPECT_EQ(ObjectPool::Existing(crates)->availableCount(), 2u);
  // The empty reference is first in the list, so the message counts from 1. It does not stop the
  // second entry from filling its pool.
  EXPECT_EQ(errors.messages(), std::vector<std::string>{"LevelLoad: preload 1 has no template"});
}

TEST_F(LevelLoadTest, WorldBuiltAgainInOneRunLoadsAndSavesOnce) {
  engine.SetSceneList({{"Start", nullptr},
                       {"Loading", nullptr},
                       {"World_1", [this](Scene& scene) { AddLifecycle(scene); }}});
  store().SetInt("Currency_Cash", 100);

  ASSERT_TRUE(engine.LoadScene(2));
  ASSERT_EQ(wallet->GetAmount(cash), 100);
  // Loads the same assets a second time. The wallet must again read 100 and not 200.
  ASSERT_TRUE(engine.LoadScene(2));

  EXPECT_EQ(wallet->GetAmount(cash), 100);
  EXPECT_EQ(LevelLoad::OnSaveData.ListenerCount(), 1u) << "the first scene's manager left the save event";
  ASSERT_TRUE(wallet->TryAdd(cash, 5));
  engine.SendPause(true);
  EXPECT_EQ(store().GetInt("Currency_Cash"), 105);
  // Every loader that starts adds one, so two world builds in a single run count as two opens.
  EXPECT_EQ(store().GetInt("AppOpensCount"), 2);
}

TEST_F(LevelLoadTest, ManualSaveKeyOptionallyStartsWithTheWorldKey) {
  // A template is enough here: GetKey reads the static WorldKey, which is World_1 until a loader
  // changes it.
  auto& early = AssetRegistry::Instance().CreateTemplate("Early").AddComponent<SaveKey_Manual>();
  early.useWorldLevel = true;
  early.CustomKey = "Intro";
  EXPECT_EQ(early.GetKey(), "World_1Intro") << "before any loader ran";
  struct Case {
    bool useWorldLevel;
    std::optional<int> savedScene;
    const char* key;
  };
  const Case cases[] = {
      {false, std::nullopt, "Tutorial_Step"},
      {true, std::nullopt, "World_1Tutorial_Step"},
      {true, 4, "World_3Tutorial_Step"},
      {false, 4, "Tutorial_Step"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    RestartProcess(kLaunchTime);
    store().DeleteKey("Level_");
    if (c.savedScene) store().SetInt("Level_", *c.savedScene);
    // The loader has to run before the key is read, since it derives WorldKey from the saved
    // scene: 4 gives World_3.
    Launch();
    SaveKey_Manual* manual = nullptr;
    Build([&](Scene& scene) {
      manual = &scene.CreateObject("Tutorial").AddComponent<SaveKey_Manual>();
      manual->useWorldLevel = c.useWorldLevel;
      manual->CustomKey = "Tutorial_Step";
    });
    // Read through the base type, the way code that knows only SaveKey would get it.
    const SaveKey& key = *manual;

    EXPECT_EQ(key.GetKey(), c.key);
  }
}

TEST_F(LevelLoadTest, SceneChangeSavesAnnouncesAndRemembersTheNewWorld) {
  LevelLoad* loader = nullptr;
  engine.SetSceneList({{"Start", nullptr},
                       {"Loading", nullptr},
                       {"World_1",
                        [&](Scene& scene) {
                          loader = &AddLifecycle(scene);
                          // The scene change runs as a routine on this loader, so it has to
                          // survive the end of World_1 to announce the new scene.
                          loader->gameObject().SetDontDestroyOnLoad(true);
                        }},
                       {"World_2", [](Scene& scene) { scene.CreateObject("Ward"); }}});
  ASSERT_TRUE(engine.LoadScene(2));
  Play();
  int saves = 0;
  int before = 0;
  int after = 0;
  int sceneAtBefore = -1;
  int sceneAtAfter = -1;
  LevelLoad::OnSaveData.Add([&] { ++saves; });
  LevelLoad::OnSceneChange_Before.Add([&] {
    ++before;
    sceneAtBefore = engine.activeSceneIndex();
    // The listener runs during the change, so the order of saving and announcing can only be
    // checked from in here.
    EXPECT_EQ(saves, 1) << "saved first";
  });
  LevelLoad::OnSceneChange_After.Add([&] {
    ++after;
    sceneAtAfter = engine.activeSceneIndex();
  });

  loader->StartRoutine(loader->LoadScene(3));
  RunFor(0.3);
  // The routine waits before it acts: nothing has been saved after 0.3 seconds, and the change is
  // done after another 0.1 and a few frames.
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(store().GetInt("Currency_Cash"), 250) << "written in the frame it changed";
  RunFor(0.1);
  Frames(3);

  EXPECT_EQ(saves, 1);
  EXPECT_EQ(store().GetInt("Currency_Cash"), 250);
  // The change empties this event, the test's own listener included, so nothing from the old world
  // is called on later saves.
  EXPECT_FALSE(LevelLoad::OnSaveData.HasListeners());
  EXPECT_EQ(before, 1);
  EXPECT_EQ(sceneAtBefore, 2);
  EXPECT_FALSE(LevelLoad::OnSceneChange_Before.HasListeners());
  EXPECT_EQ(LevelLoad::CurrentSceneIndex, 3);
  EXPECT_EQ(LevelLoad::WorldKey, "World_2");
  // Unlike a launch, a scene change stores the world, so the next launch would open World_2.
  EXPECT_EQ(store().GetInt("Level_"), 3);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(sceneAtAfter, 3);
  // The event raised after the change keeps its listeners, unlike the save event and the one
  // raised before.
  EXPECT_TRUE(LevelLoad::OnSceneChange_After.HasListeners());
  ASSERT_NE(engine.scene().Find("Ward"), nullptr);
}

}  // namespace
}  // namespace clinic
