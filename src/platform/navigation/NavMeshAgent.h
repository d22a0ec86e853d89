#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Runtime.h"

namespace clinic {

class NavMeshWorld;

// A character that walks the nav-mesh: give it a destination and it plans a path, walks it
// at `speed` while steering around the other agents, and stops at `stoppingDistance` from
// the end. The simulation runs in the physics step (NavMeshWorld); the agent's node is
// moved there, after FixedUpdate and before Update, so both read the state of the latest
// step.
//
// Joining the mesh: an enabled agent joins the crowd at its node's position (the nearest
// mesh point within 2 units across and the bake height up or down) as soon as a mesh
// exists: at scene start, or at the first physics step or call that needs it. An agent
// that is disabled (or whose object is deactivated) leaves the crowd and forgets its path;
// enabled again it rejoins where its node then is.
//
// Paths are planned at once inside SetDestination when the agent is on the mesh; they are
// pending only while the agent waits to join (no mesh yet), and are planned when it joins.
//
// Arrival: once the remaining distance is at most stoppingDistance the agent stops and
// keeps its path (hasPath stays true, remainingDistance stays <= stoppingDistance, and
// destination stays the end point) until the next SetDestination, ResetPath or Warp. So
// `!pathPending() && remainingDistance() <= stoppingDistance` becomes true once per
// arrival and stays true. A stopped agent can still be nudged by others walking past; it
// does not walk back.
class NavMeshAgent : public ComponentOf<NavMeshAgent> {
 public:
  NavMeshAgent() = default;
  NavMeshAgent(const NavMeshAgent& other) = default;  // authored values; runtime state starts fresh

  // ---- Authored ----
  float speed = 3.5f;            // top walking speed, units per second
  float acceleration = 8.0f;     // units per second², for speeding up, braking and turning
  float angularSpeed = 120.0f;   // node turn rate, degrees per second (<= 0: at once)
  float radius = 0.5f;           // how far the others keep off (the mesh keeps its bake radius)
  float height = 2.0f;
  float stoppingDistance = 0.0f; // stop this far (along the path) from the end
  // Brake so as to come to rest at the stopping distance; when off the agent walks at
  // full speed up to it and stops there at once.
  bool autoBraking = true;

  // ---- Switches (read every physics step) ----
  // When off the agent still walks (nextPosition moves) but leaves its node alone; when it
  // is turned on again the node jumps to the agent's own simulated position at the next
  // step. While the agent is on the mesh its node is not read back (moving the node by
  // hand is undone at the next step): move an agent with Warp.
  bool updatePosition = true;
  // Turn the node about y toward the walking direction (at angularSpeed).
  bool updateRotation = true;
  // Stand still on the path (braking with `acceleration`), keeping the destination; the
  // walk resumes when it is cleared.
  bool isStopped = false;

  // Plans a path to the mesh point nearest to `target` (searched within 2 units across and
  // the bake height up or down). Returns false, changing nothing, when no mesh point is
  // that near, the agent is not enabled, or it could not join the mesh. A target out of
  // reach (an island) gives a partial path to the closest reachable point.
  bool SetDestination(const glm::vec3& target);
  // The end of the current path (the snapped target, or the closest reachable point); the
  // requested target while it is pending; the agent's own position when it has no path.
  glm::vec3 destination() const;
  // True between a SetDestination and the moment its path is planned (see above).
  bool pathPending() const;
  bool hasPath() const;
  // Along the path's corners from the agent to its end; 0 without a path; never infinite.
  float remainingDistance() const;
  glm::vec3 velocity() const;
  // The agent's simulated position (where the node is while updatePosition is on).
  glm::vec3 nextPosition() const;
  bool isOnNavMesh() const;
  // Stops at once and forgets the destination.
  void ResetPath();
  // Puts the agent (and its node, when updatePosition is on) at the mesh point nearest to
  // `position`, standing still, without a path. False, changing nothing, when no mesh point
  // is near. Before the mesh exists the node is moved and the agent joins there (true).
  bool Warp(const glm::vec3& position);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavMeshWorld;

  enum class Phase : uint8_t {
    Idle,      // no path
    Pending,   // waiting to join the mesh, with a destination to plan
    Walking,   // following the path's corridor
    Approach,  // the last straight stretch, steered and braked here
    Arrived,   // stopped at the stopping distance
  };

  // State of the running agent; a copy (instantiation) starts without any.
  struct State {
    NavMeshWorld* world = nullptr;
    int slot = -1;         // place in the world's agent list
    int crowdIndex = -1;   // place in the crowd; -1 while off the mesh
    Phase phase = Phase::Idle;
    bool placed = false;   // `position` holds a simulated position
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 destination{0.0f};
    glm::vec3 requested{0.0f};  // the target of a pending SetDestination
    glm::vec3 approachDir{0.0f};  // heading on the last stretch
    float remaining = 0.0f;
    // The path's corners (first one where the path was planned) and the length from each
    // to the end; the crowd only looks four corners ahead.
    std::vector<glm::vec3> corners;
    std::vector<float> tail;
    int cursor = 0;
    // What the crowd was last told, to notice changes of the authored values.
    float sentSpeed = -1.0f, sentAcceleration = -1.0f, sentRadius = -1.0f, sentHeight = -1.0f;
    bool sentAvoid = false;
  };
  Runtime<State> rt_;
};

}  // namespace clinic
