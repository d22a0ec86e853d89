#include "workers/NavmeshMovement.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/scene/GameObject.h"
#include "platform/base/Maths.h"
#include "platform/time/Time.h"

namespace clinic {

void NavmeshMovement::Awake() {
  walkHash_ = Animator::StringToHash("Walk");
  agent_ = Ref<NavMeshAgent>(GetComponent<NavMeshAgent>());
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

void NavmeshMovement::Move(const glm::vec3& destination, std::function<void()> reachCallBack, bool PathFinding,
                           const glm::vec3& lookDirection) {
  ReachCallBack = std::move(reachCallBack);
  lookDirection_ = lookDirection;
  arrivalDue_ = false;
  onMove_.Invoke(true);
  NavMeshAgent* a = agent_.get();
  if (PathFinding && a) {
    const glm::vec3 offset = a->destination() - destination;
    if (glm::dot(offset, offset) > 0.1f) {
      a->updatePosition = true;
      if (!prePathFinding_) a->Warp(transform().position());
      a->SetDestination(destination);
      movingInPath_ = true;
    } else if (!movingInPath_) {
      // Already standing there: report the arrival like any other, at the next step.
      arrivalDue_ = true;
    }
  }
  prePathFinding_ = PathFinding;
}

void NavmeshMovement::ResetState(const glm::vec3& pos) {
  if (NavMeshAgent* a = agent_.get()) a->Warp(pos);
  transform().SetPosition(pos);
}

void NavmeshMovement::ResetController() {
  Animator* anim = Anim.get();
  if (!anim) return;
  const bool mirrored = anim->GetBool("Mirrored");
  anim->SetRuntimeAnimatorController(baseController_);
  anim->SetBool("Mirrored", mirrored);
  anim->Play(mirrored ? "Eating_mirror" : "Eating", -1, 1.0f);
}

void NavmeshMovement::Arrive() {
  const glm::vec3& look = lookDirection_;
  if (glm::dot(look, look) > 0.0f) desiredRot = Maths::LookRotation(Maths::Normalize(look));
  movingInPath_ = false;
  onMove_.Invoke(false);
  if (ReachCallBack) {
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
    const glm::vec3 v = a->velocity();
    const float v2 = glm::dot(v, v);
    if (Animator* anim = Anim.get()) anim->SetBool(walkHash_, v2 > 0.1f);
    if (v2 >= 1e-10f) desiredRot = Maths::LookRotation(v / std::sqrt(v2));
    if (a->remainingDistance() <= a->stoppingDistance) Arrive();
  }
  if (Transform* g = Graphic.get()) {
    const float t = std::clamp(rotationSpeed * Time::fixedDeltaTime(), 0.0f, 1.0f);
    g->SetLocalRotation(Maths::Nlerp(g->localRotation(), desiredRot, t));
  }
}

}  // namespace clinic
