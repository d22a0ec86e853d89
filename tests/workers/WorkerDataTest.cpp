/*
 * Exercises the static registries of WorkerData: shelves, factories and waste spawners as ordered
 * lists, and providers looked up by item type. The tests register small stand components and read
 * the registries back after adding, removing, resetting and destroying. Because the registries are
 * static, their content does not belong to any one stand or scene.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/CoreFixture.h"
#include "core/ItemType.h"
#include "core/IWorkerStand.h"
#include "workers/WorkerData.h"

namespace clinic::test {
namespace {

// A stand with fixed counts, where only the item type can be chosen. The span from Stands points
// into this component, so it is valid no longer than the component lives.
class Stand : public ComponentOf<Stand>, public IWorkerStand {
 public:
  ItemType* kind = nullptr;
  int TotalFreeSpace() const override { return 1; }
  int ItemCount() const override { return 2; }
  ItemType* Type() const override { return kind; }
  std::span<const glm::vec3> Stands() const override { return points; }
  std::array<glm::vec3, 1> points{glm::vec3(0.0f)};
};

class WorkerDataTest : public CoreFixture {
 protected:
  // Does not register the stand anywhere; each test decides which registries it joins.
  Stand& MakeStand(const char* name, ItemType* kind = nullptr) {
    Stand& s = Node(name).AddComponent<Stand>();
    s.kind = kind;
    return s;
  }
};

TEST_F(WorkerDataTest, RegistriesReadEmptyUntilStandsJoinInOrder) {
  EXPECT_TRUE(WorkerData::ActiveShelves().empty());
  EXPECT_TRUE(WorkerData::ActiveFactories().empty());
  EXPECT_TRUE(WorkerData::WasteSpawners().empty());
  EXPECT_EQ(WorkerData::Provider(nullptr), nullptr);

  Stand& a = MakeStand("A");
  Stand& b = MakeStand("B");
  WorkerData::AddActiveShelf(a);
  WorkerData::AddActiveShelf(b);
  WorkerData::AddActiveFactory(b);
  EXPECT_THAT(WorkerData::ActiveShelves(), ::testing::ElementsAre(&a, &b));
  EXPECT_THAT(WorkerData::ActiveFactories(), ::testing::ElementsAre(&b));

  Statics::ResetAll();
  EXPECT_TRUE(WorkerData::ActiveShelves().empty()) << "emptied with the other statics";
}

// From plate, other, plate the first removal takes the earliest entry and leaves other, plate. The
// order of the rest is kept, and the second plate needs a removal of its own.
TEST_F(WorkerDataTest, AWasteStandListedTwiceIsRemovedOnceAtATime) {
  Stand& plate = MakeStand("Plate");
  Stand& other = MakeStand("Other");
  WorkerData::AddWasteSpawner(plate);
  WorkerData::AddWasteSpawner(other);
  WorkerData::AddWasteSpawner(plate);
  WorkerData::RemoveWasteSpawner(plate);
  EXPECT_THAT(WorkerData::WasteSpawners(), ::testing::ElementsAre(&other, &plate));
  WorkerData::RemoveWasteSpawner(plate);
  WorkerData::RemoveWasteSpawner(plate);  // not there any more: nothing changes
  EXPECT_THAT(WorkerData::WasteSpawners(), ::testing::ElementsAre(&other));
}

// Truck and spare share the type gauze, so adding spare takes over that entry, while garden under
// herb stays as it was.
TEST_F(WorkerDataTest, OneProviderPerKindTheLaterReplacingTheEarlier) {
  ItemType& gauze = AddAsset<ItemType>("Gauze");
  ItemType& herb = AddAsset<ItemType>("Herb");
  Stand& truck = MakeStand("Truck", &gauze);
  Stand& spare = MakeStand("Spare", &gauze);
  Stand& garden = MakeStand("Garden", &herb);
  WorkerData::AddProvider(truck);
  WorkerData::AddProvider(garden);
  EXPECT_EQ(WorkerData::Provider(&gauze), &truck);
  WorkerData::AddProvider(spare);
  EXPECT_EQ(WorkerData::Provider(&gauze), &spare);
  EXPECT_EQ(WorkerData::Provider(&herb), &garden);
}

// A scene that closes takes its stands along: the registries never hand out a stand that
// is gone.
TEST_F(WorkerDataTest, StandsDestroyedSinceTheyJoinedAreNoLongerListed) {
  ItemType& gauze = AddAsset<ItemType>("Gauze");
  Stand& kept = MakeStand("Kept", &gauze);
  Stand& gone = MakeStand("Gone", &gauze);
  WorkerData::AddActiveShelf(gone);
  WorkerData::AddActiveShelf(kept);
  WorkerData::AddWasteSpawner(gone);
  WorkerData::AddProvider(gone);
  // No remove call is made: destroying the object alone must be enough. Kept has the same type but
  // never joined as a provider, so the lookup gives null and does not fall back to it.
  engine.scene().DestroyImmediate(gone.gameObject());
  EXPECT_THAT(WorkerData::ActiveShelves(), ::testing::ElementsAre(&kept));
  EXPECT_TRUE(WorkerData::WasteSpawners().empty());
  EXPECT_EQ(WorkerData::Provider(&gauze), nullptr);
}

}  // namespace
}  // namespace clinic::test
