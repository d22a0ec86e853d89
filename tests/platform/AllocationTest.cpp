// The steady state of a running ward must not touch the heap: a phone frame has no room for
// allocator stalls. This file replaces the global allocation functions of the test program
// with counting ones; they count only while a test asks them to, so every other test of the
// program runs as usual.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/EngineFixture.h"
#include "platform/base/Event.h"
#include "platform/base/Random.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavMeshWorld.h"
#include "platform/time/Routine.h"
#include "platform/time/Time.h"

namespace {

// Both globals are constant-initialised, so allocations made by static constructors before main
// find them ready. They are atomic because the global operator new can be entered from any thread.
std::atomic<bool> gCounting{false};
// Counts requests, not bytes or live blocks: a delete takes nothing off, so memory taken and given
// back within one frame still shows up.
std::atomic<size_t> gAllocations{0};

// Tallies before calling malloc, so a failed request counts too. A zero size becomes 1 because
// malloc(0) may return null, which OrThrow would turn into bad_alloc although operator new owes a
// valid pointer for size 0.
void* Allocate(std::size_t size) {
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
  const auto align = static_cast<std::size_t>(alignment);
  // Size 20 at alignment 16 gives (20 + 15) / 16 * 16 = 32. Size 0 gives 0, so the next line asks
  // for one whole alignment unit instead.
  const std::size_t rounded = (size + align - 1) / align * align;  // aligned_alloc wants a multiple
  return std::aligned_alloc(align, rounded == 0 ? align : rounded);
}

// Keeps the throwing forms of operator new to their contract of never returning null. The nothrow
// forms skip this step and hand the null on.
void* OrThrow(void* p) {
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

// Each form of new goes through one of the two helpers. A form left at the library's version would
// escape the tally, and its memory would not be a match for the replaced deletes.
void* operator new(std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new[](std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return OrThrow(AllocateAligned(size, a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return OrThrow(AllocateAligned(size, a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, a);
}

// Memory from malloc and from aligned_alloc is both released with free, so the deletes can ignore
// size and alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace clinic::test {
namespace {

// Counts the allocations made while it lives.
class AllocationCounter {
 public:
  // Zeroes the tally before switching counting on, so nothing counted is lost. The state is
  // global, so only one counter may live at a time: a second would reset the first one's tally and
  // end its counting when destroyed.
  AllocationCounter() {
    gAllocations.store(0);
    gCounting.store(true);
  }
  ~AllocationCounter() { gCounting.store(false); }
  // A copy's destructor would switch counting off while the original is still in use.
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;
  size_t count() const { return gAllocations.load(); }
};

// Work of every kind a ward does each frame, with counters to show it really ran.
struct Work {
  // One instance is shared by all components of the scene. The test copies it after warm-up and
  // compares differences, so the warm-up frames do not matter.
  long updates = 0, lateUpdates = 0, fixedUpdates = 0, loops = 0, ticks = 0, signals = 0, toggles = 0;
};

class Mover : public ComponentOf<Mover> {
 public:
  Work* work = nullptr;
  void Update() override {
    ++work->updates;
    // Moves the bed each frame so that its transform really changes. Follower then puts it back
    // one unit above its room in LateUpdate.
    transform().SetLocalPosition(transform().localPosition() + glm::vec3(0.0f, 0.0f, Time::deltaTime()));
  }
};

class Follower : public ComponentOf<Follower> {
 public:
  Work* work = nullptr;
  Ref<Transform> target;
  void LateUpdate() override {
    ++work->lateUpdates;
    if (target) transform().SetPosition(target->position() + glm::vec3(0, 1, 0));
  }
};

class Body : public ComponentOf<Body> {
 public:
  Work* work = nullptr;
  void FixedUpdate() override { ++work->fixedUpdates; }
};

// Routines, a repeating call, and an event raised every frame.
class Ward : public ComponentOf<Ward> {
 public:
  Work* work = nullptr;
  Event<int> onSignal;
  // Borrowed pointers, filled only for the main ward. For the listening wards the list stays empty
  // and the loop in Update does nothing.
  std::vector<GameObject*> blinking;
  // Flips every frame, so both predicate waits in Rounds come true within a few frames.
  bool ready = false;

  void Start() override {
    StartRoutine(Rounds());
    StartRoutine(Pulse());
    StartRoutine(Physics());
    // The first call comes after 0.1 s and then one each 0.05 s. The method is found by the name
    // declared in DeclareMethods, so the two strings must change together.
    InvokeRepeating("Tick", 0.1f, 0.05f);
  }
  void Update() override {
    ready = !ready;
    onSignal.Invoke(static_cast<int>(Time::frameCount()));
    for (GameObject* o : blinking) {  // off and on again within the frame
      o->SetActive(false);
      o->SetActive(true);
      ++work->toggles;
    }
  }
  void Tick() { ++work->ticks; }
  void OnSignal(int) { ++work->signals; }
  static void DeclareMethods(MethodTable& m) { m.Add<&Ward::Tick>("Tick"); }

 private:
  // Passes through the time, frame and predicate waits in turn. None of the three routines ever
  // returns, so their coroutines are created once in Start, before the counted frames.
  Routine Rounds() {
    while (true) {
      co_await WaitSeconds{0.05f};
      co_await NextFrame{};
      co_await EndOfFrame{};
      co_await WaitUntil{[this] { return ready; }};
      co_await WaitWhile{[this] { return ready; }};
      ++work->loops;
    }
  }
  Routine Pulse() {
    while (true) {
      co_await NextFrame{};
      co_await EndOfFrame{};
      ++work->loops;
    }
  }
  Routine Physics() {
    while (true) {
      co_await PhysicsStep{};
      ++work->loops;
    }
  }
};

using AllocationTest = EngineFixture;

// Guards the other tests: if the replaced functions were not in use, their zero counts would prove
// nothing.
TEST_F(AllocationTest, CounterSeesAllocations) {
  AllocationCounter counter;
  // A direct call to the function is used because the compiler may leave out the allocation of a
  // plain new-expression.
  void* p = ::operator new(64);
  ::operator delete(p);
  // A hundred characters do not fit a small-string buffer, so this is the second allocation.
  std::string text(100, 'x');
  EXPECT_GE(counter.count(), 2u);
}

TEST_F(AllocationTest, SteadyStateFramesAllocateNothing) {
  Work work;
  scene().BeginBuild();
  GameObject& wardObject = Create("Ward");
  Ward& ward = wardObject.AddComponent<Ward>();
  ward.work = &work;
  for (int room = 0; room < 20; ++room) {
    GameObject& roomObject = Create("Room", &wardObject);
    for (int bed = 0; bed < 5; ++bed) {
      GameObject& bedObject = Create("Bed", &roomObject);
      Mover& mover = bedObject.AddComponent<Mover>();
      Follower& follower = bedObject.AddComponent<Follower>();
      Body& body = bedObject.AddComponent<Body>();
      mover.work = follower.work = body.work = &work;
      follower.target = &roomObject.transform();
      // One bed in each of the 20 rooms blinks, which gives the 600 * 20 toggles expected below.
      if (bed == 0) ward.blinking.push_back(&bedObject);
    }
  }
  for (int i = 0; i < 8; ++i) {
    GameObject& listener = Create("Listener");
    // The listeners are wards too, so nine wards in all run routines and repeating calls, while
    // eight hear the main ward's signal.
    Ward& w = listener.AddComponent<Ward>();
    w.work = &work;
    ward.onSignal.Add(&w, &Ward::OnSignal);
  }
  scene().EndBuild();

  Step(120);  // warm up: every list and queue reaches its working size
  const Work before = work;
  {
    AllocationCounter counter;
    Step(600);
    EXPECT_EQ(counter.count(), 0u) << "allocations in 600 steady frames";
  }

  // The frames did the work they were meant to.
  EXPECT_GE(work.updates - before.updates, 600L * (100 - 20));  // the blinking beds may miss theirs
  EXPECT_EQ(work.lateUpdates - before.lateUpdates, 600L * 100);
  // A lower bound of 499 physics steps for each of the 100 bodies, since fixed steps need not line
  // up with frames.
  EXPECT_GE(work.fixedUpdates - before.fixedUpdates, 100L * 499);
  EXPECT_EQ(work.signals - before.signals, 600L * 8);
  EXPECT_EQ(work.toggles - before.toggles, 600L * 20);
  EXPECT_GT(work.ticks - before.ticks, 150);
  // Pulse waits for a new frame on each loop, so nine wards give at most 600 * 9 = 5400 from it.
  // Exceeding that needs the other routines as well.
  EXPECT_GT(work.loops - before.loops, 600 * 9);
}

// A crowd of a thousand whose walkers are sent somewhere new all the time: half of them at
// every step, the others whenever they arrive. Re-planning reuses every agent's room.
TEST_F(AllocationTest, AThousandWalkersReplannedEveryStepAllocateNothing) {
  scene().BeginBuild();
  GameObject& floor = Create("Floor");
  floor.transform().SetPosition({0.0f, -0.1f, 0.0f});
  floor.AddComponent<NavMeshSource>().size = {70.0f, 0.2f, 70.0f};
  for (int i = 0; i < 16; ++i) {
    GameObject& o = Create("Shelf");
    // Lays the shelves out in a 4 by 4 grid, 16 apart. Shelf 6 has column 2 and row 1, so x = 8
    // and z = -8.
    o.transform().SetPosition({-24.0f + 16.0f * static_cast<float>(i % 4), 0.5f, -24.0f + 16.0f * static_cast<float>(i / 4)});
    NavMeshSource& s = o.AddComponent<NavMeshSource>();
    s.kind = NavMeshSource::Kind::Obstacle;
    s.size = {4.0f, 1.0f, 1.5f};
  }
  scene().EndBuild();
  NavMeshWorld& world = engine().Subsystem<NavMeshWorld>();
  // Must succeed before anything else: the RandomPoint results below are dereferenced unchecked
  // and need a built mesh.
  ASSERT_TRUE(world.Rebuild());
  Random::InitState(5);
  std::vector<NavMeshAgent*> agents;
  scene().BeginBuild();
  for (int i = 0; i < 1000; ++i) {
    GameObject& o = Create("Walker");
    o.transform().SetPosition(*NavMesh::RandomPoint());
    NavMeshAgent& a = o.AddComponent<NavMeshAgent>();
    a.radius = 0.35f;
    a.speed = 2.8f;
    a.stoppingDistance = 0.15f;
    agents.push_back(&a);
  }
  scene().EndBuild();
  long plans = 0;
  auto replan = [&](int step) {
    for (size_t i = 0; i < agents.size(); ++i) {
      NavMeshAgent& a = *agents[i];
      // The remaining distance says nothing about arrival while a path is still pending, so that
      // is tested first.
      const bool arrived = !a.pathPending() && a.remainingDistance() <= a.stoppingDistance;
      // Even walkers are sent off on even steps, arrived odd ones on odd steps. That spreads the
      // planning: the 500 even walkers average 250 plans a step.
      if ((i % 2 == 0 || arrived) && (step + static_cast<int>(i)) % 2 == 0) {
        plans += a.SetDestination(*NavMesh::RandomPoint()) ? 1 : 0;
      }
    }
    Step(1);
  };
  for (int step = 0; step < 150; ++step) replan(step);  // warm up: every agent's room reaches its size
  ASSERT_EQ(world.agentCount(), 1000);
  const int capacity = world.crowdCapacity();
  EXPECT_GE(capacity, 1000);
  // Drops the warm-up's plans, so the total below covers only the counted steps.
  plans = 0;
  {
    AllocationCounter counter;
    for (int step = 0; step < 200; ++step) replan(step);
    EXPECT_EQ(counter.count(), 0u) << "allocations in 200 steps of re-planning";
  }
  // The even walkers alone can reach 100 * 500 = 50000, exactly this bound, so passing it needs
  // arrived odd walkers too.
  EXPECT_GT(plans, 200L * 250) << "the walkers were re-planned";
  EXPECT_EQ(world.crowdCapacity(), capacity) << "re-planning does not take more room";
  EXPECT_EQ(world.agentCount(), 1000);
}

}  // namespace
}  // namespace clinic::test
