/*
 * Drives a navigation agent toward one destination at a time and reports the arrival through a
 * callback. Move sets up the walk and either plans a path or reuses the agent's present
 * destination; FixedUpdate then watches the agent, sets the walk animation and calls Arrive once
 * the remaining distance is within the stopping distance. Fail is the other way out and drops the
 * callback. The facing is kept apart in desiredRot, toward which the graphic eases each physics
 * step.
 */
#include "workers/NavmeshMovement.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/geometric.hpp>

#include "platform/scene/GameObject.h"
#include "platform/base/Maths.h"
#include "platform/navigation/NavMesh.h"
#include "platform/time/Time.h"

namespace clinic {

void NavmeshMovement::Awake() {
  walkHash_ = Animator::StringToHash("Walk");
  agent_ = Ref<NavMeshAgent>(GetComponent<NavMeshAgent>());
  // The graphic is turned in FixedUpdate, so the agent must not turn the root as well.
  if (NavMeshAgent* a = agent_.get()) a->updateRotation = false;
  if (Animator* anim = Anim.get()) baseController_ = anim->runtimeAnimatorController();
}

void NavmeshMovement::Start() {
  SetAgentSpeed(speed.Value());
  speed.AddForUpdate(*this, &NavmeshMovement::OnSpeedChanged);
}

void NavmeshMovement::SetAgentSpeed(float value) {
  if (NavMeshAgent* a = agent_.get()) a->speed = value;
}

namespace {

// A move's end this far (across) from the point it was given counts as that point.
constexpr float kSameEnd = 0.05f;

float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

bool NavmeshMovement::Move(const glm::vec3& destination, std::function<void()> reachCallBack, bool PathFinding,
                           const glm::vec3& lookDirection) {
  ReachCallBack = std::move(reachCallBack);
  lookDirection_ = lookDirection;
  arrivalDue_ = false;
  moveFailed_ = false;
  moveShortened_ = false;
  shortenedDue_ = false;
  target_ = destination;
  NavMeshAgent* a = agent_.get();
  // Only walking along the mesh is offered; without an agent there is nothing to walk with.
  if (!PathFinding || !a) {
    prePathFinding_ = PathFinding;
    Fail();
    return false;
  }
  // Compares with the agent's current destination, in squared units: 0.3 away gives 0.09 and keeps
  // it, 0.4 away gives 0.16 and plans anew.
  const glm::vec3 offset = a->destination() - destination;
  if (glm::dot(offset, offset) > 0.1f) {
    a->updatePosition = true;
    if (!prePathFinding_) a->Warp(transform().position());
    prePathFinding_ = true;
    // movingInPath_ still describes the previous walk here, which is how Fail knows whether a stop
    // has to be raised.
    if (!Plan(*a, destination)) {
      Fail();
      return false;
    }
    onMove_.Invoke(true);
    movingInPath_ = true;
    CheckShortened(*a);
  } else {
    prePathFinding_ = true;
    onMove_.Invoke(true);
    // Already standing there: report the arrival like any other, at the next step. A walk
    // already heading there goes on and runs the new callback on arrival.
    if (!movingInPath_) arrivalDue_ = true;
    CheckShortened(*a);
  }
  return true;
}

bool NavmeshMovement::Plan(NavMeshAgent& a, const glm::vec3& destination) {
  if (a.SetDestination(destination)) return true;
  // Off the mesh: the nearest mesh point, when there is one near enough.
  const std::optional<glm::vec3> nearest = NavMesh::SamplePosition(destination, std::max(destinationSearch, 0.0f));
  return nearest && a.SetDestination(*nearest);
}

void NavmeshMovement::CheckShortened(const NavMeshAgent& a) {
  // While the path is pending its end may still change, so the comparison is put off to
  // FixedUpdate.
  shortenedDue_ = a.pathPending();
  // Height is left out: an end 0.03 to the side but well below the given point still counts as
  // that point.
  if (!shortenedDue_) moveShortened_ = FlatDistance(a.destination(), target_) > kSameEnd;
}

void NavmeshMovement::Fail() {
  moveFailed_ = true;
  ReachCallBack = nullptr;
  const bool wasMoving = movingInPath_;
  movingInPath_ = false;
  if (NavMeshAgent* a = agent_.get(); a && (a->hasPath() || a->pathPending())) a->ResetPath();
  if (Animator* anim = Anim.get()) anim->SetBool(walkHash_, false);
  if (wasMoving) onMove_.Invoke(false);
}

float NavmeshMovement::FacingError() const {
  const Transform* g = Graphic.get();
  if (!g) return 0.0f;
  // q and -q are the same rotation, hence the absolute value; the upper bound keeps rounding from
  // pushing acos out of its range. A dot product of 0.7071 gives 2 × 45 = 90 degrees.
  const float d = std::min(std::abs(glm::dot(g->localRotation(), desiredRot)), 1.0f);
  return glm::degrees(2.0f * std::acos(d));
}

void NavmeshMovement::ResetState(const glm::vec3& pos) {
  if (NavMeshAgent* a = agent_.get()) a->Warp(pos);
  transform().SetPosition(pos);
}

void NavmeshMovement::ResetController() {
  Animator* anim = Anim.get();
  if (!anim) return;
  // Read before the controller is swapped and written back after, so the mirrored side outlasts
  // the swap and also picks the pose.
  const bool mirrored = anim->GetBool("Mirrored");
  anim->SetRuntimeAnimatorController(baseController_);
  anim->SetBool("Mirrored", mirrored);
  anim->Play(mirrored ? "Eating_mirror" : "Eating", -1, 1.0f);
}

void NavmeshMovement::Arrive() {
  const glm::vec3& look = lookDirection_;
  if (glm::dot(look, look) > 0.0f) desiredRot = Maths::LookRotation(Maths::Normalize(look));
  // Cleared before the callback runs: a Move made inside it sets the flag again, and clearing it
  // later would stop that new walk from being followed.
  movingInPath_ = false;
  onMove_.Invoke(false);
  if (ReachCallBack) {
    // Move overwrites ReachCallBack, so running the member itself could destroy the function while
    // it executes.
    auto callback = ReachCallBack;  // the callback may start the next move
    callback.Invoke();
  }
  if (Animator* anim = Anim.get()) anim->SetBool(walkHash_, false);
}

void NavmeshMovement::FixedUpdate() {
  NavMeshAgent* a = agent_.get();
  if (arrivalDue_) {
    arrivalDue_ = false;
    Arrive();
  } else if (movingInPath_ && a && !a->pathPending()) {
    // Done before the arrival test, so a callback that asks moveShortened() gets the settled
    // answer.
    if (shortenedDue_) CheckShortened(*a);
    const glm::vec3 v = a->velocity();
    const float v2 = glm::dot(v, v);
    if (Animator* anim = Anim.get()) anim->SetBool(walkHash_, v2 > 0.1f);
    // A near-zero velocity has no direction; the last facing is then kept.
    if (v2 >= 1e-10f) desiredRot = Maths::LookRotation(v / std::sqrt(v2));
    if (a->remainingDistance() <= a->stoppingDistance) Arrive();
  }
  if (Transform* g = Graphic.get()) {
    // Each step covers a share of the remaining turn: at speed 8 and a 0.02 s step, 16 percent.
    // The upper bound of 1 prevents overshooting on long steps.
    const float t = std::clamp(rotationSpeed * Time::fixedDeltaTime(), 0.0f, 1.0f);
    g->SetLocalRotation(Maths::Nlerp(g->localRotation(), desiredRot, t));
  }
}

}  // namespace clinic
