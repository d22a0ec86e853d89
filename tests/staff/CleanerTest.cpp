#include <gtest/gtest.h>

#include "staff/AITask_DispenceItem.h"
#include "staff/AITask_PickWaste.h"
#include "staff/WorkerFixture.h"

namespace clinic::test {
namespace {

// A cleaner ([PickWaste, DispenceItem]) with a bag of 3 hired at (0, 0, 0), two plates of
// waste at (−8, 0, 8) and (8, 0, 8) (listed as littered by the test, as their seats would),
// a gauze provider pile on the way between the plates, and the trash can.
class CleanerTest : public WorkerFixture {
 protected:
  void SetUp() override {
    WorkerFixture::SetUp();
    Build([&](Scene&) {
      Desks();
      plateA = &ServedPile("PlateA", *waste, 8, {-8.0f, 0.0f, 8.0f}, HoarderType::Provider, false);
      plateA->ignoreWorker = true;
      plateB = &ServedPile("PlateB", *waste, 8, {8.0f, 0.0f, 8.0f}, HoarderType::Provider, false);
      plateB->ignoreWorker = true;
      products = &ServedPile("Products", *gauze, 8, {0.0f, 0.0f, 7.0f}, HoarderType::Provider, false);
      Bin();
    });
    products->Initiate();
    Stock(*products, 4);
    Frames(2);
    prefab = &WorkerTemplate("Cleaner", 3);
    Task<AITask_PickWaste>(*prefab);
    Task<AITask_DispenceItem>(*prefab);
    spawner = &Hire(*prefab, {0.0f, 0.0f, 0.0f});
  }

  // A plate with `count` waste, listed as a seat lists it; unlisted once emptied.
  void Litter(ItemHoarder& plate, int count) {
    Stock(plate, count);
    WorkerData::AddWasteSpawner(plate);
    plate.ItemUseEvent.Add([p = &plate] {
      if (!p->hasItem()) WorkerData::RemoveWasteSpawner(*p);
    });
  }

  ItemHoarder* plateA = nullptr;
  ItemHoarder* plateB = nullptr;
  ItemHoarder* products = nullptr;
  Worker* prefab = nullptr;
  WorkerSpawner* spawner = nullptr;
};

TEST_F(CleanerTest, WithNoWasteTheCleanerRestsWhereItWasMade) {
  Worker& w = Hired(*spawner);
  RunFor(3.0);
  EXPECT_TRUE(Runs<AITask_DispenceItem>(w));
  EXPECT_LT(Flat(w.transform().position(), {0.0f, 0.0f, 0.0f}), 0.3f);
}

TEST_F(CleanerTest, TheCleanerClearsThePlatesEmptiesAFullBagAtTheBinAndGoesBackToRest) {
  Litter(*plateA, 2);
  Litter(*plateB, 2);
  Worker& w = Hired(*spawner);
  ASSERT_TRUE(Until([&] { return Runs<AITask_PickWaste>(w); }, 2.0));
  EXPECT_TRUE(w.container()->CanPick(waste));
  EXPECT_FALSE(w.container()->CanPick(gauze)) << "a cleaner's bag takes only what plates hold";
  // Three fill the bag: off to the bin with a plate still littered.
  ASSERT_TRUE(Until([&] { return Bag(w, *waste) == 3; }, 30.0));
  Frames(1);
  EXPECT_TRUE(Runs<AITask_DispenceItem>(w)) << "a full bag goes to the bin first";
  EXPECT_EQ(plateA->ItemCount() + plateB->ItemCount(), 1);
  ASSERT_TRUE(Until([&] { return Bag(w, *waste) == 0; }, 20.0)) << "the bin took the waste";
  // Room again: back to the last plate, then the bin, then rest.
  ASSERT_TRUE(Until([&] { return plateA->ItemCount() + plateB->ItemCount() == 0; }, 30.0));
  EXPECT_TRUE(WorkerData::WasteSpawners().empty());
  ASSERT_TRUE(Until([&] { return Bag(w, *waste) == 0; }, 20.0));
  RunFor(8.0);
  EXPECT_LT(Flat(w.transform().position(), {0.0f, 0.0f, 0.0f}), 0.3f) << "back at rest";
  EXPECT_EQ(products->ItemCount(), 4) << "walking past the products it took none";
  EXPECT_EQ(Bag(w, *gauze), 0);
}

TEST_F(CleanerTest, APlateSwitchedOffOnTheWayIsLeftForAnother) {
  Litter(*plateA, 1);
  Worker& w = Hired(*spawner);
  ASSERT_TRUE(Until([&] { return Runs<AITask_PickWaste>(w); }, 2.0));
  RunFor(0.3);
  Litter(*plateB, 1);
  plateA->gameObject().SetActive(false);
  ASSERT_TRUE(Until([&] { return plateB->ItemCount() == 0; }, 20.0)) << "cleared the other plate";
  EXPECT_EQ(plateA->ItemCount(), 1) << "the switched-off plate keeps its waste";
}

}  // namespace
}  // namespace clinic::test
