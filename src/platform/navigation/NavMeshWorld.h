#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/EngineSubsystem.h"
#include "platform/scene/Ref.h"

namespace clinic {

class NavMeshAgent;
class NavMeshSource;
struct NavMeshPath;
struct NavMeshHit;

// The engine's navigation: the nav-mesh baked from the scene's NavMeshSource components,
// the path queries behind NavMesh, and the crowd that walks every NavMeshAgent.
// `engine.Subsystem<NavMeshWorld>()`; sources and agents make it when they are enabled.
//
// Baking: at scene start (OnSceneBuilt), on Rebuild(), or, for a scene that was built
// without LoadScene (tests, tools), at the first query or physics step after a source was
// enabled. Later changes to the sources need a Rebuild(). A rebuild keeps the agents:
// each rejoins at its simulated position and re-plans its destination.
//
// Timing: the crowd moves once per physics step (after FixedUpdate, with the step's
// length), and each agent's node is moved right after, in the same step. Between steps
// nodes stand still; the frame's Update sees the position of the latest step.
//
// Crowd: agents steer around each other with the library's sampled velocity avoidance
// at the quality in CrowdSettings (see there: the defaults are chosen so that a thousand
// walkers cost well under 4 ms a step). The crowd starts with room for `initialCapacity`
// agents and doubles when it is full, carrying every agent over; re-planning takes no
// more room (paths are planned at once, not queued).
//
// Deterministic: agents join the crowd in the order they were enabled; the same scene,
// the same calls and the same seed of Random give the same positions on every run.
class NavMeshWorld : public EngineSubsystem {
 public:
  static constexpr SubsystemOrder kOrder = SubsystemOrder::Navigation;
  struct BuildSettings {
    float cellSize = 0.2f;        // horizontal voxel size of the bake
    float cellHeight = 0.1f;      // vertical voxel size
    float agentRadius = 0.35f;    // the mesh keeps this far from walls and obstacles
    float agentHeight = 2.0f;     // free height needed above a floor
    float agentMaxClimb = 0.4f;   // steps up to this height are walkable
    float agentMaxSlope = 45.0f;  // degrees
    float minIslandArea = 0.5f;   // isolated floor patches smaller than this (m²) are dropped
  };

  // Crowd steering. The avoidance samples candidate velocities in `avoidanceRings` rings
  // of `avoidanceDivisions` directions, refined `avoidanceDepth` times around the best
  // one; each sample is scored against the neighbours (six at most, the nearest) and walls
  // within `neighbourRange` agent radii. The library's usual set-up (7 divisions, 2 rings,
  // depth 5: 75 samples; 12 radii; a visibility raycast per agent and step) costs about
  // 1.4-1.5 ms a step for 200 walkers in a 40 × 40 ward with 30 pieces of furniture.
  // For a thousand walkers (the bench's 60 × 60 and 100 × 100 floors with furniture every
  // 8 units) the defaults are one ring of 7 directions refined twice (16 samples) within 4
  // radii, sampled only by walkers that had a neighbour in range at the last step: against
  // 2 rings (30 samples) within 6 radii for every agent, that costs about 30 % less a step
  // (3.4 instead of 4.7 ms on the crowded floor, 2.5 instead of 3.4-4.2 ms on the large
  // one) for a mean speed of 1.5 instead of 1.7 units/s of 2.8 where the crowd is densest
  // and 2.4 instead of 2.5 elsewhere, with no more walkers overlapping. The neighbour
  // range is also what the library's neighbour grid searches every step, which is most of
  // the gain. Separation pushes add turning without helping.
  // The number of divisions must be odd: with an even one, the library's adaptive sampling
  // reads a pattern point it never wrote, and identical runs drift apart.
  struct CrowdSettings {
    int initialCapacity = 64;
    float maxAgentRadius = 0.6f;       // sizes the crowd's neighbour grid (wider agents widen it)
    int avoidanceDivisions = 7;        // odd (see above)
    int avoidanceRings = 1;
    int avoidanceDepth = 2;
    float avoidanceHorizon = 2.5f;     // seconds ahead a collision counts
    float neighbourRange = 4.0f;       // in agent radii: neighbours and walls within it steer
    float separationWeight = 0.0f;     // 0: no separation push (avoidance does the work)
    bool anticipateTurns = true;       // round corners instead of stopping at them
    bool visibilityShortcut = false;   // per-step raycast shortcut of the corridor
    bool topologyShortcut = true;      // occasional re-planning of the corridor's start
    // Sample avoidance only for walkers that had another agent within neighbourRange at
    // the last step (others follow their path straight); standing agents never sample.
    bool avoidOnlyNearOthers = true;
  };

  explicit NavMeshWorld(Engine& engine);
  ~NavMeshWorld() override;

  // Read at the next bake.
  BuildSettings buildSettings;
  // Read when the crowd is made (at a bake); change them before the scene is built.
  CrowdSettings crowdSettings;

  // Bakes the mesh from the enabled sources now and rebuilds the crowd. False when no
  // walkable floor came out (the world then has no mesh).
  bool Rebuild();
  bool hasMesh() const;
  int polygonCount() const;
  // Agents on the mesh, and the crowd's current room.
  int agentCount() const;
  int crowdCapacity() const;
  // The baked mesh as the navigation library's tile data (for tools and the crowd
  // benchmark, which drives the library directly). False without a mesh.
  bool CopyMeshData(std::vector<unsigned char>& out) const;

  void OnPhysicsStep() override;
  void OnSceneBuilt() override;
  void OnSceneClearing() override;

 private:
  friend class NavMeshAgent;
  friend class NavMeshSource;
  friend class NavMesh;
  struct Impl;

  // Bakes on first need (see above); true when a mesh exists afterwards.
  bool EnsureMesh();

  void AddSource(NavMeshSource& source);
  void RemoveSource(NavMeshSource& source);
  void AddAgent(NavMeshAgent& agent);
  void RemoveAgent(NavMeshAgent& agent);
  bool AgentSetDestination(NavMeshAgent& agent, const glm::vec3& target);
  void AgentResetPath(NavMeshAgent& agent);
  bool AgentWarp(NavMeshAgent& agent, const glm::vec3& position);

  std::optional<glm::vec3> Sample(const glm::vec3& point, float maxDistance);
  bool Path(const glm::vec3& from, const glm::vec3& to, NavMeshPath& path);
  bool Raycast(const glm::vec3& from, const glm::vec3& to, NavMeshHit& hit);
  std::optional<glm::vec3> RandomPoint();
  std::optional<glm::vec3> RandomPointNear(const glm::vec3& center, float radius);

  std::vector<Ref<NavMeshSource>> sources_;
  std::vector<Ref<NavMeshAgent>> agents_;
  bool sourcesDirty_ = false;  // a source was enabled since the last bake
  std::unique_ptr<Impl> impl_;
};

}  // namespace clinic
