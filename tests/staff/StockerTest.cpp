#include <gtest/gtest.h>

#include <string>

#include "staff/AITask_EmptyHand.h"
#include "staff/AITask_FillHoarder.h"
#include "staff/AITask_GetItem.h"
#include "staff/AITask_TargetCheck.h"
#include "staff/WorkerFixture.h"

namespace clinic::test {
namespace {

// A stocker ([EmptyHand, FillHoarder, GetItem, TargetCheck]) hired at (0, 0, 0), a gauze
// provider pile at (−8, 0, 8) and a gauze shelf at (8, 0, 8), each served a unit in front
// (−z), and the trash can.
class StockerTest : public WorkerFixture {
 protected:
  void SetUp() override {
    WorkerFixture::SetUp();
    Build([&](Scene&) {
      Desks();
      provider = &ServedPile("GauzePile", *gauze, 8, {-8.0f, 0.0f, 8.0f}, HoarderType::Provider, false);
      shelf = &ServedPile("GauzeShelf", *gauze, 8, {8.0f, 0.0f, 8.0f}, HoarderType::Shelf, true);
      bin = &Bin();
    });
    provider->Initiate();
    shelf->Initiate();
    Frames(2);
    prefab = &WorkerTemplate("Stocker", 3);
    Task<AITask_EmptyHand>(*prefab);
    Task<AITask_FillHoarder>(*prefab);
    Task<AITask_GetItem>(*prefab);
    Task<AITask_TargetCheck>(*prefab).targetHoarder = HoarderType::Shelf;
    spawner = &Hire(*prefab, {0.0f, 0.0f, 0.0f});
  }

  // Every gauze there is: on the piles (flying there included) and in the worker's bag.
  int Gauze(const Worker& w) const { return provider->ItemCount() + shelf->ItemCount() + Bag(w, *gauze); }
  IWorkerStand* Target(const Worker& w) const { return w.AIdata()->TargetFactory.get(); }

  ItemHoarder* provider = nullptr;
  ItemHoarder* shelf = nullptr;
  TrashCan* bin = nullptr;
  Worker* prefab = nullptr;
  WorkerSpawner* spawner = nullptr;
};

TEST_F(StockerTest, FetchesFromTheProviderAndWalksToTheShelfOnceItCarriesOne) {
  Stock(*provider, 5);
  Worker& w = Hired(*spawner);
  ASSERT_TRUE(Until([&] { return Runs<AITask_GetItem>(w); }, 2.0)) << "target picked, off to fetch";
  EXPECT_EQ(Target(w), shelf);
  EXPECT_EQ(Bag(w, *gauze), 0);
  ASSERT_TRUE(Until([&] { return Bag(w, *gauze) >= 1; }, 10.0)) << "the provider's zone filled the bag";
  Frames(1);
  EXPECT_TRUE(Runs<AITask_FillHoarder>(w)) << "off to the shelf with the first item";
  ASSERT_TRUE(Until([&] { return shelf->ItemCount() > 0; }, 15.0)) << "stocked";
  // Round after round until the provider is down to its last item or none (a round may take
  // the last two).
  ASSERT_TRUE(Until([&] { return provider->ItemCount() <= 1 && Bag(w, *gauze) == 0 && !Target(w); }, 60.0));
  RunFor(3.0);
  EXPECT_EQ(shelf->ItemCount(), 5 - provider->ItemCount());
  EXPECT_EQ(Gauze(w), 5) << "no item made or lost on the way";
  EXPECT_FALSE(Target(w)) << "nothing worth fetching";
  EXPECT_TRUE(Runs<AITask_TargetCheck>(w));
  EXPECT_LT(Flat(w.transform().position(), {0.0f, 0.0f, 0.0f}), 0.5f) << "back where it was made";
}

// Which stands the target check takes: a shelf needs room and a provider of its kind with
// at least two items.
struct ChoiceCase {
  const char* name;
  int providerItems;
  int shelfItems;
  bool chosen;
};

class StockerChoiceTest : public StockerTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(StockerChoiceTest, TheTargetCheckTakesOnlyAShelfWithRoomAndAStockedProvider) {
  const ChoiceCase& c = GetParam();
  Stock(*provider, c.providerItems);
  Stock(*shelf, c.shelfItems);
  Worker& w = Hired(*spawner);
  RunFor(2.0);
  EXPECT_EQ(Target(w) == shelf, c.chosen);
  if (!c.chosen) {
    EXPECT_EQ(Target(w), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Stands, StockerChoiceTest,
                         ::testing::Values(ChoiceCase{"TwoToFetch", 2, 0, true},
                                           ChoiceCase{"OnlyOneToFetch", 1, 0, false},
                                           ChoiceCase{"NothingToFetch", 0, 0, false},
                                           ChoiceCase{"ShelfFull", 5, 8, false},
                                           ChoiceCase{"ShelfOneShort", 5, 7, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StockerTest, AStockerWhoseShelfFillsUpEmptiesItsHandAtTheTrashCanThenLooksAgain) {
  Stock(*provider, 8);
  Worker& w = Hired(*spawner);
  ASSERT_TRUE(Until([&] { return Bag(w, *gauze) >= 2 && Runs<AITask_FillHoarder>(w); }, 15.0));
  // Somebody else fills the shelf while the worker is on its way.
  while (shelf->HasSpace()) ASSERT_TRUE(shelf->AddItem(Visual(*gauze), false));
  Frames(1);
  EXPECT_TRUE(Runs<AITask_EmptyHand>(w)) << "from filling to emptying its hand";
  ASSERT_TRUE(Until([&] { return Flat(w.transform().position(), WorkerData::trashCan()) < 0.3f; }, 15.0));
  EXPECT_EQ(Target(w), shelf) << "the target stays until a second after arriving";
  ASSERT_TRUE(Until([&] { return !Target(w); }, 1.5));
  EXPECT_EQ(Bag(w, *gauze), 0) << "the bin took what it carried";
  EXPECT_EQ(shelf->ItemCount(), 8) << "nothing pushed onto a full shelf";
  Frames(1);
  EXPECT_TRUE(Runs<AITask_TargetCheck>(w));
}

TEST_F(StockerTest, AFillGivesUpAfterStandingAtTheTargetTooLongAndKeepsWhatItCarries) {
  Stock(*provider, 8);
  Worker& w = Hired(*spawner);
  ASSERT_TRUE(Until([&] { return Bag(w, *gauze) >= 1 && Runs<AITask_FillHoarder>(w); }, 15.0));
  // The shelf's zone stops taking: its filler is switched off, the shelf keeps its room.
  shelf->GetComponent<HoarderFiller>()->SetEnabled(false);
  ASSERT_TRUE(Until([&] { return w.GetComponent<AITask_FillHoarder>()->reached; }, 15.0));
  const AITask_FillHoarder& fill = *w.GetComponent<AITask_FillHoarder>();
  const int carried = Bag(w, *gauze);
  RunFor(4.8);
  EXPECT_GT(fill.timer, 4.5f) << "still waiting within five seconds";
  EXPECT_EQ(Target(w), shelf);
  RunFor(0.5);
  // It gave the shelf up; the shelf, still with room, is the only one to choose again, and
  // a fresh wait begins.
  EXPECT_LT(fill.timer, 1.0f) << "gave up after five";
  EXPECT_EQ(Bag(w, *gauze), carried) << "the items stay in the bag";
}

// The shelf the stocker carries to goes away on the way: it drops the task and takes its
// items to another shelf of the kind instead of walking to a dead one.
struct DeadShelfCase {
  const char* name;
  void (*kill)(Scene&, ItemHoarder&);
};

class StockerDeadShelfTest : public StockerTest, public ::testing::WithParamInterface<DeadShelfCase> {};

TEST_P(StockerDeadShelfTest, TheStockerTurnsToAnotherShelfAndLosesNothing) {
  ItemHoarder* other = nullptr;
  Build([&](Scene&) { other = &ServedPile("OtherShelf", *gauze, 8, {8.0f, 0.0f, -8.0f}, HoarderType::Shelf, true); });
  Stock(*provider, 6);
  Worker& w = Hired(*spawner);
  // Only the first shelf is listed when the worker picks.
  ASSERT_TRUE(Until([&] { return Bag(w, *gauze) >= 1 && Runs<AITask_FillHoarder>(w); }, 15.0));
  ASSERT_EQ(Target(w), shelf);
  other->Initiate();
  RunFor(0.3);
  GetParam().kill(engine.scene(), *shelf);
  Frames(2);
  EXPECT_NE(Target(w), shelf);
  ASSERT_TRUE(Until([&] { return other->ItemCount() > 0; }, 30.0)) << "stocked the other shelf";
  ASSERT_TRUE(Until([&] { return provider->ItemCount() <= 1 && Bag(w, *gauze) == 0 && !Target(w); }, 60.0));
  RunFor(1.0);
  EXPECT_EQ(other->ItemCount() + provider->ItemCount(), 6) << "nothing made or lost";
}

INSTANTIATE_TEST_SUITE_P(
    Shelves, StockerDeadShelfTest,
    ::testing::Values(DeadShelfCase{"Destroyed", [](Scene& s, ItemHoarder& p) { s.Destroy(p.gameObject()); }},
                      DeadShelfCase{"SwitchedOff", [](Scene&, ItemHoarder& p) { p.gameObject().SetActive(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StockerTest, AProviderSwitchedOffWhileFetchingDropsTheTarget) {
  Stock(*provider, 5);
  Worker& w = Hired(*spawner);
  ASSERT_TRUE(Until([&] { return Runs<AITask_GetItem>(w); }, 2.0));
  RunFor(0.5);
  provider->gameObject().SetActive(false);
  Frames(2);
  EXPECT_FALSE(Target(w));
  RunFor(8.0);
  EXPECT_FALSE(Target(w)) << "a switched-off provider is never chosen";
  EXPECT_EQ(Bag(w, *gauze), 0);
  EXPECT_LT(Flat(w.transform().position(), {0.0f, 0.0f, 0.0f}), 0.5f) << "waits where it was made";
}

TEST_F(StockerTest, TheBagTakesOnlyTheTargetsKind) {
  ItemHoarder* pills = nullptr;
  Build([&](Scene&) { pills = &ServedPile("PillPile", *pill, 8, {-8.0f, 0.0f, 8.0f}, HoarderType::Provider, false); });
  // The pill pile stands where the gauze provider does: a worker fetching gauze stands in both zones.
  Stock(*provider, 5);
  Stock(*pills, 5);
  pills->Initiate();
  Worker& w = Hired(*spawner);
  ASSERT_TRUE(Until([&] { return shelf->ItemCount() >= 2; }, 30.0));
  EXPECT_EQ(Bag(w, *pill), 0);
  EXPECT_EQ(pills->ItemCount(), 5) << "nothing taken that the target does not want";
}

TEST_F(StockerTest, ABagFullOfAnotherKindIsDumpedRatherThanWaitingForever) {
  Stock(*provider, 5);
  Worker& w = Hired(*spawner);
  Frames(1);  // its bag knows its capacity from its first frame
  w.container()->PickItem(Visual(*pill, w.container()->BasePos()), pill);
  w.container()->PickItem(Visual(*pill, w.container()->BasePos()), pill);
  w.container()->PickItem(Visual(*pill, w.container()->BasePos()), pill);
  ASSERT_FALSE(w.container()->HasStoreSpace());
  ASSERT_TRUE(Until([&] { return shelf->ItemCount() > 0; }, 30.0)) << "emptied its hand, then stocked";
  EXPECT_EQ(Bag(w, *pill), 0);
}

// The trash can stands on the way from the provider to the shelf: the stocker crosses its
// zone both ways and keeps its load, since its walk does not end there.
TEST_F(StockerTest, AStockerCrossingTheTrashCanOnItsWayKeepsItsLoad) {
  ItemHoarder* from = nullptr;
  ItemHoarder* to = nullptr;
  Build([&](Scene&) {
    from = &ServedPile("NearPile", *pill, 8, {-6.0f, 0.0f, -8.0f}, HoarderType::Provider, false);
    to = &ServedPile("NearShelf", *pill, 8, {6.0f, 0.0f, -8.0f}, HoarderType::Shelf, true);
  });
  Stock(*from, 5);
  from->Initiate();
  to->Initiate();
  Worker& w = Hired(*spawner);
  ASSERT_TRUE(Until([&] { return from->ItemCount() <= 1 && Bag(w, *pill) == 0 && !Target(w); }, 60.0));
  EXPECT_EQ(to->ItemCount() + from->ItemCount(), 5) << "the bin took nothing";
  EXPECT_GE(to->ItemCount(), 4);
}

}  // namespace
}  // namespace clinic::test
