/*
 * Tests a registry that hands out named assets by type, puts them back to a saved state and keeps
 * object templates apart from the running scene. Two small asset types, one derived from the
 * other, give it something to hold. The tests share one global registry, so the fixture clears it
 * before and after each of them.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/scene/AssetRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/base/Event.h"

namespace clinic {
namespace {

class Counter : public AssetOf<Counter> {
 public:
  int value = 0;
  std::string label;
  Event<int> changed;
};

// Naming Counter as the base is what lets a Tally turn up in a search for Counters, while a plain
// Counter is not found as a Tally.
class Tally : public AssetOf<Tally, Counter> {
 public:
  int extra = 0;
};

class AssetRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { AssetRegistry::Instance().Clear(); }
  void TearDown() override { AssetRegistry::Instance().Clear(); }
  AssetRegistry& registry = AssetRegistry::Instance();
};

TEST_F(AssetRegistryTest, FindsByNameAndTypeAndListsInOrderOfAddition) {
  Counter& a = registry.Add<Counter>("A");
  Tally& b = registry.Add<Tally>("B");
  Counter& c = registry.Add<Counter>("C");
  EXPECT_EQ(registry.Find<Counter>("B"), &b);
  EXPECT_EQ(registry.Find<Tally>("A"), nullptr) << "A is not a Tally";
  EXPECT_EQ(registry.Find<Counter>("missing"), nullptr);
  const std::vector<Counter*> all = registry.All<Counter>();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], &a);
  EXPECT_EQ(all[1], &b);
  EXPECT_EQ(all[2], &c);
  EXPECT_EQ(registry.All<Tally>().size(), 1u);
}

TEST_F(AssetRegistryTest, ResetGoesBackToTheAuthoredStateAndDropsListeners) {
  Tally& t = registry.Add<Tally>("T");
  t.value = 3;
  t.label = "authored";
  t.extra = 9;
  Counter& other = registry.Add<Counter>("Other");
  other.value = 1;
  // Takes the values held now (3, "authored", 9 and 1) as the state to return to, so it has to
  // come after the setup and before the changes below.
  registry.MarkAuthored();

  int calls = 0;
  t.changed.Add([&](int) { ++calls; });
  t.value = 40;
  t.label = "played";
  t.extra = 0;
  other.value = 2;

  registry.ResetToAuthored(t);
  EXPECT_EQ(t.value, 3);
  EXPECT_EQ(t.label, "authored");
  EXPECT_EQ(t.extra, 9) << "fields of the derived type are restored too";
  EXPECT_EQ(t.name(), "T");
  EXPECT_FALSE(t.changed.HasListeners()) << "listeners are run-time state, not authored";
  EXPECT_EQ(other.value, 2) << "only the asset asked for is reset";
  EXPECT_EQ(registry.Find<Tally>("T"), &t) << "the asset keeps its identity";

  registry.ResetAllToAuthored();
  EXPECT_EQ(other.value, 1);
  t.changed.Invoke(0);
  EXPECT_EQ(calls, 0);
}

TEST_F(AssetRegistryTest, TemplatesLiveOutsideTheGameAndNeverRun) {
  struct Counting : ComponentOf<Counting> {
    // Points outside the component so that the instantiated copy counts into the same int. Awake
    // dereferences it, so it must be set before any copy wakes.
    int* awakes = nullptr;
    void Awake() override { ++*awakes; }
  };
  int awakes = 0;
  GameObject& templ = registry.CreateTemplate("Crate");
  templ.AddComponent<Counting>().awakes = &awakes;
  EXPECT_EQ(registry.FindTemplate("Crate"), &templ);
  EXPECT_EQ(awakes, 0);

  Engine engine;
  GameObject& copy = engine.scene().Instantiate(templ);
  EXPECT_EQ(awakes, 1);
  EXPECT_EQ(engine.scene().Find("Crate"), &copy);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(awakes, 1) << "the template itself never wakes";
}

}  // namespace
}  // namespace clinic
