/*
 * Plays world 1 frame by frame to check its trash from the laying of a heap to its disposal. The
 * first test waits for the generator to lay a heap, moves it to the player and compares what the
 * bag gained with what the heap held. The other two start with everything bought and run no frames
 * of their own: one probes a grid of spots in each trash area against floor, colliders and pads,
 * the other compares the can's list with the item table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "activities/CharacterTrashCollector.h"
#include "activities/RandomPosGenerator.h"
#include "activities/Trash.h"
#include "activities/TrashCan.h"
#include "activities/TrashGenerator.h"
#include "activities/TrashPack.h"
#include "app/AppTestSupport.h"
#include "camera/CameraFrustumCheck.h"
#include "content/Assets.h"
#include "core/Inventory.h"
#include "core/ItemType.h"
#include "core/ScriptableBool.h"
#include "core/ScriptableFloat.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace clinic::apptest {
namespace {

// Gives null when the scene has no such component, so callers assert on the result before using
// it; with several, the first listed wins.
template <class T>
T* Find(Engine& engine) {
  const std::vector<T*> all = engine.scene().FindObjectsOfType<T>(true);
  return all.empty() ? nullptr : all.front();
}

// With trash allowed, a heap appears out of sight within a couple of requests, and the
// player's vacuum takes it into the bag, as much as the bag holds.
TEST(World1TrashTest, AHeapAppearsOutOfSightAndThePlayerVacuumsItUp) {
  FreshWorld world(7, {{"SeenIntro", 1}});
  world.Load();
  Engine& engine = world.engine();
  // These frames come before the flag is set, so that what the tutorial writes at start-up cannot
  // undo it.
  for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60);
  // Whatever the tutorial holds back, this world lets trash come.
  content::Asset<ScriptableBool>("TrashSpawnAllowed").SetValue(true);
  TrashGenerator* generator = TrashGenerator::instance.get();
  ASSERT_NE(generator, nullptr);
  ASSERT_NE(CameraFrustumCheck::instance.get(), nullptr);
  // The wait below takes any listed heap for a new one, so it counts on hidden heaps leaving the
  // list.
  for (TrashPack* p : generator->trashes()) p->gameObject().SetActive(false);  // any start heaps

  TrashPack* pack = nullptr;
  // At most 1500 frames, 25 s of play. The loop ends on the frame the heap is first listed, so the
  // view check below sees the camera as it stood then.
  for (int i = 0; i < 60 * 25 && !pack; ++i) {
    engine.Frame(1.0 / 60);
    const std::vector<TrashPack*> live = generator->trashes();
    if (!live.empty()) pack = live.back();
  }
  ASSERT_NE(pack, nullptr) << "a heap within 25 s";
  EXPECT_FALSE(CameraFrustumCheck::IsInView(pack->transform().position())) << "laid out of the player's sight";
  EXPECT_GE(pack->TrashCount(), 3);

  // The heap is brought in front of the player, who faces north.
  GameObject* player = PlayerObject(engine.scene());
  ASSERT_NE(player, nullptr);
  CharacterTrashCollector* vacuum = player->GetComponent<CharacterTrashCollector>();
  ASSERT_NE(vacuum, nullptr);
  ItemType& litter = content::Asset<ItemType>("Litter");
  Inventory& bag = content::Asset<Inventory>("PlayerBag");
  // Taken before the heap is moved, so that litter already in the bag is not counted as gained.
  const int before = bag.GetAmount(&litter);
  pack->transform().SetPosition(player->transform().position() + glm::vec3(0.0f, 0.0f, 1.0f));
  for (int i = 0; i < 60 * 3; ++i) engine.Frame(1.0 / 60);
  int left = 0;
  // An empty reference counts as taken, just like a hidden piece.
  for (const Ref<Trash>& t : pack->trashes()) left += t && t->gameObject().activeInHierarchy() ? 1 : 0;
  EXPECT_EQ(left, 0) << "every piece was taken";
  const int room = bag.Maxcapacity() - before;
  // A full bag still clears the floor: with a heap of 5 and room for 3, no piece is left lying and
  // the bag gains 3.
  EXPECT_EQ(bag.GetAmount(&litter) - before, std::min(pack->TrashCount(), room));
  EXPECT_FLOAT_EQ(content::Asset<ScriptableFloat>("PlayerSpeedMult").Value(), 1.0f) << "full speed again";
}

// Every spot of every trash area lies on the walkable floor, clear of furniture, piles and
// payment pads, with every area bought.
TEST(World1TrashTest, TrashAreasLieOnTheWalkableFloorClearOfFurnitureAndPads) {
  EverythingBought world;
  Engine& engine = world.engine();
  TrashGenerator* generator = TrashGenerator::instance.get();
  ASSERT_NE(generator, nullptr);
  std::vector<RandomPosGenerator*> areas{generator->startGenerator.get()};
  for (const Ref<RandomPosGenerator>& r : generator->defaultGenerators) areas.push_back(r.get());
  // Holds the list to the tuning table's length, so an area missing from the generator fails here
  // instead of going unprobed.
  ASSERT_EQ(areas.size(), content::kTrashAreas.size());
  std::vector<Collider*> hits;
  for (RandomPosGenerator* area : areas) {
    ASSERT_NE(area, nullptr);
    const std::string name = area->gameObject().name();
    // Quarter steps from -1 to 1 give 9 values an axis, 81 spots an area, edges included. boxSize
    // serves as a half extent, its y running along the world's z.
    for (float u = -1.0f; u <= 1.01f; u += 0.25f) {
      for (float v = -1.0f; v <= 1.01f; v += 0.25f) {
        const glm::vec3 at = area->Centre() + glm::vec3(u * area->boxSize.x, 0.0f, v * area->boxSize.y);
        const std::string where = name + " at " + std::to_string(at.x) + ", " + std::to_string(at.z);
        const auto floor = NavMesh::SamplePosition(at, 0.5f);
        ASSERT_TRUE(floor.has_value()) << where;
        // The search reaches 0.5, but a spot 0.2 beyond the floor's edge still fails, as the
        // nearest floor must lie within 0.05 sideways. Height is left out.
        EXPECT_LT(glm::distance(glm::vec2(floor->x, floor->z), glm::vec2(at.x, at.z)), 0.05f) << where << " is off the walkable floor";
        // The sphere spans 0.10 to 0.80 above the spot, so a floor at the spot's own height is not
        // reported as a hit.
        Physics::OverlapSphere(at + glm::vec3(0.0f, 0.45f, 0.0f), 0.35f, hits, Physics::kAllLayers,
                               QueryTriggerInteraction::Ignore);
        for (Collider* c : hits) ADD_FAILURE() << where << " is under " << c->gameObject().name();
        for (const content::AreaTuning& pad : content::kAreas) {
          EXPECT_GT(glm::distance(glm::vec2(pad.pad.x, pad.pad.z), glm::vec2(at.x, at.z)), content::kPadRadius + 0.3f)
              << where << " is on the pad of " << pad.id;
        }
      }
    }
  }
  (void)engine;
}

TEST(World1TrashTest, TheTrashCanTakesEveryKindACarrierCanHold) {
  EverythingBought world;
  TrashCan* can = Find<TrashCan>(world.engine());
  ASSERT_NE(can, nullptr);
  for (const content::ItemKindTuning& kind : content::kItemKinds) {
    if (!kind.takeSpace) continue;
    ItemType* type = &content::Asset<ItemType>(std::string(kind.name));
    // Compares addresses, so the can must list the very asset the registry gives, not another type
    // of the same name.
    EXPECT_NE(std::find(can->recycleTypes.begin(), can->recycleTypes.end(), type), can->recycleTypes.end())
        << kind.name;
  }
  // Stops the test before the indexing below could run past the list; the order of the first two
  // kinds is pinned too.
  ASSERT_GE(can->recycleTypes.size(), 2u);
  EXPECT_EQ(can->recycleTypes[0]->Name, "Waste");
  EXPECT_EQ(can->recycleTypes[1]->Name, "Litter");
}

}  // namespace
}  // namespace clinic::apptest
