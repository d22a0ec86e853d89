#include "platform/navigation/NavMeshWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourNode.h>
#include <Recast.h>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Maths.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/base/Random.h"
#include "platform/time/Time.h"
#include "platform/scene/Transform.h"

namespace clinic {
namespace {

constexpr unsigned short kWalkableFlag = 1;  // the default filter skips polygons with flags 0
constexpr int kMaxPathPolys = 255;           // the crowd's corridors hold 256
constexpr int kMaxCorners = 256;
constexpr size_t kReservedCorners = 32;
constexpr int kQueryNodes = 4096;
constexpr float kSearchAcross = 2.0f;        // how far across path ends and agents snap to the mesh
constexpr float kArriveTolerance = 0.01f;
constexpr float kSameCorner = 1e-6f;         // squared distance under which two corners are one

glm::vec3 Vec(const float* p) { return glm::vec3(p[0], p[1], p[2]); }
void Put(float* out, const glm::vec3& v) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
float Dist2D(const glm::vec3& a, const glm::vec3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}
float Dot2D(const glm::vec3& a, const glm::vec3& b) { return a.x * b.x + a.z * b.z; }

// Owners of the bake's intermediate products.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

struct ObstacleShape {
  std::vector<glm::vec3> polygon;
  float bottom = 0.0f, top = 0.0f;
};

// Bakes one tile of mesh data from the floors' triangles and the obstacles' cut-outs.
// Returns the data (for dtNavMesh to own, or to free with dtFree) or nullptr.
unsigned char* Bake(const NavMeshWorld::BuildSettings& s, const std::vector<float>& verts, const std::vector<int>& tris,
                    const std::vector<ObstacleShape>& obstacles, int& dataSize) {
  dataSize = 0;
  const int nverts = static_cast<int>(verts.size() / 3);
  const int ntris = static_cast<int>(tris.size() / 3);
  if (ntris == 0) return nullptr;

  rcConfig cfg;
  std::memset(&cfg, 0, sizeof(cfg));
  cfg.cs = std::max(s.cellSize, 0.01f);
  cfg.ch = std::max(s.cellHeight, 0.01f);
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
  cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch)));
  cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(s.agentRadius / cfg.cs)));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = static_cast<int>(s.minIslandArea / (cfg.cs * cfg.cs));
  cfg.mergeRegionArea = 400;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
  // Heights are kept in whole cells and floors are rounded up to the next one. Floors a
  // whole number of cells above the lowest point (the usual case: everything on one
  // grid) come out exact: the grid starts one cell below the lowest point and the floors
  // are lowered by a hair before they are voxelised, so that rounding errors of the
  // division do not lift them by a cell.
  cfg.bmin[1] -= cfg.ch;
  cfg.bmax[1] += s.agentHeight;  // room above the highest floor for the clearance test
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (cfg.width <= 0 || cfg.height <= 0) return nullptr;

  rcContext ctx(false);
  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    return nullptr;
  }
  std::vector<float> lowered(verts);
  for (size_t i = 1; i < lowered.size(); i += 3) lowered[i] -= 1e-3f * cfg.ch;
  std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, lowered.data(), nverts, tris.data(), ntris, areas.data());
  if (!rcRasterizeTriangles(&ctx, lowered.data(), nverts, tris.data(), areas.data(), ntris, *solid, cfg.walkableClimb)) {
    return nullptr;
  }
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return nullptr;
  solid.reset();

  // Cut the obstacles out before eroding, so that the erosion keeps the radius around them.
  std::vector<float> poly;
  for (const ObstacleShape& o : obstacles) {
    poly.clear();
    for (const glm::vec3& p : o.polygon) {
      poly.push_back(p.x);
      poly.push_back(o.bottom);
      poly.push_back(p.z);
    }
    rcMarkConvexPolyArea(&ctx, poly.data(), static_cast<int>(o.polygon.size()), o.bottom - s.agentHeight, o.top,
                         RC_NULL_AREA, *chf);
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return nullptr;
  if (!rcBuildDistanceField(&ctx, *chf)) return nullptr;
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;

  std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) return nullptr;
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) return nullptr;
  if (pmesh->npolys == 0) return nullptr;
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    return nullptr;
  }

  // The detail pass lifts the heights it samples inside polygons by one cell (the
  // polygons' own corners are not lifted); put them back on the floor.
  for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[3 * i + 1] -= cfg.ch;

  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

  dtNavMeshCreateParams params;
  std::memset(&params, 0, sizeof(params));
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) return nullptr;
  return data;
}

dtCrowdAgentParams ParamsFor(const NavMeshAgent& a, float speed, const NavMeshWorld::CrowdSettings& cs, bool avoid) {
  dtCrowdAgentParams p;
  std::memset(&p, 0, sizeof(p));
  p.radius = std::max(a.radius, 0.01f);
  p.height = std::max(a.height, 0.01f);
  p.maxAcceleration = std::max(a.acceleration, 0.0f);
  p.maxSpeed = std::max(speed, 0.0f);
  p.collisionQueryRange = p.radius * std::max(cs.neighbourRange, 1.0f);
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = cs.separationWeight;
  unsigned char flags = avoid ? DT_CROWD_OBSTACLE_AVOIDANCE : 0;
  if (cs.anticipateTurns) flags |= DT_CROWD_ANTICIPATE_TURNS;
  if (cs.separationWeight > 0.0f) flags |= DT_CROWD_SEPARATION;
  if (cs.visibilityShortcut) flags |= DT_CROWD_OPTIMIZE_VIS;
  if (cs.topologyShortcut) flags |= DT_CROWD_OPTIMIZE_TOPO;
  p.updateFlags = flags;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  return p;
}

// `maxRadius` sizes the neighbour grid: its cells are three times as wide, and its room
// holds four cells per agent, so no agent may be wider.
dtCrowd* MakeCrowd(dtNavMesh* mesh, int capacity, float maxRadius, const NavMeshWorld::CrowdSettings& cs) {
  dtCrowd* crowd = dtAllocCrowd();
  if (!crowd) return nullptr;
  if (!crowd->init(capacity, maxRadius, mesh)) {
    dtFreeCrowd(crowd);
    return nullptr;
  }
  dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(0);
  // Odd only: the library's adaptive sampling leaves a pattern point unwritten for even ones.
  const int divisions = std::clamp(cs.avoidanceDivisions, 1, 31) | 1;
  p.adaptiveDivs = static_cast<unsigned char>(divisions);
  p.adaptiveRings = static_cast<unsigned char>(std::clamp(cs.avoidanceRings, 1, 4));
  p.adaptiveDepth = static_cast<unsigned char>(std::clamp(cs.avoidanceDepth, 1, 10));
  p.horizTime = std::max(cs.avoidanceHorizon, 0.1f);
  crowd->setObstacleAvoidanceParams(0, &p);
  return crowd;
}

// Carries an agent's crowd state over to a slot of another crowd.
void CopyAgentState(const dtCrowdAgent& from, dtCrowdAgent& to) {
  to.corridor.setCorridor(from.corridor.getTarget(), from.corridor.getPath(), from.corridor.getPathCount());
  dtVcopy(to.npos, from.npos);
  to.state = from.state;
  to.partial = from.partial;
  to.topologyOptTime = from.topologyOptTime;
  to.desiredSpeed = from.desiredSpeed;
  dtVcopy(to.dvel, from.dvel);
  dtVcopy(to.nvel, from.nvel);
  dtVcopy(to.vel, from.vel);
  std::memcpy(to.cornerVerts, from.cornerVerts, sizeof(from.cornerVerts));
  std::memcpy(to.cornerFlags, from.cornerFlags, sizeof(from.cornerFlags));
  std::memcpy(to.cornerPolys, from.cornerPolys, sizeof(from.cornerPolys));
  to.ncorners = from.ncorners;
  to.targetState = from.targetState;
  to.targetRef = from.targetRef;
  dtVcopy(to.targetPos, from.targetPos);
  to.targetPathqRef = DT_PATHQ_INVALID;
  to.targetReplan = from.targetReplan;
  to.targetReplanTime = from.targetReplanTime;
  // A request waiting in the old crowd's path queue starts over in the new one.
  if (to.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) to.targetState = DT_CROWDAGENT_TARGET_REQUESTING;
}

void StandStill(dtCrowdAgent& ag) {
  dtVset(ag.dvel, 0, 0, 0);
  dtVset(ag.nvel, 0, 0, 0);
  dtVset(ag.vel, 0, 0, 0);
  ag.desiredSpeed = 0.0f;
}

void FillTails(const std::vector<glm::vec3>& corners, std::vector<float>& tail) {
  tail.assign(corners.size(), 0.0f);
  for (size_t i = corners.size(); i-- > 1;) tail[i - 1] = tail[i] + glm::distance(corners[i - 1], corners[i]);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The library's state and the per-agent simulation.

struct NavMeshWorld::Impl {
  explicit Impl(NavMeshWorld& w) : world(w) {
    filter.setIncludeFlags(0xffff);
    filter.setExcludeFlags(0);
    planned.reserve(kMaxCorners);
  }
  ~Impl() { FreeAll(); }

  NavMeshWorld& world;
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  int capacity = 0;
  float crowdRadius = 0.0f;  // the widest agent the crowd's neighbour grid holds
  int polygons = 0;
  dtQueryFilter filter;
  float halfExtents[3] = {kSearchAcross, 2.0f, kSearchAcross};

  // Scratch, reused by every query and step.
  std::vector<dtPolyRef> path = std::vector<dtPolyRef>(kMaxPathPolys);
  std::vector<float> straight = std::vector<float>(3 * kMaxCorners);
  std::vector<unsigned char> straightFlags = std::vector<unsigned char>(kMaxCorners);
  std::vector<dtPolyRef> straightRefs = std::vector<dtPolyRef>(kMaxCorners);
  std::vector<glm::vec3> planned;
  std::vector<NavMeshAgent*> live;

  void FreeCrowd() {
    dtFreeCrowd(crowd);
    crowd = nullptr;
    capacity = 0;
  }
  void FreeAll() {
    FreeCrowd();
    dtFreeNavMeshQuery(query);
    query = nullptr;
    dtFreeNavMesh(mesh);  // frees the tile data with it
    mesh = nullptr;
    polygons = 0;
  }

  // ---- Queries ----

  // The mesh point nearest to p within the search box, or 0.
  dtPolyRef Nearest(const glm::vec3& p, glm::vec3& out) const {
    float c[3], n[3];
    Put(c, p);
    dtPolyRef ref = 0;
    if (dtStatusFailed(query->findNearestPoly(c, halfExtents, &filter, &ref, n)) || ref == 0) return 0;
    // The search returns the nearest point of any polygon touching the box, which may lie
    // outside it.
    const glm::vec3 found = Vec(n);
    if (Dist2D(found, p) > halfExtents[0] || std::abs(found.y - p.y) > halfExtents[1]) return 0;
    out = found;
    return ref;
  }

  void StraightPath(const float* start, const float* end, const dtPolyRef* polys, int n,
                    std::vector<glm::vec3>& corners) {
    corners.clear();
    int count = 0;
    query->findStraightPath(start, end, polys, n, straight.data(), straightFlags.data(), straightRefs.data(), &count,
                            kMaxCorners);
    for (int i = 0; i < count; ++i) corners.push_back(Vec(&straight[static_cast<size_t>(3 * i)]));
    if (corners.empty()) {
      corners.push_back(Vec(start));
      corners.push_back(Vec(end));
    }
  }

  // Plans from (startRef, start) to the mesh point nearest to `target`: the polygons into
  // `path`, the corners into `corners`, the end actually reached into `end`. Returns the
  // polygon count (0: no path).
  int Plan(dtPolyRef startRef, const glm::vec3& start, const glm::vec3& target, std::vector<glm::vec3>& corners,
           glm::vec3& end, bool& partial) {
    partial = false;
    glm::vec3 endPos;
    const dtPolyRef endRef = Nearest(target, endPos);
    if (endRef == 0 || startRef == 0) return 0;
    float s[3], e[3];
    Put(s, start);
    Put(e, endPos);
    int n = 0;
    const dtStatus status = query->findPath(startRef, endRef, s, e, &filter, path.data(), &n, kMaxPathPolys);
    if (dtStatusFailed(status) || n == 0) return 0;
    const dtPolyRef last = path[static_cast<size_t>(n - 1)];
    if (last != endRef) {
      partial = true;
      // The search gives up at the polygon it guessed nearest to the end (by its portal
      // midpoints), which can be metres off: look over every polygon it reached for the
      // point nearest to the end, and plan the way there.
      float closest[3];
      if (dtStatusFailed(query->closestPointOnPoly(last, e, closest, nullptr))) return 0;
      dtPolyRef best = last;
      float bestDist = dtVdistSqr(closest, e);
      const dtNodePool* pool = query->getNodePool();
      for (int i = 1; pool && i <= pool->getNodeCount(); ++i) {
        const dtNode* node = pool->getNodeAtIdx(static_cast<unsigned int>(i));
        if (!node || node->id == 0 || node->id == best) continue;
        float p[3];
        if (dtStatusFailed(query->closestPointOnPoly(node->id, e, p, nullptr))) continue;
        const float d = dtVdistSqr(p, e);
        if (d < bestDist - 1e-6f) {
          bestDist = d;
          best = node->id;
          dtVcopy(closest, p);
        }
      }
      dtVcopy(e, closest);
      if (best != last) {
        n = 0;
        if (dtStatusFailed(query->findPath(startRef, best, s, e, &filter, path.data(), &n, kMaxPathPolys)) || n == 0) {
          return 0;
        }
      }
    }
    end = Vec(e);
    StraightPath(s, e, path.data(), n, corners);
    return n;
  }

  // ---- Agents ----

  const CrowdSettings& crowdSettings() const { return world.crowdSettings; }

  dtCrowdAgent* AgentOf(const NavMeshAgent& a) const {
    return a.rt_.crowdIndex >= 0 && crowd ? crowd->getEditableAgent(a.rt_.crowdIndex) : nullptr;
  }

  static float EffectiveSpeed(const NavMeshAgent& a) { return a.isStopped ? 0.0f : std::max(a.speed, 0.0f); }

  // Whether the agent steers round the others this step: only while it walks, and (unless
  // the settings say always) only when it had a neighbour within range at the last step.
  bool Avoids(const NavMeshAgent& a) const {
    const NavMeshAgent::Phase phase = a.rt_.phase;
    if (phase != NavMeshAgent::Phase::Walking && phase != NavMeshAgent::Phase::Approach) return false;
    if (!crowdSettings().avoidOnlyNearOthers) return true;
    const dtCrowdAgent* ag = AgentOf(a);
    return ag && ag->nneis > 0;
  }

  void SendParams(NavMeshAgent& a, bool force) {
    NavMeshAgent::State& rt = a.rt_;
    const float speed = EffectiveSpeed(a);
    const bool avoid = Avoids(a);
    if (!force && rt.sentSpeed == speed && rt.sentAcceleration == a.acceleration && rt.sentRadius == a.radius &&
        rt.sentHeight == a.height && rt.sentAvoid == avoid) {
      return;
    }
    if (RadiusFor(a) > crowdRadius && !Remake(capacity, RadiusFor(a))) return;
    const dtCrowdAgentParams p = ParamsFor(a, speed, crowdSettings(), avoid);
    crowd->updateAgentParameters(rt.crowdIndex, &p);
    rt.sentSpeed = speed;
    rt.sentAcceleration = a.acceleration;
    rt.sentRadius = a.radius;
    rt.sentHeight = a.height;
    rt.sentAvoid = avoid;
  }

  static void PlaceNode(NavMeshAgent& a, const glm::vec3& p) {
    if (a.updatePosition) a.transform().SetPosition(p);
  }

  // Moves a crowd agent to a mesh point at once, standing still, without a target.
  void Teleport(int index, dtPolyRef ref, const glm::vec3& p) {
    dtCrowdAgent& ag = *crowd->getEditableAgent(index);
    float pos[3];
    Put(pos, p);
    ag.corridor.reset(ref, pos);
    ag.boundary.reset();
    dtVcopy(ag.npos, pos);
    ag.ncorners = 0;
    ag.nneis = 0;
    ag.state = DT_CROWDAGENT_STATE_WALKING;
    crowd->resetMoveTarget(index);
    StandStill(ag);
  }

  // The widest radius the crowd's neighbour grid must hold for `a` to join or stay.
  float RadiusFor(const NavMeshAgent& a) const { return std::max(crowdRadius, std::max(a.radius, 0.01f)); }

  // Makes the crowd again with room for `bigger` agents and the grid for `radius`, carrying
  // every agent over in crowd order.
  bool Remake(int bigger, float radius) {
    dtCrowd* next = MakeCrowd(mesh, bigger, radius, crowdSettings());
    if (!next) return false;
    std::vector<std::pair<int, NavMeshAgent*>> order;
    for (const Ref<NavMeshAgent>& r : world.agents_) {
      if (NavMeshAgent* a = r.get(); a && a->rt_.crowdIndex >= 0) order.emplace_back(a->rt_.crowdIndex, a);
    }
    std::sort(order.begin(), order.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [index, a] : order) {
      const dtCrowdAgent& old = *crowd->getAgent(index);
      const int moved = next->addAgent(old.npos, &old.params);
      if (moved < 0) {  // cannot happen with twice the room; leave the crowd as it was
        dtFreeCrowd(next);
        return false;
      }
      CopyAgentState(old, *next->getEditableAgent(moved));
      a->rt_.crowdIndex = moved;
    }
    dtFreeCrowd(crowd);
    crowd = next;
    capacity = bigger;
    crowdRadius = radius;
    return true;
  }
  // Doubles the crowd's room.
  bool Grow() { return Remake(std::max(capacity * 2, 8), crowdRadius); }

  // Puts an agent into the crowd at its simulated position (or its node's); plans a
  // pending destination. False when no mesh point is near.
  bool Join(NavMeshAgent& a) {
    NavMeshAgent::State& rt = a.rt_;
    if (!crowd) return false;
    if (rt.crowdIndex >= 0) return true;
    glm::vec3 p;
    const dtPolyRef ref = Nearest(rt.placed ? rt.position : a.transform().position(), p);
    if (ref == 0) return false;
    // An agent wider than the grid was made for would fill more of its cells than it has
    // room for, and agents added later would go unseen by their neighbours.
    if (RadiusFor(a) > crowdRadius && !Remake(capacity, RadiusFor(a))) return false;
    const float speed = EffectiveSpeed(a);
    const dtCrowdAgentParams params = ParamsFor(a, speed, crowdSettings(), false);
    float pos[3];
    Put(pos, p);
    int index = crowd->addAgent(pos, &params);
    if (index < 0) {
      if (!Grow()) return false;
      index = crowd->addAgent(pos, &params);
      if (index < 0) return false;
    }
    rt.crowdIndex = index;
    // Room for the corners of any ordinary path, so that walking never allocates.
    rt.corners.reserve(kReservedCorners);
    rt.tail.reserve(kReservedCorners);
    rt.sentSpeed = speed;
    rt.sentAcceleration = a.acceleration;
    rt.sentRadius = a.radius;
    rt.sentHeight = a.height;
    rt.sentAvoid = false;
    Teleport(index, ref, p);
    rt.placed = true;
    rt.position = p;
    rt.velocity = glm::vec3(0.0f);
    PlaceNode(a, p);
    switch (rt.phase) {
      case NavMeshAgent::Phase::Pending:
        if (!PlanTo(a, rt.requested)) Forget(a);
        break;
      case NavMeshAgent::Phase::Arrived:
        rt.remaining = std::min(glm::distance(p, rt.destination), std::max(a.stoppingDistance, 0.0f));
        break;
      default:
        Forget(a);
        break;
    }
    return true;
  }

  // No path, nothing to do.
  static void Forget(NavMeshAgent& a) {
    NavMeshAgent::State& rt = a.rt_;
    rt.phase = NavMeshAgent::Phase::Idle;
    rt.remaining = 0.0f;
    rt.corners.clear();
    rt.tail.clear();
    rt.cursor = 0;
  }

  // Stands still where it is, without a target.
  void Halt(NavMeshAgent& a) {
    if (dtCrowdAgent* ag = AgentOf(a)) {
      crowd->resetMoveTarget(a.rt_.crowdIndex);
      StandStill(*ag);
      ag->corridor.reset(ag->corridor.getFirstPoly(), ag->npos);
    }
    a.rt_.velocity = glm::vec3(0.0f);
  }

  // Plans the agent's path to `target` and hands it to the crowd. False (changing
  // nothing) when there is no path.
  bool PlanTo(NavMeshAgent& a, const glm::vec3& target) {
    dtCrowdAgent* ag = AgentOf(a);
    if (!ag) return false;
    NavMeshAgent::State& rt = a.rt_;
    const glm::vec3 start = Vec(ag->npos);
    dtPolyRef startRef = ag->corridor.getFirstPoly();
    glm::vec3 snapped;
    if (!query->isValidPolyRef(startRef, &filter)) startRef = Nearest(start, snapped);
    glm::vec3 end;
    bool partial = false;
    const int n = Plan(startRef, start, target, planned, end, partial);
    if (n == 0) return false;
    float e[3];
    Put(e, end);
    ag->corridor.setCorridor(e, path.data(), n);
    ag->boundary.reset();
    ag->partial = partial;
    ag->ncorners = 0;  // the crowd finds the new corners at its next update
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->targetRef = path[static_cast<size_t>(n - 1)];
    dtVcopy(ag->targetPos, e);
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0.0f;
    rt.corners.assign(planned.begin(), planned.end());
    FillTails(rt.corners, rt.tail);
    rt.cursor = 0;
    rt.destination = end;
    rt.remaining = rt.tail.empty() ? 0.0f : rt.tail[0];
    rt.phase = NavMeshAgent::Phase::Walking;
    if (rt.remaining <= std::max(a.stoppingDistance, 0.0f)) Arrive(a, *ag);
    return true;
  }

  // Stops the agent at its stopping distance (within it already, or by the last
  // centimetre) and keeps the path as reached.
  void Arrive(NavMeshAgent& a, dtCrowdAgent& ag) {
    NavMeshAgent::State& rt = a.rt_;
    const float stop = std::max(a.stoppingDistance, 0.0f);
    crowd->resetMoveTarget(rt.crowdIndex);
    StandStill(ag);
    glm::vec3 pos = Vec(ag.npos);
    const float d = glm::distance(pos, rt.destination);
    if (d > stop) {
      float q[3];
      Put(q, d > 1e-6f ? rt.destination + (pos - rt.destination) * (stop / d) : rt.destination);
      ag.corridor.movePosition(q, query, &filter);
      dtVcopy(ag.npos, ag.corridor.getPos());
      pos = Vec(ag.npos);
    }
    ag.corridor.reset(ag.corridor.getFirstPoly(), ag.npos);
    rt.position = pos;
    rt.velocity = glm::vec3(0.0f);
    rt.phase = NavMeshAgent::Phase::Arrived;
    rt.remaining = std::min(glm::distance(pos, rt.destination), stop);
  }

  // The remaining distance while the crowd follows the corridor, from its corners (four
  // at most, found before this step's move) and the planned path beyond them. `last`
  // tells whether only the straight stretch to the end is left.
  float WalkingRemaining(NavMeshAgent& a, const dtCrowdAgent& ag, bool& last) {
    NavMeshAgent::State& rt = a.rt_;
    const glm::vec3 pos = Vec(ag.npos);
    const int n = ag.ncorners;
    if (n == 0) {
      last = true;
      return glm::distance(pos, rt.destination);
    }
    auto corner = [&](int i) { return Vec(&ag.cornerVerts[3 * i]); };
    // Corners the agent has gone past during this step's move.
    int i = 0;
    while (i + 1 < n && Dot2D(pos - corner(i), corner(i + 1) - corner(i)) > 0.0f) ++i;
    float rem = glm::distance(pos, corner(i));
    for (int j = i + 1; j < n; ++j) rem += glm::distance(corner(j - 1), corner(j));
    if (ag.cornerFlags[n - 1] & DT_STRAIGHTPATH_END) {
      last = i == n - 1;
      return rem;
    }
    last = false;
    return rem + TailFrom(a, ag, corner(n - 1));
  }

  // The path length from one of the corridor's corners to the end.
  float TailFrom(NavMeshAgent& a, const dtCrowdAgent& ag, const glm::vec3& c) {
    NavMeshAgent::State& rt = a.rt_;
    auto find = [&](size_t from) -> int {
      for (size_t k = from; k < rt.corners.size(); ++k) {
        const glm::vec3 d = rt.corners[k] - c;
        if (glm::dot(d, d) < kSameCorner) return static_cast<int>(k);
      }
      return -1;
    };
    int k = find(static_cast<size_t>(std::max(rt.cursor, 0)));
    if (k < 0) {
      // The corridor changed (a shortcut was taken): derive the corners again.
      StraightPath(ag.npos, ag.corridor.getTarget(), ag.corridor.getPath(), ag.corridor.getPathCount(), rt.corners);
      FillTails(rt.corners, rt.tail);
      k = find(0);
    }
    if (k < 0) return glm::distance(c, rt.destination);
    rt.cursor = k;
    return rt.tail[static_cast<size_t>(k)];
  }

  // From where the last straight stretch is steered and braked here.
  static float ApproachDistance(const NavMeshAgent& a, float dt) {
    const float speed = std::max(a.speed, 0.0f);
    const float stop = std::max(a.stoppingDistance, 0.0f);
    const float brake = a.autoBraking ? speed * speed / (2.0f * std::max(a.acceleration, 0.01f)) : 0.0f;
    return std::max(2.0f * a.radius, stop + brake) + 2.0f * speed * dt;
  }

  void BeforeUpdate(NavMeshAgent& a, float dt) {
    SendParams(a, false);
    NavMeshAgent::State& rt = a.rt_;
    if (rt.phase != NavMeshAgent::Phase::Approach) return;
    const dtCrowdAgent& ag = *AgentOf(a);
    const glm::vec3 toEnd = rt.destination - Vec(ag.npos);
    const float dist = std::sqrt(toEnd.x * toEnd.x + toEnd.z * toEnd.z);
    if (dist > 1e-5f) rt.approachDir = glm::vec3(toEnd.x / dist, 0.0f, toEnd.z / dist);
    const float left = std::max(dist - std::max(a.stoppingDistance, 0.0f), 0.0f);
    float v = EffectiveSpeed(a);
    if (a.autoBraking) v = std::min(v, std::sqrt(2.0f * std::max(a.acceleration, 0.01f) * left));
    v = std::min(v, left / std::max(dt, 1e-4f));  // never past the stopping point in one step
    float vel[3];
    Put(vel, rt.approachDir * v);
    crowd->requestMoveVelocity(rt.crowdIndex, vel);
  }

  void AfterUpdate(NavMeshAgent& a, float dt) {
    NavMeshAgent::State& rt = a.rt_;
    dtCrowdAgent& ag = *AgentOf(a);
    const float stop = std::max(a.stoppingDistance, 0.0f);
    rt.position = Vec(ag.npos);
    rt.velocity = Vec(ag.vel);
    switch (rt.phase) {
      case NavMeshAgent::Phase::Walking: {
        bool last = false;
        rt.remaining = WalkingRemaining(a, ag, last);
        if (rt.remaining <= stop) {
          Arrive(a, ag);
        } else if (last && rt.remaining <= ApproachDistance(a, dt)) {
          rt.phase = NavMeshAgent::Phase::Approach;
          const glm::vec3 toEnd = rt.destination - rt.position;
          const float dist = std::sqrt(toEnd.x * toEnd.x + toEnd.z * toEnd.z);
          rt.approachDir = dist > 1e-5f ? glm::vec3(toEnd.x / dist, 0.0f, toEnd.z / dist) : glm::vec3(0.0f);
        }
        break;
      }
      case NavMeshAgent::Phase::Approach: {
        const float d = glm::distance(rt.position, rt.destination);
        const float along = Dot2D(rt.destination - rt.position, rt.approachDir);
        rt.remaining = d;
        const float reach = stop + kArriveTolerance;
        if (d <= reach || (along <= reach && d <= reach + 2.0f * std::max(a.speed, 0.0f) * dt)) {
          Arrive(a, ag);
        } else if (d > 1.5f * ApproachDistance(a, dt) + 0.5f) {
          // Pushed well off the last stretch: plan the way back.
          if (!PlanTo(a, rt.destination)) {
            Halt(a);
            Forget(a);
          }
        }
        break;
      }
      case NavMeshAgent::Phase::Arrived:
        rt.remaining = std::min(glm::distance(rt.position, rt.destination), stop);
        break;
      default:
        break;
    }
    PlaceNode(a, rt.position);
    if (a.updateRotation) {
      const glm::vec3 v = rt.velocity;
      if (v.x * v.x + v.z * v.z > 1e-4f) {
        Transform& t = a.transform();
        const glm::quat target = Maths::AngleAxis(std::atan2(v.x, v.z) * Maths::Rad2Deg, glm::vec3(0, 1, 0));
        t.SetRotation(a.angularSpeed > 0.0f ? Maths::RotateTowards(t.rotation(), target, a.angularSpeed * dt)
                                            : target);
      }
    }
  }
};

// ---------------------------------------------------------------------------------------

NavMeshWorld::NavMeshWorld(Engine& engine) : EngineSubsystem(engine), impl_(std::make_unique<Impl>(*this)) {}

NavMeshWorld::~NavMeshWorld() = default;

bool NavMeshWorld::hasMesh() const { return impl_->mesh != nullptr; }
int NavMeshWorld::polygonCount() const { return impl_->polygons; }
int NavMeshWorld::crowdCapacity() const { return impl_->capacity; }

int NavMeshWorld::agentCount() const {
  int n = 0;
  for (const Ref<NavMeshAgent>& r : agents_) {
    if (NavMeshAgent* a = r.get(); a && a->rt_.crowdIndex >= 0) ++n;
  }
  return n;
}

bool NavMeshWorld::CopyMeshData(std::vector<unsigned char>& out) const {
  out.clear();
  if (!impl_->mesh) return false;
  const dtNavMesh& mesh = *impl_->mesh;
  const dtMeshTile* tile = mesh.getTile(0);
  if (!tile || !tile->header || !tile->data) return false;
  out.assign(tile->data, tile->data + tile->dataSize);
  return true;
}

bool NavMeshWorld::Rebuild() {
  Impl& impl = *impl_;
  // Take the agents off the old crowd; those walking re-plan once they are back on.
  for (const Ref<NavMeshAgent>& r : agents_) {
    NavMeshAgent* a = r.get();
    if (!a) continue;
    NavMeshAgent::State& rt = a->rt_;
    if (rt.crowdIndex >= 0 && impl.crowd) rt.position = Vec(impl.crowd->getAgent(rt.crowdIndex)->npos);
    rt.crowdIndex = -1;
    rt.velocity = glm::vec3(0.0f);
    if (rt.phase == NavMeshAgent::Phase::Walking || rt.phase == NavMeshAgent::Phase::Approach) {
      rt.phase = NavMeshAgent::Phase::Pending;
      rt.requested = rt.destination;
    }
  }
  impl.FreeAll();
  sourcesDirty_ = false;

  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<ObstacleShape> obstacles;
  for (const Ref<NavMeshSource>& r : sources_) {
    const NavMeshSource* s = r.get();
    if (!s) continue;
    if (s->kind == NavMeshSource::Kind::Walkable) {
      s->AppendTriangles(verts, tris);
    } else {
      ObstacleShape& o = obstacles.emplace_back();
      s->Footprint(o.polygon, o.bottom, o.top);
    }
  }
  int size = 0;
  unsigned char* data = Bake(buildSettings, verts, tris, obstacles, size);
  if (!data) return false;
  impl.mesh = dtAllocNavMesh();
  if (!impl.mesh || dtStatusFailed(impl.mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    impl.FreeAll();
    return false;
  }
  impl.query = dtAllocNavMeshQuery();
  if (!impl.query || dtStatusFailed(impl.query->init(impl.mesh, kQueryNodes))) {
    impl.FreeAll();
    return false;
  }
  const dtMeshTile* tile = static_cast<const dtNavMesh*>(impl.mesh)->getTile(0);
  impl.polygons = tile && tile->header ? tile->header->polyCount : 0;
  impl.halfExtents[1] = std::max(buildSettings.agentHeight, 0.5f);

  int capacity = std::max(crowdSettings.initialCapacity, 1);
  while (capacity < static_cast<int>(agents_.size())) capacity *= 2;
  float radius = std::max(crowdSettings.maxAgentRadius, 0.05f);
  for (const Ref<NavMeshAgent>& r : agents_) {
    if (const NavMeshAgent* a = r.get()) radius = std::max(radius, a->radius);
  }
  impl.crowd = MakeCrowd(impl.mesh, capacity, radius, crowdSettings);
  if (!impl.crowd) {
    impl.FreeAll();
    return false;
  }
  impl.capacity = capacity;
  impl.crowdRadius = radius;
  for (const Ref<NavMeshAgent>& r : agents_) {
    if (NavMeshAgent* a = r.get()) impl.Join(*a);
  }
  return true;
}

bool NavMeshWorld::EnsureMesh() {
  if (impl_->mesh) return true;
  if (sourcesDirty_) Rebuild();
  return impl_->mesh != nullptr;
}

void NavMeshWorld::OnSceneBuilt() { Rebuild(); }

void NavMeshWorld::OnSceneClearing() {
  // Agents that stay (persistent objects) keep their place and forget their paths.
  for (const Ref<NavMeshAgent>& r : agents_) {
    NavMeshAgent* a = r.get();
    if (!a) continue;
    NavMeshAgent::State& rt = a->rt_;
    if (rt.crowdIndex >= 0 && impl_->crowd) rt.position = Vec(impl_->crowd->getAgent(rt.crowdIndex)->npos);
    rt.crowdIndex = -1;
    rt.velocity = glm::vec3(0.0f);
    Impl::Forget(*a);
  }
  impl_->FreeAll();
  sourcesDirty_ = false;
}

void NavMeshWorld::OnPhysicsStep() {
  if (!EnsureMesh() || agents_.empty()) return;
  Impl& impl = *impl_;
  const float dt = Time::deltaTime();
  impl.live.clear();
  for (const Ref<NavMeshAgent>& r : agents_) {
    if (NavMeshAgent* a = r.get()) impl.live.push_back(a);
  }
  for (NavMeshAgent* a : impl.live) {
    if (a->rt_.crowdIndex < 0 && !impl.Join(*a)) continue;
    impl.BeforeUpdate(*a, dt);
  }
  impl.crowd->update(dt, nullptr);
  for (NavMeshAgent* a : impl.live) {
    if (a->rt_.crowdIndex >= 0) impl.AfterUpdate(*a, dt);
  }
}

// ---- Sources and agents ----

void NavMeshWorld::AddSource(NavMeshSource& source) {
  sources_.push_back(Ref<NavMeshSource>(source));
  sourcesDirty_ = true;
}

void NavMeshWorld::RemoveSource(NavMeshSource& source) {
  std::erase_if(sources_, [&](const Ref<NavMeshSource>& r) { return !r || r.get() == &source; });
}

void NavMeshWorld::AddAgent(NavMeshAgent& agent) {
  agent.rt_.world = this;
  agent.rt_.slot = static_cast<int>(agents_.size());
  agents_.push_back(Ref<NavMeshAgent>(agent));
}

void NavMeshWorld::RemoveAgent(NavMeshAgent& agent) {
  NavMeshAgent::State& rt = agent.rt_;
  if (rt.crowdIndex >= 0 && impl_->crowd) impl_->crowd->removeAgent(rt.crowdIndex);
  rt.crowdIndex = -1;
  rt.placed = false;
  rt.velocity = glm::vec3(0.0f);
  Impl::Forget(agent);
  const int slot = rt.slot;
  if (slot >= 0 && slot < static_cast<int>(agents_.size()) && agents_[static_cast<size_t>(slot)].get() == &agent) {
    agents_.erase(agents_.begin() + slot);
    for (size_t i = static_cast<size_t>(slot); i < agents_.size(); ++i) {
      if (NavMeshAgent* a = agents_[i].get()) a->rt_.slot = static_cast<int>(i);
    }
  }
  rt.slot = -1;
  rt.world = nullptr;
}

bool NavMeshWorld::AgentSetDestination(NavMeshAgent& agent, const glm::vec3& target) {
  NavMeshAgent::State& rt = agent.rt_;
  if (rt.world != this || !agent.isActiveAndEnabled()) return false;
  if (!EnsureMesh()) {
    // Planned when a mesh exists and the agent joins it.
    Impl::Forget(agent);
    rt.phase = NavMeshAgent::Phase::Pending;
    rt.requested = target;
    return true;
  }
  if (!impl_->Join(agent)) return false;
  return impl_->PlanTo(agent, target);
}

void NavMeshWorld::AgentResetPath(NavMeshAgent& agent) {
  impl_->Halt(agent);
  Impl::Forget(agent);
}

bool NavMeshWorld::AgentWarp(NavMeshAgent& agent, const glm::vec3& position) {
  NavMeshAgent::State& rt = agent.rt_;
  if (rt.world != this || !agent.isActiveAndEnabled()) return false;
  if (!EnsureMesh()) {
    Impl::Forget(agent);
    rt.placed = true;
    rt.position = position;
    Impl::PlaceNode(agent, position);
    return true;
  }
  glm::vec3 p;
  const dtPolyRef ref = impl_->Nearest(position, p);
  if (ref == 0) return false;
  Impl::Forget(agent);
  if (rt.crowdIndex < 0) {
    rt.placed = true;
    rt.position = p;
    if (!impl_->Join(agent)) return false;
  }
  impl_->Teleport(rt.crowdIndex, ref, p);
  rt.position = p;
  rt.velocity = glm::vec3(0.0f);
  Impl::PlaceNode(agent, p);
  return true;
}

// ---- Queries ----

std::optional<glm::vec3> NavMeshWorld::Sample(const glm::vec3& point, float maxDistance) {
  if (!EnsureMesh() || !(maxDistance >= 0.0f)) return std::nullopt;
  const float ext[3] = {maxDistance, maxDistance, maxDistance};
  float c[3], n[3];
  Put(c, point);
  dtPolyRef ref = 0;
  if (dtStatusFailed(impl_->query->findNearestPoly(c, ext, &impl_->filter, &ref, n)) || ref == 0) return std::nullopt;
  const glm::vec3 found = Vec(n);
  if (glm::distance(found, point) > maxDistance) return std::nullopt;
  return found;
}

bool NavMeshWorld::Path(const glm::vec3& from, const glm::vec3& to, NavMeshPath& path) {
  path.corners.clear();
  path.status = NavMeshPath::Status::Invalid;
  if (!EnsureMesh()) return false;
  glm::vec3 start, end;
  const dtPolyRef startRef = impl_->Nearest(from, start);
  if (startRef == 0) return false;
  bool partial = false;
  if (impl_->Plan(startRef, start, to, path.corners, end, partial) == 0) {
    path.corners.clear();
    return false;
  }
  path.status = partial ? NavMeshPath::Status::Partial : NavMeshPath::Status::Complete;
  return true;
}

bool NavMeshWorld::Raycast(const glm::vec3& from, const glm::vec3& to, NavMeshHit& hit) {
  hit = NavMeshHit{};
  if (!EnsureMesh()) return false;
  Impl& impl = *impl_;
  glm::vec3 start;
  const dtPolyRef ref = impl.Nearest(from, start);
  if (ref == 0) {
    hit.position = from;
    hit.hit = true;
    return true;
  }
  float s[3], e[3], normal[3] = {0, 0, 0};
  Put(s, start);
  Put(e, glm::vec3(to.x, start.y, to.z));
  float t = 0.0f;
  int visited = 0;
  if (dtStatusFailed(impl.query->raycast(ref, s, e, &impl.filter, &t, normal, impl.path.data(), &visited,
                                         kMaxPathPolys))) {
    return false;
  }
  const float length = Dist2D(start, to);
  const bool blocked = t <= 1.0f;
  const float f = blocked ? t : 1.0f;
  float p[3] = {s[0] + (e[0] - s[0]) * f, s[1], s[2] + (e[2] - s[2]) * f};
  if (visited > 0) impl.query->getPolyHeight(impl.path[static_cast<size_t>(visited - 1)], p, &p[1]);
  hit.position = Vec(p);
  hit.distance = length * f;
  hit.hit = blocked;
  if (blocked) hit.normal = Vec(normal);
  return blocked;
}

std::optional<glm::vec3> NavMeshWorld::RandomPoint() {
  if (!EnsureMesh()) return std::nullopt;
  dtPolyRef ref = 0;
  float p[3];
  if (dtStatusFailed(impl_->query->findRandomPoint(&impl_->filter, &Random::Value01Exclusive, &ref, p)) || ref == 0) {
    return std::nullopt;
  }
  return Vec(p);
}

std::optional<glm::vec3> NavMeshWorld::RandomPointNear(const glm::vec3& center, float radius) {
  if (!EnsureMesh()) return std::nullopt;
  Impl& impl = *impl_;
  glm::vec3 start;
  const dtPolyRef startRef = impl.Nearest(center, start);
  if (startRef == 0) return std::nullopt;
  radius = std::max(radius, 0.0f);
  float c[3], p[3];
  Put(c, start);
  // The library picks among the polygons that reach into the circle, anywhere on them:
  // draw again while the point lies outside the circle, and in the end pull it in along
  // the ground.
  constexpr int kDraws = 8;
  glm::vec3 found = start;
  for (int i = 0; i < kDraws; ++i) {
    dtPolyRef ref = 0;
    if (dtStatusFailed(impl.query->findRandomPointAroundCircle(startRef, c, radius, &impl.filter,
                                                               &Random::Value01Exclusive, &ref, p)) ||
        ref == 0) {
      return std::nullopt;
    }
    found = Vec(p);
    if (Dist2D(found, start) <= radius) return found;
  }
  const float d = Dist2D(found, start);
  const glm::vec3 inside = start + (found - start) * (radius / d);
  NavMeshHit hit;
  Raycast(start, inside, hit);
  return hit.position;
}

}  // namespace clinic
