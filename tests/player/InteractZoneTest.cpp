/*
 * Drives two trigger zones through a small scene and reads the outcome from one recorder, Shelf,
 * whose list of strings holds each call in the order it came. Some tests set a carrier's position
 * and let physics raise the zone's events; others call OnEnter and OnExit on the timed zone
 * directly, so that the seconds they count begin at a known moment. SetUp builds the nodes first,
 * then binds the three handlers, then runs one frame, and the tests rely on that state. The last
 * test leaves the zones alone and checks two relay components that hand trigger and collision
 * events to plain listeners.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/interface/Image.h"
#include "platform/render/ParticleSystem.h"
#include "player/CarryFixture.h"
#include "player/CollisionCall.h"
#include "player/InteractZone.h"
#include "player/InteractZone_timed.h"
#include "player/PlayerController.h"
#include "player/TriggerCall.h"

namespace clinic::test {
namespace {

// A shelf's zone at the origin and a timed zone at x = 10, with a player, a worker and a
// customer who happens to have a carrier above its body, all waiting far off.
class InteractZoneTest : public CarryFixture {
 protected:
  // Stands in for a zone's owner. The prefix of each string tells the event and the rest names the
  // carrier's node, so one list shows both order and origin. Done takes no container and therefore
  // records a bare word, which Finishes counts.
  class Shelf : public ComponentOf<Shelf> {
   public:
    std::vector<std::string> calls;
    void Enter(Container& c) { calls.push_back("enter " + c.gameObject().name()); }
    void Stay(Container& c) { calls.push_back("stay " + c.gameObject().name()); }
    void Exit(Container& c) { calls.push_back("exit " + c.gameObject().name()); }
    void Done() { calls.push_back("done"); }
    // The timed zone is wired with OnTimerFinish.Add(*shelf, "Done"), by name, so the method has
    // to be entered here under exactly that string. Enter, Stay and Exit are bound by member
    // pointer and need no entry.
    static void DeclareMethods(MethodTable& m) { m.Add<&Shelf::Done>("Done"); }
  };

  void SetUp() override {
    CarryFixture::SetUp();
    Build([&](Scene&) {
      GameObject& z = Node("Zone");
      box = &z.AddComponent<BoxCollider>();
      box->isTrigger = true;
      // The box is centred on the node, so it reaches from -1 to 1 on each axis. The player placed
      // at x = 0.5 is thus still inside while the worker stands at the origin.
      box->size = {2.0f, 2.0f, 2.0f};
      zone = &z.AddComponent<InteractZone>();
      zone->col = Ref<Collider>(box);
      marker = &Node("Marker", {}, &z).AddComponent<ParticleSystem>();
      // Hangs below the marker, so the switching test can tell whether playing and clearing reach
      // the children of the system the zone refers to.
      markerChild = &Node("Sparkle", {}, &marker->gameObject()).AddComponent<ParticleSystem>();
      zone->MainPs = Ref<ParticleSystem>(marker);
      burst = &Node("Burst", {}, &z).AddComponent<ParticleSystem>();
      zone->EnterPs = Ref<ParticleSystem>(burst);
      extra = &Node("Arrow", {}, &z);
      zone->extraObject = Ref<GameObject>(extra);
      shelf = &Node("Shelf").AddComponent<Shelf>();

      GameObject& t = Node("TimedZone", {10.0f, 0.0f, 0.0f});
      BoxCollider& timedBox = t.AddComponent<BoxCollider>();
      timedBox.isTrigger = true;
      timed = &t.AddComponent<InteractZone_timed>();
      timed->col = Ref<Collider>(&timedBox);
      // The seconds in the timed tests are all derived from this value: 2.0 s of filling is one
      // finish, and the fill bar shows the timer divided by 2.0.
      timed->OpenDuration = 2.0f;
      timer = &t.AddComponent<Animation>();
      timer->clips.push_back(AnimationClip("EntranceTimer_Open", 0.3f));
      timer->clips.push_back(AnimationClip("EntranceTimer_Close", 0.3f));
      bar = &Node("Bar", {}, &t).AddComponent<Image>();
      timed->timerAnim = Ref<Animation>(timer);
      timed->FillBar = Ref<Image>(bar);
      timed->OnTimerFinish.Add(*shelf, "Done");

      // The three carriers wait 5 units apart at z = -30, -25 and -20, clear of one another and of
      // both zones.
      player = MakePlayer("Player", &MakeCapacity(3), nullptr, kAway);
      player.node->AddComponent<PlayerController>();
      worker = MakeWorker("Worker", &MakeCapacity(2), kAway + glm::vec3(0.0f, 0.0f, 5.0f));

      // The Container sits on the parent and the tagged collider on the child. A zone that just
      // looked upwards for a Container would report this customer, which is the mistake the first
      // test guards against.
      customer = &Node("Customer", kAway + glm::vec3(0.0f, 0.0f, 10.0f));
      customer->AddComponent<Container>();
      Rigidbody& body = customer->AddComponent<Rigidbody>();
      // Kinematic and without gravity, the customer stays where Walk puts it, and neither falls
      // nor gets pushed between steps.
      body.isKinematic = true;
      body.useGravity = false;
      GameObject& shape = Node("CustomerBody", kAway + glm::vec3(0.0f, 0.0f, 10.0f), customer);
      shape.SetTag("Customer");
      shape.AddComponent<SphereCollider>().radius = 0.5f;
    });
    // Bound after Build, when zone and shelf both point at finished components. The handlers take
    // the Container that the zone passes on.
    BindMethod(zone->TriggerEnter, *shelf, &Shelf::Enter);
    BindMethod(zone->TriggerStay, *shelf, &Shelf::Stay);
    BindMethod(zone->TriggerExit, *shelf, &Shelf::Exit);
    Frames(1);
  }

  // Sets the position in one jump, without passing through the space between. A carrier sent to
  // the timed zone therefore doesn't brush the zone at the origin, and enter or exit shows up once
  // physics has stepped.
  void Walk(GameObject& who, const glm::vec3& to) { who.transform().SetPosition(to); }
  int Finishes() const { return static_cast<int>(std::count(shelf->calls.begin(), shelf->calls.end(), "done")); }
  // Leaves out the stay entries, whose number depends on how many physics steps fit into the run,
  // so that tests can compare the rest exactly.
  std::vector<std::string> EnterAndExit() const {
    std::vector<std::string> out;
    for (const auto& c : shelf->calls) {
      if (!c.starts_with("stay")) out.push_back(c);
    }
    return out;
  }

  static constexpr glm::vec3 kAway{0.0f, 0.0f, -30.0f};

  BoxCollider* box = nullptr;
  InteractZone* zone = nullptr;
  ParticleSystem* marker = nullptr;
  ParticleSystem* markerChild = nullptr;
  ParticleSystem* burst = nullptr;
  GameObject* extra = nullptr;
  Shelf* shelf = nullptr;
  InteractZone_timed* timed = nullptr;
  Animation* timer = nullptr;
  Image* bar = nullptr;
  Carrier player;
  Carrier worker;
  GameObject* customer = nullptr;
};

TEST_F(InteractZoneTest, CarriersAreReportedAndOtherShapesPassUnnoticed) {
  Walk(*customer, {0.0f, 0.0f, 0.0f});
  RunFor(0.2);
  EXPECT_TRUE(shelf->calls.empty()) << "a customer's body is no carrier, whatever is above it";

  Walk(*worker.node, {0.0f, 0.0f, 0.0f});
  RunFor(0.2);
  ASSERT_FALSE(shelf->calls.empty());
  EXPECT_EQ(shelf->calls.front(), "enter Worker");
  // Five is a lower bound for 0.2 s, not an exact count, so the check doesn't depend on where in a
  // step the run begins.
  EXPECT_GE(std::count(shelf->calls.begin(), shelf->calls.end(), "stay Worker"), 5) << "every physics step";
  EXPECT_EQ(zone->InteractObject(), &worker.node->transform());
  // The enter effect belongs to the entry alone: the many stay calls in between must not start it
  // again.
  EXPECT_EQ(burst->playCount(), 1);
  Walk(*worker.node, kAway);
  RunFor(0.1);
  EXPECT_EQ(EnterAndExit(), (std::vector<std::string>{"enter Worker", "exit Worker"}));
}

TEST_F(InteractZoneTest, OncePlayerAlwaysPlayer) {
  Walk(*worker.node, {0.0f, 0.0f, 0.0f});
  RunFor(0.1);
  EXPECT_FALSE(zone->IsPlayer()) << "a worker is not the player";
  // The worker hasn't left yet, so two carriers share the zone and the later entry takes over
  // InteractObject.
  Walk(*player.node, {0.5f, 0.0f, 0.0f});
  RunFor(0.1);
  EXPECT_TRUE(zone->IsPlayer());
  EXPECT_EQ(zone->InteractObject(), &player.node->transform()) << "the last one in";
  // Both leave before the worker returns alone. With the player still inside, a true IsPlayer
  // would prove nothing about it being kept.
  Walk(*player.node, kAway);
  Walk(*worker.node, kAway);
  RunFor(0.1);
  Walk(*worker.node, {0.0f, 0.0f, 0.0f});
  RunFor(0.1);
  EXPECT_TRUE(zone->IsPlayer()) << "never reset";
}

TEST_F(InteractZoneTest, SwitchingOffSilencesTheZoneAndItsMarker) {
  zone->Activate(true);
  EXPECT_TRUE(marker->isPlaying());
  EXPECT_TRUE(markerChild->isPlaying()) << "with its children";
  EXPECT_TRUE(extra->activeSelf());
  zone->Activate(false);
  EXPECT_FALSE(zone->IsActive());
  EXPECT_FALSE(marker->isAlive()) << "stopped and cleared";
  EXPECT_FALSE(markerChild->isAlive());
  EXPECT_FALSE(extra->activeSelf());
  // Entering while the zone is off must not be recorded. The player then stays put, so the next
  // Activate(true) finds it already inside and has to report an entry without further movement.
  Walk(*player.node, {0.0f, 0.0f, 0.0f});
  RunFor(0.2);
  EXPECT_TRUE(shelf->calls.empty());
  zone->Activate(true);
  RunFor(0.1);
  ASSERT_FALSE(shelf->calls.empty()) << "switched on over a carrier, the zone sees it come in";
  EXPECT_EQ(shelf->calls.front(), "enter Player");
}

TEST_F(InteractZoneTest, AHandlerWhoseComponentIsGoneIsSkipped) {
  // From here on the shelf pointer dangles, so the test looks at the zone alone. The bindings made
  // in SetUp are still in the zone's events, and the zone must still do its own bookkeeping when
  // it skips them.
  engine.scene().DestroyImmediate(*shelf);
  Walk(*worker.node, {0.0f, 0.0f, 0.0f});
  RunFor(0.1);  // would call into a destroyed shelf
  EXPECT_EQ(zone->InteractObject(), &worker.node->transform());
}

TEST_F(InteractZoneTest, TimedZoneResumesWhereTheDrainLeftIt) {
  Container& c = *player.container;
  // Called directly while the player's node stays far away, so no physics event can add an entry
  // or exit of its own.
  timed->OnEnter(c);
  EXPECT_EQ(timed->catcher(), &c);
  EXPECT_TRUE(timer->IsPlaying("EntranceTimer_Open"));
  RunFor(1.5);
  timed->OnExit(c);
  EXPECT_TRUE(timer->IsPlaying("EntranceTimer_Close"));
  RunFor(0.5);
  // Filling for 1.5 s and draining for 0.5 s leaves 1.0 s, since the drain runs at the same rate
  // as the fill. The bar is then 1.0 / 2.0 = 0.5.
  EXPECT_NEAR(timed->FillTimer(), 1.0f, 1e-3f);
  EXPECT_NEAR(bar->fillAmount(), 0.5f, 1e-3f);
  timed->OnEnter(c);
  // Resuming from 1.0 s, this reaches 1.9 s, just short of the 2.0 s needed. The next 0.1 s
  // completes it; a timer restarted from zero would stand at 1.0 s then.
  RunFor(0.9);
  EXPECT_EQ(Finishes(), 0);
  RunFor(0.1);
  EXPECT_EQ(Finishes(), 1) << "one second more fills it";
  EXPECT_EQ(timed->FillTimer(), 0.0f);
  EXPECT_EQ(bar->fillAmount(), 0.0f);
  EXPECT_TRUE(timer->IsPlaying("EntranceTimer_Close"));
  // Longer than a whole duration, so a timer that had started over by itself would have finished a
  // second time.
  RunFor(3.0);
  EXPECT_EQ(Finishes(), 1) << "staying on raises nothing more";
  timed->OnExit(c);
  timed->OnEnter(c);
  RunFor(2.0);
  EXPECT_EQ(Finishes(), 2) << "coming back starts again";
}

TEST_F(InteractZoneTest, RefillingZoneFinishesOncePerDurationWhileTheCarrierStays) {
  timed->refill = true;
  timed->OnEnter(*worker.container);
  RunFor(6.0);
  // 6.0 s at 2.0 s per round gives three finishes from a single entry. The time scale of 1
  // afterwards shows that the timer is still filling.
  EXPECT_EQ(Finishes(), 3);
  EXPECT_EQ(timed->TimeScale(), 1);
}

TEST_F(InteractZoneTest, ForceReadyCompletesAFillingTimerAndOnlyFillsAStoppedOne) {
  Container& c = *player.container;
  timed->OnEnter(c);
  RunFor(0.2);
  timed->ForceReady();
  Frames(1);
  EXPECT_EQ(Finishes(), 1) << "on the very next frame";

  // Stopped after that finish: the bar stands almost full and stays.
  timed->ForceReady();
  RunFor(1.0);
  EXPECT_EQ(Finishes(), 1);
  EXPECT_GT(bar->fillAmount(), 0.99f);
  EXPECT_LT(bar->fillAmount(), 1.0f);

  // Draining: it runs down from there.
  timed->OnEnter(c);
  // Entering and leaving without a frame in between puts the timer into its draining state with
  // next to nothing filled; ForceReady then lifts the level but keeps the direction.
  timed->OnExit(c);
  timed->ForceReady();
  RunFor(1.0);
  EXPECT_EQ(Finishes(), 1);
  // Forcing leaves the timer about one frame short of full, near 2 - 1/60 s. One second of
  // draining takes that to 1 - 1/60, about 0.983, and the tolerance allows for roughly one frame
  // more or less.
  EXPECT_NEAR(timed->FillTimer(), 1.0f - 1.0f / 60.0f, 0.02f);
}

TEST_F(InteractZoneTest, SwitchingATimedZoneOffStopsAndEmptiesIt) {
  timed->OnEnter(*player.container);
  RunFor(1.0);
  timed->Activate(false);
  EXPECT_EQ(timed->FillTimer(), 0.0f);
  EXPECT_EQ(bar->fillAmount(), 0.0f);
  // The carrier never called OnExit, so a timer that was merely emptied and kept running would
  // finish within these 3 s.
  RunFor(3.0);
  EXPECT_EQ(Finishes(), 0);
  EXPECT_EQ(timed->FillTimer(), 0.0f);
}

TEST_F(InteractZoneTest, WalkingIntoATimedZoneStartsItsTimer) {
  Walk(*player.node, {10.0f, 0.0f, 0.0f});
  // The 2.0 s duration plus 0.2 s of slack, because the timer can't start before a physics step
  // has noticed the carrier.
  RunFor(2.2);
  EXPECT_EQ(Finishes(), 1);
  Walk(*player.node, kAway);
  RunFor(0.1);
  // Leaving turns the time scale to -1, the draining direction.
  EXPECT_EQ(timed->TimeScale(), -1);
}

TEST_F(InteractZoneTest, RelaysPassEverythingOnUnfiltered) {
  GameObject* relayNode = nullptr;
  TriggerCall* relay = nullptr;
  CollisionCall* contacts = nullptr;
  Build([&](Scene&) {
    relayNode = &Node("Relay", {0.0f, 0.0f, 20.0f});
    BoxCollider& trigger = relayNode->AddComponent<BoxCollider>();
    trigger.isTrigger = true;
    relay = &relayNode->AddComponent<TriggerCall>();
    GameObject& wall = Node("Wall", {0.0f, 0.0f, 40.0f});
    // Centred at y = 0 and 4 high, the wall has its top at y = 2. The ball below starts at y = 3
    // with radius 0.5, so it has half a unit to fall.
    wall.AddComponent<BoxCollider>().size = {4.0f, 4.0f, 1.0f};
    contacts = &wall.AddComponent<CollisionCall>();
  });
  std::vector<std::string> seen;
  relay->onEnter.Add([&](Collider& other) { seen.push_back("enter " + other.gameObject().name()); });
  relay->onExit.Add([&](Collider& other) { seen.push_back("exit " + other.gameObject().name()); });
  int touches = 0;
  contacts->EnterEvent.Add([&](const Collision& hit) {
    EXPECT_NE(hit.gameObject(), nullptr);
    ++touches;
  });
  Frames(1);
  Walk(*customer, {0.0f, 0.0f, 20.0f});
  RunFor(0.1);
  Walk(*customer, kAway);
  RunFor(0.1);
  // The relay names the child that owns the collider, not the customer above it, and lets through
  // the very shape that the zones ignore.
  EXPECT_EQ(seen, (std::vector<std::string>{"enter CustomerBody", "exit CustomerBody"}));

  GameObject& ball = Node("Ball", {0.0f, 3.0f, 40.0f});
  ball.AddComponent<SphereCollider>().radius = 0.5f;
  ball.AddComponent<Rigidbody>();
  RunFor(2.0);
  EXPECT_GE(touches, 1) << "a falling ball hits the wall's top";
}

}  // namespace
}  // namespace clinic::test
