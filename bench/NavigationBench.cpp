// Navigation costs: the crowd of 200 walkers through the engine, the same crowd driven
// directly through the navigation library, 200 and 1000 walkers on larger floors, and the
// bake of a 40 × 40 room.
#include <benchmark/benchmark.h>

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/scene/AssetRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavMeshWorld.h"
#include "platform/base/Random.h"
#include "platform/base/Statics.h"
#include "platform/time/Time.h"

namespace clinic {
namespace {

constexpr int kAgents = 200;
constexpr int kWarmupSteps = 150;  // spread the crowd out before measuring
// The larger crowds take longer to settle: their cost climbs while walkers gather in the
// middle of the floor and queue round the furniture, for about 20 s of game.
constexpr int kScaledWarmupSteps = 1000;
constexpr uint64_t kSeed = 7;
constexpr float kRadius = 0.35f, kSpeed = 2.8f, kAcceleration = 8.0f, kStop = 0.15f, kHeight = 1.8f;

// A 40 × 40 ward floor with 30 pieces of furniture: beds, shelves, desks and round pots,
// in a 6 × 5 grid with a little play in place, size and turn.
void BuildRoom(Scene& scene) {
  GameObject& floor = scene.CreateObject("Floor");
  floor.transform().SetPosition({0.0f, -0.1f, 0.0f});
  NavMeshSource& f = floor.AddComponent<NavMeshSource>();
  f.size = {40.0f, 0.2f, 40.0f};
  Random::InitState(kSeed);
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 6; ++col) {
      GameObject& o = scene.CreateObject("Furniture");
      const float x = -15.0f + 6.0f * static_cast<float>(col) + Random::Range(-1.0f, 1.0f);
      const float z = -14.0f + 7.0f * static_cast<float>(row) + Random::Range(-1.0f, 1.0f);
      o.transform().SetPosition({x, 0.5f, z});
      o.transform().SetEulerAngles({0.0f, Random::Range(0.0f, 90.0f), 0.0f});
      NavMeshSource& s = o.AddComponent<NavMeshSource>();
      s.kind = NavMeshSource::Kind::Obstacle;
      if ((row + col) % 5 == 4) {
        s.shape = NavMeshSource::Shape::Cylinder;
        s.radius = Random::Range(0.4f, 0.8f);
        s.size = {0.0f, 1.0f, 0.0f};
      } else {
        s.size = {Random::Range(1.0f, 3.0f), 1.0f, Random::Range(0.8f, 2.0f)};
      }
    }
  }
}

// The game's way of keeping a walker busy: when it has arrived, pick another spot.
class Wanderer : public ComponentOf<Wanderer> {
 public:
  static inline long trips = 0;
  void FixedUpdate() override {
    NavMeshAgent* agent = GetComponent<NavMeshAgent>();
    if (agent->pathPending() || agent->remainingDistance() > agent->stoppingDistance) return;
    if (auto p = NavMesh::RandomPoint()) trips += agent->SetDestination(*p) ? 1 : 0;
  }
};

struct BenchEngine {
  BenchEngine() {
    Statics::ResetAll();
    AssetRegistry::Instance().Clear();
    engine = std::make_unique<Engine>();
  }
  ~BenchEngine() {
    engine.reset();
    AssetRegistry::Instance().Clear();
    Statics::ResetAll();
  }
  std::unique_ptr<Engine> engine;
};

// A walker of the benchmarks' crowd at `p`, wandering from random point to random point.
void AddWanderer(Engine& engine, const glm::vec3& p) {
    GameObject& o = engine.scene().CreateObject("Walker");
    o.transform().SetPosition(p);
    NavMeshAgent& a = o.AddComponent<NavMeshAgent>();
    a.radius = kRadius;
    a.height = kHeight;
    a.speed = kSpeed;
    a.acceleration = kAcceleration;
    a.stoppingDistance = kStop;
    o.AddComponent<Wanderer>();
}

// Lets the crowd settle for `warmupSteps`, then times one frame (one physics step) per
// iteration, with the steps per frame, the new trips per step and the crowd's size.
void RunCrowd(benchmark::State& state, Engine& engine, const NavMeshWorld& world, int warmupSteps) {
  Random::InitState(kSeed + 2);
  for (int i = 0; i < warmupSteps; ++i) engine.Frame(Time::fixedDeltaTime());
  int steps = 0;
  engine.OnPhysicsStep.Add([&steps] { ++steps; });
  Wanderer::trips = 0;
  for (auto _ : state) engine.Frame(Time::fixedDeltaTime());
  state.counters["steps_per_frame"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
  state.counters["trips_per_step"] = static_cast<double>(Wanderer::trips) / static_cast<double>(steps);
  state.counters["agents"] = world.agentCount();
}

std::vector<glm::vec3> StartPoints() {
  std::vector<glm::vec3> points;
  Random::InitState(kSeed + 1);
  for (int i = 0; i < kAgents; ++i) points.push_back(*NavMesh::RandomPoint());
  return points;
}

// (a) 200 agents through the engine: one frame of 0.02 s is one physics step (the
// walkers' FixedUpdate, the crowd, the nodes).
void BM_NavCrowdEngine(benchmark::State& state) {
  BenchEngine bench;
  Engine& engine = *bench.engine;
  engine.SetSceneList({{"Ward", [](Scene& scene) { BuildRoom(scene); }}});
  engine.LoadScene(0);
  NavMeshWorld& world = engine.Subsystem<NavMeshWorld>();
  const std::vector<glm::vec3> starts = StartPoints();
  for (const glm::vec3& p : starts) AddWanderer(engine, p);
  RunCrowd(state, engine, world, kWarmupSteps);
  // How well the crowd flows: mean speed, and walkers with a path going slower than a stroll.
  double speedSum = 0.0;
  int stalled = 0;
  for (NavMeshAgent* a : engine.scene().FindObjectsOfType<NavMeshAgent>()) {
    const glm::vec3 v = a->velocity();
    const double speed = std::sqrt(v.x * v.x + v.z * v.z);
    speedSum += speed;
    if (a->hasPath() && a->remainingDistance() > 1.0f && speed < 0.5) ++stalled;
  }
  state.counters["mean_speed"] = speedSum / kAgents;
  state.counters["stalled"] = stalled;
}
BENCHMARK(BM_NavCrowdEngine)->Unit(benchmark::kMicrosecond);

// A square floor of `side` units with a piece of furniture (a box or a round pot) every
// 8 units in a grid, with a little play in place, size and turn.
void BuildFloor(Scene& scene, float side) {
  GameObject& floor = scene.CreateObject("Floor");
  floor.transform().SetPosition({0.0f, -0.1f, 0.0f});
  floor.AddComponent<NavMeshSource>().size = {side, 0.2f, side};
  Random::InitState(kSeed);
  const int cells = std::max(1, static_cast<int>(side / 8.0f));
  const float pitch = side / static_cast<float>(cells);
  for (int row = 0; row < cells; ++row) {
    for (int col = 0; col < cells; ++col) {
      GameObject& o = scene.CreateObject("Furniture");
      const float x = -0.5f * side + pitch * (static_cast<float>(col) + 0.5f) + Random::Range(-1.0f, 1.0f);
      const float z = -0.5f * side + pitch * (static_cast<float>(row) + 0.5f) + Random::Range(-1.0f, 1.0f);
      o.transform().SetPosition({x, 0.5f, z});
      o.transform().SetEulerAngles({0.0f, Random::Range(0.0f, 90.0f), 0.0f});
      NavMeshSource& s = o.AddComponent<NavMeshSource>();
      s.kind = NavMeshSource::Kind::Obstacle;
      if ((row + col) % 4 == 3) {
        s.shape = NavMeshSource::Shape::Cylinder;
        s.radius = Random::Range(0.4f, 0.8f);
        s.size = {0.0f, 1.0f, 0.0f};
      } else {
        s.size = {Random::Range(1.0f, 3.0f), 1.0f, Random::Range(0.8f, 2.0f)};
      }
    }
  }
}

// (a') The crowd at the game's scale: `agents` walkers on a floor of `side` × `side`, each
// walking to a random point of the mesh and picking the next on arrival. One frame of the
// headless game (one physics step: the walkers' FixedUpdate, the crowd, the nodes) per
// iteration, over a fixed 500 steps once the crowd has settled. Besides the cost it
// reports how well the crowd walks: the mean speed (of 2.8), walkers with a path crawling
// slower than 0.5, and pairs standing closer than 80 % of their two radii (overlapping).
void BM_NavCrowdScaled(benchmark::State& state) {
  const int agents = static_cast<int>(state.range(0));
  const float side = static_cast<float>(state.range(1));
  BenchEngine bench;
  Engine& engine = *bench.engine;
  engine.SetSceneList({{"Floor", [side](Scene& scene) { BuildFloor(scene, side); }}});
  engine.LoadScene(0);
  NavMeshWorld& world = engine.Subsystem<NavMeshWorld>();
  Random::InitState(kSeed + 1);
  for (int i = 0; i < agents; ++i) AddWanderer(engine, *NavMesh::RandomPoint());
  RunCrowd(state, engine, world, kScaledWarmupSteps);
  state.counters["polygons"] = world.polygonCount();
  const std::vector<NavMeshAgent*> all = engine.scene().FindObjectsOfType<NavMeshAgent>();
  double speedSum = 0.0;
  int stalled = 0, overlapping = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    const glm::vec3 v = all[i]->velocity();
    const double speed = std::sqrt(v.x * v.x + v.z * v.z);
    speedSum += speed;
    if (all[i]->hasPath() && all[i]->remainingDistance() > 1.0f && speed < 0.5) ++stalled;
    const glm::vec3 p = all[i]->nextPosition();
    for (size_t j = i + 1; j < all.size(); ++j) {
      const glm::vec3 q = all[j]->nextPosition();
      const float dx = p.x - q.x, dz = p.z - q.z;
      if (dx * dx + dz * dz < (1.6f * kRadius) * (1.6f * kRadius)) ++overlapping;
    }
  }
  state.counters["mean_speed"] = speedSum / static_cast<double>(std::max<size_t>(all.size(), 1));
  state.counters["stalled"] = stalled;
  state.counters["overlapping"] = overlapping;
}
BENCHMARK(BM_NavCrowdScaled)
    ->ArgNames({"agents", "side"})
    ->Args({200, 60})
    ->Args({1000, 60})
    ->Args({1000, 100})
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);

// The same crowd driven straight through the library: the mesh the engine baked, the same
// crowd settings and start points, and the same immediate path planning on arrival.
class DirectCrowd {
 public:
  DirectCrowd(const std::vector<unsigned char>& meshData, const NavMeshWorld::CrowdSettings& cs, bool libraryAvoidance,
              bool queuedPaths)
      : queued_(queuedPaths) {
    auto* data = static_cast<unsigned char*>(dtAlloc(meshData.size(), DT_ALLOC_PERM));
    std::memcpy(data, meshData.data(), meshData.size());
    mesh_ = dtAllocNavMesh();
    mesh_->init(data, static_cast<int>(meshData.size()), DT_TILE_FREE_DATA);
    query_ = dtAllocNavMeshQuery();
    query_->init(mesh_, 4096);
    crowd_ = dtAllocCrowd();
    crowd_->init(256, cs.maxAgentRadius, mesh_);
    if (!libraryAvoidance) {
      dtObstacleAvoidanceParams p = *crowd_->getObstacleAvoidanceParams(0);
      p.adaptiveDivs = static_cast<unsigned char>(cs.avoidanceDivisions);
      p.adaptiveRings = static_cast<unsigned char>(cs.avoidanceRings);
      p.adaptiveDepth = static_cast<unsigned char>(cs.avoidanceDepth);
      p.horizTime = cs.avoidanceHorizon;
      crowd_->setObstacleAvoidanceParams(0, &p);
    }
    std::memset(&params_, 0, sizeof(params_));
    params_.radius = kRadius;
    params_.height = kHeight;
    params_.maxAcceleration = kAcceleration;
    params_.maxSpeed = kSpeed;
    params_.collisionQueryRange = kRadius * cs.neighbourRange;
    params_.pathOptimizationRange = kRadius * 30.0f;
    params_.separationWeight = cs.separationWeight;
    params_.updateFlags = DT_CROWD_OBSTACLE_AVOIDANCE;
    if (cs.anticipateTurns) params_.updateFlags |= DT_CROWD_ANTICIPATE_TURNS;
    if (cs.separationWeight > 0.0f) params_.updateFlags |= DT_CROWD_SEPARATION;
    if (cs.visibilityShortcut) params_.updateFlags |= DT_CROWD_OPTIMIZE_VIS;
    if (cs.topologyShortcut) params_.updateFlags |= DT_CROWD_OPTIMIZE_TOPO;
    if (libraryAvoidance) {  // the library's usual set-up: 12 radii and the visibility shortcut
      params_.collisionQueryRange = kRadius * 12.0f;
      params_.updateFlags |= DT_CROWD_OPTIMIZE_VIS;
    }
    filter_.setIncludeFlags(0xffff);
    path_.resize(255);
  }
  ~DirectCrowd() {
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
  }

  void Add(const glm::vec3& p) {
    const float pos[3] = {p.x, p.y, p.z};
    const int index = crowd_->addAgent(pos, &params_);
    targets_.resize(static_cast<size_t>(index + 1), p);
  }

  long trips = 0;

  void Quality(benchmark::State& state) const {
    double speedSum = 0.0;
    int stalled = 0;
    for (int i = 0; i < static_cast<int>(targets_.size()); ++i) {
      const dtCrowdAgent* ag = crowd_->getAgent(i);
      const double speed = std::sqrt(ag->vel[0] * ag->vel[0] + ag->vel[2] * ag->vel[2]);
      speedSum += speed;
      const glm::vec3& t = targets_[static_cast<size_t>(i)];
      const float dx = ag->npos[0] - t.x, dz = ag->npos[2] - t.z;
      if (dx * dx + dz * dz > 1.0f && speed < 0.5) ++stalled;
    }
    state.counters["mean_speed"] = speedSum / static_cast<double>(targets_.size());
    state.counters["stalled"] = stalled;
  }

  void Step(float dt) {
    for (int i = 0; i < static_cast<int>(targets_.size()); ++i) {
      const dtCrowdAgent* ag = crowd_->getAgent(i);
      const glm::vec3& t = targets_[static_cast<size_t>(i)];
      const float dx = ag->npos[0] - t.x, dz = ag->npos[2] - t.z;
      if (dx * dx + dz * dz <= kStop * kStop) Retarget(i);
    }
    crowd_->update(dt, nullptr);
  }

 private:
  void Retarget(int i) {
    dtPolyRef ref = 0;
    float p[3];
    if (dtStatusFailed(query_->findRandomPoint(&filter_, &Random::Value01Exclusive, &ref, p))) return;
    targets_[static_cast<size_t>(i)] = glm::vec3(p[0], p[1], p[2]);
    ++trips;
    if (queued_) {
      crowd_->requestMoveTarget(i, ref, p);
      return;
    }
    dtCrowdAgent* ag = crowd_->getEditableAgent(i);
    int n = 0;
    query_->findPath(ag->corridor.getFirstPoly(), ref, ag->npos, p, &filter_, path_.data(), &n, 255);
    if (n == 0) return;
    float straight[3 * 16];
    unsigned char flags[16];
    dtPolyRef refs[16];
    int corners = 0;
    query_->findStraightPath(ag->npos, p, path_.data(), n, straight, flags, refs, &corners, 16);
    ag->corridor.setCorridor(p, path_.data(), n);
    ag->boundary.reset();
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->targetRef = path_[static_cast<size_t>(n - 1)];
    dtVcopy(ag->targetPos, p);
    ag->targetReplan = false;
    ag->targetReplanTime = 0.0f;
  }

  bool queued_;
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  dtCrowd* crowd_ = nullptr;
  dtCrowdAgentParams params_;
  dtQueryFilter filter_;
  std::vector<dtPolyRef> path_;
  std::vector<glm::vec3> targets_;
};

// (b) The crowd through the library alone. library_avoidance 0: the engine's crowd
// settings; 1: the library's usual ones (avoidance 7 divisions, 2 rings, depth 5; 12
// radii; visibility shortcut). queued 0: paths planned at once, as the engine does; 1:
// queued in the crowd's own path queue (10 search steps a step for the whole crowd).
void BM_NavCrowdDirect(benchmark::State& state) {
  const bool libraryAvoidance = state.range(0) != 0;
  const bool queued = state.range(1) != 0;
  std::vector<unsigned char> meshData;
  std::vector<glm::vec3> starts;
  NavMeshWorld::CrowdSettings settings;
  {
    BenchEngine bench;
    bench.engine->SetSceneList({{"Ward", [](Scene& scene) { BuildRoom(scene); }}});
    bench.engine->LoadScene(0);
    NavMeshWorld& world = bench.engine->Subsystem<NavMeshWorld>();
    world.CopyMeshData(meshData);
    settings = world.crowdSettings;
    starts = StartPoints();
  }
  DirectCrowd crowd(meshData, settings, libraryAvoidance, queued);
  for (const glm::vec3& p : starts) crowd.Add(p);
  Random::InitState(kSeed + 2);
  const float dt = 0.02f;
  for (int i = 0; i < kWarmupSteps; ++i) crowd.Step(dt);
  crowd.trips = 0;
  for (auto _ : state) crowd.Step(dt);
  state.counters["trips_per_step"] = static_cast<double>(crowd.trips) / static_cast<double>(state.iterations());
  crowd.Quality(state);
  Statics::ResetAll();
}
BENCHMARK(BM_NavCrowdDirect)
    ->ArgNames({"library_avoidance", "queued"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond);

// (c) Baking the 40 × 40 room with 30 pieces of furniture at the default cell size.
void BM_NavMeshBake(benchmark::State& state) {
  BenchEngine bench;
  Engine& engine = *bench.engine;
  engine.SetSceneList({{"Ward", [](Scene& scene) { BuildRoom(scene); }}});
  engine.LoadScene(0);
  NavMeshWorld& world = engine.Subsystem<NavMeshWorld>();
  world.buildSettings.cellSize = static_cast<float>(state.range(0)) / 100.0f;
  for (auto _ : state) benchmark::DoNotOptimize(world.Rebuild());
  state.counters["polygons"] = world.polygonCount();
}
BENCHMARK(BM_NavMeshBake)->ArgName("cell_cm")->Arg(20)->Arg(15)->Unit(benchmark::kMillisecond);

// One path across the room.
void BM_NavMeshCalculatePath(benchmark::State& state) {
  BenchEngine bench;
  Engine& engine = *bench.engine;
  engine.SetSceneList({{"Ward", [](Scene& scene) { BuildRoom(scene); }}});
  engine.LoadScene(0);
  NavMeshPath path;
  for (auto _ : state) {
    NavMesh::CalculatePath({-18.0f, 0.0f, -18.0f}, {18.0f, 0.0f, 18.0f}, path);
    benchmark::DoNotOptimize(path.corners.data());
  }
  state.counters["corners"] = static_cast<double>(path.corners.size());
}
BENCHMARK(BM_NavMeshCalculatePath)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace clinic
