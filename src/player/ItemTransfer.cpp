/*
 * Spawns item visuals and flies them along a curve to a target. The Create overloads take an
 * instance from Get, and those with a target pass it to Goto, which fixes the start, middle point
 * and rotations and sets update_. Update advances the flight to the last key of DropCurve, snaps
 * to the target and calls the callback. OnDisable clears the flight before the base class runs its
 * own part.
 */
#include "player/ItemTransfer.h"

#include <algorithm>
#include <utility>

#include "core/VectorMath.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Maths.h"
#include "platform/base/Random.h"
#include "platform/time/Time.h"
#include "platform/scene/Transform.h"

namespace clinic {
namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

}  // namespace

ItemTransfer* ItemTransfer::Create(const glm::vec3& pos, const glm::vec3& forward) {
  ItemTransfer* item = Get<ItemTransfer>(nullptr, pos, transform().localRotation());
  if (!item) return nullptr;
  item->transform().SetRotation(Maths::LookRotation(forward, kUp));
  return item;
}

ItemTransfer* ItemTransfer::Create(const glm::vec3& pos, Transform* targetPoint, Callback callBack) {
  ItemTransfer* item = Get<ItemTransfer>(nullptr, pos, transform().localRotation());
  if (!item) return nullptr;
  // The point is read again every frame; a target that goes away leaves its last place.
  Ref<Transform> target(targetPoint);
  const glm::vec3 first = (targetPoint ? targetPoint->position() : pos) + kUp;
  item->Goto(
      [target, last = first]() mutable {
        if (Transform* t = target.get()) last = t->position() + kUp;
        return last;
      },
      std::move(callBack));
  return item;
}

ItemTransfer* ItemTransfer::Create(const glm::vec3& pos, const glm::vec3& targetPoint, Callback callBack) {
  ItemTransfer* item = Get<ItemTransfer>(nullptr, pos, glm::identity<glm::quat>());
  if (!item) return nullptr;
  item->Goto([targetPoint] { return targetPoint; }, std::move(callBack));
  return item;
}

void ItemTransfer::Goto(TargetFn targetPos, Callback callBack, const glm::vec3& forward, float speedMult) {
  // A flight still in progress loses its callback here, without it being called.
  callBack_ = std::move(callBack);

  startRot_ = Maths::LookRotation(Random::OnUnitSphere(), kUp);
  transform().SetRotation(startRot_);
  if (glm::dot(forward, forward) < 1e-10f) {
    // With no facing given, the visual ends half a turn from its random start, about a random
    // axis.
    targetRot_ = startRot_ * Maths::AngleAxis(180.0f, Random::OnUnitSphere());
  } else {
    targetRot_ = Maths::LookRotation(forward, kUp);
  }

  // Visuals fly unparented; world values keep a stray parent from bending the flight.
  startPos_ = transform().position();
  // An empty target function becomes one that returns the start point, so Update can call endPos_
  // without a check.
  endPos_ = targetPos ? std::move(targetPos) : TargetFn([p = startPos_] { return p; });
  const glm::vec3 firstTarget = endPos_.Invoke();

  // Turns the upward bend around the line of flight by up to 20 degrees, so visuals on the same
  // route spread out. With no tilt, a flight from (0, 0, 0) to (4, 0, 0) bends through a middle
  // point of (2, 1.5, 0) at the default CurveAmount.
  const float tilt = static_cast<float>(Random::Range(-20, 20));
  const glm::vec3 dir = Maths::Normalize(firstTarget - startPos_);
  const glm::vec3 bend = Maths::Normalize(Maths::AngleAxis(tilt, dir) * kUp);
  midPos_ = (firstTarget + startPos_) * 0.5f + bend * CurveAmount;

  time_ = 0.0f;
  update_ = true;
  speedMult_ = speedMult > 0.0f ? speedMult : 1.0f;
}

void ItemTransfer::SetAlternateRot(bool active) {
  if (!hasAlternateRot || transform().childCount() == 0) return;
  transform().GetChild(0)->SetLocalRotation(active ? Maths::Euler(alternateRot) : baseGRot_);
}

glm::vec3 ItemTransfer::position() const { return transform().position(); }

// Switches the visual off and reports success; the carrier is not touched, so nothing is counted
// here.
bool ItemTransfer::Pickup(Container& /*target*/) {
  DeactivateObject();
  return true;
}

void ItemTransfer::DeactivateObject() { gameObject().SetActive(false); }

void ItemTransfer::ObjectInitiated() {
  duration_ = DropCurve.LastKeyTime();
  // The graphic's rotation under the node: the carried pose is undone back to this.
  if (transform().childCount() > 0) baseGRot_ = transform().GetChild(0)->localRotation();
  baseScale_ = transform().localScale();
}

void ItemTransfer::Update() {
  if (!update_) return;
  // Capped at the duration, so the last step samples the curve's final key and the check below
  // ends the flight.
  time_ = std::min(time_ + Time::deltaTime() * speedMult_, duration());
  const float c = Maths::Clamp01(DropCurve.Evaluate(time_));
  const glm::vec3 end = endPos_.Invoke();
  transform().SetPosition(VectorMath::TriLerp(startPos_, midPos_, end, c));
  const float progress = duration_ > 0.0f ? time_ / duration_ : 1.0f;
  // Rotation follows plain time, while position follows DropCurve.
  transform().SetRotation(Maths::Slerp(startRot_, targetRot_, progress));
  transform().SetLocalScale(glm::vec3(1.0f) * SizeCurve.Evaluate(time_));
  if (time_ < duration_) return;

  transform().SetPosition(end);
  transform().SetRotation(targetRot_);
  update_ = false;
  // Taken out first: the arrival action may start the next flight, or send us home.
  Callback arrived = std::exchange(callBack_, {});
  // Also cleared before the call; clearing it afterwards would wipe the target of a flight the
  // callback starts.
  endPos_ = {};
  if (arrived) arrived(*this);
}

void ItemTransfer::OnDisable() {
  update_ = false;
  callBack_ = {};
  endPos_ = {};
  time_ = 0.0f;
  // A flight cut short can leave a SizeCurve scale, and a carried visual its alternate pose; both
  // are undone so the next use starts from the normal look.
  SetAlternateRot(false);
  transform().SetLocalScale(baseScale_);
  PooledMonobehaviour::OnDisable();
}

}  // namespace clinic
