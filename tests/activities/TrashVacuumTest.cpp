/*
 * Follows trash from a vacuum's reach into the carrier's bag, and at the end from the bag into a
 * trash can. Each test makes a template, builds the carrier, runs one physics step and only then
 * creates the heap and walks up to it, because targeting is driven by the reach ball's enter and
 * exit events. Time then moves the piece through its stages: shaking for kDelay, flying for kSuck,
 * and switched off when it is collected. The heap itself stays out until its label has closed.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "activities/TrashCan.h"
#include "activities/TrashFixture.h"

namespace clinic::test {
namespace {

constexpr glm::vec3 kHeap{0.0f, 0.0f, 0.0f};
// About 0.85 from the heap's origin; -kBeside is just as far on the other side, which lets two
// carriers reach the same piece.
constexpr glm::vec3 kBeside{0.6f, 0.0f, -0.6f};  // the heap's pieces within reach

class TrashVacuumTest : public TrashFixture {
 protected:
  // Frames until the piece is collected (inactive); its last place while it was out.
  glm::vec3 UntilCollected(const Trash& piece, double limit = 3.0) {
    // The place is noted before each frame, because the piece is switched off during the frame in
    // which it arrives. The result is thus up to one frame short of the goal, and callers allow
    // for that distance. The time limit keeps a piece that never arrives from hanging the test.
    glm::vec3 last = piece.transform().position();
    for (int i = 0; i < static_cast<int>(limit / kFrame) && piece.gameObject().activeSelf(); ++i) {
      last = piece.transform().position();
      Frames(1);
    }
    EXPECT_FALSE(piece.gameObject().activeSelf()) << "collected";
    return last;
  }
};

TEST_F(TrashVacuumTest, APieceInReachShakesThenFliesIntoTheNozzleAndFillsTheBag) {
  TrashPack& prefab = MakePackTemplate("Heap1", 1, *litter);
  Vacuum v;
  Build([&](Scene&) { v = MakeVacuum("A"); });
  // The shapes need a first step before a move counts as entering a trigger.
  StepPhysics();
  TrashPack* pack = prefab.Create(kHeap);
  ASSERT_NE(pack, nullptr);
  Trash& piece = Piece(*pack, 0);
  EXPECT_EQ(piece.fresnelColor(), Trash::kIdleFresnel);
  EXPECT_FALSE(v.wind->activeSelf()) << "no suction before anything is in reach";

  WalkTo(v.carrier, kBeside);
  ASSERT_TRUE(piece.targeted());
  EXPECT_TRUE(piece.anim->isPlaying()) << "it shakes";
  EXPECT_EQ(piece.fresnelColor(), Trash::kTargetFresnel);
  EXPECT_FALSE(piece.isMoving());
  // TrashCount is the number of pieces being sucked, not what is in the bag: it is back at 0 once
  // the piece has arrived.
  EXPECT_EQ(v.collector->TrashCount(), 1);
  EXPECT_TRUE(v.wind->activeSelf());
  EXPECT_FLOAT_EQ(speed->Value(), 0.8f) << "the carrier slows while sucking";
  ExpectNear(piece.transform().position(), kHeap, "it waits where it lay");

  // Just past the delay and far short of the 0.5 s flight, so the piece is caught in the air.
  RunFor(kDelay + 0.05);
  EXPECT_TRUE(piece.isMoving()) << "flying after its delay";
  EXPECT_FALSE(piece.anim->isPlaying());
  EXPECT_FALSE(piece.col()->enabled()) << "a flying piece is out of everyone's reach";
  EXPECT_EQ(Carried(v.carrier, *litter), 0) << "counted when it arrives";

  const glm::vec3 last = UntilCollected(piece);
  EXPECT_LT(glm::distance(last, v.nozzle->position()), 0.1f) << "it ends in the nozzle";
  EXPECT_EQ(Carried(v.carrier, *litter), 1);
  EXPECT_EQ(v.collector->TrashCount(), 0);
  EXPECT_FALSE(v.wind->activeSelf());
  EXPECT_FLOAT_EQ(speed->Value(), 1.0f) << "the speed comes back with the last piece";
  EXPECT_EQ(Label(*pack), "+1");
  EXPECT_TRUE(PopupShown(*pack));
  RunFor(1.0);
  EXPECT_TRUE(pack->inPool()) << "a cleared heap goes home once its label closed";
}

// Let go during its shake a piece is idle again; once flying it always arrives.
TEST_F(TrashVacuumTest, APieceLeavingTheReachStopsOnlyBeforeItsFlight) {
  for (const bool flying : {false, true}) {
    SCOPED_TRACE(flying ? "left while flying" : "left while shaking");
    engine.scene().Clear();
    // The registry is emptied too, since each pass makes a template of the same name. SetUp must
    // then run again, as `litter` and `speed` pointed at assets of the old registry.
    AssetRegistry::Instance().Clear();
    SetUp();
    TrashPack& prefab = MakePackTemplate("Heap1", 1, *litter);
    Vacuum v;
    Build([&](Scene&) { v = MakeVacuum("A"); });
    StepPhysics();
    TrashPack* pack = prefab.Create(kHeap);
    Trash& piece = Piece(*pack, 0);
    WalkTo(v.carrier, kBeside);
    ASSERT_TRUE(piece.targeted());
    // 0.35 s puts the piece in flight; 0.15 s leaves it halfway through its shake.
    RunFor(flying ? kDelay + 0.05 : kDelay * 0.5);
    ASSERT_EQ(piece.isMoving(), flying);

    WalkTo(v.carrier, Away());
    if (!flying) {
      EXPECT_EQ(v.collector->TrashCount(), 0);
      EXPECT_FLOAT_EQ(speed->Value(), 1.0f) << "nothing is targeted any more";
      EXPECT_FALSE(v.wind->activeSelf());
    }
    // A full second, longer than the 0.8 s a whole suck takes, so a piece that still lies there
    // was let go and is not merely late.
    RunFor(kDelay + kSuck + 0.2);
    EXPECT_EQ(v.collector->TrashCount(), 0);
    EXPECT_FLOAT_EQ(speed->Value(), 1.0f);
    if (flying) {
      EXPECT_FALSE(piece.gameObject().activeSelf()) << "it still arrives";
      EXPECT_EQ(Carried(v.carrier, *litter), 1) << "and still fills the bag";
    } else {
      EXPECT_TRUE(piece.gameObject().activeSelf());
      EXPECT_FALSE(piece.targeted());
      EXPECT_FALSE(piece.anim->isPlaying()) << "it stops shaking";
      EXPECT_EQ(piece.fresnelColor(), Trash::kIdleFresnel) << "and loses its highlight";
      ExpectNear(piece.transform().position(), kHeap);
      EXPECT_EQ(Carried(v.carrier, *litter), 0);
      // Coming back shows that letting go left no claim on the piece behind.
      WalkTo(v.carrier, kBeside);
      EXPECT_TRUE(piece.targeted()) << "it can be taken again";
    }
  }
}

TEST_F(TrashVacuumTest, ASecondVacuumIsRefusedAPieceTheFirstHas) {
  TrashPack& prefab = MakePackTemplate("Heap1", 1, *litter);
  Vacuum a, b;
  Build([&](Scene&) {
    a = MakeVacuum("A");
    b = MakeVacuum("B");
  });
  StepPhysics();
  TrashPack* pack = prefab.Create(kHeap);
  // The order of the walks decides who has the piece: A arrives first, and B finds it taken.
  WalkTo(a.carrier, kBeside);
  // B stands as near as A does, so it is the claim that keeps the piece from B, not the distance.
  WalkTo(b.carrier, -kBeside);
  EXPECT_EQ(a.collector->TrashCount(), 1);
  EXPECT_EQ(b.collector->TrashCount(), 0);
  EXPECT_FALSE(b.wind->activeSelf());
  RunFor(kDelay + kSuck + 0.2);
  EXPECT_EQ(Carried(a.carrier, *litter), 1);
  EXPECT_EQ(Carried(b.carrier, *litter), 0);
  EXPECT_FALSE(Piece(*pack, 0).gameObject().activeSelf());
}

// A bag of 2 takes two of the four pieces; the others are gone all the same.
TEST_F(TrashVacuumTest, AFullBagLosesThePiecesItemsButTheHeapIsCleared) {
  TrashPack& prefab = MakePackTemplate("Heap4", 4, *litter);
  Vacuum v;
  Build([&](Scene&) { v = MakeVacuum("A", 2); });
  StepPhysics();
  TrashPack* pack = prefab.Create(kHeap);
  Recorder<TrashPack&> cleared(pack->OnPick);
  // Halfway along the row, x 0 to 1.5: the outer pieces are about 0.9 away, so all four come
  // within reach together.
  WalkTo(v.carrier, {0.75f, 0.0f, -0.5f});
  // The bag's size does not limit what is targeted; it only counts when the pieces arrive.
  ASSERT_EQ(v.collector->TrashCount(), 4);
  RunFor(kDelay + kSuck + 0.3);
  EXPECT_EQ(Active(*pack), 0);
  EXPECT_EQ(Carried(v.carrier, *litter), 2) << "the capacity holds";
  EXPECT_FALSE(v.carrier.container->HasStoreSpace());
  // OnPick is raised once for the whole heap, not for each piece, and pieces that found no room
  // still count towards clearing it.
  EXPECT_EQ(cleared.count(), 1u);
  // Gives the visuals time to settle on the carrier's back before they are counted.
  RunFor(1.0);
  auto* stack = dynamic_cast<CarrierPack_Stack*>(v.carrier.container->pack.get());
  ASSERT_NE(stack, nullptr);
  EXPECT_EQ(stack->VisualCount(litter), 2) << "what went in shows on the carrier's back";
}

// Pieces collected one after another count the label up in one showing; the heap goes home
// after the label closes.
TEST_F(TrashVacuumTest, TheLabelCountsUpInOneShowingAndTheHeapGoesHomeAfterIt) {
  TrashPack& prefab = MakePackTemplate("Heap4", 4, *litter);
  Vacuum v;
  Build([&](Scene&) { v = MakeVacuum("A"); });
  StepPhysics();
  TrashPack* pack = prefab.Create(kHeap);
  std::vector<std::string> labels;
  int showings = 0;
  bool shown = false;
  // Counts a showing only when the label goes from hidden to shown, and notes a text only when it
  // differs from the last one, so looking at every frame adds no repeats.
  auto watch = [&] {
    if (PopupShown(*pack) && !shown) ++showings;
    shown = PopupShown(*pack);
    if (shown && (labels.empty() || labels.back() != Label(*pack))) labels.push_back(Label(*pack));
  };
  // Along the row, a piece coming into reach every 0.15 s.
  for (float x = -1.4f; x <= 3.2f; x += 0.05f) {
    // The carrier is moved by hand in steps of 0.05, rather than with WalkTo, so that `watch` can
    // look after every single frame. The pieces then arrive one by one instead of together.
    v.carrier.node->transform().SetPosition({x, 0.0f, -0.3f});
    for (int i = 0; i < 3; ++i) {
      Frames(1);
      watch();
    }
  }
  for (int i = 0; i < 120 && !pack->inPool(); ++i) {
    Frames(1);
    watch();
    if (!pack->inPool()) {
      // The label is a child of the heap, so a heap switched off early would take its label with
      // it.
      EXPECT_TRUE(pack->gameObject().activeSelf());
    }
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"+1", "+2", "+3", "+4"}));
  EXPECT_EQ(showings, 1);
  EXPECT_TRUE(pack->inPool());
  EXPECT_FALSE(pack->gameObject().activeSelf());
  EXPECT_EQ(Carried(v.carrier, *litter), 4);
}

// A heap handed out again (its pool has one) counts each piece once, however often it was
// switched on and off.
TEST_F(TrashVacuumTest, AHeapHandedOutAgainCountsEachPieceOnce) {
  TrashPack& prefab = MakePackTemplate("Heap2", 2, *litter);
  // With a single heap in the pool, the second Create can be checked to hand out the very same
  // object.
  prefab.initialPoolSize = 1;
  Vacuum v;
  Build([&](Scene&) { v = MakeVacuum("A"); });
  StepPhysics();
  TrashPack* first = prefab.Create(kHeap);
  for (int i = 0; i < 3; ++i) {  // off and on again, as a scene change or a pool might
    first->gameObject().SetActive(false);
    // Switching the heap off is enough to make it available again. If each switching on hooked up
    // the pieces once more, one collected piece would later be counted several times.
    ASSERT_EQ(prefab.Create(kHeap), first);
  }
  WalkTo(v.carrier, {0.25f, 0.0f, -0.5f});
  // 0.8 s for the pieces and then 1.5 s, more than the 0.9 s the label needs, so the heap is home
  // before it is asked for again.
  RunFor(kDelay + kSuck + 1.5);
  ASSERT_TRUE(first->inPool());
  WalkTo(v.carrier, Away());

  TrashPack* again = prefab.Create({10.0f, 0.0f, 0.0f});
  ASSERT_EQ(again, first) << "the same heap, from its pool";
  // Despite its name this is the number of pieces still to be collected: it starts at 2 and falls
  // to 0.
  EXPECT_EQ(again->currentPickCount(), 2);
  EXPECT_EQ(Active(*again), 2);
  Recorder<TrashPack&> cleared(again->OnPick);
  // Only the first piece (at x 10) in reach: kReach 1.5 from x 8.9 misses the one at 10.5.
  WalkTo(v.carrier, {8.6f, 0.0f, 0.0f});
  // From x 8.6 the piece at 10 is 1.4 away, within reach. The one at 10.5 is 1.9 away, more than
  // the reach and the piece's own radius together, 1.5 + 0.15 = 1.65.
  ASSERT_EQ(v.collector->TrashCount(), 1);
  RunFor(kDelay + kSuck + 0.1);
  EXPECT_EQ(again->currentPickCount(), 1) << "one piece, counted once";
  // The label starts from nothing again; the two pieces of the heap's first outing are not carried
  // over.
  EXPECT_EQ(Label(*again), "+1");
  EXPECT_EQ(cleared.count(), 0u);
  // Now the second piece comes into reach; it is the last one, so OnPick follows.
  WalkTo(v.carrier, {10.5f, 0.0f, -0.5f});
  RunFor(kDelay + kSuck + 0.1);
  EXPECT_EQ(again->currentPickCount(), 0);
  EXPECT_EQ(cleared.count(), 1u);
}

// What the vacuum put in the bag leaves at the trash can with a visual of its own, whether
// or not the one that flew onto the back has landed; a kind with no visual at all is taken
// by count.
TEST_F(TrashVacuumTest, VacuumedTrashIsEmptiedAtTheTrashCan) {
  // Added as a bare asset instead of through MakeKind, so this kind has no visual to show or to
  // fly.
  ItemType& unseen = AddAsset<ItemType>("Crumbs");
  unseen.Name = "Crumbs";
  for (const bool landed : {false, true}) {
    SCOPED_TRACE(landed ? "after the visuals landed" : "at once");
    engine.scene().Clear();
    // The registry is kept between the passes because both kinds live in it, so each pass needs
    // template names of its own.
    TrashPack& litterHeap = MakePackTemplate(landed ? "LitterHeapB" : "LitterHeapA", 2, *litter);
    TrashPack& crumbHeap = MakePackTemplate(landed ? "CrumbHeapB" : "CrumbHeapA", 1, unseen);
    Vacuum v;
    TrashCan* bin = nullptr;
    const glm::vec3 binAt{20.0f, 0.0f, 0.0f};
    Build([&](Scene&) {
      v = MakeVacuum("A");
      GameObject& node = Node("TrashCan", binAt);
      BoxCollider& box = node.AddComponent<BoxCollider>();
      box.isTrigger = true;
      box.size = {1.0f, 2.0f, 1.0f};
      bin = &node.AddComponent<TrashCan>();
      bin->recycleRate = 0.1f;
      bin->recycleTypes = {litter, &unseen};
      bin->collectPoint = Ref<Transform>(&Node("Mouth", binAt + glm::vec3(0, 1, 0), &node).transform());
    });
    StepPhysics();
    litterHeap.Create(kHeap);
    // From the spot the carrier walks to, the crumb is about 0.39 away and each litter piece about
    // 0.56, so one stop takes all three.
    crumbHeap.Create({0.0f, 0.0f, -0.8f});
    WalkTo(v.carrier, {0.25f, 0.0f, -0.5f});
    // Just long enough for the pieces to be counted in the bag; their visuals may still be on the
    // way to the carrier's back, which is the case the first pass tests.
    RunFor(kDelay + kSuck + 0.05);
    ASSERT_EQ(Carried(v.carrier, *litter), 2);
    ASSERT_EQ(Carried(v.carrier, unseen), 1);
    if (landed) RunFor(kFlight + 0.1);

    Recorder<> dispensed(bin->TrashDispenceEvent);
    WalkTo(v.carrier, binAt);
    // Three items at 0.1 s each, with the wait after each kind's last item, need about 0.3 s; 0.6
    // s leaves room.
    RunFor(0.6);
    EXPECT_EQ(Carried(v.carrier, *litter), 0);
    EXPECT_EQ(Carried(v.carrier, unseen), 0) << "the kind with no visual goes into the bin too";
    // The event marks a kind the bin is done with, not an item: three items of two kinds give 2.
    EXPECT_EQ(dispensed.count(), 2u);
    EXPECT_FALSE(bin->recycling());
  }
}

}  // namespace
}  // namespace clinic::test
