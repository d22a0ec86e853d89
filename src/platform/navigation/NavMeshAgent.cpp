/*
 * Passes an agent's commands to its NavMeshWorld and answers queries from the runtime state in
 * rt_. Commands go through rt_.world, and while that is null they do nothing or return false. The
 * queries read stored values and plan nothing themselves.
 */
#include "platform/navigation/NavMeshAgent.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/navigation/NavMeshWorld.h"
#include "platform/scene/Transform.h"

namespace clinic {

void NavMeshAgent::OnEnable() {
  if (Engine* engine = Engine::CurrentOrNull()) engine->Subsystem<NavMeshWorld>().AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
  if (rt_.world) rt_.world->RemoveAgent(*this);
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
  return rt_.world ? rt_.world->AgentSetDestination(*this, target) : false;
}

void NavMeshAgent::ResetPath() {
  if (rt_.world) rt_.world->AgentResetPath(*this);
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
  return rt_.world ? rt_.world->AgentWarp(*this, position) : false;
}

// Until a simulated position exists, the node's own position stands in.
glm::vec3 NavMeshAgent::nextPosition() const { return rt_.placed ? rt_.position : transform().position(); }

glm::vec3 NavMeshAgent::destination() const {
  switch (rt_.phase) {
    case Phase::Pending:
      return rt_.requested;
    case Phase::Walking:
    case Phase::Approach:
    case Phase::Arrived:
      return rt_.destination;
    default:
      return nextPosition();
  }
}

bool NavMeshAgent::pathPending() const { return rt_.phase == Phase::Pending; }

bool NavMeshAgent::hasPath() const {
  // Arrived counts as having a path, Pending does not.
  return rt_.phase == Phase::Walking || rt_.phase == Phase::Approach || rt_.phase == Phase::Arrived;
}

// Also 0 while a path is pending, so a caller testing for arrival must check pathPending as well.
float NavMeshAgent::remainingDistance() const { return hasPath() ? rt_.remaining : 0.0f; }

glm::vec3 NavMeshAgent::velocity() const { return rt_.velocity; }

bool NavMeshAgent::isOnNavMesh() const { return rt_.crowdIndex >= 0; }

}  // namespace clinic
