/*
 * Exercises the navigation subsystem end to end on small hand-made scenes, from the bake through
 * path queries to walking agents. A test furnishes a scene through the fixture's helpers, gets a
 * mesh by calling Rebuild, loading a scene, stepping a frame or asking a query, and then checks
 * NavMesh queries or steps the engine and watches agents. Sources and agents are components on
 * game objects, and the world subsystem joins them: it bakes the sources into the mesh and holds
 * the agents in a crowd. Expected distances follow from the furniture's sizes plus the 0.35 by
 * which the baked mesh keeps clear of edges and obstacles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/EngineFixture.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavMeshWorld.h"
#include "platform/base/Random.h"
#include "platform/time/Time.h"

namespace clinic::test {
namespace {

constexpr double kStep = 0.02;  // one frame = one physics step

// Ignores y, because a point on the baked mesh may lie a few centimetres off the floor's true
// height, and that should not count against a horizontal distance.
float Flat(const glm::vec3& a, const glm::vec3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

// A 20 × 20 ward floor (top at y = 0) and helpers to furnish it and people it.
class NavigationTest : public EngineFixture {
 protected:
  NavMeshWorld& world() { return engine().Subsystem<NavMeshWorld>(); }

  // The box is 0.2 thick and centred at y = -0.1, so its top lies at -0.1 + 0.1 = 0. The kind is
  // left at its default, which the tests rely on being walkable.
  NavMeshSource& Floor(float size = 20.0f) {
    GameObject& o = Create("Floor");
    o.transform().SetPosition({0.0f, -0.1f, 0.0f});
    NavMeshSource& s = o.AddComponent<NavMeshSource>();
    s.size = {size, 0.2f, size};
    return s;
  }

  // The centre is the middle of the box, so one of height 1 stands on the floor when its centre is
  // at y = 0.5. Yaw is in degrees about the vertical axis.
  NavMeshSource& Box(const glm::vec3& centre, const glm::vec3& size, float yaw = 0.0f,
                     NavMeshSource::Kind kind = NavMeshSource::Kind::Obstacle) {
    GameObject& o = Create("Box");
    o.transform().SetPosition(centre);
    o.transform().SetEulerAngles({0.0f, yaw, 0.0f});
    NavMeshSource& s = o.AddComponent<NavMeshSource>();
    s.kind = kind;
    s.size = size;
    return s;
  }

  // A cylinder takes its width from the radius; of the size only the height is filled in, so x and
  // z stay 0.
  NavMeshSource& Pot(const glm::vec3& centre, float radius) {
    GameObject& o = Create("Pot");
    o.transform().SetPosition(centre);
    NavMeshSource& s = o.AddComponent<NavMeshSource>();
    s.kind = NavMeshSource::Kind::Obstacle;
    s.shape = NavMeshSource::Shape::Cylinder;
    s.radius = radius;
    s.size = {0.0f, 1.0f, 0.0f};
    return s;
  }

  // With speed 3 and acceleration 8 a walker needs 3 / 8 = 0.375 s to reach full speed; several
  // waits and distances below count on that. The values are set after the component is added, and
  // tests that change them again do so before the next frame.
  NavMeshAgent& Walker(const glm::vec3& at, float stop = 0.2f) {
    GameObject& o = Create("Walker");
    o.transform().SetPosition(at);
    NavMeshAgent& a = o.AddComponent<NavMeshAgent>();
    a.radius = 0.35f;
    a.speed = 3.0f;
    a.acceleration = 8.0f;
    a.stoppingDistance = stop;
    return a;
  }

  // An agent without a path has a remaining distance of 0 and so counts as arrived too. The
  // pending check keeps an agent that still waits for its plan from passing.
  static bool Arrived(const NavMeshAgent& a) { return !a.pathPending() && a.remainingDistance() <= a.stoppingDistance; }

  // Steps until the agent has arrived (or `seconds` passed); true when it did.
  bool WalkUntilArrived(NavMeshAgent& a, double seconds = 15.0) {
    // Steps before it looks, so even an agent already at its goal gets one frame. The default 15 s
    // allow about 750 frames.
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
      engine().Frame(kStep);
      if (Arrived(a)) return true;
    }
    return false;
  }

  void Tick(int steps = 1) {
    for (int i = 0; i < steps; ++i) engine().Frame(kStep);
  }

  void StepSeconds(double seconds) {
    // Adding 0.5 rounds to the nearest whole step, so that a quotient falling just short of 25 for
    // half a second still gives 25 frames.
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i) engine().Frame(kStep);
  }
};

// ---- The bake ----

struct SampleCase {
  // One query against the baked scene: whether a mesh point lies within maxDistance of the given
  // point.
  const char* where;
  glm::vec3 point;
  float maxDistance;
  bool onMesh;
};

TEST_F(NavigationTest, BakesFloorWithTheObstaclesCutOut) {
  Floor();
  Box({0.0f, 0.5f, 0.0f}, {6.0f, 1.0f, 0.6f}, 45.0f);  // a long bench turned 45° (its x axis to (1, 0, -1))
  Pot({6.0f, 0.5f, 6.0f}, 1.0f);
  Box({-6.0f, 0.15f, -6.0f}, {3.0f, 0.3f, 3.0f}, 0.0f, NavMeshSource::Kind::Walkable);  // a low stage
  ASSERT_TRUE(world().Rebuild());
  EXPECT_TRUE(world().hasMesh());
  EXPECT_GT(world().polygonCount(), 0);

  // The numbers sit just on one side of a border. The bench reaches 3 from its centre, and (1.98,
  // -1.98) is 2.8 along it once turned, while (2.8, 0) would be covered only if the yaw were
  // ignored. The pot ends at z = 7 and the mesh begins near 7.35, so a search of 0.1 from 7.2
  // finds nothing. Likewise the floor's mesh ends near 9.65, which is 0.2 from 9.85.
  const SampleCase cases[] = {
      {"open floor", {5.0f, 0.0f, -5.0f}, 0.05f, true},
      {"bench centre", {0.0f, 0.0f, 0.0f}, 0.3f, false},
      {"along the turned bench", {1.98f, 0.0f, -1.98f}, 0.3f, false},
      {"where an unturned bench would be", {2.8f, 0.0f, 0.0f}, 0.05f, true},
      {"pot centre", {6.0f, 0.0f, 6.0f}, 0.3f, false},
      {"pot edge, inside the walkers' radius", {6.0f, 0.0f, 7.2f}, 0.1f, false},
      {"clear of the pot", {6.0f, 0.0f, 8.0f}, 0.05f, true},
      {"on the stage", {-6.0f, 0.3f, -6.0f}, 0.05f, true},
      {"beside the floor", {13.0f, 0.0f, 0.0f}, 1.0f, false},
      {"at the floor's edge, inside the walkers' radius", {9.85f, 0.0f, 0.0f}, 0.1f, false},
  };
  for (const SampleCase& c : cases) {
    SCOPED_TRACE(c.where);
    const std::optional<glm::vec3> p = NavMesh::SamplePosition(c.point, c.maxDistance);
    // Has to be an ASSERT on the expected answer before the point is used; the checks below run
    // only where a point was found.
    ASSERT_EQ(p.has_value(), c.onMesh);
    if (p) {
      EXPECT_LE(glm::distance(*p, c.point), c.maxDistance);
      EXPECT_NEAR(p->y, c.point.y, 0.05f);
    }
  }
}

TEST_F(NavigationTest, WithoutFloorThereIsNoMeshAndRequestsWaitForOne) {
  // An obstacle alone gives nothing to walk on, so the bake has no result and Rebuild reports
  // false.
  Box({0.0f, 0.5f, 0.0f}, {2.0f, 1.0f, 2.0f});
  NavMeshAgent& agent = Walker({-5.0f, 0.0f, 0.0f});
  EXPECT_FALSE(world().Rebuild());
  EXPECT_FALSE(NavMesh::SamplePosition({-5.0f, 0.0f, 0.0f}, 1.0f));
  NavMeshPath path;
  EXPECT_FALSE(NavMesh::CalculatePath({-5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, path));
  EXPECT_EQ(path.status, NavMeshPath::Status::Invalid);

  // The request is accepted although it cannot be planned yet. Until then the destination reads
  // back exactly as asked, since there is no mesh to snap it to, and the agent stays where its
  // node was put.
  ASSERT_TRUE(agent.SetDestination({5.0f, 0.0f, 0.0f}));
  EXPECT_TRUE(agent.pathPending());
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(agent.destination(), glm::vec3(5.0f, 0.0f, 0.0f));
  StepSeconds(0.5);
  EXPECT_TRUE(agent.pathPending()) << "still no mesh to plan on";
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_EQ(agent.transform().position(), glm::vec3(-5.0f, 0.0f, 0.0f));

  Floor();
  // No frame is stepped between this call and the checks, so Rebuild itself has to take in the
  // waiting agent and plan its held request.
  ASSERT_TRUE(world().Rebuild());
  EXPECT_TRUE(agent.isOnNavMesh()) << "joins as soon as the mesh exists";
  EXPECT_FALSE(agent.pathPending());
  EXPECT_TRUE(agent.hasPath());
  EXPECT_TRUE(WalkUntilArrived(agent));
  EXPECT_LE(Flat(agent.transform().position(), {5.0f, 0.0f, 0.0f}), agent.stoppingDistance + 1e-3f);
}

TEST_F(NavigationTest, SceneLoadBakesAndTheFirstStepBakesAHandBuiltScene) {
  // The second scene has no builder and therefore no floor, which lets the test tell a mesh that
  // was dropped from one that was baked anew.
  engine().SetSceneList({{"Ward", [this](Scene&) { Floor(); }}, {"Yard", nullptr}});
  ASSERT_TRUE(engine().LoadScene(0));
  EXPECT_TRUE(world().hasMesh()) << "baked when the scene was built";
  EXPECT_TRUE(NavMesh::SamplePosition({3.0f, 0.0f, 3.0f}, 0.05f));

  ASSERT_TRUE(engine().LoadScene(1));
  EXPECT_FALSE(world().hasMesh()) << "the ward's mesh went with the ward";
  // Building by hand bypasses LoadScene and its bake. Ending the build leaves the agent off the
  // mesh; the first frame then bakes and puts it down from y = 0.5 to the floor.
  scene().BeginBuild();
  Floor(10.0f);
  NavMeshAgent& agent = Walker({0.0f, 0.5f, 0.0f});
  scene().EndBuild();
  EXPECT_FALSE(agent.isOnNavMesh()) << "nothing is baked before it is needed";
  Tick();
  EXPECT_TRUE(world().hasMesh());
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.05f) << "placed onto the floor";
}

TEST_F(NavigationTest, PathsBendAroundObstaclesAndStopShortOfIslands) {
  Floor();
  // Covers z from -4 to 4 across the straight line between the two ends, so the path needs at
  // least one bend: start, corner and end make the three corners expected below.
  NavMeshSource& wall = Box({0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 8.0f});
  Box({7.0f, 3.0f, 7.0f}, {2.0f, 0.2f, 2.0f}, 0.0f, NavMeshSource::Kind::Walkable);  // a loft, no stairs
  Box({14.0f, -0.1f, -6.0f}, {4.0f, 0.2f, 4.0f}, 0.0f, NavMeshSource::Kind::Walkable);  // across a gap

  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({-5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, path));
  EXPECT_EQ(path.status, NavMeshPath::Status::Complete);
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(Flat(path.corners.front(), {-5.0f, 0.0f, 0.0f}), 0.0f, 0.05f);
  EXPECT_NEAR(Flat(path.corners.back(), {5.0f, 0.0f, 0.0f}), 0.0f, 0.05f);
  // The margin of 0.3 is a little less than the 0.35 the mesh keeps from the wall, so a corner
  // lying right on the mesh's border still passes.
  for (const glm::vec3& c : path.corners) EXPECT_FALSE(wall.FootprintContains(c, 0.3f));
  // Around one end of the wall: at least 2 × √(5² + 4.4²).
  EXPECT_GT(path.Length(), 13.0f);

  // The loft's top is at 3 + 0.1 = 3.1, so the target is on the mesh but not connected to the
  // start. The query still succeeds and reports a partial path, unlike a target with no mesh near
  // it.
  ASSERT_TRUE(NavMesh::CalculatePath({-5.0f, 0.0f, 0.0f}, {7.0f, 3.1f, 7.0f}, path));
  EXPECT_EQ(path.status, NavMeshPath::Status::Partial);
  EXPECT_LT(path.corners.back().y, 0.5f) << "ends on the ground floor";
  // The floor's mesh ends 0.35 inside its edge at x = 10.
  ASSERT_TRUE(NavMesh::CalculatePath({-5.0f, 0.0f, 0.0f}, {14.0f, 0.0f, -6.0f}, path));
  EXPECT_EQ(path.status, NavMeshPath::Status::Partial);
  EXPECT_LT(Flat(path.corners.back(), {9.65f, 0.0f, -6.0f}), 0.1f) << "the nearest point it can reach";

  // The furthest walkable piece ends at x = 16, leaving no mesh near 40. The path object is reused
  // from the query before, so this also shows that a failed query empties its old corners.
  EXPECT_FALSE(NavMesh::CalculatePath({-5.0f, 0.0f, 0.0f}, {40.0f, 0.0f, 0.0f}, path));
  EXPECT_EQ(path.status, NavMeshPath::Status::Invalid);
  EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavigationTest, RaycastStopsAtObstaclesAndPassesOpenFloor) {
  Floor();
  Box({0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 8.0f});
  NavMeshHit hit;
  // Returns true when something blocks the line. The wall's face is at x = -0.5 and the mesh stops
  // about 0.35 to 0.4 before it, so from -5 the ray runs some 4.1. The normal points back towards
  // the start.
  EXPECT_TRUE(NavMesh::Raycast({-5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, hit));
  EXPECT_TRUE(hit.hit);
  EXPECT_NEAR(hit.position.x, -0.9f, 0.15f) << "the wall's face plus the bake radius";
  EXPECT_NEAR(hit.distance, 4.1f, 0.15f);
  EXPECT_LT(hit.normal.x, -0.9f);

  // At z = 6 the line passes the wall's end at z = 4. An unblocked ray still fills in the result:
  // the position is the end of the line and the distance its full length.
  EXPECT_FALSE(NavMesh::Raycast({-5.0f, 0.0f, 6.0f}, {5.0f, 0.0f, 6.0f}, hit));
  EXPECT_FALSE(hit.hit);
  EXPECT_NEAR(hit.position.x, 5.0f, 1e-3f);
  EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
}

TEST_F(NavigationTest, RandomPointsLieOnTheMeshAndFollowTheSeed) {
  Floor();
  NavMeshSource& box = Box({0.0f, 0.5f, 0.0f}, {4.0f, 1.0f, 4.0f});
  // Draws from the shared random generator, so the points depend on its state. It is seeded again
  // right before each call, and the two lists must then match exactly.
  auto draw = [] {
    std::vector<glm::vec3> points;
    for (int i = 0; i < 50; ++i) points.push_back(*NavMesh::RandomPoint());
    return points;
  };
  Random::InitState(11);
  const std::vector<glm::vec3> first = draw();
  Random::InitState(11);
  EXPECT_EQ(draw(), first);
  for (const glm::vec3& p : first) {
    EXPECT_TRUE(NavMesh::SamplePosition(p, 0.01f));
    EXPECT_FALSE(box.FootprintContains(p));
  }
  // The disc of radius 2 round (6, 6) keeps clear of the box, which ends at 2, and of the floor's
  // edge at 10.
  for (int i = 0; i < 20; ++i) {
    const std::optional<glm::vec3> near = NavMesh::RandomPointNear({6.0f, 0.0f, 6.0f}, 2.0f);
    ASSERT_TRUE(near);
    EXPECT_LE(Flat(*near, {6.0f, 0.0f, 6.0f}), 2.0f + 1e-4f);
    EXPECT_TRUE(NavMesh::SamplePosition(*near, 0.01f));
  }
}

// ---- Walking ----

TEST_F(NavigationTest, AgentWalksAroundAnObstacleAndArrivesOnce) {
  Floor();
  NavMeshSource& wall = Box({0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 6.0f});
  NavMeshAgent& agent = Walker({-5.0f, 0.0f, 0.0f}, 0.2f);
  ASSERT_TRUE(agent.SetDestination({5.0f, 0.0f, 0.0f}));
  EXPECT_FALSE(agent.pathPending()) << "planned at once on a built mesh";
  EXPECT_TRUE(agent.hasPath());
  EXPECT_NEAR(Flat(agent.destination(), {5.0f, 0.0f, 0.0f}), 0.0f, 0.05f);
  // The wall ends at z = 3 and the mesh about 0.35 beyond it, so the way round is near 2 × √(5² +
  // 3.35²) = 12.0.
  float remaining = agent.remainingDistance();
  EXPECT_GT(remaining, 11.0f) << "the way round the wall, not the straight 10";

  float widest = 0.0f;
  int arrivals = 0, rises = 0;
  bool arrived = false;
  // Runs 8 s on purpose: the walk of about 12 takes a little over 4 s at speed 3, and the frames
  // left over check that the agent stays arrived.
  for (int i = 0; i < 400; ++i) {
    engine().Frame(kStep);
    const glm::vec3 p = agent.transform().position();
    EXPECT_EQ(p, agent.nextPosition());
    ASSERT_FALSE(wall.FootprintContains(p)) << "step " << i;
    widest = std::max(widest, std::abs(p.z));
    const float r = agent.remainingDistance();
    // A small rise is tolerated, as the measured rest may jitter where the agent rounds a corner.
    // The larger ones among these are counted, and only three are allowed over the whole walk.
    EXPECT_LE(r, remaining + 0.02f) << "step " << i;
    if (r > remaining + 1e-4f) ++rises;
    remaining = r;
    // The flag latches at the end of the loop body, so this counts the first arriving frame only.
    // That arrival is not lost again is shown by the check in the next block, which needs the
    // flag's value from earlier frames.
    if (Arrived(agent) && !arrived) ++arrivals;
    if (arrived) {
      EXPECT_TRUE(Arrived(agent)) << "arrival stays, step " << i;
    }
    arrived = arrived || Arrived(agent);
  }
  EXPECT_GT(widest, 3.0f) << "went round the end of the wall";
  EXPECT_EQ(arrivals, 1);
  EXPECT_LE(rises, 3);
  EXPECT_TRUE(agent.hasPath()) << "keeps the reached path";
  EXPECT_LE(agent.remainingDistance(), agent.stoppingDistance);
  EXPECT_LE(Flat(agent.transform().position(), {5.0f, 0.0f, 0.0f}), agent.stoppingDistance + 0.011f);
  EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
  // A dot product of 0.7 allows the heading to be about 45° off the +x axis.
  EXPECT_GT(glm::dot(agent.transform().forward(), glm::vec3(1.0f, 0.0f, 0.0f)), 0.7f) << "faces the way it came";
}

TEST_F(NavigationTest, RemainingDistanceCountsTheWholeOfALongWindingPath) {
  Floor();
  // Each box is 14 long and touches one edge of the floor: the first and third cover z from -10 to
  // 4, the middle one from -4 to 10. Only the opposite end is open, which forces the path to swing
  // from side to side.
  Box({-4.0f, 0.5f, -3.0f}, {0.6f, 1.0f, 14.0f});  // a slalom: round the top, the bottom, the top
  Box({0.0f, 0.5f, 3.0f}, {0.6f, 1.0f, 14.0f});
  Box({4.0f, 0.5f, -3.0f}, {0.6f, 1.0f, 14.0f});
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({-8.0f, 0.0f, 0.0f}, {8.0f, 0.0f, 0.0f}, path));
  ASSERT_GE(path.corners.size(), 6u) << "more corners than the crowd looks ahead";

  NavMeshAgent& agent = Walker({-8.0f, 0.0f, 0.0f});
  ASSERT_TRUE(agent.SetDestination({8.0f, 0.0f, 0.0f}));
  const float total = agent.remainingDistance();
  EXPECT_NEAR(total, path.Length(), 0.05f);
  // The total is measured before the first frame, so every later sum of rest and walked length is
  // compared with the plan. After 20 walked the tolerance below is 0.1 + 0.06 × 20 = 1.3.
  float walked = 0.0f, previous = total;
  glm::vec3 at = agent.nextPosition();
  for (int i = 0; i < 1000 && !Arrived(agent); ++i) {
    engine().Frame(kStep);
    walked += glm::distance(at, agent.nextPosition());
    at = agent.nextPosition();
    const float r = agent.remainingDistance();
    ASSERT_LE(r, previous + 0.02f) << "step " << i;
    // What is left plus what was walked stays the planned length; rounding the corners
    // in wide turns walks a few per cent more.
    ASSERT_NEAR(r + walked, total, 0.1f + 0.06f * walked) << "step " << i;
    previous = r;
  }
  EXPECT_TRUE(Arrived(agent));
}

struct ArrivalCase {
  bool autoBraking;
  float stop;
};

TEST_F(NavigationTest, ArrivalStopsAtTheStoppingDistanceWithOrWithoutBraking) {
  Floor();
  const ArrivalCase cases[] = {{true, 0.0f}, {true, 0.5f}, {false, 0.0f}, {false, 0.5f}};
  const glm::vec3 target(6.0f, 0.0f, 2.0f);
  for (const ArrivalCase& c : cases) {
    SCOPED_TRACE(std::string("autoBraking ") + (c.autoBraking ? "on" : "off") + ", stop " + std::to_string(c.stop));
    // Each case gets its own walker on the same start and target; it is destroyed at the end of
    // the case so that it does not stand in the next one's way.
    NavMeshAgent& agent = Walker({-6.0f, 0.0f, 2.0f}, c.stop);
    agent.autoBraking = c.autoBraking;
    ASSERT_TRUE(agent.SetDestination(target));
    float lastSpeed = 0.0f;
    bool done = false;
    for (int i = 0; i < 500 && !done; ++i) {
      engine().Frame(kStep);
      done = Arrived(agent);
      // Keeps the speed of the last frame before arrival, because the velocity on the arriving
      // frame may already be zero.
      if (!done) lastSpeed = glm::length(agent.velocity());
    }
    ASSERT_TRUE(done);
    const float d = Flat(agent.nextPosition(), target);
    EXPECT_LE(agent.remainingDistance(), c.stop);
    EXPECT_LE(d, c.stop + 0.011f);
    // At speed 3 one frame covers 0.06, so an agent that stops on the first frame within its
    // stopping distance is less than 0.1 past it. For a stopping distance of 0.5 the accepted
    // range is 0.4 to 0.511.
    EXPECT_GE(d, c.stop - 0.1f) << "not much past the stopping point";
    if (c.autoBraking) {
      EXPECT_LT(lastSpeed, 1.2f) << "slowed down before stopping";
    } else {
      EXPECT_GT(lastSpeed, 2.7f) << "full speed up to the stop";
    }
    StepSeconds(0.5);
    EXPECT_LE(Flat(agent.nextPosition(), target), c.stop + 0.011f) << "stays";
    scene().DestroyImmediate(agent.gameObject());
  }
}

TEST_F(NavigationTest, SpeedAndStopSwitchApplyMidWalk) {
  Floor();
  NavMeshAgent& agent = Walker({-8.0f, 0.0f, 0.0f});
  ASSERT_TRUE(agent.SetDestination({8.0f, 0.0f, 0.0f}));
  StepSeconds(1.0);
  EXPECT_NEAR(glm::length(agent.velocity()), 3.0f, 0.05f);
  // Slowing from 3 to 1 at acceleration 8 takes 0.25 s, well inside the half second waited.
  agent.speed = 1.0f;
  StepSeconds(0.5);
  EXPECT_NEAR(glm::length(agent.velocity()), 1.0f, 0.05f);

  // Stopping only holds the agent: path and destination survive, so clearing the flag resumes the
  // walk without a new request.
  agent.isStopped = true;
  StepSeconds(0.5);
  EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
  const glm::vec3 held = agent.transform().position();
  StepSeconds(0.5);
  EXPECT_EQ(agent.transform().position(), held);
  EXPECT_TRUE(agent.hasPath());
  EXPECT_NEAR(agent.destination().x, 8.0f, 0.05f);

  agent.isStopped = false;
  agent.speed = 4.0f;
  EXPECT_TRUE(WalkUntilArrived(agent));
}

TEST_F(NavigationTest, WarpAndResetPathStopTheWalk) {
  Floor();
  Box({0.0f, 0.5f, 0.0f}, {5.0f, 1.0f, 5.0f});
  NavMeshAgent& agent = Walker({-6.0f, 0.0f, 0.0f});
  ASSERT_TRUE(agent.SetDestination({6.0f, 0.0f, 0.0f}));
  StepSeconds(0.5);

  // Done in mid-walk, so that there is a path and a velocity to drop. The target hangs 1 above the
  // floor and is put down onto the mesh. Without a path, the destination reads as the agent's own
  // position.
  ASSERT_TRUE(agent.Warp({5.0f, 1.0f, -5.0f}));
  EXPECT_EQ(agent.transform().position(), agent.nextPosition());
  EXPECT_NEAR(glm::distance(agent.transform().position(), {5.0f, 0.0f, -5.0f}), 0.0f, 0.05f) << "onto the floor";
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(agent.destination(), agent.nextPosition());
  EXPECT_EQ(agent.remainingDistance(), 0.0f);
  EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
  const glm::vec3 warped = agent.transform().position();
  StepSeconds(0.5);
  EXPECT_EQ(agent.transform().position(), warped) << "no momentum carried over";

  // From the centre of the box the mesh is about 2.5 + 0.35 = 2.85 away. A refused warp must leave
  // the agent exactly where it was.
  EXPECT_FALSE(agent.Warp({0.0f, 0.0f, 0.0f})) << "inside the box: no mesh within reach";
  EXPECT_FALSE(agent.Warp({30.0f, 0.0f, 0.0f}));
  EXPECT_EQ(agent.transform().position(), warped);

  ASSERT_TRUE(agent.SetDestination({-6.0f, 0.0f, 4.0f}));
  StepSeconds(0.5);
  // Called while the agent is moving. The position is read right after it and must not change
  // later, so the velocity has to go together with the path.
  agent.ResetPath();
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(agent.remainingDistance(), 0.0f);
  const glm::vec3 reset = agent.transform().position();
  StepSeconds(0.5);
  EXPECT_EQ(agent.transform().position(), reset) << "stopped at once";
  EXPECT_EQ(agent.destination(), reset);
  EXPECT_TRUE(Arrived(agent)) << "nothing left to walk";
}

TEST_F(NavigationTest, WithoutUpdatePositionTheNodeStaysWhileTheAgentWalks) {
  Floor();
  NavMeshAgent& agent = Walker({-6.0f, 0.0f, 0.0f});
  Tick();  // joins the mesh
  agent.updatePosition = false;
  ASSERT_TRUE(agent.SetDestination({6.0f, 0.0f, 0.0f}));
  const glm::vec3 node = agent.transform().position();
  StepSeconds(1.0);
  EXPECT_EQ(agent.transform().position(), node);
  // Getting up to speed costs 3 × 0.375 / 2 = 0.56 of the 3 that a second at full speed covers,
  // which leaves about 2.4.
  EXPECT_GT(agent.nextPosition().x, node.x + 2.0f) << "the simulation went on";

  agent.updatePosition = true;
  Tick();
  EXPECT_EQ(agent.transform().position(), agent.nextPosition()) << "the node catches up with the agent";
  EXPECT_TRUE(WalkUntilArrived(agent));
}

struct DestinationCase {
  const char* where;
  glm::vec3 target;
  bool accepted;
  glm::vec3 end;  // where the path ends, when accepted
};

TEST_F(NavigationTest, DestinationsOffTheMeshSnapToItsNearestPointOrFail) {
  Floor();
  NavMeshSource& box = Box({0.0f, 0.5f, 0.0f}, {2.0f, 1.0f, 2.0f});
  // The mesh begins near 1.35 beside the box and ends near 9.65 at the floor's edge, so both
  // off-mesh targets snap over a short way. The expected ends are rough, hence the 0.25 allowed
  // below. The last two targets are too far from any mesh, one sideways and one upwards.
  const DestinationCase cases[] = {
      {"on the floor", {5.0f, 0.0f, 5.0f}, true, {5.0f, 0.0f, 5.0f}},
      {"above the floor", {5.0f, 1.5f, 5.0f}, true, {5.0f, 0.0f, 5.0f}},
      {"inside the box, near its +x face", {0.8f, 0.0f, 0.0f}, true, {1.4f, 0.0f, 0.0f}},
      {"past the floor's edge", {11.0f, 0.0f, 3.0f}, true, {9.6f, 0.0f, 3.0f}},
      {"far off", {30.0f, 0.0f, 0.0f}, false, {}},
      {"high above", {5.0f, 6.0f, 5.0f}, false, {}},
  };
  NavMeshAgent& agent = Walker({-6.0f, 0.0f, -6.0f});
  for (const DestinationCase& c : cases) {
    SCOPED_TRACE(c.where);
    // Gives every case the same known path first. A refused target must leave it untouched, down
    // to the exact remaining distance.
    ASSERT_TRUE(agent.SetDestination({-6.0f, 0.0f, 6.0f}));
    const float before = agent.remainingDistance();
    EXPECT_EQ(agent.SetDestination(c.target), c.accepted);
    EXPECT_TRUE(agent.hasPath());
    if (c.accepted) {
      EXPECT_LT(Flat(agent.destination(), c.end), 0.25f);
      EXPECT_FALSE(box.FootprintContains(agent.destination()));
    } else {
      EXPECT_NEAR(agent.destination().z, 6.0f, 0.05f) << "the previous path is kept";
      EXPECT_EQ(agent.remainingDistance(), before);
    }
  }
  agent.SetEnabled(false);
  EXPECT_FALSE(agent.SetDestination({5.0f, 0.0f, 5.0f})) << "a disabled agent does not plan";
}

TEST_F(NavigationTest, DisabledAgentsLeaveTheCrowdAndRejoinWhereTheirNodeIs) {
  Floor();
  NavMeshAgent& a = Walker({-5.0f, 0.0f, 0.0f});
  NavMeshAgent& b = Walker({5.0f, 0.0f, 0.0f});
  Tick();
  EXPECT_EQ(world().agentCount(), 2);
  ASSERT_TRUE(a.SetDestination({5.0f, 0.0f, 5.0f}));

  // Deactivating takes effect at once, without a frame, whereas joining again below waits for the
  // next step.
  a.gameObject().SetActive(false);
  EXPECT_EQ(world().agentCount(), 1);
  EXPECT_FALSE(a.isOnNavMesh());
  EXPECT_FALSE(a.hasPath()) << "the path is forgotten";
  // Moves the node while the agent is out of the crowd. On its return it must start from here and
  // not from the spot where it left.
  a.transform().SetPosition({0.0f, 0.0f, -7.0f});
  StepSeconds(0.2);

  a.gameObject().SetActive(true);
  Tick();
  EXPECT_EQ(world().agentCount(), 2);
  EXPECT_TRUE(a.isOnNavMesh());
  EXPECT_LT(glm::distance(a.nextPosition(), {0.0f, 0.0f, -7.0f}), 0.05f);
  EXPECT_FALSE(a.hasPath());
  ASSERT_TRUE(a.SetDestination({0.0f, 0.0f, 7.0f}));
  EXPECT_TRUE(WalkUntilArrived(a));

  scene().DestroyImmediate(b.gameObject());
  EXPECT_EQ(world().agentCount(), 1);
}

TEST_F(NavigationTest, CrowdGrowsPastItsRoomAndKeepsTheWalkersGoing) {
  // Set before Rebuild, and matched by exactly 64 walkers, so that the first batch fills the room
  // and the second has to make it grow.
  world().crowdSettings.initialCapacity = 64;
  Floor(40.0f);
  ASSERT_TRUE(world().Rebuild());
  std::vector<NavMeshAgent*> first;
  for (int i = 0; i < 64; ++i) {
    // A spacing of 0.55 leaves bodies of radius 0.25 just clear of each other, and the parallel
    // goals 30 further along z keep them in separate lanes.
    NavMeshAgent& a = Walker({-18.0f + 0.55f * static_cast<float>(i), 0.0f, -18.0f});
    a.radius = 0.25f;
    first.push_back(&a);
  }
  Tick();
  ASSERT_EQ(world().agentCount(), 64);
  for (NavMeshAgent* a : first) ASSERT_TRUE(a->SetDestination(a->nextPosition() + glm::vec3(0.0f, 0.0f, 30.0f)));
  StepSeconds(1.0);
  std::vector<float> remaining;
  for (NavMeshAgent* a : first) remaining.push_back(a->remainingDistance());

  // The newcomers stand at z = 18, beyond the first group's goals at z = 12, so they do not block
  // the walk being measured.
  for (int i = 0; i < 200; ++i) {
    NavMeshAgent& a = Walker({-18.0f + 0.18f * static_cast<float>(i), 0.0f, 18.0f});
    a.radius = 0.08f;
  }
  Tick();
  EXPECT_EQ(world().agentCount(), 264);
  EXPECT_GE(world().crowdCapacity(), 264);
  StepSeconds(1.0);
  for (size_t i = 0; i < first.size(); ++i) {
    ASSERT_TRUE(first[i]->hasPath());
    // A second at speed 3 covers about 3, so 1.5 leaves room for some jostling but not for walkers
    // that lost their path when the crowd grew.
    EXPECT_LT(first[i]->remainingDistance(), remaining[i] - 1.5f) << "walker " << i << " kept walking";
  }
}

// Agents wider than the crowd was set up for still see each other: none walks through
// another, also once they outnumber the room the neighbour grid had for them.
TEST_F(NavigationTest, AgentsWiderThanTheCrowdsSettingStillKeepApart) {
  // Three times smaller than the radius of 0.9 given to the walkers below. It is set before
  // Rebuild, like the capacity.
  world().crowdSettings.maxAgentRadius = 0.3f;
  world().crowdSettings.initialCapacity = 64;
  Floor(40.0f);
  ASSERT_TRUE(world().Rebuild());
  std::vector<NavMeshAgent*> walkers;
  // Five rows of twelve, 2.5 apart. Two bodies of radius 0.9 need 1.8 between their centres, so no
  // pair overlaps at the start.
  for (int i = 0; i < 60; ++i) {
    const float x = -15.0f + 2.5f * static_cast<float>(i % 12);
    const float z = -15.0f + 2.5f * static_cast<float>(i / 12);
    NavMeshAgent& a = Walker({x, 0.0f, z});
    a.radius = 0.9f;
    walkers.push_back(&a);
  }
  Tick();
  // One shared goal presses the whole group together, which is where agents that overlook each
  // other would run into one another.
  for (NavMeshAgent* a : walkers) ASSERT_TRUE(a->SetDestination({5.0f, 0.0f, 5.0f}));
  float closest = 1e9f;
  for (int step = 0; step < 500; ++step) {
    Tick();
    for (size_t i = 0; i < walkers.size(); ++i) {
      for (size_t j = i + 1; j < walkers.size(); ++j) {
        closest = std::min(closest, Flat(walkers[i]->nextPosition(), walkers[j]->nextPosition()));
      }
    }
  }
  // Touching bodies have their centres 1.8 apart; the limit of 1.2 tolerates some squeezing in the
  // crush but not passing through.
  EXPECT_GT(closest, 1.2f) << "two bodies 0.9 wide overlapped";
}

// Twenty walkers roaming between random spots of a furnished ward, run twice from scratch.
std::vector<glm::vec3> RoamingRun() {
  // Clears static state before the run and again after it, so neither run sees what the other
  // left. The inner block ends the engine's life before the second reset.
  Statics::ResetAll();
  std::vector<glm::vec3> out;
  {
    Engine engine;
    Scene& scene = engine.scene();
    scene.BeginBuild();
    GameObject& floor = scene.CreateObject("Floor");
    floor.transform().SetPosition({0.0f, -0.1f, 0.0f});
    floor.AddComponent<NavMeshSource>().size = {16.0f, 0.2f, 16.0f};
    for (int i = 0; i < 4; ++i) {
      GameObject& o = scene.CreateObject("Shelf");
      o.transform().SetPosition({-4.0f + 8.0f * static_cast<float>(i % 2), 0.5f, -4.0f + 8.0f * static_cast<float>(i / 2)});
      NavMeshSource& s = o.AddComponent<NavMeshSource>();
      s.kind = NavMeshSource::Kind::Obstacle;
      s.size = {2.5f, 1.0f, 1.0f};
    }
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 20; ++i) {
      GameObject& o = scene.CreateObject("Walker");
      o.transform().SetPosition({-6.0f + 0.6f * static_cast<float>(i), 0.0f, 0.0f});
      NavMeshAgent& a = o.AddComponent<NavMeshAgent>();
      a.radius = 0.3f;
      a.speed = 2.5f + 0.05f * static_cast<float>(i);
      a.stoppingDistance = 0.1f;
      agents.push_back(&a);
    }
    scene.EndBuild();
    // Seeded after the scene is built and before the first goal is drawn, so the sequence of goals
    // begins at the same state in both runs.
    Random::InitState(99);
    for (int frame = 0; frame < 300; ++frame) {
      for (NavMeshAgent* a : agents) {
        // An agent with no path passes this test as well, which is how each gets its first goal.
        // All draw from one generator in the order of the list, so a single arrival on a different
        // frame would change the goals that follow.
        if (!a->pathPending() && a->remainingDistance() <= a->stoppingDistance) a->SetDestination(*NavMesh::RandomPoint());
      }
      engine.Frame(1.0 / 60.0);
    }
    for (NavMeshAgent* a : agents) out.push_back(a->transform().position());
  }
  Statics::ResetAll();
  return out;
}

TEST_F(NavigationTest, IdenticalRunsGiveIdenticalPositions) {
  const std::vector<glm::vec3> first = RoamingRun();
  const std::vector<glm::vec3> second = RoamingRun();
  ASSERT_EQ(first.size(), 20u);
  // Compares exactly, without a tolerance: a difference in the last bit of any coordinate fails.
  EXPECT_EQ(first, second);
  float moved = 0.0f;
  for (size_t i = 0; i < first.size(); ++i) moved += Flat(first[i], {-6.0f + 0.6f * static_cast<float>(i), 0.0f, 0.0f});
  // Asks for an average of 2 per walker, since two runs in which nobody moved would also be
  // identical.
  EXPECT_GT(moved, 20.0f * 2.0f) << "they did roam";
}

TEST_F(NavigationTest, RebuildKeepsWalkersOnTheirWay) {
  Floor();
  NavMeshAgent& agent = Walker({-6.0f, 0.0f, 0.0f});
  ASSERT_TRUE(agent.SetDestination({6.0f, 0.0f, 0.0f}));
  StepSeconds(0.5);
  // After half a second the walker is still near x = -5, well short of the wall's face at -0.5, so
  // it is not caught inside the new obstacle.
  NavMeshSource& wall = Box({0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 8.0f});  // moved in while it walks
  ASSERT_TRUE(world().Rebuild());
  EXPECT_TRUE(agent.hasPath());
  EXPECT_GT(agent.remainingDistance(), 10.0f) << "re-planned round the new wall";
  // The footprint check on each frame shows that the walker follows the new plan; the line planned
  // before the wall came would lead straight through it.
  for (int i = 0; i < 600 && !Arrived(agent); ++i) {
    engine().Frame(kStep);
    ASSERT_FALSE(wall.FootprintContains(agent.nextPosition()));
  }
  EXPECT_TRUE(Arrived(agent));
}

}  // namespace
}  // namespace clinic::test
