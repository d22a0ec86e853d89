/*
 * Walks a nurse round her patrol points while her ward's event asks for it, and otherwise lets her
 * go on to a rest point and stand there. ShouldMove receives the event and starts the walk; Update
 * carries her towards targetPos and on arrival runs the stored callback, NextPoint. That advances
 * the index and then stops her, pauses through a delayed SetPatrolPath, or walks on.
 */
#include "customers/Nurse.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "customers/SitPointUnlocker.h"
#include "platform/animation/Animator.h"
#include "platform/base/ContentError.h"
#include "platform/base/Maths.h"
#include "platform/base/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace clinic {

namespace {
constexpr glm::vec3 kWorldForward{0.0f, 0.0f, 1.0f};
}

float Nurse::inBetweanPause() const { return Random::Range(inBetweanPauseRange.x, inBetweanPauseRange.y); }

bool Nurse::IsRest(int index) const { return std::find(restPoints.begin(), restPoints.end(), index) != restPoints.end(); }

int Nurse::FirstRest() const {
  for (int r : restPoints) {
    if (ValidPoint(r)) return r;
  }
  return -1;
}

void Nurse::Awake() {
  const std::string& who = gameObject().name();
  if (MovePoints.empty()) {
    ContentError::Report(who, "a nurse without patrol points");
  } else if (FirstRest() < 0) {
    ContentError::Report(who, "a nurse without a rest point among her patrol points");
  } else if (!std::all_of(restPoints.begin(), restPoints.end(), [this](int r) { return ValidPoint(r); })) {
    ContentError::Report(who, "a nurse with a rest point index outside her patrol points");
  }
  if (!connectedBed) ContentError::Report(who, "a nurse without a ward");
}

void Nurse::Start() {
  // Has to be read before she is placed on her rest point below, since the patrol points are
  // offsets from this position.
  basePos = transform().position();
  if (const Transform* figure = Graphics.get()) anim = Ref<Animator>(figure->gameObject().GetComponentInChildren<Animator>(true));
  isMoving = false;
  rest = true;
  if (canPatrol()) {
    const int r = FirstRest();
    const glm::vec3& base = basePos;
    transform().SetPosition(base + MovePoints[static_cast<size_t>(r)]);
    // She already stands on point r, so the first walk goes to the one after it; with four points
    // and r = 3 that is point 0.
    currentPathIndex = (r + 1) % static_cast<int>(MovePoints.size());
    faceDirection = kWorldForward;
  }
  if (SitPointUnlocker* ward = connectedBed.get()) Listen(ward->CustomerEvent, &Nurse::ShouldMove);
}

void Nurse::MoveToPoint(const glm::vec3& pos, std::function<void()> callBack) {
  targetPos = pos;
  isMoving = true;
  reachCallBack = std::move(callBack);
}

void Nurse::SetPatrolPath() {
  if (!canPatrol()) return;
  currentPathIndex = std::clamp(currentPathIndex.get(), 0, static_cast<int>(MovePoints.size()) - 1);
  const glm::vec3& base = basePos;
  MoveToPoint(base + MovePoints[static_cast<size_t>(currentPathIndex.get())], [this] { NextPoint(); });
}

void Nurse::NextPoint() {
  const int reached = currentPathIndex;
  // Advanced before the rest test, so a nurse who stops here sets out for the following point when
  // she is next called.
  currentPathIndex = (reached + 1) % static_cast<int>(MovePoints.size());
  // Rest points stop her only while she is to rest; on patrol they are points like the others. On
  // her way to rest she passes the other points without a pause.
  if (rest && IsRest(reached)) {
    isMoving = false;
    faceDirection = kWorldForward;
    return;
  }
  if (!rest && inBetweanPause() > 0.0f) {
    Invoke("SetPatrolPath", inBetweanPause());
    return;
  }
  SetPatrolPath();
}

void Nurse::ShouldMove(bool move) {
  if (!canPatrol()) return;  // nowhere to walk: she stays where she stands
  // If she is walking when told to rest, this flag is all that changes: she finishes the leg, and
  // NextPoint leads her on until a rest point is reached.
  rest = !move;
  if (move) {
    // Drops a pending pause, which would otherwise call SetPatrolPath a second time during the new
    // walk.
    CancelInvoke();
    isMoving = true;
    SetPatrolPath();
  } else if (IsInvoking("SetPatrolPath")) {
    // Pausing: she walks on at once, without further pauses, to her next rest point.
    CancelInvoke();
    SetPatrolPath();
  }
}

void Nurse::Update() {
  if (Animator* a = anim.get()) a->SetBool("Walk", isMoving);
  const float dt = Time::deltaTime();
  if (isMoving) {
    const glm::vec3 pos = transform().position();
    const glm::vec3& target = targetPos;
    const glm::vec3 d = target - pos;
    const float flat2 = d.x * d.x + d.z * d.z;
    const float length = glm::length(d);
    // The length test avoids dividing by zero when she stands exactly on the target.
    if (length > 1e-6f) transform().SetPosition(pos + d / length * moveSpeed * dt);
    if (flat2 > 1e-12f) faceDirection = glm::vec3(d.x, 0.0f, d.z) / std::sqrt(flat2);
    // Arrival is judged by squared distance on the ground, so a difference in height does not keep
    // her from arriving.
    if (flat2 < kReachDistance2) {
      // Cleared before the callback, because the callback may start the next leg and set it again.
      isMoving = false;
      if (reachCallBack) {
        std::function<void()> callback = reachCallBack;  // the callback may set the next one
        callback();
      }
    }
  } else if (!rest) {
    // During a pause on patrol she turns towards her parent's origin, which lies opposite to her
    // local position.
    const glm::vec3 back = -transform().localPosition();
    if (glm::dot(back, back) > 1e-12f) faceDirection = glm::normalize(back);
  }
  Transform* figure = Graphics.get();
  const glm::vec3 face = faceDirection;
  if (figure && glm::dot(face, face) > 1e-12f && Maths::Distance(figure->forward(), face) > 0.01f) {
    // Turns her by a share of the remaining angle: a speed of 5 at 0.02 s per frame gives a tenth.
    // The clamp keeps a long frame from turning her past the goal.
    const float t = std::clamp(rotationSpeed * dt, 0.0f, 1.0f);
    figure->SetRotation(Maths::Slerp(figure->rotation(), Maths::LookRotation(face), t));
  }
}

}  // namespace clinic
