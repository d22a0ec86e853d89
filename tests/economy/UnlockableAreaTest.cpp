/*
 * Runs areas for sale and their payment zones in a built scene, frame by frame, and checks what
 * was paid, what is still owed, the area's state and what the sold thing was told. A test builds
 * the scene, runs one frame so that areas without unmet dependencies open, then brings the carrier
 * into the zone and raises its DepleteEvent. That order matters, because the zone listens to the
 * carrier only while it is inside. Later fixtures reuse the same helpers to relaunch over one
 * store and to link areas by dependencies.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "core/ParticlePool.h"
#include "economy/EconomyFixture.h"
#include "economy/ResourceCollector.h"
#include "economy/UnlockableArea.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Time.h"

namespace clinic::test {
namespace {

// 0.24 s is 14.4 frames: every wait ends on the 15th frame after it began.
constexpr float kRate = 0.24f;
// Has to change together with kRate: at 60 frames a second 0.24 × 60 = 14.4, rounded up to 15. The
// tests compare exact frame numbers with it.
constexpr int kFramesPerStep = 15;

// Plain pointers into the scene built last, null until AddArea fills them. The struct owns
// nothing, and a new launch needs a new Area.
struct Area {
  UnlockableArea* area = nullptr;
  ResourceCollector* zone = nullptr;
  SoldThing* thing = nullptr;
  GameObject* content = nullptr;
};

class UnlockableAreaTest : public EconomyFixture {
 protected:
  // Within a Build: an area with a payment zone (a 2 × 2 trigger) in its content, selling a
  // SoldThing, saved under "World_1" + id.
  Area AddArea(Scene& s, const std::string& id, std::vector<UnlockResource> price,
               const glm::vec3& position = glm::vec3(0.0f)) {
    SoldThing& thing = s.CreateObject(id + "Thing").AddComponent<SoldThing>();
    // The curve is handed over here, so a test that wants other steps sets it before it builds the
    // scene.
    const SaleArea sale = AddSaleArea(s, id, std::move(price), thing, curve, kRate, position);
    return Area{sale.area, sale.zone, &thing, sale.content};
  }

  // The usual scene, one frame in: the lifecycle, the player at the origin and the ward
  // "Area_Ward" selling for 100 cash.
  Area Ward() {
    Area a;
    Build([&](Scene& s) {
      AddLevelLoad(s);
      player = &AddCarrier(s, "Player", {0, 0, 0});
      a = AddArea(s, "Area_Ward", {{cash, 100}});
    });
    // Without this frame the area has not opened yet and there would be nothing to pay into.
    Frames(1);
    return a;
  }

  // The player stands in the zone and lifts the finger.
  void StandAndLift(const Area& a) {
    // Calls the trigger handler directly, without physics. It must come before the lift, because
    // entering is what makes the zone listen to this carrier.
    a.zone->OnTriggerEnter(BodyOf(*player));
    // The first step is paid inside this call, so a test can check amounts right after it without
    // running a frame.
    player->DepleteEvent.Invoke(true);
  }

  // Remaining amounts as the zone reports them, with the frame of each report.
  void Track(const Area& a) {
    // Attached after the opening frame, so the list begins with the first payment. A step that
    // takes nothing leaves no entry.
    a.zone->InventoryUpdateEvent().Add([this](ItemType* kind, int left) {
      reports.push_back({kind, left, Time::frameCount()});
    });
  }
  // Keeps the order of the reports and drops other kinds, so a price in cash and wood can still be
  // checked as one falling series.
  std::vector<int> ReportedCash() const {
    std::vector<int> out;
    for (const Report& r : reports) {
      if (r.kind == cash) out.push_back(r.left);
    }
    return out;
  }

  struct Report {
    ItemType* kind;
    int left;
    uint64_t frame;
  };

  // The time on the curve is the step number and the value is the amount taken of each kind. The
  // value holds past the last key, so steps 2, 3 and later still take 10, and a price of 100 needs
  // ten steps.
  AnimationCurve curve = AnimationCurve::Constant(0.0f, 1.0f, 10.0f);
  // Set by whichever Build ran last; the helpers and tests raise its DepleteEvent to stand for the
  // finger: true for lifted, false for touching.
  Container* player = nullptr;
  std::vector<Report> reports;
};

// The steps take 1, 2, 5, 10, 20 and 40, which leaves 99, 97, 92, 82, 62 and 22. The seventh would
// take 40 again but is cut to the 22 still owed, so exactly 100 leaves the store.
TEST_F(UnlockableAreaTest, PaysStepByStepAlongTheCurveFirstStepAtOnce) {
  curve = AnimationCurve({{0, 1}, {1, 2}, {2, 5}, {3, 10}, {4, 20}, {5, 40}});
  GiveMoney(1000);
  Area a = Ward();
  ASSERT_EQ(a.area->state(), UnlockAreaState::InProgress) << "no dependencies: open at the first frame";
  ASSERT_TRUE(a.content->activeSelf());
  Track(a);
  test::Recorder<> drops(a.zone->ItemDropEvent);
  test::Recorder<> bought(a.area->finishEvent);

  // Taken before the lift because step 0 lands in this very frame.
  const uint64_t lifted = Time::frameCount();
  StandAndLift(a);
  EXPECT_EQ(ReportedCash(), std::vector<int>{99}) << "the first step is paid at once";
  EXPECT_EQ(drops.count(), 0u);

  RunFor(3.0);
  EXPECT_EQ(ReportedCash(), (std::vector<int>{99, 97, 92, 82, 62, 22, 0})) << "the last step pays only what is left";
  for (size_t k = 0; k < reports.size(); ++k) {
    // Step 6 is due 6 × 15 = 90 frames after the lift, or 1.5 s, well within the 3 s run above.
    EXPECT_EQ(reports[k].frame, lifted + k * kFramesPerStep) << "step " << k << " one interval after the last";
  }
  EXPECT_EQ(drops.count(), 6u) << "every step after the first";
  EXPECT_EQ(Money(), 900);
  EXPECT_EQ(a.area->state(), UnlockAreaState::Finished);
  EXPECT_EQ(bought.count(), 1u);
  // Unlock(0) comes from opening for sale and JustUnlocked from the purchase. An area already
  // bought at launch gets Unlock(1) instead, as AreaSaveTest shows.
  EXPECT_EQ(a.thing->calls, (std::vector<std::string>{"Unlock(0)", "JustUnlocked"}));
  EXPECT_FALSE(a.zone->gameObject().activeSelf()) << "the zone goes once paid";
  EXPECT_EQ(player->DepleteEvent.ListenerCount(), 0u) << "the zone lets the carrier go";
}

// Stopping loses the place on the curve but not the money: only the amount still owed carries over
// to the next payment.
TEST_F(UnlockableAreaTest, TouchingAgainOrLeavingStopsPaymentAndLiftingRestartsTheCurve) {
  curve = AnimationCurve({{0, 1}, {1, 2}, {2, 5}});
  GiveMoney(1000);
  Area a = Ward();
  StandAndLift(a);
  Frames(kFramesPerStep);
  ASSERT_EQ(a.zone->LeftAmount(cash), 97);

  player->DepleteEvent.Invoke(false);  // the finger touches the screen
  RunFor(1.0);
  EXPECT_EQ(a.zone->LeftAmount(cash), 97);
  EXPECT_FALSE(a.zone->depleting());

  player->DepleteEvent.Invoke(true);
  // Going on along the curve would take 5 and leave 92; starting over takes 1 and leaves 96.
  EXPECT_EQ(a.zone->LeftAmount(cash), 96) << "a new payment starts at the curve's first step, at once";

  a.zone->OnTriggerExit(BodyOf(*player));
  RunFor(1.0);
  EXPECT_EQ(a.zone->LeftAmount(cash), 96) << "leaving stops the payment; the paid part stays paid";
  EXPECT_EQ(a.zone->currentContainer(), nullptr);
  // Leaving removed the zone's listener, so this lift reaches nobody.
  player->DepleteEvent.Invoke(true);
  RunFor(0.5);
  EXPECT_EQ(a.zone->LeftAmount(cash), 96) << "a lift outside the zone pays nothing";
  // The three paid steps took 1 + 2 + 1.
  EXPECT_EQ(Money(), 1000 - 4);
}

// Guards against double charging: repeated entries, a second collider and a second lift must all
// end in one listener and one running payment.
TEST_F(UnlockableAreaTest, ACarrierEnteringAgainOrLiftingTwiceStillPaysOneStepAtATime) {
  GiveMoney(1000);
  Area a;
  Collider* feet = nullptr;
  Build([&](Scene& s) {
    AddLevelLoad(s);
    player = &AddCarrier(s, "Player", {0, 0, 0});
    GameObject& f = s.CreateObject("Feet", &player->transform());
    f.SetTag("Container");
    // This collider sits on a child object, so the zone has to trace it back to the Container on
    // the parent.
    feet = &f.AddComponent<SphereCollider>();
    a = AddArea(s, "Area_Ward", {{cash, 100}});
  });
  Frames(1);
  Track(a);

  a.zone->OnTriggerEnter(BodyOf(*player));
  a.zone->OnTriggerEnter(BodyOf(*player));
  a.zone->OnTriggerEnter(*feet);  // a second collider of the same carrier
  EXPECT_EQ(player->DepleteEvent.ListenerCount(), 1u);
  player->DepleteEvent.Invoke(true);
  player->DepleteEvent.Invoke(true);
  // A second routine, or a restart of the first, would pay again at once and report 80 in the same
  // frame.
  EXPECT_EQ(ReportedCash(), std::vector<int>{90}) << "one payment routine";
  Frames(kFramesPerStep);
  EXPECT_EQ(ReportedCash(), (std::vector<int>{90, 80}));

  // The body entered twice but leaves once. The zone must track which colliders are inside, not
  // how often they entered, or the exit of the feet below would not free the carrier.
  a.zone->OnTriggerExit(BodyOf(*player));
  EXPECT_EQ(a.zone->currentContainer(), player) << "still inside with its other collider";
  // Payment goes on through the partial exit, from 80 to 70.
  Frames(kFramesPerStep);
  EXPECT_EQ(a.zone->LeftAmount(cash), 70);
  a.zone->OnTriggerExit(*feet);
  EXPECT_EQ(a.zone->currentContainer(), nullptr);
  EXPECT_EQ(player->DepleteEvent.ListenerCount(), 0u);
  RunFor(1.0);
  EXPECT_EQ(a.zone->LeftAmount(cash), 70);
  EXPECT_EQ(Money(), 1000 - 30);
}

// Running dry neither ends the payment nor changes the state: 30 cash covers three steps of 10,
// and later steps find nothing to take.
TEST_F(UnlockableAreaTest, WithTooLittleMoneyPaysWhatThereIsWaitsAndResumesWhereItStopped) {
  GiveMoney(30);
  Area a = Ward();
  Track(a);
  test::Recorder<> drops(a.zone->ItemDropEvent);
  StandAndLift(a);
  RunFor(2.0);
  EXPECT_EQ(ReportedCash(), (std::vector<int>{90, 80, 70})) << "nothing is reported for a step that takes nothing";
  EXPECT_EQ(Money(), 0);
  // Only two paid steps follow the first, which raises no drop, so a count above 4 proves that
  // attempts on an empty store raise the event too.
  EXPECT_GT(drops.count(), 4u) << "the zone keeps trying while the finger stays lifted";
  EXPECT_EQ(a.area->state(), UnlockAreaState::InProgress);
  EXPECT_FALSE(a.zone->CanAfford());

  player->DepleteEvent.Invoke(false);
  GiveMoney(100);
  EXPECT_TRUE(a.zone->CanAfford());
  player->DepleteEvent.Invoke(true);
  // Resumes from the 70 still owed, not from the full price of 100.
  EXPECT_EQ(a.zone->LeftAmount(cash), 60);
  RunFor(2.0);
  EXPECT_EQ(a.area->state(), UnlockAreaState::Finished);
  // 30 + 100 given, less the price of 100. The last 60 takes six steps, the first at once, so 2 s
  // is enough.
  EXPECT_EQ(Money(), 30);
  EXPECT_EQ(a.thing->JustUnlockedCount(), 1);
}

TEST_F(UnlockableAreaTest, EveryKindOfAPriceIsPaidEachStepFromTheCarrierWhenNoStoreIsSet) {
  // The carrier has to hold 40 wood and 40 cash together, so its capacity is raised before the
  // scene is built.
  carryCapacity->SetInitialValue(100);
  Area a;
  Build([&](Scene& s) {
    AddLevelLoad(s);
    player = &AddCarrier(s, "Player", {0, 0, 0});
    a = AddArea(s, "Area_Shed", {{wood, 15}, {cash, 12}});
    // With no store set the zone draws on the inventory of the carrier standing in it.
    a.zone->customInventory = nullptr;
  });
  Frames(1);
  player->inventory()->TryAdd(wood, 40);
  player->inventory()->TryAdd(cash, 40);
  GiveMoney(100);
  Track(a);
  StandAndLift(a);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].kind, wood) << "kinds in the order of the price";
  EXPECT_EQ(reports[0].left, 5);
  EXPECT_EQ(reports[1].kind, cash);
  EXPECT_EQ(reports[1].left, 2);
  Frames(kFramesPerStep);
  // The second step would take 10 of each kind but is cut to the 5 wood and 2 cash owed, so the
  // carrier keeps 40 - 15 = 25 and 40 - 12 = 28.
  EXPECT_EQ(a.area->state(), UnlockAreaState::Finished);
  EXPECT_EQ(player->inventory()->GetAmount(wood), 25);
  EXPECT_EQ(player->inventory()->GetAmount(cash), 28);
  EXPECT_EQ(Money(), 100) << "the currency store is not touched";
}

TEST_F(UnlockableAreaTest, EachPaidStepFliesOneVisualPerKindToTheZoneWhereItBurstsAndGoesHome) {
  GameObject& burstTemplate = AssetRegistry::Instance().CreateTemplate("Burst");
  ParticlePool& burst = burstTemplate.AddComponent<ParticlePool>();
  burst.Particle = &burstTemplate.AddComponent<ParticleSystem>();
  // Longer than the wait below, so a burst that started on arrival is still out of the pool when
  // the test looks for it.
  burst.ParticleDuration = 1.0f;
  GiveMoney(1000);
  Area a;
  Build([&](Scene& s) {
    AddLevelLoad(s);
    player = &AddCarrier(s, "Player", {3, 0, 0});
    a = AddArea(s, "Area_Ward", {{cash, 100}, {wood, 10}}, {0, 0, 5});
    a.zone->dropPS = &burst;
  });
  Frames(1);
  StandAndLift(a);
  // One visual stands for the whole step, though the step took 10 cash.
  EXPECT_EQ(ActiveCount(*cash->Drop), 1);
  EXPECT_EQ(ActiveCount(*wood->Drop), 0) << "nothing of a kind not held";
  // 0.45 s is 27 frames: steps fall on frames 0 and 15 and the next would be on 30, so just one
  // visual has landed and just one is in the air.
  RunFor(0.45);  // one flight, with the next step's visual on its way
  EXPECT_EQ(ActiveCount(*cash->Drop), 1) << "the first went home";

  std::vector<ParticlePool*> bursts;
  for (ParticlePool* p : engine.scene().FindObjectsOfType<ParticlePool>()) {
    // The pool check skips bursts that are at rest, and the name sets bursts apart from other
    // pooled visuals.
    if (!p->inPool() && p->gameObject().name() == "Burst") bursts.push_back(p);
  }
  ASSERT_EQ(bursts.size(), 1u);
  const glm::vec3 offset = bursts[0]->transform().position() - glm::vec3(0, 0, 5);
  EXPECT_NEAR(offset.y, 0.0f, 1e-4f);
  // The burst appears in a flat ring around the collect point, between 0.6 × 0.8 = 0.48 and 0.8
  // away. The small margin allows for float rounding.
  EXPECT_GE(glm::length(offset), 0.6f * 0.8f - 1e-4f);
  EXPECT_LE(glm::length(offset), 0.8f + 1e-4f) << "within collectRadius of the collect point";
}

// The one test here that enters and leaves by moving the carrier, so it covers the physics path
// that the others bypass by calling the trigger handlers.
TEST_F(UnlockableAreaTest, WalkingIntoTheZoneAndLiftingPaysWalkingOutStops) {
  GiveMoney(1000);
  Area a;
  Build([&](Scene& s) {
    AddLevelLoad(s);
    player = &AddCarrier(s, "Player", {6, 0, 0});
    a = AddArea(s, "Area_Ward", {{cash, 100}});
  });
  Frames(3);
  player->transform().SetPosition({0.5f, 0, 0});
  // The move is noticed by the physics as frames run, not by SetPosition itself, so the checks
  // must wait.
  Frames(3);
  ASSERT_EQ(a.zone->currentContainer(), player);
  player->DepleteEvent.Invoke(true);
  EXPECT_EQ(a.zone->LeftAmount(cash), 90);
  player->transform().SetPosition({6, 0, 0});
  Frames(3);
  EXPECT_EQ(a.zone->currentContainer(), nullptr);
  RunFor(1.0);
  EXPECT_EQ(a.zone->LeftAmount(cash), 90);
}

// Launch after launch on one store: what was paid, and what was bought, survives.
class AreaSaveTest : public UnlockableAreaTest {
 protected:
  // Later calls restart the process but keep the store, then build the same scene. ward and player
  // are replaced each time, so pointers kept from an earlier launch must not be used.
  void Launch() {
    if (started_) RestartProcess(kLaunchTime);
    started_ = true;
    reports.clear();
    Build([&](Scene& s) {
      AddLevelLoad(s);
      player = &AddCarrier(s, "Player", {0, 0, 0});
      ward = AddArea(s, "Area_WardC", {{cash, 100}, {wood, 10}});
    });
  }
  // The key is the world prefix, the area id and the kind's name. The default -1 tells "never
  // written" from 0, which means fully paid.
  int Stored(const std::string& kind) { return store().GetInt("World_1Area_WardC" + kind, -1); }

  Area ward;

 private:
  bool started_ = false;
};

// With steps of 20, 40 cash is gone after two steps and leaves 60 owed. Only 4 wood is held, so
// the first step takes those 4 and leaves 6.
TEST_F(AreaSaveTest, APartPaymentComesBackAtTheNextLaunchAndTheBoughtAreaStaysBought) {
  curve = AnimationCurve::Constant(0.0f, 1.0f, 20.0f);
  GiveMoney(40);
  currency->TryAdd(wood, 4);
  Launch();
  Frames(1);
  StandAndLift(ward);
  RunFor(1.0);
  ASSERT_EQ(ward.zone->LeftAmount(cash), 60);
  ASSERT_EQ(ward.zone->LeftAmount(wood), 6);
  SaveGame();
  EXPECT_EQ(Stored("Cash"), 60);
  EXPECT_EQ(Stored("Wood"), 6);

  Launch();
  EXPECT_EQ(ward.area->state(), UnlockAreaState::InProgress) << "read at creation";
  // The saved amounts must already be loaded at creation; otherwise this save would replace 60
  // with something else.
  SaveGame();  // before the first frame
  EXPECT_EQ(Stored("Cash"), 60) << "a save before the first frame keeps what is owed";
  Frames(1);
  EXPECT_TRUE(ward.content->activeSelf());
  EXPECT_EQ(ward.zone->LeftAmount(cash), 60);
  EXPECT_EQ(ward.zone->LeftAmount(wood), 6);
  EXPECT_EQ(ward.thing->calls, std::vector<std::string>{"Unlock(0)"});
  // Progress counts units across kinds: 60 + 6 = 66 owed of 100 + 10 = 110, so 0.4 is done.
  EXPECT_FLOAT_EQ(ward.area->Progress(), 1.0f - 66.0f / 110.0f);
  EXPECT_EQ(ward.area->TotalPrice(cash), 100) << "the board still knows the whole price";

  GiveMoney(100);
  currency->TryAdd(wood, 10);
  StandAndLift(ward);
  RunFor(1.0);
  ASSERT_EQ(ward.thing->calls, (std::vector<std::string>{"Unlock(0)", "JustUnlocked"}));
  SaveGame();
  EXPECT_EQ(Stored("Cash"), 0);
  EXPECT_EQ(Stored("Wood"), 0);

  // The second round proves that a save made by an already bought area keeps it bought.
  for (int launch = 0; launch < 2; ++launch) {
    Launch();
    Frames(1);
    EXPECT_EQ(ward.area->state(), UnlockAreaState::Finished);
    EXPECT_FALSE(ward.content->activeSelf());
    // Whatever a tutorial step or a dependency asks, the bought area never opens again.
    ward.area->SetLock(false);
    ward.area->ActivateArea();
    // True says that the condition is met, not that the area opened: the state stays Finished.
    EXPECT_TRUE(ward.area->CheckUnlockCondition(false));
    ward.zone->Finished();
    Frames(2);
    EXPECT_EQ(ward.area->state(), UnlockAreaState::Finished);
    EXPECT_FALSE(ward.content->activeSelf());
    // JustUnlocked is missing on purpose: it belongs to the moment of purchase and must not repeat
    // at each launch.
    EXPECT_EQ(ward.thing->calls, std::vector<std::string>{"Unlock(1)"}) << "launch " << launch;
    EXPECT_FLOAT_EQ(ward.area->Progress(), 1.0f);
    SaveGame();
  }
}

TEST_F(AreaSaveTest, ALockedAreaWritesNothingAndAFreshOneStartsLocked) {
  Launch();
  ward.area->SetLock(true);  // a tutorial step holds it back before its first frame
  Frames(1);
  EXPECT_EQ(ward.area->state(), UnlockAreaState::Locked);
  EXPECT_FALSE(ward.content->activeSelf());
  SaveGame();
  // Zeros here would be what a bought area stores, so a locked area must leave the keys unwritten.
  EXPECT_EQ(Stored("Cash"), -1);
  EXPECT_EQ(Stored("Wood"), -1);
}

// Each of the three calls could open an area, and opening it afresh would put the full 100 back on
// the price.
TEST_F(AreaSaveTest, OpeningAnAreaAgainWhileItIsForSaleKeepsWhatWasPaid) {
  GiveMoney(30);
  Launch();
  Frames(1);
  StandAndLift(ward);
  RunFor(1.0);
  ASSERT_EQ(ward.zone->LeftAmount(cash), 70);
  ward.area->SetLock(false);  // a tutorial step releasing it late
  ward.area->ActivateArea();
  EXPECT_TRUE(ward.area->CheckUnlockCondition(false));
  EXPECT_EQ(ward.zone->LeftAmount(cash), 70);
  SaveGame();
  EXPECT_EQ(Stored("Cash"), 70);
  // No wood was held, so its whole price is still owed and is stored next to the part-paid cash.
  EXPECT_EQ(Stored("Wood"), 10);
}

// Four areas: two without dependencies, one that needs both of them, and one that needs only the
// first but is also held by a lock.
class AreaDependencyTest : public UnlockableAreaTest {
 protected:
  void SetUp() override {
    UnlockableAreaTest::SetUp();
    Build([&](Scene& s) {
      AddLevelLoad(s);
      player = &AddCarrier(s, "Player", {0, 0, 0});
      first = AddArea(s, "Area_First", {{cash, 10}});
      second = AddArea(s, "Area_Second", {{cash, 10}});
      both = AddArea(s, "Area_Both", {{cash, 10}});
      both.area->dependentAreas = {first.area, second.area};
      held = AddArea(s, "Area_Held", {{cash, 10}});
      held.area->dependentAreas = {first.area};
    });
    // Locked before the first frame. The unmet dependency would keep it shut for now anyway; the
    // lock matters once first is bought.
    held.area->SetLock(true);
    Frames(1);
  }

  Area first, second, both, held;
};

TEST_F(AreaDependencyTest, AnAreaOpensOnlyWhenTheLastOfItsDependenciesIsBought) {
  EXPECT_EQ(first.area->state(), UnlockAreaState::InProgress);
  EXPECT_EQ(second.area->state(), UnlockAreaState::InProgress);
  EXPECT_EQ(both.area->state(), UnlockAreaState::Locked);
  EXPECT_FALSE(both.content->activeSelf());

  // Finished() completes the sale without any payment, so no money is needed. Dependent areas
  // react inside the call, so no frame is run before the check.
  first.zone->Finished();
  EXPECT_EQ(both.area->state(), UnlockAreaState::Locked);
  second.zone->Finished();
  EXPECT_EQ(both.area->state(), UnlockAreaState::InProgress);
  EXPECT_TRUE(both.content->activeSelf());
  EXPECT_EQ(both.zone->LeftAmount(cash), 10);
  EXPECT_EQ(both.thing->calls, std::vector<std::string>{"Unlock(0)"}) << "opening is not buying";
}

TEST_F(AreaDependencyTest, AHeldAreaStaysShutWhenItsDependencyIsBoughtUntilReleased) {
  first.zone->Finished();
  EXPECT_EQ(held.area->state(), UnlockAreaState::Locked);
  EXPECT_FALSE(held.content->activeSelf());
  EXPECT_FALSE(held.area->CheckUnlockCondition(true)) << "tutorial mode never opens";
  // The result covers only the dependencies. The lock is a separate condition, so a caller can't
  // take true as "open now".
  EXPECT_TRUE(held.area->CheckUnlockCondition(false)) << "ready, but held";
  EXPECT_EQ(held.area->state(), UnlockAreaState::Locked);

  // Releasing checks the condition again at once; the purchase of first is not announced a second
  // time.
  held.area->SetLock(false);
  EXPECT_EQ(held.area->state(), UnlockAreaState::InProgress);
  EXPECT_TRUE(held.content->activeSelf());
}

// The end of a sale can arrive from the zone or from the area. The three calls together must have
// the effect of one.
TEST_F(AreaDependencyTest, ABoughtAreaTellsItsTargetOnceAndRaisesItsEventOnce) {
  test::Recorder<> bought(first.area->finishEvent);
  test::Recorder<> closed(first.zone->ContainerCollapseEvent());
  first.zone->Finished();
  first.zone->Finished();
  first.area->OnFinish();
  EXPECT_EQ(bought.count(), 1u);
  EXPECT_EQ(closed.count(), 1u) << "the price display closes once";
  EXPECT_EQ(first.thing->JustUnlockedCount(), 1);
  EXPECT_FALSE(first.zone->gameObject().activeSelf());
}

}  // namespace
}  // namespace clinic::test
