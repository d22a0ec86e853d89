#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/time/Time.h"
#include "production/HoarderEmptier.h"
#include "production/HoarderFiller.h"
#include "production/ProductionFixture.h"

namespace clinic::test {
namespace {

constexpr float kRate = 0.15f;
constexpr glm::vec3 kInside{0.0f, 0.0f, 0.0f};

// A pile at the origin with a 2 × 2 × 2 trigger zone, and three carriers far away: the
// players A and B and the worker W.
class CarrierZoneTest : public ProductionFixture {
 protected:
  void SetUp() override {
    ProductionFixture::SetUp();
    gauze = &MakeKind("Gauze");
    herb = &MakeKind("Herb");
  }

  template <class T>
  T& MakeZone(int capacity, int stocked = 0) {
    T* zone = nullptr;
    Build([&](Scene&) {
      pile = &Pile("Pile", *gauze, capacity, kInside);
      AddTrigger(*pile);
      zone = &pile->gameObject().AddComponent<T>();
      a = MakeCarrier("A", true);
      b = MakeCarrier("B", true);
      w = MakeCarrier("W", false);
    });
    StepPhysics();  // the shapes' first step: moves count from here on
    Stock(*pile, stocked);
    pile->ItemTutorialAddEvent.Add([this] { acceptances.push_back(Time::time()); });
    pile->ItemUseEvent.Add([this] { takes.push_back(Time::time()); });
    return *zone;
  }

  static void ExpectEvenlySpaced(const std::vector<float>& times, float interval) {
    for (size_t i = 1; i < times.size(); ++i) {
      const float gap = times[i] - times[i - 1];
      EXPECT_GE(gap, interval - 1e-4f) << "transfer " << i;
      EXPECT_LE(gap, interval + 1.0f / 60.0f + 1e-4f) << "transfer " << i;
    }
  }

  ItemType* gauze = nullptr;
  ItemType* herb = nullptr;
  ItemHoarder* pile = nullptr;
  Carrier a, b, w;
  std::vector<float> acceptances;  // items the pile accepted with a flight
  std::vector<float> takes;        // items taken from the pile
};

TEST_F(CarrierZoneTest, FillerMovesOneItemOnEntryThenOnePerInterval) {
  HoarderFiller& filler = MakeZone<HoarderFiller>(8);
  Load(a, *gauze, 5);
  Load(a, *herb, 2);

  WalkTo(a, kInside);
  ASSERT_EQ(acceptances.size(), 1u) << "the first item goes the moment the carrier is in";
  EXPECT_EQ(Carried(a, *gauze), 4);
  EXPECT_EQ(filler.servedContainer(), a.container);

  RunFor(1.0);
  EXPECT_EQ(acceptances.size(), 5u);
  ExpectEvenlySpaced(acceptances, kRate);
  EXPECT_EQ(Carried(a, *gauze), 0);
  EXPECT_EQ(Carried(a, *herb), 2) << "only the pile's kind";
  Land(*pile);
  EXPECT_EQ(pile->ItemCount(), 5);

  // Staying on, the carrier is served again as soon as it holds the kind again.
  Load(a, *gauze, 1);
  RunFor(kRate + 0.02);
  EXPECT_EQ(Carried(a, *gauze), 0);
  EXPECT_EQ(pile->ItemCount(), 6);
}

// A worker idling in a shelf's zone with nothing the shelf takes never keeps the player
// waiting: it makes way, and is served again once it brings something.
TEST_F(CarrierZoneTest, AnIdleCarrierMakesWayForOneTheZoneCanServe) {
  HoarderFiller& filler = MakeZone<HoarderFiller>(8);
  Load(a, *herb, 2);  // nothing of the pile's kind
  WalkTo(a, kInside);
  RunFor(0.5);
  EXPECT_EQ(filler.servedContainer(), a.container);
  Load(b, *gauze, 3);
  WalkTo(b, kInside);
  RunFor(3 * kRate + 0.5);
  EXPECT_EQ(Carried(b, *gauze), 0) << "served though the idle one is still inside";
  EXPECT_EQ(pile->ItemCount(), 3);
  Load(a, *gauze, 2);
  RunFor(4 * kRate + 0.5);
  EXPECT_EQ(Carried(a, *gauze), 0) << "the idle one, back with the kind, is served again";
  EXPECT_EQ(pile->ItemCount(), 5);
}

TEST_F(CarrierZoneTest, FillerWaitsAtAFullPileUntilSpaceFreesUp) {
  MakeZone<HoarderFiller>(2);
  Load(a, *gauze, 4);
  WalkTo(a, kInside);
  RunFor(1.0);
  EXPECT_EQ(pile->ItemCount(), 2);
  EXPECT_EQ(Carried(a, *gauze), 2);

  Land(*pile);
  ASSERT_NE(pile->UseItem(), nullptr);
  RunFor(kRate + 0.02);
  EXPECT_EQ(pile->ItemCount(), 2);
  EXPECT_EQ(Carried(a, *gauze), 1);
}

TEST_F(CarrierZoneTest, EmptierHandsOutOnePerIntervalWhileTheCarrierHasRoom) {
  HoarderEmptier& emptier = MakeZone<HoarderEmptier>(8, 6);
  a.container->capacity->SetValue(3);
  WalkTo(a, kInside);
  ASSERT_EQ(takes.size(), 1u) << "the first item goes the moment the carrier is in";
  EXPECT_EQ(Carried(a, *gauze), 1);

  RunFor(1.0);
  EXPECT_EQ(Carried(a, *gauze), 3);
  EXPECT_EQ(pile->ItemCount(), 3);
  ExpectEvenlySpaced(takes, kRate);

  a.container->capacity->SetValue(5);  // room again, without leaving
  RunFor(1.0);
  EXPECT_EQ(Carried(a, *gauze), 5);
  EXPECT_EQ(pile->ItemCount(), 1);
  EXPECT_EQ(emptier.servedContainer(), a.container);

  WalkTo(a, Away());
  RunFor(1.0);
  EXPECT_EQ(pile->ItemCount(), 1) << "nobody served once the carrier left";
  EXPECT_FALSE(emptier.serving());
}

// The carrier queue: one served, one waiting, and nobody inside forgotten. The cases walk
// A, B and W in and out of a filler in order; each carrier holds plenty of the kind, so
// whoever loses items is served.
struct QueueStep {
  char who;  // 'A', 'B' or 'W'
  bool enters;
  char servedAfter;   // '-' for nobody
  char waitingAfter;  // '-' for nobody
};
struct QueueCase {
  std::string name;
  std::vector<QueueStep> steps;
};

TEST_F(CarrierZoneTest, OneCarrierIsServedWhileOneWaits) {
  const std::vector<QueueCase> cases = {
      {"the second waits and is served once the first leaves",
       {{'A', true, 'A', '-'}, {'B', true, 'A', 'B'}, {'A', false, 'B', '-'}, {'B', false, '-', '-'}}},
      {"the waiting one leaving lets the first go on",
       {{'A', true, 'A', '-'}, {'B', true, 'A', 'B'}, {'B', false, 'A', '-'}, {'A', false, '-', '-'}}},
      {"a third takes the waiting place; the replaced one leaving changes nothing for the others",
       {{'A', true, 'A', '-'}, {'B', true, 'A', 'B'}, {'W', true, 'A', 'W'}, {'B', false, 'A', 'W'},
        {'A', false, 'W', '-'}}},
      {"the replaced one still inside is served after the waiting one, not forgotten",
       {{'A', true, 'A', '-'}, {'B', true, 'A', 'B'}, {'W', true, 'A', 'W'}, {'A', false, 'W', '-'},
        {'W', false, 'B', '-'}, {'B', false, '-', '-'}}},
      {"coming in again changes nothing",
       {{'A', true, 'A', '-'}, {'B', true, 'A', 'B'}, {'A', true, 'A', 'B'}, {'B', true, 'A', 'B'}}},
  };
  for (const QueueCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine.scene().Clear();
    HoarderFiller& filler = MakeZone<HoarderFiller>(100);
    auto carrier = [&](char who) -> Carrier& { return who == 'A' ? a : who == 'B' ? b : w; };
    // Enough that nobody runs out (an empty carrier would make way for the next).
    for (char who : {'A', 'B', 'W'}) {
      carrier(who).container->capacity->SetValue(40);
      Load(carrier(who), *gauze, 40);
    }

    for (const QueueStep& step : c.steps) {
      if (step.enters) {
        // Coming in again: a second shape of the same carrier touches the zone.
        if (carrier(step.who).node->transform().position() == kInside) {
          filler.Enter(*carrier(step.who).container);
        } else {
          WalkTo(carrier(step.who), kInside);
        }
      } else {
        WalkTo(carrier(step.who), Away());
      }
      const std::string what = std::string(1, step.who) + (step.enters ? " enters" : " leaves");
      Container* served = step.servedAfter == '-' ? nullptr : carrier(step.servedAfter).container;
      Container* waiting = step.waitingAfter == '-' ? nullptr : carrier(step.waitingAfter).container;
      EXPECT_EQ(filler.servedContainer(), served) << what;
      EXPECT_EQ(filler.inQueueContainer(), waiting) << what;

      // The served carrier loses one item per interval; nobody else loses any.
      int others = 0;
      for (char who : {'A', 'B', 'W'}) {
        if (who != step.servedAfter) others += Carried(carrier(who), *gauze);
      }
      const int servedBefore = served ? Carried(carrier(step.servedAfter), *gauze) : 0;
      RunFor(3 * kRate + 0.01);
      if (served) {
        EXPECT_LT(Carried(carrier(step.servedAfter), *gauze), servedBefore) << what;
      }
      int othersAfter = 0;
      for (char who : {'A', 'B', 'W'}) {
        if (who != step.servedAfter) othersAfter += Carried(carrier(who), *gauze);
      }
      EXPECT_EQ(othersAfter, others) << what << ": only the served carrier gives items";
    }
  }
}

TEST_F(CarrierZoneTest, OnlyTaggedBodiesWithACarrierCount) {
  HoarderEmptier& emptier = MakeZone<HoarderEmptier>(8, 4);
  GameObject* untagged = nullptr;
  GameObject* bare = nullptr;
  GameObject* shoulder = nullptr;
  Build([&](Scene&) {
    untagged = &Node("Untagged", Away());
    untagged->AddComponent<SphereCollider>().radius = 0.4f;
    untagged->AddComponent<Container>().capacity = &MakeShared("UntaggedCapacity", 5);
    bare = &Node("Bare", Away());
    bare->SetTag("Container");
    bare->AddComponent<SphereCollider>().radius = 0.4f;
    // A's shape on a child node: the carrier is found above it.
    shoulder = &Node("Shoulder", Away(), a.node);
    shoulder->SetTag("Container");
    shoulder->AddComponent<SphereCollider>().radius = 0.3f;
  });
  a.node->GetComponent<SphereCollider>()->SetEnabled(false);

  untagged->transform().SetPosition(kInside);
  bare->transform().SetPosition(kInside);
  StepPhysics();
  RunFor(0.5);
  EXPECT_FALSE(emptier.serving());
  EXPECT_EQ(pile->ItemCount(), 4);

  WalkTo(a, kInside);
  EXPECT_EQ(emptier.servedContainer(), a.container);
  EXPECT_EQ(Carried(a, *gauze), 1);
}

TEST_F(CarrierZoneTest, PlayerOnlyEmptierIgnoresWorkersComingAndGoing) {
  HoarderEmptier& emptier = MakeZone<HoarderEmptier>(8, 8);
  emptier.playerOnly = true;
  WalkTo(w, kInside);
  RunFor(0.5);
  EXPECT_FALSE(emptier.serving());
  EXPECT_EQ(Carried(w, *gauze), 0);

  WalkTo(a, kInside);
  EXPECT_EQ(emptier.servedContainer(), a.container);
  WalkTo(w, Away());  // a worker leaving does not end the player's service
  WalkTo(w, kInside);
  EXPECT_EQ(emptier.inQueueContainer(), nullptr);
  const int carried = Carried(a, *gauze);
  RunFor(3 * kRate + 0.01);
  EXPECT_GT(Carried(a, *gauze), carried);
  EXPECT_EQ(Carried(w, *gauze), 0);
}

TEST_F(CarrierZoneTest, ACarrierGoneWithoutLeavingHandsOverToTheWaitingOne) {
  HoarderEmptier& emptier = MakeZone<HoarderEmptier>(8, 8);
  WalkTo(w, kInside);
  WalkTo(a, kInside);
  ASSERT_EQ(emptier.servedContainer(), w.container);
  ASSERT_EQ(emptier.inQueueContainer(), a.container);

  w.node->SetActive(false);  // a worker sent home: its shape goes silently
  RunFor(kRate + 0.02);
  EXPECT_EQ(emptier.servedContainer(), a.container);
  EXPECT_GE(Carried(a, *gauze), 1);
}

TEST_F(CarrierZoneTest, AnEmptierWithoutAPileSwitchesOff) {
  HoarderEmptier* emptier = nullptr;
  Build([&](Scene&) { emptier = &Node("Lonely").AddComponent<HoarderEmptier>(); });
  EXPECT_FALSE(emptier->enabled());
}

}  // namespace
}  // namespace clinic::test
