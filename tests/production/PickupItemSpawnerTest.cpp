/*
 * Tests a garden that lays pickups on its spawn points and replaces those that are taken. SetUp
 * makes the pickup template and a shared capacity of 2, and Garden builds the spawner around them.
 * Unlocking registers it as the provider of its kind and fills spots up to the capacity; after
 * that, a pickup's own event starts the wait for its replacement, and a change of the shared value
 * fills further spots or hides markers. The tests judge the result by the pickups found in the
 * scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ScriptableInt.h"
#include "platform/physics/SphereCollider.h"
#include "production/PickupItemSpawner.h"
#include "production/ProductionFixture.h"
#include "workers/WorkerData.h"

namespace clinic::test {
namespace {

// Seconds between the taking of a pickup and its replacement at the same spot.
constexpr float kSpawnRate = 3.0f;

// The herb garden at (17, 0, 2.5): four spots 1.5 apart along x, each a node with a marker
// as its first child and the spawn point as its second.
class PickupItemSpawnerTest : public ProductionFixture {
 protected:
  void SetUp() override {
    ProductionFixture::SetUp();
    herb = &MakeKind("Herb");
    GameObject& t = AssetRegistry::Instance().CreateTemplate("HerbPickup");
    // The figure is a child of its own because the spot's facing is checked on the graphic, not on
    // the pickup's root.
    GameObject& figure = AssetRegistry::Instance().templates().CreateObject("Figure", &t.transform());
    SphereCollider& ball = t.AddComponent<SphereCollider>();
    ball.isTrigger = true;
    ball.radius = 0.5f;
    pickupTemplate = &t.AddComponent<PickupItem_Item>();
    pickupTemplate->type = herb;
    pickupTemplate->col = Ref<Collider>(&ball);
    pickupTemplate->graphic = Ref<Transform>(&figure.transform());
    spots = &MakeShared("HerbSpots", 2);
  }

  // Call it once per test: it appends to markers without clearing them, and garden keeps the
  // latest spawner only. The capacity is read from spots, which a test may change beforehand.
  PickupItemSpawner& Garden(int points = 4) {
    PickupItemSpawner* made = nullptr;
    Build([&](Scene&) {
      GameObject& node = Node("Garden", {17.0f, 0.0f, 2.5f});
      made = &node.AddComponent<PickupItemSpawner>();
      made->targetItem = Ref<PickupItem_Item>(pickupTemplate);
      made->Capacity = ScriptableProperty<int>::Shared(*spots);
      made->SpawnRate = kSpawnRate;
      // Offsets from the garden's position: the second gives (17 - 1.5, 0, 2.5 + 2) = (15.5, 0,
      // 4.5).
      made->_workerPoint = {{-1.5f, 0.0f, 0.0f}, {-1.5f, 0.0f, 2.0f}};
      for (int i = 0; i < points; ++i) {
        const glm::vec3 at = Spot(i);
        GameObject& spot = Node("Spot" + std::to_string(i), at, &node);
        // The spawner is handed only the points, so it has to find the marker through the
        // hierarchy. Creating the marker before the point keeps it the first child.
        markers.push_back(&Node("Marker", at, &spot));
        Transform& point = Node("Point", at, &spot).transform();
        // Spots are turned by 0, 30, 60 and 90 degrees, so a pickup that took its facing from the
        // wrong spot would be noticed.
        point.SetRotation(glm::angleAxis(glm::radians(30.0f * static_cast<float>(i)), glm::vec3(0, 1, 0)));
        made->SpawnPoints.push_back(Ref<Transform>(&point));
      }
    });
    garden = made;
    return *made;
  }

  static glm::vec3 Spot(int i) { return {15.5f + 1.5f * static_cast<float>(i), 0.0f, 1.5f}; }

  // The herbs lying in the world, active ones only.
  std::vector<PickupItem_Item*> Lying() {
    std::vector<PickupItem_Item*> out;
    for (PickupItem_Item* p : engine.scene().FindObjectsOfType<PickupItem_Item>()) {
      if (!p->collected()) out.push_back(p);
    }
    return out;
  }
  // Gives null for a bare spot. With two pickups on one spot it returns just the first, which is
  // why tests also check the size of Lying.
  PickupItem_Item* LyingAt(int spot) {
    for (PickupItem_Item* p : Lying()) {
      if (glm::distance(p->transform().position(), Spot(spot)) < 1e-4f) return p;
    }
    return nullptr;
  }
  // In spot order, whether each marker itself is switched on.
  std::vector<bool> Markers() const {
    std::vector<bool> shown;
    for (const GameObject* m : markers) shown.push_back(m->activeSelf());
    return shown;
  }

  ItemType* herb = nullptr;
  PickupItem_Item* pickupTemplate = nullptr;
  ScriptableInt* spots = nullptr;
  PickupItemSpawner* garden = nullptr;
  std::vector<GameObject*> markers;
};

TEST_F(PickupItemSpawnerTest, BoughtItShowsItselfRegistersAndLaysCollectablePickups) {
  PickupItemSpawner& spawner = Garden();
  spawner.Unlock(false);
  EXPECT_FALSE(spawner.gameObject().activeSelf());
  EXPECT_TRUE(Lying().empty());
  EXPECT_EQ(WorkerData::Provider(herb), nullptr);

  spawner.JustUnlocked();
  EXPECT_TRUE(spawner.gameObject().activeSelf());
  EXPECT_EQ(WorkerData::Provider(herb), &spawner);
  const IWorkerStand& stand = spawner;
  EXPECT_EQ(stand.TotalFreeSpace(), 0);
  // The reported count is not the number of herbs on the ground, which is two here.
  EXPECT_EQ(stand.ItemCount(), 6);
  EXPECT_EQ(stand.Type(), herb);
  ASSERT_EQ(stand.Stands().size(), 2u);
  ExpectNear(stand.Stands()[1], {15.5f, 0.0f, 4.5f});

  EXPECT_EQ(Lying().size(), 2u);
  EXPECT_EQ(Markers(), (std::vector<bool>{true, true, false, false}));
  for (int i = 0; i < 2; ++i) {
    PickupItem_Item* p = LyingAt(i);
    ASSERT_NE(p, nullptr) << "spot " << i;
    EXPECT_TRUE(p->collectable()) << "laid down, ready to be taken";
    // Pickups are laid at the scene's root, not below the garden, so they do not go away with it.
    EXPECT_EQ(p->transform().parent(), nullptr);
    ExpectNear(p->graphic->rotation(), garden->SpawnPoints[static_cast<size_t>(i)]->rotation(), "faces as its spot");
  }
}

TEST_F(PickupItemSpawnerTest, EachPickupTakenIsReplacedAtItsSpotAfterTheSpawnRate) {
  PickupItemSpawner& spawner = Garden();
  Carrier player;
  Build([&](Scene&) { player = MakeCarrier("Player", true); });
  spawner.Unlock(true);
  Frames(1);

  // Spot 1 is emptied first and spot 0 a second later, so replacements that simply followed the
  // order of the spots would come out wrong.
  PickupItem_Item* first = LyingAt(1);
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(first->Pickup(*player.container));
  RunFor(1.0);
  ASSERT_TRUE(LyingAt(0)->Pickup(*player.container));
  EXPECT_EQ(Carried(player, *herb), 2);

  // Counted from the first take, this stops at 2.95 s, just short of the 3 s wait. The next step
  // reaches 3.05 s, when only spot 1 is due; spot 0 was emptied at 1 s and follows at 4 s.
  RunFor(kSpawnRate - 1.0 - 0.05);
  EXPECT_EQ(LyingAt(1), nullptr) << "not before the spawn rate";
  RunFor(0.1);
  ASSERT_NE(LyingAt(1), nullptr) << "the replacement lies where the taken one lay";
  EXPECT_TRUE(LyingAt(1)->collectable());
  ExpectNear(LyingAt(1)->graphic->rotation(), spawner.SpawnPoints[1]->rotation());
  EXPECT_EQ(LyingAt(0), nullptr);
  RunFor(1.0);
  EXPECT_NE(LyingAt(0), nullptr);
  EXPECT_EQ(Lying().size(), 2u);
  EXPECT_EQ(spawner.readyCount(), 2);
}

TEST_F(PickupItemSpawnerTest, CapacityRaisedFillsNewSpotsAtOnceLoweredOnlyHidesMarkers) {
  PickupItemSpawner& spawner = Garden();
  spawner.Unlock(true);
  // Spots opened by a higher capacity are filled inside SetValue, without waiting for the spawn
  // rate.
  spots->SetValue(4);
  EXPECT_EQ(Lying().size(), 4u);
  EXPECT_NE(LyingAt(2), nullptr);
  EXPECT_NE(LyingAt(3), nullptr);
  EXPECT_EQ(Markers(), (std::vector<bool>{true, true, true, true}));

  spots->SetValue(2);
  EXPECT_EQ(Markers(), (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(Lying().size(), 4u) << "pickups already lying stay";
  // The index marks how many spots have had their first pickup. It does not go back when the
  // capacity drops, and so raising it to 4 again lays nothing new.
  EXPECT_EQ(spawner.currentPointIndex(), 4);

  spots->SetValue(4);
  EXPECT_EQ(Lying().size(), 4u) << "spots filled before are not filled twice";
}

TEST_F(PickupItemSpawnerTest, ACapacityAboveTheSpawnPointsUsesEveryPointOnce) {
  // Nine spots are asked for but three points exist, so filling must stop at the end of
  // SpawnPoints; the later rise to 12 finds no point left.
  spots->SetValue(9);
  PickupItemSpawner& spawner = Garden(3);
  spawner.Unlock(true);
  EXPECT_EQ(Lying().size(), 3u);
  EXPECT_EQ(spawner.currentPointIndex(), 3);
  EXPECT_EQ(Markers(), (std::vector<bool>{true, true, true}));
  spots->SetValue(12);
  EXPECT_EQ(Lying().size(), 3u);
}

TEST_F(PickupItemSpawnerTest, ADestroyedSpawnerLeavesNoListenersBehind) {
  PickupItemSpawner& spawner = Garden();
  Carrier player;
  Build([&](Scene&) { player = MakeCarrier("Player", true); });
  spawner.Unlock(true);
  PickupItem_Item* herbLying = LyingAt(0);
  ASSERT_NE(herbLying, nullptr);
  // The spawner listens to each pickup it lays, and that is how it learns that a spot has become
  // free.
  EXPECT_EQ(herbLying->PickupEvent.ListenerCount(), 1u);
  // The pickup and the shared capacity live on after the spawner, so it has to unsubscribe from
  // both; otherwise the Pickup below would call into a destroyed object.
  engine.scene().DestroyImmediate(spawner.gameObject());
  EXPECT_EQ(herbLying->PickupEvent.ListenerCount(), 0u);
  EXPECT_EQ(spots->ValueChangeEvent.ListenerCount(), 0u);
  EXPECT_TRUE(herbLying->Pickup(*player.container)) << "still collectable, nobody to tell";
}

}  // namespace
}  // namespace clinic::test
