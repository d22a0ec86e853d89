/*
 * Runs truck and rail sources that refill item piles and checks their timing, item counts and
 * locks frame by frame. Each fixture builds its scene inside Build and keeps raw pointers to the
 * components, which the tests then drive through Unlock, Lock and TakeOne. Items move from the
 * truck's load, or along the rail, into a pile with limited room, so most checks come in pairs:
 * just before a step is due and just after it. The last test covers the belt scrolling that the
 * rail switches on and off.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "core/ScriptableInt.h"
#include "platform/animation/Animation.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Time.h"
#include "production/HoarderRailFill.h"
#include "production/HoarderTruckFill.h"
#include "production/MaterialTiling.h"
#include "production/ProductionFixture.h"
#include "workers/WorkerData.h"

namespace clinic::test {
namespace {

// Length in seconds of both the arriving and the leaving clip, so a truck that starts at time t is
// parked at t + 0.5.
constexpr float kDrive = 0.5f;     // the truck's clips
constexpr float kDropRate = 0.2f;
constexpr float kAway = 2.0f;      // truckDuration

// The truck stop at (−13, 0, −5): the main pile on the stop's node, the truck parked 4.5
// to the west facing +z, its load pile riding on it.
class HoarderTruckFillTest : public ProductionFixture {
 protected:
  void SetUp() override {
    ProductionFixture::SetUp();
    gauze = &MakeKind("Gauze");
  }

  // Returns a reference to a component made inside the Build callback, which has run by the time
  // Build returns. The pile, load and clips stay reachable through the fixture's pointers, so call
  // this once per test, before using them.
  HoarderTruckFill& Truck(int pileCapacity, int loadCapacity, bool fillAtStart) {
    HoarderTruckFill* made = nullptr;
    Build([&](Scene&) {
      GameObject& stop = Node("TruckStop", {-13.0f, 0.0f, -5.0f});
      made = &stop.AddComponent<HoarderTruckFill>();
      main = &stop.AddComponent<ItemHoarder>();
      main->type = gauze;
      main->capacity = ScriptableProperty<int>::Constant(pileCapacity);
      main->cellsCount = {2, 2, 2};
      // Node takes world positions even under a parent, so the truck stands at x = -17.5 rather
      // than at -13 - 17.5.
      GameObject& truckNode = Node("Truck", {-17.5f, 0.0f, -5.0f}, &stop);
      clips = &truckNode.AddComponent<Animation>();
      load = &Pile("Load", *gauze, loadCapacity, {-17.5f, 1.0f, -6.0f}, &truckNode);
      // The clips are authored around the parked position in local space, since they move the
      // truck under the stop's node. The 10 is the distance driven on either side: from z = -5 the
      // way out ends at z = 5.
      HoarderTruckFill::AuthorTruckClips(*clips, truckNode.transform().localPosition(), 10.0f, kDrive);
      made->truck = Ref<Animation>(clips);
      made->truckBack = Ref<ItemHoarder>(load);
      made->fillAtStart = fillAtStart;
      made->dropRate = kDropRate;
      made->truckDuration = ScriptableProperty<float>::Constant(kAway);
    });
    return *made;
  }

  glm::vec3 TruckPosition() const { return clips->transform().position(); }

  // Game time since the test began.
  static float Now() { return Time::time(); }
  // Steps whole frames until the clock reaches t. The small tolerance keeps float rounding in the
  // summed frame times from costing an extra frame, which matters because the tests check only
  // 0.05 s, or three frames, around an event.
  void RunUntil(float t) {
    while (Now() < t - 1e-4f) Frames(1);
  }

  ItemType* gauze = nullptr;
  ItemHoarder* main = nullptr;
  ItemHoarder* load = nullptr;
  Animation* clips = nullptr;
};

// Plays the clips directly, without Unlock, so this covers only the authored motion and the
// arrival event. The event sits at the very end of the clip, at 0.5 s, when the truck has reached
// its place.
TEST_F(HoarderTruckFillTest, ClipsDriveTheTruckInAndOutAlongItsForward) {
  Truck(4, 4, false);
  const AnimationClip* come = clips->clip("Truck_Come");
  const AnimationClip* go = clips->clip("Truck_Go");
  ASSERT_NE(come, nullptr);
  ASSERT_NE(go, nullptr);
  ASSERT_EQ(come->events().size(), 1u);
  EXPECT_EQ(come->events()[0].method, "OnTruckReach");
  EXPECT_FLOAT_EQ(come->events()[0].time, kDrive);
  ExpectNear(TruckPosition(), {-17.5f, 0.0f, 5.0f}, "waits at the end of its way out");

  clips->Play("Truck_Come");
  Frames(1);
  EXPECT_LT(TruckPosition().z, -5.0f) << "comes from behind";
  RunFor(kDrive);
  ExpectNear(TruckPosition(), {-17.5f, 0.0f, -5.0f}, "parked");
  clips->Play("Truck_Go");
  RunFor(kDrive);
  ExpectNear(TruckPosition(), {-17.5f, 0.0f, 5.0f}, "gone ahead");
}

// Main pile 4, load 6: the first four go, then the truck waits; each item taken restarts
// unloading 0.6 s later; it leaves 1 s after its last item and comes back loaded after
// truckDuration.
TEST_F(HoarderTruckFillTest, AFullPilePausesUnloadingUntilItemsAreTaken) {
  // With t0 as zero the truck parks at 0.5 s and the first item leaves at 1.1 s, the others at
  // 1.3, 1.5 and 1.7 s. By 3.0 s the pile has its four and two remain on the truck.
  HoarderTruckFill& fill = Truck(4, 6, false);
  fill.Unlock(true);
  const float t0 = Now();
  // Both piles hold gauze, so the lookup by type has to find the one at the stop and not the one
  // on the truck.
  EXPECT_EQ(WorkerData::Provider(gauze), main) << "the main pile joins; the load never does";
  ASSERT_EQ(load->ItemCount(), 6) << "loaded when brought";
  EXPECT_EQ(load->items()[0]->transform().parent(), &load->transform()) << "the load rides on the truck";
  EXPECT_TRUE(clips->IsPlaying("Truck_Come"));

  RunUntil(t0 + kDrive + HoarderTruckFill::kUnloadDelay - 0.05f);
  EXPECT_TRUE(fill.parked());
  EXPECT_EQ(main->ItemCount(), 0);
  RunUntil(t0 + kDrive + HoarderTruckFill::kUnloadDelay + 0.05f);
  ASSERT_EQ(main->ItemCount(), 1);
  EXPECT_EQ(load->ItemCount(), 5);
  // An item still parented to the load would be dragged along if the truck drove off during its
  // flight.
  EXPECT_EQ(main->items()[0]->transform().parent(), nullptr) << "off the truck for its flight";
  RunUntil(t0 + 3.0f);
  EXPECT_EQ(main->ItemCount(), 4);
  EXPECT_EQ(load->ItemCount(), 2);
  EXPECT_FALSE(fill.unloading()) << "waits with its load partly kept";

  // Each pass frees one place and expects one item to fill it, so the load drops from 2 to 1 and
  // then to 0 while the main pile returns to 4.
  for (int left = 1; left >= 0; --left) {
    Land(*main);
    // Read after Land, so time spent landing the previous item does not count towards the delay.
    const float taken = Now();
    TakeOne(*main);
    RunUntil(taken + HoarderTruckFill::kUnloadDelay - 0.05f);
    EXPECT_EQ(load->ItemCount(), left + 1) << "not before 0.6 s";
    RunUntil(taken + HoarderTruckFill::kUnloadDelay + 0.05f);
    EXPECT_EQ(load->ItemCount(), left);
    EXPECT_EQ(main->ItemCount(), 4);
  }

  // This is already about 0.05 s after the last item left, so the truck goes at about emptied +
  // 0.95. The checks at +0.9 and +1.05 lie on either side of that.
  const float emptied = Now();
  RunUntil(emptied + HoarderTruckFill::kLeaveDelay - 0.1f);
  EXPECT_FALSE(clips->IsPlaying("Truck_Go"));
  RunUntil(emptied + HoarderTruckFill::kLeaveDelay + 0.05f);
  EXPECT_TRUE(clips->IsPlaying("Truck_Go"));
  EXPECT_FALSE(fill.parked());

  // The truck left about 0.1 s before this moment. Its return, 2 s after leaving, therefore falls
  // at about left + 1.9, between the checks at +1.8 and +2.05.
  const float left = Now();
  TakeOne(*main);  // nothing to bring while away
  RunUntil(left + kAway - 0.2f);
  EXPECT_EQ(load->ItemCount(), 0);
  EXPECT_EQ(main->ItemCount(), 3);
  RunUntil(left + kAway + 0.05f);
  EXPECT_TRUE(clips->IsPlaying("Truck_Come"));
  EXPECT_EQ(load->ItemCount(), 6);
}

TEST_F(HoarderTruckFillTest, ItemsTakenWhileTheTruckArrivesUnloadNothingEarly) {
  HoarderTruckFill& fill = Truck(4, 6, true);
  fill.Unlock(true);
  const float t0 = Now();
  EXPECT_EQ(main->ItemCount(), 4) << "filled at start";
  Frames(3);
  // Taken at about 0.05 s, while the truck is still driving. If this started the 0.6 s delay by
  // itself, an item would drop at 0.65 s; the check at 1.05 s shows that the delay counts from
  // parking.
  TakeOne(*main);
  RunUntil(t0 + kDrive + HoarderTruckFill::kUnloadDelay - 0.05f);
  EXPECT_EQ(load->ItemCount(), 6);
  RunUntil(t0 + kDrive + HoarderTruckFill::kUnloadDelay + 0.05f);
  EXPECT_EQ(load->ItemCount(), 5);
  EXPECT_EQ(main->ItemCount(), 4);
}

TEST_F(HoarderTruckFillTest, ALockHoldsTheTruckAwayUntilItIsReleased) {
  HoarderTruckFill& fill = Truck(4, 6, true);
  const glm::vec3 before = TruckPosition();
  fill.Lock(true);
  // The repeated lock must not add a second shift: from z = 5 the truck goes to 35, not to 65.
  fill.Lock(true);
  ExpectNear(TruckPosition(), before + glm::vec3(0.0f, 0.0f, HoarderTruckFill::kLockDistance), "30 forward, once");

  // Unlocking under a lock still initiates the pile, but fillAtStart, the loading and the drive
  // are all held back.
  fill.Unlock(true);
  RunFor(2.0);
  EXPECT_EQ(main->ItemCount(), 0) << "not filled while locked";
  EXPECT_EQ(load->ItemCount(), 0);
  EXPECT_FALSE(clips->isPlaying());
  EXPECT_TRUE(main->initiated()) << "registered all the same";

  // The release itself waits one unload delay before the truck sets off, and the load appears with
  // the departure.
  fill.Lock(false);
  const float released = Now();
  RunUntil(released + HoarderTruckFill::kUnloadDelay - 0.05f);
  EXPECT_FALSE(clips->isPlaying());
  RunUntil(released + HoarderTruckFill::kUnloadDelay + 0.05f);
  EXPECT_TRUE(clips->IsPlaying("Truck_Come"));
  EXPECT_EQ(load->ItemCount(), 6);
  EXPECT_EQ(main->ItemCount(), 0) << "a release never fills the pile at once";
  // Ends about 1.25 s after the truck set off. The first item drops at 1.1 s and the second would
  // at 1.3 s, so exactly one has moved.
  RunFor(kDrive + HoarderTruckFill::kUnloadDelay + 0.1);
  EXPECT_EQ(main->ItemCount(), 1);
}

TEST_F(HoarderTruckFillTest, LockingMidDeliveryStopsItAndAReleaseBringsTheRest) {
  // Room for 8 keeps the pile from filling up, as the test delivers 1 + 6 = 7 items. A pause here
  // can therefore come only from the lock.
  HoarderTruckFill& fill = Truck(8, 6, false);
  fill.Unlock(true);
  RunFor(kDrive + HoarderTruckFill::kUnloadDelay + 0.05);
  ASSERT_EQ(load->ItemCount(), 5);
  fill.Lock(true);
  RunFor(2.0);
  EXPECT_EQ(load->ItemCount(), 5) << "no unloading while held away";
  EXPECT_FALSE(fill.parked());
  fill.Lock(false);
  // Release delay 0.6, drive 0.5 and unload delay 0.6 put the first drop at 1.7 s and the sixth at
  // 2.7 s. The run lasts 3.1 s, which ends before the truck would leave at 3.7 s.
  RunFor(HoarderTruckFill::kUnloadDelay + kDrive + HoarderTruckFill::kUnloadDelay + 6 * kDropRate + 0.2);
  EXPECT_EQ(load->ItemCount(), 0);
  EXPECT_EQ(main->ItemCount(), 7) << "one before the lock, a full load of six after it";
}

TEST_F(HoarderTruckFillTest, WithoutAPileTheTruckSwitchesOff) {
  HoarderTruckFill* fill = nullptr;
  // The node has neither an ItemHoarder nor a truck, so the component disables itself during the
  // build and a later Unlock leaves it uninitiated.
  Build([&](Scene&) { fill = &Node("Empty road").AddComponent<HoarderTruckFill>(); });
  EXPECT_FALSE(fill->enabled());
  fill->Unlock(true);
  EXPECT_FALSE(fill->initiated());
}

// A rail 3 units long from (−19.5, 0.9, 5), items travelling 1.5 per second (2 s), an
// attempt every 0.5 s; the end pile takes 3.
class HoarderRailFillTest : public ProductionFixture {
 protected:
  static constexpr float kSpawnRate = 0.5f;

  void SetUp() override {
    ProductionFixture::SetUp();
    vial = &MakeKind("Vial");
    capacity = &MakeShared("VialCapacity", 3);
    Build([&](Scene&) {
      GameObject& node = Node("Rail", {-17.0f, 0.0f, 5.0f});
      rail = &node.AddComponent<HoarderRailFill>();
      pile = &Pile("VialPile", *vial, 0, {-14.0f, 0.0f, 5.0f});
      // Replaces the fixed capacity of 0 passed to Pile with a shared value, so a test can change
      // the pile's limit while the rail runs.
      pile->capacity = ScriptableProperty<int>::Shared(*capacity);
      rail->hoarder = Ref<ItemHoarder>(pile);
      rail->SpawnRate = kSpawnRate;
      rail->railSpeed = 1.5f;
      rail->railstartPoint = Ref<Transform>(&Node("Start", {-19.5f, 0.9f, 5.0f}, &node).transform());
      rail->railEndPoint = Ref<Transform>(&Node("End", {-16.5f, 0.9f, 5.0f}, &node).transform());
      GameObject& belt = Node("Belt", {-18.0f, 0.8f, 5.0f}, &node);
      belt.AddComponent<MeshRenderer>();
      tiling = &belt.AddComponent<MaterialTiling>();
      tiling->Speed = {0.0f, 0.8f};
      rail->railTile = Ref<MaterialTiling>(tiling);
      machine = &Node("Machine", {-19.5f, 0.0f, 5.0f}, &node).AddComponent<Animation>();
      machine->clips.push_back(AnimationClip("Run", 1.0f, true));
      rail->FactoryAnim = Ref<Animation>(machine);
      rail->ActiveObjects = {Ref<GameObject>(&belt), Ref<GameObject>(&machine->gameObject())};
    });
  }

  glm::vec2 BeltOffset() const { return tiling->Rndrer->GetTextureOffset("_MainTex"); }
  int OnRail() const { return static_cast<int>(rail->OnRailItems().size()); }
  void Take(int n) {
    for (int i = 0; i < n; ++i) TakeOne(*pile);
  }
  // Runs, checking every frame that the rail never makes more than the pile can take.
  void RunChecked(double seconds) {
    // Counts frames at 60 per second, dropping any fraction. Items on the rail count against the
    // pile's room because they are already on their way to it. A failed assertion leaves only this
    // helper, not the calling test.
    for (int f = static_cast<int>(seconds * 60.0); f > 0; --f) {
      Frames(1);
      ASSERT_LE(pile->ItemCount() + OnRail(), pile->Max()) << "at " << Time::time();
    }
  }

  ItemType* vial = nullptr;
  ScriptableInt* capacity = nullptr;
  HoarderRailFill* rail = nullptr;
  ItemHoarder* pile = nullptr;
  MaterialTiling* tiling = nullptr;
  Animation* machine = nullptr;
};

TEST_F(HoarderRailFillTest, BoughtItFillsThePileAndShowsItsParts) {
  // Unlock(false) sets the rail up as not yet bought: its parts are hidden and time passes without
  // filling the pile. JustUnlocked then does the purchase step.
  rail->Unlock(false);
  EXPECT_FALSE(rail->isActive());
  EXPECT_FALSE(tiling->gameObject().activeSelf());
  EXPECT_FALSE(machine->gameObject().activeSelf());
  RunFor(2.0);
  EXPECT_EQ(pile->ItemCount(), 0);

  rail->JustUnlocked();
  EXPECT_TRUE(rail->isActive());
  EXPECT_TRUE(tiling->gameObject().activeSelf());
  EXPECT_EQ(pile->ItemCount(), 3) << "filled without flights";
  for (const auto& item : pile->items()) EXPECT_FALSE(item->flying());
  EXPECT_EQ(WorkerData::Provider(vial), pile);
  ExpectNear(rail->railDir(), {1.0f, 0.0f, 0.0f});
}

TEST_F(HoarderRailFillTest, ItNeverMakesMoreThanThePileCanTake) {
  rail->Unlock(true);
  RunChecked(3.0);
  EXPECT_EQ(OnRail(), 0) << "a full pile: nothing is made";
  EXPECT_TRUE(tiling->locked());
  EXPECT_FALSE(machine->isPlaying());

  Take(3);
  // Attempts come every 0.5 s, so three have happened by 1.5 s whatever the phase of the timer.
  // Travel takes 2 s, so none of the three has arrived by 1.6 s.
  RunChecked(1.6);
  EXPECT_EQ(OnRail(), 3) << "one per attempt, three in all";
  EXPECT_FALSE(tiling->locked());
  EXPECT_TRUE(machine->isPlaying());
  const glm::vec2 moving = BeltOffset();
  Frames(6);
  EXPECT_NE(BeltOffset(), moving) << "the belt runs while items travel";

  // The last item starts by 1.5 s and arrives by 3.5 s, well within the 5.6 s run so far.
  RunChecked(4.0);
  EXPECT_EQ(OnRail(), 0);
  Land(*pile);
  ASSERT_EQ(pile->ItemCount(), 3);
  // Places count from zero, so GetPos(2) is the third item's place, given relative to the pile.
  ExpectNear(pile->items().back()->transform().position(), pile->Space().GetPos(2) + pile->transform().position());
  EXPECT_TRUE(tiling->locked());
  EXPECT_FALSE(machine->isPlaying());
  const glm::vec2 still = BeltOffset();
  RunChecked(3.0);
  EXPECT_EQ(BeltOffset(), still) << "an empty rail stands still";
  EXPECT_EQ(OnRail(), 0) << "nothing more once the arrivals filled the pile";

  Take(1);
  // At most 0.5 s until the next attempt plus 2 s of travel makes 2.5 s, so the replacement has
  // arrived.
  RunChecked(3.0);
  EXPECT_EQ(pile->ItemCount(), 3);
  EXPECT_EQ(OnRail(), 0);
}

TEST_F(HoarderRailFillTest, AnItemThePileRefusesWaitsAtTheEndOfTheRail) {
  rail->Unlock(true);
  Take(1);
  RunChecked(kSpawnRate + 0.1);
  ASSERT_EQ(OnRail(), 1);
  // A raw pointer is enough, since the same object later moves from the rail's list to the pile's,
  // and the last check compares identities.
  ItemTransfer* travelling = rail->OnRailItems()[0].get();
  capacity->SetValue(2);  // the shelf upgrade is undone meanwhile
  // RunFor instead of RunChecked, because two items in the pile and one on the rail exceed the
  // lowered limit of 2 on purpose.
  RunFor(3.0);
  ASSERT_EQ(OnRail(), 1) << "stays on the rail";
  EXPECT_TRUE(travelling->gameObject().activeSelf());
  EXPECT_FALSE(travelling->flying());
  ExpectNear(travelling->transform().position(), {-16.5f, 0.9f, 5.0f}, "at the end");

  capacity->SetValue(3);
  Frames(1);
  EXPECT_EQ(OnRail(), 0);
  EXPECT_TRUE(travelling->flying());
  EXPECT_EQ(pile->items().back().get(), travelling);
}

using MaterialTilingTest = ProductionFixture;

TEST_F(MaterialTilingTest, ScrollsItsOwnRendererUnlessLockedOrHidden) {
  MeshRenderer* made = nullptr;
  MaterialTiling* scroller = nullptr;
  Build([&](Scene&) {
    GameObject& belt = Node("Belt");
    made = &belt.AddComponent<MeshRenderer>();
    scroller = &belt.AddComponent<MaterialTiling>();
    scroller->Speed = {0.25f, 0.8f};
  });
  MeshRenderer& renderer = *made;
  MaterialTiling& tiling = *scroller;
  // Build never assigns Rndrer, so the component has to find the renderer on its own object.
  EXPECT_EQ(tiling.Rndrer.get(), &renderer);

  const auto frames = [&](int n) { Frames(n); };
  frames(60);
  glm::vec2 offset = renderer.GetTextureOffset("_MainTex");
  // 60 frames are one second, so the offset equals Speed. The tolerance of 0.02 allows one frame
  // more or less, as a frame moves y by about 0.013.
  EXPECT_NEAR(offset.x, 0.25f, 0.02f);
  EXPECT_NEAR(offset.y, 0.8f, 0.02f);
  frames(60);
  offset = renderer.GetTextureOffset("_MainTex");
  EXPECT_NEAR(offset.x, 0.5f, 0.02f);
  // After two seconds y has moved 1.6, which wraps to 0.6; x is at 0.5 and has not wrapped yet.
  EXPECT_NEAR(offset.y, 0.6f, 0.02f) << "kept within one tile";

  tiling.Lock(true);
  frames(30);
  EXPECT_EQ(renderer.GetTextureOffset("_MainTex"), offset);
  // Unlocked before the renderer is disabled, so the second standstill can come only from the
  // hidden renderer.
  tiling.Lock(false);
  renderer.SetEnabled(false);
  frames(30);
  EXPECT_EQ(renderer.GetTextureOffset("_MainTex"), offset);
  renderer.SetEnabled(true);
  frames(1);
  EXPECT_NE(renderer.GetTextureOffset("_MainTex"), offset);
}

}  // namespace
}  // namespace clinic::test
