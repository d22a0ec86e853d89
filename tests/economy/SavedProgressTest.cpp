/*
 * Checks how money, area prices, cash stacks and levels travel into the preference store and back.
 * A change queues its owner in the SaveQueue, and the end of the frame writes the queue out and
 * commits it, so a test changes something, runs a frame and then reads the keys. SavedProgressTest
 * builds the clinic; DamagedSaveTest reuses it on a database file into which a raw value was put
 * with sqlite3. The currency is loaded before the clinic is built, because an inventory that was
 * not loaded is not saved, and a frame must follow the build for the area to open.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "economy/CashStack.h"
#include "economy/EconomyFixture.h"
#include "economy/ResourceCollector.h"
#include "economy/UnlockableArea.h"
#include "platform/physics/BoxCollider.h"
#include "platform/store/SaveQueue.h"

namespace clinic::test {
namespace {

namespace fs = std::filesystem;

// 0.24 s is 14.4 frames: every payment step after the first ends on the 15th frame.
constexpr float kRate = 0.24f;
constexpr int kFramesPerStep = 15;

// A ward for sale, a cash stack beside it and the lifecycle, all saved under "World_1".
class SavedProgressTest : public EconomyFixture {
 protected:
  // Fills player, area, zone and stack, which are null until this has run. They point into the
  // scene, so after the scene is cleared the clinic has to be built again before they are used.
  void BuildClinic() {
    Build([&](Scene& s) {
      AddLevelLoad(s);
      player = &AddCarrier(s, "Player", {0, 0, 0});
      SoldThing& thing = s.CreateObject("WardThing").AddComponent<SoldThing>();
      // The flat curve of 10 takes 10 cash a step: the first step brings 100 down to 90, and ten
      // steps pay the cash off.
      const SaleArea sale = AddSaleArea(s, "Area_Ward", {{cash, 100}, {wood, 10}}, thing,
                                        AnimationCurve::Constant(0.0f, 1.0f, 10.0f), kRate);
      area = sale.area;
      zone = sale.zone;

      GameObject& stackNode = s.CreateObject("Stack_Desk");
      stackNode.transform().SetPosition({4, 0, 0});
      BoxCollider& stackZone = stackNode.AddComponent<BoxCollider>();
      stackZone.isTrigger = true;
      stack = &stackNode.AddComponent<CashStack>();
      stack->cashPrefab = note;
      stack->currencyInventory = currency;
      stack->col = &stackZone;
      // The stack's entry is the world prefix plus this name, World_1Stack_Desk.
      stack->cashKey = &AddKey(stackNode, "Stack_Desk", false);
    });
  }

  // Makes a note worth `value` and hands it to the stack, which adds up values and not notes: two
  // calls of Lay(5) are stored as 10.
  PickupItem_Cash& Lay(int value) {
    auto* n = dynamic_cast<PickupItem_Cash*>(note->Create({0, 1, -2}, stack->GetPos(), value));
    EXPECT_NE(n, nullptr);
    stack->AddCash(*n);
    return *n;
  }

  // Gives -1 for a key that is not there, which keeps "never written" apart from a written 0, such
  // as a price paid off.
  int Stored(const std::string& key) { return Prefs::GetInt(key, -1); }

  Container* player = nullptr;
  ResourceCollector* zone = nullptr;
  UnlockableArea* area = nullptr;
  CashStack* stack = nullptr;
};

TEST_F(SavedProgressTest, EveryPaymentStepAndThePurchaseAreInTheStoreAtTheEndOfTheirFrame) {
  currency->Load();
  // Exactly the price in both kinds, so the stored cash must end at 0 when the area is bought.
  GiveMoney(100);
  currency->TryAdd(wood, 10);
  BuildClinic();
  Frames(1);
  EXPECT_EQ(Stored("World_1Area_WardCash"), 100) << "the area opened this frame: its price is saved";
  EXPECT_EQ(Stored("Currency_Cash"), 100);

  std::vector<int> left;
  // The amount reported is what is left of the price, not what the step paid, so it can be
  // compared with the stored entry as it is.
  zone->InventoryUpdateEvent().Add([&](ItemType* kind, int amount) {
    if (kind == cash) left.push_back(amount);
  });
  zone->OnTriggerEnter(BodyOf(*player));
  player->DepleteEvent.Invoke(true);
  Frames(1);  // the first step is paid in the next frame's routines at the latest
  // Ten steps pay the cash; the bound of 12 leaves some slack and ends the loop if the area never
  // finishes.
  for (int step = 0; step < 12 && area->state() != UnlockAreaState::Finished; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    // back() on an empty vector is undefined, so the test has to stop here if no step was
    // reported.
    ASSERT_FALSE(left.empty());
    // As of the end of this frame, the store holds what the frame did.
    EXPECT_EQ(Stored("World_1Area_WardCash"), left.back());
    EXPECT_EQ(Stored("Currency_Cash"), Money());
    EXPECT_FALSE(store().HasPendingChanges());
    // One whole step further, so the next pass compares a new remaining price, 10 lower than this
    // one.
    Frames(kFramesPerStep);
  }
  ASSERT_EQ(area->state(), UnlockAreaState::Finished);
  EXPECT_EQ(Stored("World_1Area_WardCash"), 0);
  EXPECT_EQ(Stored("World_1Area_WardWood"), 0);
  EXPECT_EQ(Stored("Currency_Cash"), 0);

  // The save event at pause finds everything written already.
  LevelLoad::OnSaveData.Invoke();
  EXPECT_FALSE(store().HasPendingChanges());
  EXPECT_EQ(SaveQueue::Size(), 0u);
}

// The queue holds an owner once however often it changes, and what gets written is the value at
// the end of the frame. Fifty rounds of 2 in and 1 out leave 50 cash, fifty notes of 1 make 50 on
// the stack, and the level ends at the last i, 49.
TEST_F(SavedProgressTest, ManyChangesInOneFrameWriteEachSavedThingOnce) {
  currency->Load();
  auto& level = AddAsset<ScriptableInt>("CustomerLevel");
  level.saveKey = "CustomerLevel";
  // Loaded after its key is set: a value that lacks either the key or the load is not written.
  level.Load();
  BuildClinic();
  Frames(1);

  for (int i = 0; i < 50; ++i) {
    GiveMoney(2);
    ASSERT_TRUE(currency->Use(cash, 1));
    Lay(1);
    level.SetValue(i);
  }
  // A second kind in an inventory that is already queued adds no entry, so the size stays at 3.
  currency->TryAdd(wood, 3);
  EXPECT_EQ(SaveQueue::Size(), 3u) << "the currency, the stack and the level, each queued once";
  EXPECT_EQ(Stored("Currency_Cash"), -1) << "nothing is written before the frame ends";

  Frames(1);
  EXPECT_EQ(SaveQueue::Size(), 0u);
  EXPECT_EQ(Stored("Currency_Cash"), 50);
  EXPECT_EQ(Stored("Currency_Wood"), 3);
  EXPECT_EQ(Stored("World_1Stack_Desk"), 50);
  EXPECT_EQ(Stored("CustomerLevel"), 49);
}

// Each of the three misses one condition for being saved: the inventory has a prefix but was not
// loaded, one int was loaded without a key, the other has a key but was not loaded.
TEST_F(SavedProgressTest, OnlyLoadedInventoriesAndKeyedValuesAreWritten) {
  Inventory& loose = AddAsset<Inventory>("WorkerHands");
  loose.save_prefix = "Hands_";
  auto& unkeyed = AddAsset<ScriptableInt>("Unkeyed");
  unkeyed.Load();  // no saveKey
  auto& unloaded = AddAsset<ScriptableInt>("PlayerLevel");
  unloaded.saveKey = "PlayerLevel";

  ASSERT_TRUE(loose.TryAdd(wood, 2));
  unkeyed.SetValue(3);
  unloaded.SetValue(4);
  Frames(1);

  // Looks at the whole store and not at single keys, so a write under an unexpected key, such as
  // an empty one, fails too.
  EXPECT_TRUE(store().Entries().empty());
}

TEST_F(SavedProgressTest, AStackOrAreaDestroyedInTheFrameOfAChangeKeepsTheChange) {
  currency->Load();
  GiveMoney(30);
  BuildClinic();
  Frames(1);
  zone->OnTriggerEnter(BodyOf(*player));
  player->DepleteEvent.Invoke(true);
  Lay(5);
  Lay(5);
  ASSERT_EQ(zone->LeftAmount(cash), 90) << "the first step is paid at once";

  // Destruction takes the area and the stack off the queue, so their amounts have to reach the
  // store before the objects are gone. The frame that follows writes just the currency, 30 less
  // the 10 paid.
  engine.scene().DestroyImmediate(area->gameObject());
  engine.scene().DestroyImmediate(stack->gameObject());
  EXPECT_EQ(SaveQueue::Size(), 1u) << "only the currency is left to write";
  Frames(1);

  EXPECT_EQ(Stored("World_1Area_WardCash"), 90);
  EXPECT_EQ(Stored("World_1Stack_Desk"), 10);
  EXPECT_EQ(Stored("Currency_Cash"), 20);
}

// Stored values that cannot be what they claim, written into the file as another program
// (or a damaged disk) might have left them.
struct BadValue {
  const char* what;
  const char* sql;  // the value as an SQL literal
};
// The quoted 50 is damage because it is stored as text. The two integers far out of range both
// have 32 low bits of zero, so a plain narrowing to int would read them as 0, which for an area
// means paid off.
const BadValue kBadValues[] = {
    {"text", "'lots'"},
    {"a number as text", "'50'"},
    {"negative", "-5"},
    {"past the range of int", "4294967296"},
    {"far below the range of int", "-9223372036854775808"},
    {"a real", "2.5"},
    {"a blob", "x'00ff10'"},
};

class DamagedSaveTest : public SavedProgressTest {
 protected:
  // mkdtemp replaces the X's in place, which is why the pattern is a writable string; each test
  // gets a directory of its own.
  void SetUp() override {
    SavedProgressTest::SetUp();
    std::string pattern = (fs::temp_directory_path() / "clinic-damaged-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  // The base is torn down while file_ is still open, because Prefs may hold a raw pointer to it.
  // The store is then closed before its directory is deleted, and the error_code overload keeps a
  // failed delete from throwing.
  void TearDown() override {
    SavedProgressTest::TearDown();
    file_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // A fresh store file holding `key` = the literal, made current.
  void StoreRaw(const std::string& name, const std::string& key, const char* literal) {
    // The order matters: the scene goes while its store is still set, since dying objects may
    // save, then Prefs drops its raw pointer, and after that the store itself is destroyed.
    engine.scene().Clear();
    Prefs::SetStore(nullptr);
    file_.reset();
    const fs::path file = dir_ / (name + ".db");
    // Opening the file creates the prefs table that the INSERT needs; the returned store is a
    // temporary and closes again at the end of the statement.
    ASSERT_NE(PreferenceStore::OpenFile(file), nullptr);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The literal brings its own quotes or none, so the row keeps the SQL type the case asks for.
    const std::string sql = "INSERT INTO prefs(key, value) VALUES ('" + key + "', " + literal + ")";
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    // Opened again after the raw connection is closed, so the store meets the row as it would at a
    // launch.
    file_ = PreferenceStore::OpenFile(file);
    ASSERT_NE(file_, nullptr);
    Prefs::SetStore(file_.get());
  }

  // Runs `load` and returns what it wrote on stderr.
  template <class F>
  std::string Stderr(F&& load) {
    // gtest allows one stderr capture at a time, so calls of this helper must not be nested.
    testing::internal::CaptureStderr();
    load();
    return testing::internal::GetCapturedStderr();
  }

  // Counting line ends makes a second message fail as well, for example one from reading the same
  // bad entry twice.
  static void ExpectOneLineNaming(const std::string& messages, const std::string& key) {
    EXPECT_NE(messages.find(key), std::string::npos) << messages;
    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
  }

  fs::path dir_;
  std::unique_ptr<PreferenceStore> file_;
};

TEST_F(DamagedSaveTest, ADamagedRemainingPriceCostsTheFullPriceAndIsRewritten) {
  std::vector<BadValue> cases(std::begin(kBadValues), std::end(kBadValues));
  // A readable number, but above the price of 100, so it takes the price to recognise it. It stays
  // out of the shared table because a stack may well hold 101.
  cases.push_back({"more than the price", "101"});
  int n = 0;
  for (const BadValue& c : cases) {
    SCOPED_TRACE(c.what);
    // The directory lasts for the whole loop, so the running number is what gives each case an
    // empty file.
    StoreRaw("area" + std::to_string(n++), "World_1Area_WardCash", c.sql);
    currency->Load();
    const std::string messages = Stderr([&] {
      BuildClinic();
      Frames(1);
    });

    ExpectOneLineNaming(messages, "World_1Area_WardCash");
    EXPECT_EQ(area->state(), UnlockAreaState::InProgress) << "never bought for free";
    EXPECT_EQ(area->LeftAmount(cash), 100);
    EXPECT_EQ(area->LeftAmount(wood), 10) << "a kind missing beside the others costs its full price";
    EXPECT_TRUE(zone->gameObject().activeInHierarchy());
    EXPECT_EQ(file_->GetInt("World_1Area_WardCash", -1), 100) << "the bad entry is rewritten";
    EXPECT_FALSE(file_->HasPendingChanges()) << "and committed with the frame";
  }
}

TEST_F(DamagedSaveTest, ADamagedStackOrInventoryAmountIsNothingAndIsRewritten) {
  int n = 0;
  for (const BadValue& c : kBadValues) {
    SCOPED_TRACE(c.what);
    StoreRaw("stack" + std::to_string(n++), "World_1Stack_Desk", c.sql);
    std::string messages = Stderr([&] {
      currency->Load();
      BuildClinic();
      Frames(1);
    });
    ExpectOneLineNaming(messages, "World_1Stack_Desk");
    EXPECT_EQ(stack->CashAmount(), 0);
    EXPECT_EQ(stack->ShownCount(), 0);
    EXPECT_EQ(file_->GetInt("World_1Stack_Desk", -1), 0);

    // StoreRaw clears the scene, so `stack` is not to be used from here on; the currency is an
    // asset and stays.
    StoreRaw("money" + std::to_string(n++), "Currency_Cash", c.sql);
    // Starting money is for a store without an entry. A damaged entry still counts as one, so the
    // result is 0 and not 500.
    currency->defaultValues = {{cash, 500}};
    messages = Stderr([&] { currency->Load(); });
    ExpectOneLineNaming(messages, "Currency_Cash");
    EXPECT_EQ(Money(), 0) << "neither the damaged value nor the starting money";
    Frames(1);
    EXPECT_EQ(file_->GetInt("Currency_Cash", -1), 0);
    currency->defaultValues.clear();

    StoreRaw("level" + std::to_string(n++), "CustomerLevel", c.sql);
    auto& level = AddAsset<ScriptableInt>(std::string("CustomerLevel ") + c.what);
    level.saveKey = "CustomerLevel";
    level.defaultValue = 1;
    messages = Stderr([&] { level.Load(); });
    ExpectOneLineNaming(messages, "CustomerLevel");
    // Unlike an inventory, a damaged ScriptableInt falls back to its default value, here 1.
    EXPECT_EQ(level.Value(), 1);
    Frames(1);
    EXPECT_EQ(file_->GetInt("CustomerLevel", -1), 1);
  }
}

TEST_F(DamagedSaveTest, GoodValuesAtTheEdgesAreReadAsTheyAreWithoutAMessage) {
  // The ends of the valid ranges: 0 is a kind fully paid, 10 is the whole wood price still open,
  // and 2147483647 is the largest int.
  StoreRaw("edges", "World_1Area_WardCash", "0");
  file_->SetInt("World_1Area_WardWood", 10);
  file_->SetInt("World_1Stack_Desk", 2147483647);
  file_->SetInt("Currency_Cash", 0);
  const std::string messages = Stderr([&] {
    currency->Load();
    BuildClinic();
    Frames(1);
  });
  EXPECT_EQ(messages, "");
  EXPECT_EQ(area->LeftAmount(cash), 0);
  EXPECT_EQ(area->LeftAmount(wood), 10);
  EXPECT_EQ(stack->CashAmount(), 2147483647);
  EXPECT_TRUE(currency->Has(cash, 0));
}

}  // namespace
}  // namespace clinic::test
