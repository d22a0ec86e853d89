/*
 * Follows customers from spawning to leaving, with scripted steps in place of real ones. A manager
 * runs the steps of a visit in order, and each step writes its start and end to a shared journal
 * that the tests compare. Check-in and finish callbacks raised by the steps tell the spawner who
 * is inside and when the next zombie is due, while the guide hands out the shelves and seats that
 * customers go to. Many checks depend on timing: a first step starts 0.1 s after creation, and a
 * delayed step lasts 0.5 s unless a test changes it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "customers/CustomerFixture.h"
#include "customers/SitPoint.h"
#include "platform/base/ContentError.h"
#include "production/Factory.h"

namespace clinic::test {
namespace {

using Ends = Step_Test::Ends;

// Distance on the floor plane. Height is left out, so a customer standing slightly above or below
// its target still counts as being there.
float Flat(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// ---- The steps of one visit ----

class BehaviourManagerTest : public CustomerFixture {};

// A step that completes inside its own StartTask makes the manager move on while that call is
// still running. The cases put such steps before, between and after delayed ones, and the journal
// must read the same each time.
TEST_F(BehaviourManagerTest, StepsRunInOrderAndHandOverEvenWhenOneCompletesInsideItsStart) {
  struct Case {
    const char* name;
    Ends first, second, third;
  };
  const Case cases[] = {
      {"all at once", Ends::AtOnce, Ends::AtOnce, Ends::AtOnce},
      {"the middle one later", Ends::AtOnce, Ends::Later, Ends::AtOnce},
      {"first later, then at once", Ends::Later, Ends::AtOnce, Ends::Later},
  };
  Build([&](Scene&) { Floor(); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture's journal outlives a case, so the lines of the previous customer have to go
    // first.
    journal.clear();
    BehaviourManager& t = MakeTemplate(c.name, {{"a", c.first}, {"b", c.second}, {"c", c.third}});
    BehaviourManager* customer = t.Create({1.0f, 0.0f, 1.0f}, nullptr, nullptr);
    ASSERT_NE(customer, nullptr);
    Frames(3);
    EXPECT_TRUE(journal.empty()) << "the first step waits 0.1 s";
    // The slowest case has two delayed steps: 0.1 s before the first one plus 2 × 0.5 s gives
    // about 1.1 s, well inside the two seconds.
    RunFor(2.0);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.start", "a.done", "b.start", "b.done", "c.start", "c.done"}));
    EXPECT_FALSE(customer->gameObject().activeSelf()) << "back in its pool after the last step";
    EXPECT_TRUE(customer->inPool());
    EXPECT_EQ(customer->currentBehaviourIndex, 0);
    EXPECT_EQ(customer->current(), nullptr);
  }
}

TEST_F(BehaviourManagerTest, APooledCustomerComesBackWithAFreshVisitAndItsStepsWalkTheNavMesh) {
  Build([&](Scene&) { Floor(); });
  const glm::vec3 target{8.0f, 0.0f, 8.0f};
  BehaviourManager& t = MakeTemplate("Customer", {{"walk", Ends::OnArrival, false, false, target}, {"stay", Ends::Later}});
  // With a single pooled instance, the second Create below has to give back the same customer,
  // which makes leftovers from its first visit visible.
  t.initialPoolSize = 1;
  BehaviourManager* first = t.Create({-5.0f, 0.0f, -5.0f}, nullptr, nullptr);
  ASSERT_NE(first, nullptr);
  // After the 0.1 s wait about 0.4 s of walking remains, roughly one unit at speed 3, so the 0.5
  // checked below leaves room for acceleration.
  RunFor(0.5);
  EXPECT_GT(Flat(first->transform().position(), {-5.0f, 0.0f, -5.0f}), 0.5f) << "walking";
  // Steps frame by frame and stops at the second journal line, so the position is read just as the
  // walk ends. The limit of 600 frames turns a walk that never arrives into a failure instead of a
  // hang.
  ASSERT_TRUE([&] {
    for (int i = 0; i < 600 && journal.size() < 2; ++i) Frames(1);
    return journal.size() >= 2;
  }());
  EXPECT_LT(Flat(first->transform().position(), target), 0.3f) << "the walk completed where it was going";
  RunFor(2.0);
  EXPECT_FALSE(first->gameObject().activeSelf());
  EXPECT_EQ(journal, (std::vector<std::string>{"walk.start", "walk.done", "stay.start", "stay.done"}));

  journal.clear();
  BehaviourManager* second = t.Create({2.0f, 0.0f, -3.0f}, nullptr, nullptr);
  EXPECT_EQ(second, first) << "the pooled instance is reused";
  EXPECT_LT(Flat(second->transform().position(), {2.0f, 0.0f, -3.0f}), 0.01f);
  RunFor(0.2);
  EXPECT_EQ(journal, (std::vector<std::string>{"walk.start"})) << "the visit starts again from its first step";
  // About 0.1 s of walking covers at most 0.3 units. An agent still standing where the first visit
  // ended, near (8, 8), would be far outside this limit.
  EXPECT_LT(Flat(second->motor()->agent()->transform().position(), {2.0f, 0.0f, -3.0f}), 0.5f)
      << "the mover was placed where the customer now stands";
  RunFor(10.0);
  EXPECT_EQ(journal, (std::vector<std::string>{"walk.start", "walk.done", "stay.start", "stay.done"}));
}

// The first template raises finish in two of its steps and must be heard once. The second raises
// nothing itself, so its finish has to come from the manager when the visit ends.
TEST_F(BehaviourManagerTest, CallbacksAreRaisedOnceAndAFinishNotRaisedByTheVisitIsRaisedWhenItEnds) {
  Build([&](Scene&) { Floor(); });
  BehaviourManager& paying = MakeTemplate("Paying", {{"in", Ends::AtOnce, true}, {"pay", Ends::Later, false, true},
                                                    {"pay again", Ends::AtOnce, false, true}});
  BehaviourManager& silent = MakeTemplate("Silent", {{"only", Ends::Later}});
  int checkIns = 0, finishes = 0;
  std::vector<std::string> order;
  auto checkIn = [&](BehaviourManager&) { ++checkIns; order.push_back("check-in"); };
  auto finish = [&](BehaviourManager& m) {
    ++finishes;
    // Records whether the customer was still active at the moment of the callback, which shows
    // that finish comes before the return to the pool.
    order.push_back(m.gameObject().activeSelf() ? "finish while there" : "finish after leaving");
  };
  paying.Create({0.0f, 0.0f, 0.0f}, checkIn, finish);
  RunFor(2.0);
  EXPECT_EQ(checkIns, 1);
  EXPECT_EQ(finishes, 1) << "raised when it paid, not again";
  EXPECT_EQ(order, (std::vector<std::string>{"check-in", "finish while there"}));

  order.clear();
  silent.Create({1.0f, 0.0f, 0.0f}, checkIn, finish);
  RunFor(2.0);
  EXPECT_EQ(finishes, 2) << "a visit that ends without paying still says it is done";
  // No check-in entry appears: a missing finish is made up for at the end of a visit, a missing
  // check-in is not.
  EXPECT_EQ(order, (std::vector<std::string>{"finish while there"}));
}

// ---- The guide ----

class CustomerGuiderTest : public CustomerFixture {};

// Shelves reach the guide through the static offer on ItemShelf, not by being in the scene, which
// is why the third shelf must never turn up.
TEST_F(CustomerGuiderTest, ShelvesOfferedByFactoriesSpreadOverCustomersAndExceptionsAreSkipped) {
  ItemShelf *a = nullptr, *b = nullptr, *unoffered = nullptr;
  Build([&](Scene&) {
    Floor();
    a = &Shelf("A", {3.0f, 0.0f, 0.0f});
    b = &Shelf("B", {-3.0f, 0.0f, 0.0f});
    unoffered = &Shelf("C", {0.0f, 0.0f, 3.0f});
  });
  Frames(1);
  EXPECT_FALSE(guide->HasShelf());
  EXPECT_EQ(guide->GetShelf(), nullptr);

  ItemShelf::OfferToCustomers(*a);
  ItemShelf::OfferToCustomers(*b);
  ItemShelf::OfferToCustomers(*a);
  EXPECT_TRUE(guide->HasShelf());
  int picksOfA = 0, picksOfB = 0;
  // An even random choice gives about 100 picks per shelf with a deviation near 7, so the limit of
  // 70 below leaves wide room for chance while still catching a lopsided choice.
  for (int i = 0; i < 200; ++i) {
    ItemShelf* s = guide->GetShelf();
    ASSERT_TRUE(s == a || s == b) << "only offered shelves, never the other one";
    (s == a ? picksOfA : picksOfB) += 1;
  }
  EXPECT_EQ(guide->Shelves.Count(), 2) << "a shelf offered twice is listed once";
  EXPECT_GT(picksOfA, 70);
  EXPECT_GT(picksOfB, 70);

  // The list names shelves to leave out, so passing one that holds A must always yield B.
  const std::vector<Ref<ItemShelf>> withoutA{Ref<ItemShelf>(a)};
  for (int i = 0; i < 20; ++i) EXPECT_EQ(guide->GetShelf(&withoutA), b);
  const std::vector<Ref<ItemShelf>> both{Ref<ItemShelf>(a), Ref<ItemShelf>(b)};
  EXPECT_EQ(guide->GetShelf(&both), nullptr);

  // B is destroyed without being withdrawn from the offer, so the guide has to notice by itself
  // that its reference is dead.
  engine.scene().Destroy(b->gameObject());
  Frames(1);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(guide->GetShelf(), a) << "a shelf gone with its scene is not handed out";
  EXPECT_EQ(guide->GetShelf(&withoutA), nullptr);
  (void)unoffered;
}

TEST_F(CustomerGuiderTest, AFactoryOffersItsConnectedShelfOnceWhenBoughtAndNotBefore) {
  ItemType& cloth = MakeKind("Cloth");
  ItemType& bandage = MakeKind("Bandage");
  Factory* factory = nullptr;
  ItemShelf* bought = nullptr;
  Build([&](Scene&) {
    Floor();
    // The shelf needs points to stand at, since offering one without them is reported as a content
    // error.
    bought = &StandPoints(Pile("BandageShelf", bandage, 8, {4.0f, 0.0f, 0.0f}).gameObject().AddComponent<ItemShelf>());
    factory = &Node("Table").AddComponent<Factory>();
    factory->material_hoarder = Ref<ItemHoarder>(&Pile("Cloth", cloth, 4, {2.0f, 0.0f, 2.0f}));
    factory->product_hoarder = Ref<ItemHoarder>(&Pile("Bandages", bandage, 4, {2.0f, 0.0f, -2.0f}));
    factory->connectedShelf = Ref<ItemShelf>(bought);
  });
  ItemShelf& shelf = *bought;
  // The shelf's own unlocking is not an offer to customers; that comes from the factory being
  // bought.
  shelf.Unlock(true);
  Frames(2);
  factory->Unlock(false);
  EXPECT_FALSE(guide->HasShelf()) << "a factory nobody bought offers nothing";
  factory->Unlock(true);
  // Unlocking a second time must not list the shelf again, neither in the static list nor in the
  // guide's own.
  factory->Unlock(true);
  EXPECT_TRUE(guide->HasShelf());
  EXPECT_EQ(guide->GetShelf(), &shelf);
  EXPECT_EQ(ItemShelf::OfferedToCustomers().size(), 1u);
  EXPECT_EQ(guide->Shelves.Count(), 1);
}

// The free seats go from [s1] to [s2, s1], and s3 at place 1 makes [s2, s3, s1]. Adding s2 again
// changes nothing and raises no event, so four calls raise three. Two GetPoint calls then take s2
// and s3, leaving s1 alone to be destroyed.
TEST_F(CustomerGuiderTest, SeatsAreHandedOutFromTheFrontAtTheirPreferredPlace) {
  SitPoint *s1 = nullptr, *s2 = nullptr, *s3 = nullptr;
  Build([&](Scene&) {
    Floor();
    s1 = &Node("S1").AddComponent<SitPoint>();
    s2 = &Node("S2").AddComponent<SitPoint>();
    s3 = &Node("S3").AddComponent<SitPoint>();
  });
  int raised = 0;
  guide->PointAddEvent.Add([&] { ++raised; });
  EXPECT_FALSE(guide->HasPoint());
  EXPECT_EQ(guide->GetPoint(), nullptr);
  guide->AddSit(*s1, 5);   // past the end: appended
  guide->AddSit(*s2, 0);   // in front
  guide->AddSit(*s2, 1);   // already free: nothing
  guide->AddSit(*s3, 1);   // between
  EXPECT_EQ(raised, 3);
  EXPECT_EQ(guide->GetPoint(), s2);
  EXPECT_EQ(guide->GetPoint(), s3);
  engine.scene().Destroy(s1->gameObject());
  Frames(1);
  EXPECT_FALSE(guide->HasPoint()) << "a seat gone with its scene is not free";
  EXPECT_EQ(guide->GetPoint(), nullptr);
}

// ---- The spawner ----

class CustomerSpawnerTest : public CustomerFixture {};

struct GateCase {
  const char* name;
  bool lineHasRoom;
  bool allowed;
  int expected;  // customers after 3.5 s: checks at about 1, 2 and 3 s
};

class SpawnGateTest : public CustomerFixture, public ::testing::WithParamInterface<GateCase> {};

TEST_P(SpawnGateTest, ChecksEverySpawnDelayAndSpawnsOnlyWhileTheLineHasRoomAndSpawningIsAllowed) {
  const GateCase& c = GetParam();
  BehaviourManager& t = MakeTemplate("Customer", {{"wait", Ends::Later}});
  // Customers must outlast the count, so their one step is stretched to 100 s. The cast holds
  // because MakeTemplate adds nothing but Step_Test steps.
  for (auto& step : t.behaviours) static_cast<Step_Test*>(step.get())->duration = 100.0f;
  // Room for ten inside, so this limit cannot be what holds the spawner back.
  CustomerData& data = MakeData({10}, {4});
  ScriptableBool& allowed = AddAsset<ScriptableBool>("CanSpawn");
  allowed.SetInitialValue(c.allowed);
  CustomerSpawner* spawner = nullptr;
  Build([&](Scene&) {
    Floor();
    spawner = &Spawner(t, data);
    spawner->canSpawn = &allowed;
    desk->space = c.lineHasRoom;
  });
  RunFor(0.9);
  EXPECT_EQ(Active("Customer"), 0) << "the first check comes a spawn delay after start";
  RunFor(2.6);
  EXPECT_EQ(Active("Customer"), c.expected);
  for (BehaviourManager* m : engine.scene().FindObjectsOfType<BehaviourManager>()) {
    EXPECT_LE(Flat(m->transform().position(), kSpawnerAt), spawner->spawnRange + 0.01f) << "inside the spawn disc";
  }
  if (c.expected == 0) {
    // Both gates are opened whichever one was closed. The time goes from 3.5 to 4.5 s and takes in
    // the single check at about 4 s, hence exactly one customer.
    desk->space = true;
    allowed.SetValue(true);
    RunFor(1.0);
    EXPECT_EQ(Active("Customer"), 1) << "the checks went on meanwhile";
  }
}

INSTANTIATE_TEST_SUITE_P(Gates, SpawnGateTest,
                         ::testing::Values(GateCase{"RoomAndAllowed", true, true, 3}, GateCase{"LineFull", false, true, 0},
                                           GateCase{"HeldBack", true, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CustomerSpawnerTest, CustomersCountAsInsideFromCheckInUntilTheyStartPaying) {
  BehaviourManager& t = MakeTemplate("Customer", {{"in", Ends::AtOnce, true}, {"inside", Ends::Later},
                                                 {"pay", Ends::Later, false, true}, {"leave", Ends::Later}});
  // Level 0 lets one customer inside and level 1 lets in two.
  CustomerData& data = MakeData({1, 2}, {4});
  CustomerSpawner* spawner = nullptr;
  Build([&](Scene&) {
    Floor();
    spawner = &Spawner(t, data);
    // Pushes the automatic checks beyond the end of the test, so the one customer is the one
    // spawned by hand.
    spawner->spawnDelayRange = {100.0f, 100.0f};
  });
  Frames(3);
  EXPECT_TRUE(CustomerSpawner::CanSendCustomer());
  BehaviourManager* first = spawner->SpawnCustomer();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(CustomerSpawner::CanSendCustomer()) << "not inside before the desk called it";
  // The first step runs at 0.1 s, raises check-in and completes at once, so the customer is
  // already in its "inside" step.
  RunFor(0.2);
  EXPECT_EQ(spawner->currentCustomers.size(), 1u);
  EXPECT_FALSE(CustomerSpawner::CanSendCustomer()) << "level 0 lets one in";
  // Level 5 reads the last entry, 2, and with one customer inside there is room again.
  data.level->SetValue(5);
  EXPECT_TRUE(CustomerSpawner::CanSendCustomer()) << "a level past the table reads its last entry";
  data.level->SetValue(0);
  // About 0.8 s into the visit: "inside" ran from 0.1 to 0.6 s, and "pay" lasts until 1.1 s, so
  // the customer has raised finish but not left.
  RunFor(0.6);  // "inside" done, "pay" starts: the finish callback
  EXPECT_TRUE(spawner->currentCustomers.empty()) << "paying customers are no longer inside";
  EXPECT_TRUE(first->gameObject().activeSelf()) << "still on its way out";
  EXPECT_TRUE(CustomerSpawner::CanSendCustomer());
}

TEST_F(CustomerSpawnerTest, ZombiesComeOnlyWithAShelfToEmptyAndTheNextOneIsScheduledWhenOneHasPaid) {
  BehaviourManager& t = MakeTemplate("Customer", {{"c", Ends::Later}});
  BehaviourManager& z = MakeTemplate("Zombie", {{"eat", Ends::Later}, {"pay", Ends::Later, false, true},
                                               {"leave", Ends::Later}});
  // Steps of 2 s put the payment and the departure far enough apart to be checked separately.
  for (auto& step : z.behaviours) static_cast<Step_Test*>(step.get())->duration = 2.0f;
  CustomerData& data = MakeData({3}, {4});
  CustomerSpawner* spawner = nullptr;
  ItemShelf* shelf = nullptr;
  Build([&](Scene&) {
    Floor();
    spawner = &Spawner(t, data, &z);
    spawner->canSpawn = &AddAsset<ScriptableBool>("Never");  // false: no ordinary customers
    shelf = &Shelf("Shelf", {4.0f, 0.0f, 4.0f});
  });
  RunFor(10.0);  // the zombie timer (3 s) ran three times
  EXPECT_EQ(Active("Zombie"), 0) << "no zombie while no shelf is there";
  EXPECT_EQ(spawner->SpawnZombie(), nullptr) << "nor by hand";

  ItemShelf::OfferToCustomers(*shelf);
  // The timer fires at about 3, 6 and 9 s without a shelf, so the first zombie comes at 12 s and
  // the clock now stands at 13 s.
  RunFor(3.0);
  ASSERT_EQ(Active("Zombie"), 1) << "the timer went on and finds the shelf";
  BehaviourManager* zombie = spawner->latestZombie.get();
  ASSERT_NE(zombie, nullptr);
  // Ordinary customers are spread over a disc around the spawner, so the tight tolerance applies
  // to zombies alone.
  EXPECT_LT(Flat(zombie->transform().position(), kSpawnerAt), 0.01f) << "at the spawner's own point";
  EXPECT_EQ(Active("Customer"), 0);

  // It pays 2 s after its first step began; until then no second zombie comes.
  RunFor(1.0);
  // At about 14 s. The first step began at 12.1 s, so the payment is due at 14.1 s.
  EXPECT_FALSE(zombie->finishRaised());
  RunFor(0.3);
  EXPECT_TRUE(zombie->finishRaised());
  // Paid: the next zombie comes 3 s after the payment, while the first is still leaving.
  RunFor(2.7);
  // At about 17 s, just before the 17.1 s at which the next zombie is due.
  EXPECT_EQ(Active("Zombie"), 1);
  EXPECT_EQ(spawner->latestZombie.get(), zombie);
  RunFor(0.3);
  EXPECT_EQ(Active("Zombie"), 2) << "zombies keep coming";
  EXPECT_NE(spawner->latestZombie.get(), zombie);
  // The first zombie's last step ends near 18.1 s and the clock now reads about 18.3 s, so the
  // second one is left alone.
  RunFor(1.0);
  EXPECT_EQ(Active("Zombie"), 1) << "the first one has left";
}

// ---- Authoring mistakes ----

TEST_F(CustomerGuiderTest, AShelfOfferedWithoutPointsToStandAtIsReported) {
  ItemShelf* bare = nullptr;
  Build([&](Scene&) {
    Floor();
    // Added by hand and not through Shelf(), which would give it a point to stand at.
    bare = &Node("BareShelf", {3.0f, 0.0f, 0.0f}).AddComponent<ItemShelf>();
  });
  ContentError::Capture capture;
  ItemShelf::OfferToCustomers(*bare);
  ASSERT_EQ(capture.messages().size(), 1u);
  EXPECT_EQ(capture.messages()[0], "BareShelf: a shelf offered to customers without points to stand at");
}

TEST_F(CustomerSpawnerTest, AuthoringMistakesAreReportedWhenTheWorldIsBuilt) {
  // Starts capturing before the template and the world are made, so messages raised at either
  // moment are collected.
  ContentError::Capture capture;
  BehaviourManager& empty = MakeTemplate("Hollow", {});
  CustomerData& data = AddAsset<CustomerData>("EmptyData");
  Build([&](Scene&) {
    Floor();
    CustomerSpawner& s = Node("Spawner").AddComponent<CustomerSpawner>();
    s.customer_prefab = Ref<BehaviourManager>(&empty);
    s.data = &data;
    // Has neither template nor data, and both must be reported: one mistake does not hide the
    // other.
    Node("NoData").AddComponent<CustomerSpawner>();
  });
  const std::vector<std::string> expected{
      "Hollow: a customer without behaviours",
      "Spawner: customer data without a table of customers inside by level",
      "Spawner: customer data without a table of items wanted by level",
      "NoData: a customer spawner without a customer template",
      "NoData: a customer spawner without customer data",
  };
  // Messages are joined and searched for the expected texts, so their order does not matter and
  // further messages do not fail the test.
  std::string all;
  for (const std::string& m : capture.messages()) all += m + "\n";
  for (const std::string& e : expected) EXPECT_NE(all.find(e), std::string::npos) << e << " in\n" << all;
  EXPECT_EQ(empty.Create({0.0f, 0.0f, 0.0f}, nullptr, nullptr), nullptr) << "a template without steps is not used";
}

// A level picks the entry at its own index, held to the last one: with three entries, levels 3 and
// 40 both read index 2, which is 7. The food table has one entry, so every level reads 3.
TEST_F(CustomerSpawnerTest, CustomerLevelsPastTheTablesReadTheirLastEntry) {
  CustomerData& d = AddAsset<CustomerData>("Data");
  d.maxCustomerCountData = {2, 4, 7};
  d.customerMaxFoodData = {3};
  EXPECT_EQ(d.maxCustomerCount(), 2) << "no level reads level 0";
  ScriptableInt& level = AddAsset<ScriptableInt>("Level");
  d.level = &level;
  const int levels[] = {0, 1, 2, 3, 40};
  const int inside[] = {2, 4, 7, 7, 7};
  for (int i = 0; i < 5; ++i) {
    level.SetValue(levels[i]);
    EXPECT_EQ(d.maxCustomerCount(), inside[i]) << "level " << levels[i];
    EXPECT_EQ(d.CustomerRequiredFood(), 3);
  }
}

}  // namespace
}  // namespace clinic::test
