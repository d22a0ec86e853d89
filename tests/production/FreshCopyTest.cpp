/*
 * Runs one parameterised test over a table of components, setting a used object beside a copy made
 * with Instantiate. Each entry supplies three callbacks: `make` runs inside Build, `use` after two
 * frames, and `check` one frame after the copying. They get the fixture as an argument and pass
 * state to each other through its `kind`, `worker` and `calls`. To cover another component, add an
 * entry to kCases.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "economy/ResourceCollector.h"
#include "player/InteractZone_timed.h"
#include "production/ProductionFixture.h"

namespace clinic::test {
namespace {

// Instantiating a live object copies what content authored for its components, never what
// they built up while running: each case sets authored fields, runs the component and uses
// it, copies its object, and checks that the copy starts as a new one would while the
// original keeps its state.
struct FreshCopyCase {
  // Becomes part of the gtest test name through CaseName, so it must be unique and made of
  // letters, digits or underscores.
  std::string name;
  // Makes the object inside Build; returns it.
  std::function<GameObject&(class FreshCopyTest&)> make;
  // Uses the running component, after the first frames.
  std::function<void(class FreshCopyTest&, GameObject&)> use;
  // Checks the copy (and that the original kept what it built).
  std::function<void(class FreshCopyTest&, GameObject& original, GameObject& copy)> check;
};

// The callbacks in kCases are not members of this class, so what they use has to be public; the
// using-declarations make the base fixture's helpers reachable for them.
class FreshCopyTest : public ProductionFixture, public ::testing::WithParamInterface<FreshCopyCase> {
 public:
  ItemType* kind = nullptr;
  // Filled in only by the cases that make a carrier, WorkerCarrier and TimedZone.
  Carrier worker;
  // Counts callbacks handed to the original object. A copy that kept such a callback would push
  // the count too high. gtest makes a new fixture for each case, so it starts at zero.
  int calls = 0;

  void SetUp() override {
    ProductionFixture::SetUp();
    kind = &MakeKind("Box");
  }

  using ProductionFixture::Frames;
  using ProductionFixture::MakeCarrier;
  using ProductionFixture::Node;
  using ProductionFixture::Pile;
  using ProductionFixture::RunFor;
  using ProductionFixture::Stock;
  using ProductionFixture::Visual;
};

std::string CaseName(const ::testing::TestParamInfo<FreshCopyCase>& info) { return info.param.name; }
// gtest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const FreshCopyCase& c, std::ostream* out) { *out << c.name; }

TEST_P(FreshCopyTest, ACopyOfAUsedComponentCarriesItsAuthoredFieldsAndStartsFresh) {
  const FreshCopyCase& c = GetParam();
  GameObject* original = nullptr;
  // The address of the returned reference is kept past Build, so `make` must return an object that
  // lives on in the scene, not a local.
  Build([&](Scene&) { original = &c.make(*this); });
  Frames(2);
  c.use(*this, *original);
  // Copied while the original is still in use, for instance with a visual in mid-flight or a timer
  // partly filled.
  GameObject& copy = engine.scene().Instantiate(*original);
  Frames(1);
  c.check(*this, *original, copy);
}

// The table is built before any fixture exists, so its lambdas capture nothing and reach the
// fixture through their argument.
const FreshCopyCase kCases[] = {
    {"Pile",
     [](FreshCopyTest& t) -> GameObject& {
       ItemHoarder& pile = t.Pile("Pile", *t.kind, 8);
       pile.cellsCount = {3, 1, 2};
       pile.stepAmount = 0.1f;
       pile.hoarderType = HoarderType::Shelf;
       return pile.gameObject();
     },
     [](FreshCopyTest& t, GameObject& o) {
       ItemHoarder& pile = *o.GetComponent<ItemHoarder>();
       pile.Initiate();
       t.Stock(pile, 3);
     },
     [](FreshCopyTest&, GameObject& o, GameObject& copy) {
       const ItemHoarder& was = *o.GetComponent<ItemHoarder>();
       const ItemHoarder& pile = *copy.GetComponent<ItemHoarder>();
       EXPECT_EQ(was.ItemCount(), 3);
       // The capacity of 8 comes across but the three stocked items do not, and the copy is still
       // uninitiated after its first frame.
       EXPECT_EQ(pile.ItemCount(), 0);
       EXPECT_TRUE(pile.items().empty());
       EXPECT_FALSE(pile.initiated());
       EXPECT_EQ(pile.cellsCount, glm::ivec3(3, 1, 2));
       EXPECT_EQ(pile.Max(), 8);
       EXPECT_FLOAT_EQ(pile.stepAmount, 0.1f);
       EXPECT_EQ(pile.hoarderType, HoarderType::Shelf);
       EXPECT_EQ(pile.type, was.type);
     }},
    {"WorkerCarrier",
     [](FreshCopyTest& t) -> GameObject& {
       t.worker = t.MakeCarrier("Worker", false, 4);
       return *t.worker.node;
     },
     [](FreshCopyTest& t, GameObject&) { t.worker.container->AddItem(t.kind); },
     [](FreshCopyTest& t, GameObject& o, GameObject& copy) {
       const Container& was = *o.GetComponent<Container>();
       const Container& carrier = *copy.GetComponent<Container>();
       EXPECT_EQ(was.getItemCount(t.kind), 1);
       // Stops this callback when the copy has no inventory; a null pointer would pass the
       // comparison with the original's inventory below.
       ASSERT_NE(carrier.inventory(), nullptr);
       EXPECT_TRUE(carrier.runtimeMade());
       EXPECT_NE(carrier.inventory(), was.inventory()) << "each worker carries its own inventory";
       // A shared inventory would show the original's one box here too.
       EXPECT_EQ(carrier.getItemCount(t.kind), 0);
       // The inventory must differ but the capacity must not: it refers to a shared value, so both
       // carriers follow the same one.
       EXPECT_EQ(carrier.capacity, was.capacity);
       EXPECT_FALSE(carrier.IsPickupAllowed);
       ASSERT_TRUE(carrier.pack);
       // Had the reference been copied as it stood, the pack's parent would be the original
       // worker's node.
       EXPECT_EQ(&carrier.pack->gameObject().transform().parent()->gameObject(), &copy)
           << "the pack reference points into the copy";
     }},
    {"PaymentZone",
     [](FreshCopyTest& t) -> GameObject& {
       ResourceCollector& zone = t.Node("Zone").AddComponent<ResourceCollector>();
       zone.collectRadius = 1.3f;
       zone.cashSpawnRate = 0.2f;
       return zone.gameObject();
     },
     [](FreshCopyTest& t, GameObject& o) {
       o.GetComponent<ResourceCollector>()->Initiate(t.kind, 5, [&t] { ++t.calls; });
     },
     [](FreshCopyTest& t, GameObject& o, GameObject& copy) {
       ResourceCollector& zone = *copy.GetComponent<ResourceCollector>();
       EXPECT_TRUE(o.GetComponent<ResourceCollector>()->initiated());
       EXPECT_EQ(o.GetComponent<ResourceCollector>()->LeftAmount(t.kind), 5);
       EXPECT_FALSE(zone.initiated());
       EXPECT_EQ(zone.LeftAmount(t.kind), 0);
       EXPECT_TRUE(zone.ContainerItems().empty());
       EXPECT_FLOAT_EQ(zone.collectRadius, 1.3f);
       EXPECT_FLOAT_EQ(zone.cashSpawnRate, 0.2f);
       // Called directly on the copy: had the original's callback come along, `calls` would now be
       // 1.
       zone.Finished();
       EXPECT_EQ(t.calls, 0) << "the copy has no buyer to tell";
     }},
    {"FlyingVisual",
     [](FreshCopyTest& t) -> GameObject& { return t.Visual(*t.kind).gameObject(); },
     [](FreshCopyTest& t, GameObject& o) {
       ItemTransfer& visual = *o.GetComponent<ItemTransfer>();
       // Set during `use` and not in `make`, yet it counts as authored: the copy is expected to
       // keep it while dropping the flight.
       visual.height = 0.7f;
       visual.Goto([] { return glm::vec3(3.0f, 0.0f, 0.0f); }, [&t](ItemTransfer&) { ++t.calls; });
       ASSERT_TRUE(visual.flying());
       ASSERT_TRUE(visual.OnDestroyEvent) << "a pooled visual knows its way home";
     },
     [](FreshCopyTest& t, GameObject& o, GameObject& copy) {
       const ItemTransfer& visual = *o.GetComponent<ItemTransfer>();
       const ItemTransfer& flown = *copy.GetComponent<ItemTransfer>();
       EXPECT_FALSE(flown.flying());
       EXPECT_FALSE(flown.OnDestroyEvent) << "the copy belongs to no pool";
       EXPECT_FLOAT_EQ(flown.height, 0.7f);
       EXPECT_FLOAT_EQ(flown.CurveAmount, visual.CurveAmount);
       // Long enough for the flight to end. A count of 2 would mean the copy took the arrival
       // callback along, and 0 that copying broke off the original's flight.
       t.RunFor(1.0);
       EXPECT_EQ(t.calls, 1) << "only the original arrives and calls back";
     }},
    {"TimedZone",
     [](FreshCopyTest& t) -> GameObject& {
       t.worker = t.MakeCarrier("Worker", false);
       InteractZone_timed& zone = t.Node("Timed").AddComponent<InteractZone_timed>();
       zone.OpenDuration = 2.0f;
       zone.refill = true;
       return zone.gameObject();
     },
     [](FreshCopyTest& t, GameObject& o) {
       // Entering by direct call needs no collider or physics step; the frames after it move the
       // fill timer above zero before the copy is made.
       o.GetComponent<InteractZone_timed>()->OnEnter(*t.worker.container);
       t.Frames(3);
     },
     [](FreshCopyTest& t, GameObject& o, GameObject& copy) {
       const InteractZone_timed& was = *o.GetComponent<InteractZone_timed>();
       const InteractZone_timed& zone = *copy.GetComponent<InteractZone_timed>();
       EXPECT_EQ(was.catcher(), t.worker.container);
       EXPECT_GT(was.FillTimer(), 0.0f);
       // The catcher and the progress belong to the visit under way, so they start empty in the
       // copy, while the duration and refill setting carry over.
       EXPECT_EQ(zone.catcher(), nullptr);
       EXPECT_EQ(zone.TimeScale(), 0);
       EXPECT_FLOAT_EQ(zone.FillTimer(), 0.0f);
       EXPECT_FALSE(zone.IsPlayer());
       EXPECT_FLOAT_EQ(zone.OpenDuration, 2.0f);
       EXPECT_TRUE(zone.refill);
     }},
};

// Each case shows up under the Components prefix with its own name as the suffix, such as /Pile,
// so one can be run alone with a gtest filter.
INSTANTIATE_TEST_SUITE_P(Components, FreshCopyTest, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
}  // namespace clinic::test
