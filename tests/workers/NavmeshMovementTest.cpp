/*
 * Walks customers over small navigation meshes and checks what their mover reports: the arrival
 * callback, the onMove events, the Walk animation flag and the facing of the figure. The fixture
 * builds floor, islands, walls and customers, then advances the engine in frames of one physics
 * step each, so elapsed time can be counted in steps. Tests share the onMove log and the speed
 * asset. Those that loop over cases clear the log when they use it and destroy each customer
 * before the next one is made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/ScriptableFloat.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/EngineFixture.h"
#include "platform/base/Maths.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavMeshWorld.h"
#include "workers/NavmeshMovement.h"

namespace clinic::test {
namespace {

constexpr double kStep = 0.02;  // one frame = one physics step
constexpr float kStop = 0.1f;

// Distance on the ground plane. Height is left out, so a vertical offset between the character and
// a target point does not count against the arrival tolerance.
float Flat(const glm::vec3& a, const glm::vec3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

// Callers pass velocities they have already checked to be clearly above zero, since a zero vector
// has no direction to give.
glm::vec3 FlatDir(const glm::vec3& v) {
  return Maths::Normalize(glm::vec3(v.x, 0.0f, v.z));
}

// A unit quaternion with |w| = 1 has nothing left for x, y and z. The inner abs is needed because
// q and -q are the same rotation, so w = -1 counts as well.
bool IsIdentity(const glm::quat& q) { return std::abs(std::abs(q.w) - 1.0f) < 1e-6f; }

// A 20 × 20 floor, and customers that walk it through their mover: a root with the agent
// and the mover, and a figure child with the animation.
class NavmeshMovementTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    AssetRegistry& r = AssetRegistry::Instance();
    walkSpeed = &r.Add<ScriptableFloat>("CustomerSpeed");
    walkSpeed->SetInitialValue(3.0f);
    moves = &r.Add<AnimatorController>("Customer moves");
    moves->AddParameter("Walk", AnimatorController::ParameterType::Bool);
    moves->AddParameter("Mirrored", AnimatorController::ParameterType::Bool);
    auto& body = moves->AddLayer("Body");
    body.AddState("Idle", 1.0f);
    body.AddState("Eating", 2.0f, false);
    body.AddState("Eating_mirror", 2.0f, false);
  }

  NavMeshWorld& world() { return engine().Subsystem<NavMeshWorld>(); }

  // A slab 0.2 thick centred at y = -0.1 has its top at y = 0, the height at which the tests place
  // characters and targets. It reaches from -10 to 10 in x and z.
  void Floor() {
    scene().BeginBuild();
    GameObject& o = Create("Floor");
    o.transform().SetPosition({0.0f, -0.1f, 0.0f});
    o.AddComponent<NavMeshSource>().size = {20.0f, 0.2f, 20.0f};
    scene().EndBuild();
  }

  // A separate floor patch, not joined to the main floor.
  void Island(const glm::vec3& centre, const glm::vec3& size) {
    // Only x and z of the size are used. The thickness is fixed at 0.2 and the centre is lowered
    // by half of it, so the top lies at centre.y, level with the floor.
    scene().BeginBuild();
    GameObject& o = Create("Island");
    o.transform().SetPosition(centre + glm::vec3(0.0f, -0.1f, 0.0f));
    o.AddComponent<NavMeshSource>().size = {size.x, 0.2f, size.z};
    scene().EndBuild();
  }

  // Returns the obstacle so that a test can ask whether a character ever stood inside its
  // footprint.
  NavMeshSource& Wall(const glm::vec3& centre, const glm::vec3& size) {
    scene().BeginBuild();
    GameObject& o = Create("Wall");
    o.transform().SetPosition(centre);
    NavMeshSource& s = o.AddComponent<NavMeshSource>();
    s.kind = NavMeshSource::Kind::Obstacle;
    s.size = size;
    scene().EndBuild();
    return s;
  }

  // Builds one customer and runs its first frame, so the returned mover has already started and
  // taken the shared speed. The references to figure, animator and speed are set before EndBuild.
  // The reference returned is valid until the test destroys the object. The listener captures the
  // fixture and appends to the one onMove log, so a test with several customers has to clear it
  // between them.
  NavmeshMovement& Customer(const glm::vec3& at, bool autoBraking = true) {
    scene().BeginBuild();
    GameObject& root = Create("Customer");
    root.transform().SetPosition(at);
    NavMeshAgent& agent = root.AddComponent<NavMeshAgent>();
    agent.radius = 0.35f;
    agent.speed = 1.0f;  // the mover's shared speed takes over at its first frame
    agent.acceleration = 8.0f;
    agent.stoppingDistance = kStop;
    agent.autoBraking = autoBraking;
    GameObject& figure = Create("Figure", &root);
    Animator& anim = figure.AddComponent<Animator>();
    anim.SetRuntimeAnimatorController(moves);
    NavmeshMovement& m = root.AddComponent<NavmeshMovement>();
    m.Graphic = Ref<Transform>(&figure.transform());
    m.Anim = Ref<Animator>(&anim);
    m.speed = ScriptableProperty<float>::Shared(*walkSpeed);
    m.rotationSpeed = 8.0f;
    scene().EndBuild();
    m.onMove().Add([this](bool moving) { onMove.push_back(moving); });
    Tick();  // Start
    return m;
  }

  void Tick(int steps = 1) {
    for (int i = 0; i < steps; ++i) engine().Frame(kStep);
  }
  // Steps until `done` holds after a step (or `seconds` passed); true when it did.
  bool TickUntil(const std::function<bool()>& done, double seconds = 15.0) {
    // The default 15 s comes to about 750 steps of 0.02 s. The condition is looked at after a
    // step, so at least one step runs even if it already held.
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
      Tick();
      if (done()) return true;
    }
    return false;
  }

  // Reads the animator flag, not the velocity, so the tests can tell the shown animation apart
  // from the actual movement.
  static bool Walking(const NavmeshMovement& m) { return m.Anim.get()->GetBool("Walk"); }
  static glm::vec3 Facing(const NavmeshMovement& m) { return m.Graphic.get()->forward(); }

  ScriptableFloat* walkSpeed = nullptr;
  AnimatorController* moves = nullptr;
  std::vector<bool> onMove;
};

// ---- One walk ----

struct LookCase {
  const char* name;
  glm::vec3 look;  // zero: keep the walking direction
  bool autoBraking;  // off: the agent is still at full speed when it arrives
};

// The callback notes the loop's current step by reference, which dates the arrival. Each case uses
// a new customer, so no path, facing or flag carries over from the case before.
TEST_F(NavmeshMovementTest, WalksRoundAWallTurningOnlyTheFigureAndArrivesOnce) {
  const LookCase cases[] = {
      {"facing -z on arrival", {0.0f, 0.0f, -1.0f}, true},
      {"no look direction", {0.0f, 0.0f, 0.0f}, true},
      {"arriving at full speed", {0.0f, 0.0f, -1.0f}, false},
  };
  Floor();
  // The wall covers x from -0.5 to 0.5 and z from -3 to 3, straight across the line from (-5, 0)
  // to (5, 0). Any way round it has to pass |z| = 3, which the widest value proves later.
  NavMeshSource& wall = Wall({0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 6.0f});
  for (const LookCase& c : cases) {
    SCOPED_TRACE(c.name);
    onMove.clear();
    NavmeshMovement& m = Customer({-5.0f, 0.0f, 0.0f}, c.autoBraking);
    const glm::vec3 target(5.0f, 0.0f, 0.0f);
    int arrivals = 0;
    int arrivalStep = -1;
    int step = 0;
    m.Move(target, [&] {
      ++arrivals;
      arrivalStep = step;
    }, true, c.look);
    EXPECT_EQ(onMove, std::vector<bool>{true}) << "the start is reported at once";
    EXPECT_TRUE(m.movingInPath());

    bool walked = false, alignedWhileWalking = false;
    float widest = 0.0f;
    glm::vec3 lastHeading(0.0f);
    // 500 steps are 10 s, far more than the walk needs. Going on after the arrival is what would
    // expose a second callback or a Walk flag that comes back.
    for (step = 1; step <= 500; ++step) {
      Tick();
      const glm::vec3 p = m.transform().position();
      ASSERT_FALSE(wall.FootprintContains(p)) << "step " << step;
      ASSERT_TRUE(IsIdentity(m.transform().rotation())) << "the root is never turned, step " << step;
      widest = std::max(widest, std::abs(p.z));
      const glm::vec3 v = m.agent()->velocity();
      // Evaluated after the step, so the step that delivers the arrival already takes the else
      // branch: Walk must be off in that same step, not one later.
      if (arrivals == 0) {
        walked = walked || Walking(m);
        // Close to the full speed of 3. While the agent is still speeding up or braking, the flag
        // is not pinned down here.
        if (glm::length(v) > 2.5f) {
          EXPECT_TRUE(Walking(m)) << "step " << step;
          // Turning at 8 a second, the figure catches up with a straight stretch.
          alignedWhileWalking = alignedWhileWalking || glm::dot(Facing(m), FlatDir(v)) > 0.99f;
        }
        // Remembers the last real direction of travel for the case without a look direction. The
        // threshold keeps a nearly still agent from replacing it with noise.
        if (glm::length(v) > 1e-4f) lastHeading = FlatDir(v);
      } else {
        EXPECT_FALSE(Walking(m)) << "step " << step;
      }
    }
    EXPECT_TRUE(walked);
    EXPECT_TRUE(alignedWhileWalking) << "the figure turns the way it walks";
    EXPECT_GT(widest, 3.0f) << "went round the end of the wall";
    ASSERT_EQ(arrivals, 1);
    EXPECT_EQ(onMove, (std::vector<bool>{true, false}));
    EXPECT_FALSE(m.movingInPath());
    EXPECT_LE(Flat(m.transform().position(), target), kStop + 0.02f);
    // Passing the wall's end makes the way about 2 × 6 = 12 units, or 4 s and 200 steps at speed
    // 3. The bound of 150 steps (9 units) leaves slack, yet still rules out an arrival reported
    // early.
    EXPECT_GT(arrivalStep, 150) << "12 units at 3 a second";
    // Ten seconds in, the figure has long finished turning.
    const glm::vec3 expected = glm::length(c.look) > 0.0f ? c.look : lastHeading;
    EXPECT_GT(glm::dot(Facing(m), expected), 0.999f) << Facing(m).x << ", " << Facing(m).z;
    scene().DestroyImmediate(m.gameObject());
  }
}

// With no mesh the path stays pending and the remaining distance reads 0, which is below the
// stopping distance of 0.1. A mover that compared the distance without asking for pathPending
// first would report an arrival on the spot.
TEST_F(NavmeshMovementTest, WhileThePathIsPendingNeitherWalkNorArrivalIsEvaluated) {
  NavmeshMovement& m = Customer({-5.0f, 0.0f, 0.0f});  // no floor: nothing to plan on
  int arrivals = 0;
  m.Move({5.0f, 0.0f, 0.0f}, [&] { ++arrivals; });
  ASSERT_TRUE(m.agent()->pathPending());
  EXPECT_EQ(m.agent()->remainingDistance(), 0.0f) << "would read as arrived";
  Tick(50);
  EXPECT_EQ(arrivals, 0);
  EXPECT_FALSE(Walking(m));
  EXPECT_TRUE(m.movingInPath());
  EXPECT_EQ(onMove, std::vector<bool>{true});

  // The move is not issued again: once the mesh exists, the request still waiting is planned and
  // walked, and its original callback runs.
  Floor();
  ASSERT_TRUE(world().Rebuild());
  ASSERT_TRUE(TickUntil([&] { return arrivals > 0; }));
  EXPECT_LE(Flat(m.transform().position(), {5.0f, 0.0f, 0.0f}), kStop + 0.02f);
  Tick(50);
  EXPECT_EQ(arrivals, 1);
}

// ---- Moves replacing moves ----

TEST_F(NavmeshMovementTest, TwoMovesInARowRunOnlyTheSecondCallbackOnReachingTheSecondPoint) {
  const double gaps[] = {0.0, 1.0};  // the second move at once, or mid-walk
  Floor();
  for (double gap : gaps) {
    SCOPED_TRACE("second move after " + std::to_string(gap) + " s");
    onMove.clear();
    NavmeshMovement& m = Customer({-5.0f, 0.0f, 0.0f});
    const glm::vec3 first(3.0f, 0.0f, 0.0f), second(3.0f, 0.0f, 5.0f);
    std::vector<std::string> reached;
    float distanceAtSecond = -1.0f;
    m.Move(first, [&] { reached.push_back("first"); });
    // A gap of 0 gives no step at all, so the second move follows within the same frame. A gap of
    // 1 s gives 50 steps, which is at most 3 of the 8 units to the first point.
    Tick(static_cast<int>(gap / kStep));
    m.Move(second, [&] {
      reached.push_back("second");
      distanceAtSecond = Flat(m.transform().position(), second);
    });
    // Runs the full 10 s instead of stopping at the first callback, so a late call of the replaced
    // one would show up too.
    Tick(500);
    EXPECT_EQ(reached, std::vector<std::string>{"second"});
    EXPECT_LE(distanceAtSecond, kStop + 0.02f);
    // Each Move reports a start, even while already walking, but the replaced walk reports no stop
    // of its own.
    EXPECT_EQ(onMove, (std::vector<bool>{true, true, false}));
    scene().DestroyImmediate(m.gameObject());
  }
}

// A move to within √0.1 of the destination: a mover standing there reports the arrival at
// the next physics step, never inside Move, and does not walk.
struct NearCase {
  const char* name;
  bool walkThereFirst;
  glm::vec3 nudge;  // from where it stands
};

// The nudges of 0.2 and 0.3 have squares of 0.04 and 0.09, both under the 0.1 that decides whether
// a move counts as near.
TEST_F(NavmeshMovementTest, AMoveToWhereAnIdleMoverStandsArrivesAtTheNextPhysicsStep) {
  const NearCase cases[] = {
      {"0.2 from the destination it reached", true, {0.2f, 0.0f, 0.0f}},
      {"0.3 from the destination it reached", true, {0.0f, 0.0f, 0.3f}},
      {"a new mover, to where it stands", false, {0.0f, 0.0f, 0.0f}},
  };
  Floor();
  for (const NearCase& c : cases) {
    SCOPED_TRACE(c.name);
    NavmeshMovement& m = Customer({-4.0f, 0.0f, 2.0f});
    if (c.walkThereFirst) {
      bool there = false;
      m.Move({4.0f, 0.0f, 2.0f}, [&] { there = true; });
      ASSERT_TRUE(TickUntil([&] { return there; }));
      // Lets the character come to rest, so that the position taken next as its standing place no
      // longer changes.
      Tick(10);
    }
    onMove.clear();
    const glm::vec3 stand = m.transform().position();
    int arrivals = 0;
    // The nudge starts from the agent's destination, not from its position; after a walk the two
    // can differ by up to the stopping distance.
    m.Move(m.agent()->destination() + c.nudge, [&] { ++arrivals; }, true, {0.0f, 0.0f, -1.0f});
    EXPECT_EQ(arrivals, 0) << "not inside Move";
    EXPECT_EQ(onMove, std::vector<bool>{true});

    // 0.005 s does not fill a physics step of 0.02 s; the following 0.015 s completes it.
    // Splitting the step this way shows that the arrival waits for physics and not simply for the
    // next frame.
    engine().Frame(0.005);  // a frame without a physics step
    EXPECT_EQ(arrivals, 0);
    engine().Frame(kStep - 0.005);  // the next physics step
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(onMove, (std::vector<bool>{true, false}));
    EXPECT_FALSE(m.movingInPath());

    // Two seconds leave time for the turn to the look direction, which happens although the
    // character never walks.
    Tick(100);
    EXPECT_EQ(arrivals, 1) << "once";
    EXPECT_FALSE(Walking(m));
    EXPECT_LT(Flat(m.transform().position(), stand), 1e-3f) << "it does not walk";
    EXPECT_GT(glm::dot(Facing(m), glm::vec3(0.0f, 0.0f, -1.0f)), 0.999f) << "turns to the look direction";
    scene().DestroyImmediate(m.gameObject());
  }
}

// The new point is only 0.2 from the old one, so the walk under way is kept and just the callback
// is exchanged. The same short distance must not count as an arrival here, because the character
// itself is still far from both points.
TEST_F(NavmeshMovementTest, ANearMoveDuringAWalkKeepsWalkingAndCallsTheNewCallbackOnArrival) {
  Floor();
  NavmeshMovement& m = Customer({-5.0f, 0.0f, 0.0f});
  const glm::vec3 target(5.0f, 0.0f, 0.0f);
  std::vector<std::string> reached;
  m.Move(target, [&] { reached.push_back("old"); });
  Tick(50);
  ASSERT_TRUE(Walking(m));
  m.Move(target + glm::vec3(0.0f, 0.0f, 0.2f), [&] { reached.push_back("new"); });
  Tick();
  EXPECT_TRUE(reached.empty()) << "still on its way";
  EXPECT_TRUE(Walking(m));
  ASSERT_TRUE(TickUntil([&] { return !reached.empty(); }));
  // The tolerance of 0.12 is smaller than the 0.2 between the points, so a character standing on
  // the new point would fail this check.
  EXPECT_LE(Flat(m.transform().position(), target), kStop + 0.02f) << "the walk went on to the old point";
  Tick(100);
  EXPECT_EQ(reached, std::vector<std::string>{"new"});
}

// ---- Moves out of reach ----

// The floor's mesh ends 0.35 (the bake radius) inside its edge at x = 10.
constexpr float kEdge = 10.0f - 0.35f;

struct OutOfReachCase {
  const char* name;
  glm::vec3 destination;
  glm::vec3 end;   // where the walk should end
  bool shortened;
};

// The island spans x from 14 to 18 and has mesh of its own, but nothing joins it to the floor, so
// the walk ends at the floor's edge. The furniture covers z from 5 to 7. Its blocked zone, widened
// by the bake radius, starts at 4.65, and that is the end expected on the side the customer comes
// from.
TEST_F(NavmeshMovementTest, AMoveOutOfReachWalksToTheNearestReachablePointAndArrivesThere) {
  const OutOfReachCase cases[] = {
      {"reachable", {5.0f, 0.0f, 2.0f}, {5.0f, 0.0f, 2.0f}, false},
      {"3 units beyond the floor's edge", {13.0f, 0.0f, 2.0f}, {kEdge, 0.0f, 2.0f}, true},
      {"on an island across a gap", {16.0f, 0.0f, -3.0f}, {kEdge, 0.0f, -3.0f}, true},
      {"inside a piece of furniture", {0.0f, 0.0f, 6.0f}, {0.0f, 0.0f, 6.0f - 1.0f - 0.35f}, true},
  };
  Floor();
  Island({16.0f, 0.0f, -3.0f}, {4.0f, 0.0f, 4.0f});
  Wall({0.0f, 0.5f, 6.0f}, {6.0f, 1.0f, 2.0f});
  for (const OutOfReachCase& c : cases) {
    SCOPED_TRACE(c.name);
    onMove.clear();
    NavmeshMovement& m = Customer({-5.0f, 0.0f, -1.0f});
    int arrivals = 0;
    glm::vec3 reachedAt(0.0f);
    // A shortened move still counts as a success: it returns true, leaves moveFailed false and
    // runs the callback at the substitute point. Only moveShortened tells the caller that the
    // requested place was not reached.
    EXPECT_TRUE(m.Move(c.destination, [&] {
      ++arrivals;
      reachedAt = m.transform().position();
    }));
    EXPECT_FALSE(m.moveFailed());
    EXPECT_EQ(m.moveShortened(), c.shortened);
    // The agent's destination already holds the substitute point right after Move, before any step
    // has run.
    EXPECT_LT(Flat(m.agent()->destination(), c.end), 0.1f) << "the walk's end";
    Tick();
    EXPECT_EQ(arrivals, 0) << "not where it stands";
    ASSERT_TRUE(TickUntil([&] { return arrivals > 0; }));
    // Looser than the 0.02 used for reachable targets, because the walk's end may itself lie up to
    // 0.1 from the ideal point.
    EXPECT_LE(Flat(reachedAt, c.end), kStop + 0.1f) << reachedAt.x << ", " << reachedAt.z;
    Tick(100);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(onMove, (std::vector<bool>{true, false}));
    scene().DestroyImmediate(m.gameObject());
  }
}

struct NoWayCase {
  const char* name;
  glm::vec3 start;
  glm::vec3 destination;
};

// Marks the limit of the substitution: 13 on the x axis, about 3.35 beyond the mesh, is still
// shortened, while 60, about 50 beyond it, is refused. Height counts too, as the point 40 above
// the floor shows. In the last case the start is off the mesh, not the destination.
TEST_F(NavmeshMovementTest, AMoveWithNoMeshWithinReachFailsAndNeverCallsBack) {
  const NoWayCase cases[] = {
      {"a destination far outside the mesh", {-5.0f, 0.0f, 0.0f}, {60.0f, 0.0f, 0.0f}},
      {"a destination high above the floor", {-5.0f, 0.0f, 0.0f}, {0.0f, 40.0f, 0.0f}},
      {"a character standing off the mesh", {30.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
  };
  Floor();
  for (const NoWayCase& c : cases) {
    SCOPED_TRACE(c.name);
    onMove.clear();
    NavmeshMovement& m = Customer(c.start);
    int arrivals = 0;
    EXPECT_FALSE(m.Move(c.destination, [&] { ++arrivals; }));
    EXPECT_TRUE(m.moveFailed());
    EXPECT_FALSE(m.movingInPath());
    Tick(200);
    EXPECT_EQ(arrivals, 0);
    EXPECT_FALSE(Walking(m));
    EXPECT_TRUE(onMove.empty()) << "an idle character neither starts nor stops";
    EXPECT_LT(Flat(m.transform().position(), c.start), 1e-3f);

    // The next move that can be walked clears the failure.
    if (m.agent()->isOnNavMesh()) {
      EXPECT_TRUE(m.Move({0.0f, 0.0f, 3.0f}, [&] { ++arrivals; }));
      EXPECT_FALSE(m.moveFailed());
      ASSERT_TRUE(TickUntil([&] { return arrivals > 0; }));
    }
    scene().DestroyImmediate(m.gameObject());
  }
}

// A walk toward A, and halfway a move to B: B's callback runs only at B's end, A's never.
struct ReplaceCase {
  const char* name;
  glm::vec3 b;
  bool reachable;  // false: the second move fails
  glm::vec3 end;   // where B's walk ends
};

// The four cases cover each outcome of the second move: reachable, shortened twice, and refused.
// For the refused one the end point stays empty and is not read.
TEST_F(NavmeshMovementTest, AMoveMidWalkReplacesThePathAndNeverCallsBackAtTheOldDestination) {
  const ReplaceCase cases[] = {
      {"B on the floor", {-2.0f, 0.0f, 7.0f}, true, {-2.0f, 0.0f, 7.0f}},
      {"B beyond the floor's edge", {13.0f, 0.0f, 7.0f}, true, {kEdge, 0.0f, 7.0f}},
      {"B on an island", {16.0f, 0.0f, 7.0f}, true, {kEdge, 0.0f, 7.0f}},
      {"B out of any reach", {60.0f, 0.0f, 7.0f}, false, {}},
  };
  Floor();
  Island({16.0f, 0.0f, 7.0f}, {4.0f, 0.0f, 4.0f});
  const glm::vec3 a(8.0f, 0.0f, -6.0f);
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    onMove.clear();
    NavmeshMovement& m = Customer({-8.0f, 0.0f, -6.0f});
    std::vector<std::string> reached;
    glm::vec3 reachedAt(0.0f);
    m.Move(a, [&] { reached.push_back("A"); });
    Tick(150);  // 9 of the 16 units at 3 a second
    ASSERT_TRUE(Walking(m));
    const glm::vec3 halfway = m.transform().position();
    EXPECT_EQ(m.Move(c.b, [&] {
      reached.push_back("B");
      reachedAt = m.transform().position();
    }), c.reachable);
    // 12 s are enough for the longest replacement walk, roughly 16 units or a little over 5 s, and
    // also for the 7 units left to A, so a callback from the old walk would have time to appear.
    Tick(600);
    if (c.reachable) {
      EXPECT_EQ(reached, std::vector<std::string>{"B"});
      EXPECT_LE(Flat(reachedAt, c.end), kStop + 0.1f) << reachedAt.x << ", " << reachedAt.z;
      EXPECT_EQ(onMove, (std::vector<bool>{true, true, false}));
    } else {
      // A refused move does not let the old walk carry on. The character stops, A's callback is
      // dropped, and the stop is reported because a start had been.
      EXPECT_TRUE(reached.empty());
      EXPECT_TRUE(m.moveFailed());
      EXPECT_FALSE(Walking(m));
      EXPECT_LT(Flat(m.transform().position(), halfway), 0.2f) << "stops where it was";
      EXPECT_EQ(onMove, (std::vector<bool>{true, false})) << "the stop is reported";
    }
    scene().DestroyImmediate(m.gameObject());
  }
}

// ---- Speed ----

TEST_F(NavmeshMovementTest, TheSharedSpeedDrivesTheAgentAlsoMidWalk) {
  Floor();
  const size_t listenersBefore = walkSpeed->ValueChangeEvent.ListenerCount();
  // Set before the customer exists and different from both the initial 3 and the agent's own 1, so
  // reading 2 proves that the current shared value was taken.
  walkSpeed->SetValue(2.0f);
  NavmeshMovement& m = Customer({-8.0f, 0.0f, 0.0f});
  EXPECT_FLOAT_EQ(m.agent()->speed, 2.0f) << "taken at the first frame";
  EXPECT_FLOAT_EQ(m.Speed(), 2.0f);
  m.Move({8.0f, 0.0f, 0.0f}, [] {});
  // At an acceleration of 8, reaching speed 2 takes 0.25 s, and so does going from 2 to 4. Both
  // waits are longer than that, and together they cover at most 5.2 of the 16 units, so the agent
  // is not yet braking for its target.
  Tick(50);
  EXPECT_NEAR(glm::length(m.agent()->velocity()), 2.0f, 0.05f);

  walkSpeed->SetValue(4.0f);  // an upgrade
  // No step runs between the change and this check, so the new speed must come through the value's
  // change event and not from a per-frame read.
  EXPECT_FLOAT_EQ(m.agent()->speed, 4.0f) << "at once";
  Tick(40);
  EXPECT_NEAR(glm::length(m.agent()->velocity()), 4.0f, 0.05f);

  // A speed set directly holds only until the shared value next changes, which then overwrites it.
  m.SetAgentSpeed(1.0f);
  EXPECT_FLOAT_EQ(m.agent()->speed, 1.0f);
  walkSpeed->SetValue(3.0f);
  EXPECT_FLOAT_EQ(m.agent()->speed, 3.0f) << "until the shared value changes";

  scene().DestroyImmediate(m.gameObject());
  // The mover has to remove its listener when destroyed. The asset stays in use and would
  // otherwise keep a callback into an object that no longer exists.
  EXPECT_EQ(walkSpeed->ValueChangeEvent.ListenerCount(), listenersBefore) << "the shared value outlives the mover";
  walkSpeed->SetValue(5.0f);  // would reach a freed mover otherwise
}

// ---- Pooling ----

TEST_F(NavmeshMovementTest, ResetStatePlacesTheCharacterAtOnceAndTheNextWalkStartsThere) {
  Floor();
  NavmeshMovement& m = Customer({-5.0f, 0.0f, 0.0f});
  bool there = false;
  m.Move({5.0f, 0.0f, -5.0f}, [&] { there = true; });
  ASSERT_TRUE(TickUntil([&] { return there; }));

  const glm::vec3 entrance(-6.0f, 0.0f, 6.0f);
  m.ResetState(entrance);
  EXPECT_LT(Flat(m.transform().position(), entrance), 1e-3f);
  int arrivals = 0;
  m.Move({-2.0f, 0.0f, 6.0f}, [&] { ++arrivals; });
  // One step at speed 3 covers at most 0.06 units. Staying within 0.1 of the entrance therefore
  // means that the walk did not start from the old place or jump back to it.
  Tick();
  EXPECT_LT(Flat(m.transform().position(), entrance), 0.1f) << "walks from where it was put";
  ASSERT_TRUE(TickUntil([&] { return arrivals > 0; }, 5.0));
  EXPECT_LE(Flat(m.transform().position(), {-2.0f, 0.0f, 6.0f}), kStop + 0.02f);
}

// Both controllers declare Mirrored, so the flag can be set on the sitting one and must survive
// the swap back. It then selects the pose: Eating_mirror when set, Eating when not. A normalized
// time of 1 is the end of the clip.
TEST_F(NavmeshMovementTest, ResetControllerRestoresTheOwnAnimationsAtTheEndOfTheEatingPose) {
  AnimatorController& sitting = AssetRegistry::Instance().Add<AnimatorController>("Sitting");
  sitting.AddParameter("Mirrored", AnimatorController::ParameterType::Bool);
  sitting.AddLayer("Body").AddState("Sit", 1.0f);
  const bool mirroredCases[] = {false, true};
  for (bool mirrored : mirroredCases) {
    SCOPED_TRACE(mirrored ? "mirrored" : "not mirrored");
    NavmeshMovement& m = Customer({0.0f, 0.0f, 0.0f});
    Animator& anim = *m.Anim.get();
    anim.SetRuntimeAnimatorController(&sitting);
    anim.SetBool("Mirrored", mirrored);
    m.ResetController();
    EXPECT_EQ(anim.runtimeAnimatorController(), moves);
    EXPECT_EQ(anim.GetBool("Mirrored"), mirrored);
    const AnimatorStateInfo state = anim.GetCurrentStateInfo(0);
    EXPECT_TRUE(state.IsName(mirrored ? "Eating_mirror" : "Eating"));
    EXPECT_FLOAT_EQ(state.normalizedTime, 1.0f);
    scene().DestroyImmediate(m.gameObject());
  }
}

}  // namespace
}  // namespace clinic::test
