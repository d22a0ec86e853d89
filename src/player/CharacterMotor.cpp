/*
 * Turns walking input into body velocity, split between the input calls and the physics step.
 * Touches, drags and forced moves store a direction, a speed and an animation target; FixedUpdate
 * then eases the animation, sets the velocity, turns the figure and checks the footing last. The
 * footing found in one step decides how the next one moves: a ledge search on ground, gravity in
 * the air, plain walking otherwise.
 */
#include "player/CharacterMotor.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "platform/base/ContentError.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Maths.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/time/Time.h"

namespace clinic {
namespace {
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kDown{0.0f, -1.0f, 0.0f};
}  // namespace

void CharacterMotor::DeclareMethods(MethodTable& m) {
  m.Add<&CharacterMotor::OnTouch>("OnTouch");
}

void CharacterMotor::Awake() {
  RefuseEndlessLedgeSearch();
  if (Transform* g = graphics.get()) anim_ = Ref<Animator>(g->gameObject().GetComponentInChildren<Animator>(true));
  speedHash_ = Animator::StringToHash("Speed");
  footingHash_ = Animator::StringToHash("FootingState");
  rb_ = Ref<Rigidbody>(GetComponent<Rigidbody>());
  if (Speedmultiplier) {
    Speedmultiplier->SetValue(1.0f);
    Listen(Speedmultiplier->ValueChangeEvent, &CharacterMotor::OnSpeedMultiplier);
  }
  // The reset to 1 above comes before the subscription, so the cached multiplier is set here by
  // hand.
  speedMult_ = 1.0f;
}

void CharacterMotor::RefuseEndlessLedgeSearch() {
  // The ledge search turns by the step until it passes the largest angle: a step that does
  // not move the angle on (zero, negative, not a number, or too small to count beside the
  // largest angle) or a largest angle it can never pass would turn for ever.
  if (!std::isfinite(stayOnGroundMaxAngle)) {
    ContentError::Report(gameObject().name(), "CharacterMotor.stayOnGroundMaxAngle is " +
                                                  std::to_string(stayOnGroundMaxAngle) +
                                                  ": give a finite angle in degrees, such as 90");
    stayOnGroundMaxAngle = kDefaultLedgeMaxAngle;
  }
  // The angle must be repaired first: beside an infinite angle even a good step of 15 would fail
  // this test.
  if (!(stayOnGroundMaxAngle + stayOnGroundStep > stayOnGroundMaxAngle)) {
    ContentError::Report(gameObject().name(), "CharacterMotor.stayOnGroundStep is " + std::to_string(stayOnGroundStep) +
                                                  ": the ledge search needs a step above zero degrees, such as 15");
    stayOnGroundStep = kDefaultLedgeStep;
  }
}

void CharacterMotor::Start() {
  canMove = true;
  // Starting in Air makes the first ground hit count as a change, which applies the ground
  // record's height, kinematic flag and effects.
  currentState_ = FootingState::Air;
}

const FootStateData* CharacterMotor::Record(FootingState state) const {
  for (const FootStateData& d : footdatas) {
    if (d.Type == state) return &d;
  }
  return nullptr;
}

// A state without a record counts as factor 1. With a base of 5.5, a SpeedMulti of 0.5 and a
// multiplier of 1 the result is 2.75. Move and ForceMove store the result, so a later multiplier
// change waits for the next such call.
float CharacterMotor::MaxSpeed() const {
  const FootStateData* d = Record(currentState_);
  return _moveSpeed.Value() * (d ? d->SpeedMulti : 1.0f) * speedMult_;
}

void CharacterMotor::OnTouch(bool isMoving) {
  if (!canGetInput) return;
  onMove_.Invoke(isMoving);
  // The direction is kept, so the figure can finish its turn while standing.
  targetAnimSpeed_ = 0.0f;
  speed_ = 0.0f;
  rawMovementDir_ = glm::vec3(0.0f);
}

void CharacterMotor::Move(glm::vec3 MoveDirection, float SpeedMultiplier) {
  if (!canGetInput) return;
  const Transform* cam = camera_transform ? camera_transform->transform() : nullptr;
  const glm::vec3 v = cam ? cam->rotation() * MoveDirection : MoveDirection;
  rawMovementDir_ = glm::vec3(v.x * SpeedMultiplier, 0.0f, v.z * SpeedMultiplier);
  targetAnimSpeed_ = SpeedMultiplier;
  speed_ = MaxSpeed() * SpeedMultiplier;
  // Normalizing after the height is dropped keeps a tilted camera from slowing the walk; strength
  // acts through speed_ alone.
  moveDirection_ = Maths::Normalize(glm::vec3(v.x, 0.0f, v.z));
}

void CharacterMotor::ForceMove(glm::vec3 MoveDirection, float Multiplier) {
  targetAnimSpeed_ = Multiplier;
  speed_ = MaxSpeed() * Multiplier;
  moveDirection_ = Maths::Normalize(glm::vec3(MoveDirection.x, 0.0f, MoveDirection.z));
}

void CharacterMotor::SetCanMove(bool CanMove, bool CanGetInput) {
  // Without canMove the physics step still eases the animation but skips velocity, turning and the
  // footing check. Without canGetInput touches and drags are ignored, while ForceMove still works.
  canMove = CanMove;
  canGetInput = CanGetInput;
}

void CharacterMotor::SetFaceDirection(glm::vec3 Direction) {
  // Stored as given, and the velocity scales with its length, so callers should pass a level unit
  // vector.
  moveDirection_ = Direction;
  if (Transform* g = graphics.get()) g->SetForward(Direction);
}

glm::vec3 CharacterMotor::GroundVelocity() const {
  // Try the walking direction, then turned ever further either way, for ground within 2
  // units below a point `radius` ahead: slide along a ledge, stop at a corner.
  // Walking nowhere the answer is no velocity whatever is below: the footing ray alone is
  // cast this step.
  if (speed_ == 0.0f || moveDirection_ == glm::vec3(0.0f)) return glm::vec3(0.0f);
  const glm::vec3 position = transform().position();
  float a = 0.0f;
  float s = -1.0f;
  // With the defaults the angles run 0, 15, -15, 30, -30 and so on to 75, -75; 90 itself is not
  // tried.
  while (a < stayOnGroundMaxAngle) {
    const glm::vec3 d = Maths::AngleAxis(a * s, kUp) * moveDirection_;
    if (Physics::Raycast(position + d * radius + kUp, kDown, 2.0f, groundMask)) {
      // The cosine leaves only the part of the speed that points along the ledge: a turn of 60
      // degrees walks at half speed.
      return d * speed() * std::cos(a * Maths::Deg2Rad);
    }
    if (s < 0.0f) a += stayOnGroundStep;
    s = -s;
  }
  return glm::vec3(0.0f);
}

void CharacterMotor::FixedUpdate() {
  const float dt = Time::fixedDeltaTime();
  const float step = dt * 2.5f;
  // At a step length of 0.02 s the value moves 0.05 per step, so 0 to 1 takes about 0.4 s.
  // Snapping within the last step avoids swinging around the target.
  if (std::abs(targetAnimSpeed_ - currentAnimSpeed_) > step) {
    currentAnimSpeed_ += targetAnimSpeed_ > currentAnimSpeed_ ? step : -step;
  } else {
    currentAnimSpeed_ = targetAnimSpeed_;
  }
  if (Animator* a = anim_.get()) a->SetFloat(speedHash_, currentAnimSpeed_);
  if (!canMove) return;

  const glm::vec3 h = currentState_ == FootingState::Ground ? GroundVelocity() : moveDirection() * speed();
  // The gravity vector itself serves as the fall velocity, so it does not build up from step to
  // step.
  const glm::vec3 vertical = currentState_ == FootingState::Air ? Physics::gravity() : glm::vec3(0.0f);
  lastVelocity_ = h + vertical;
  if (Rigidbody* body = rb_.get()) body->SetVelocity(lastVelocity_);

  if (Transform* g = graphics.get(); g && glm::length(moveDirection()) > 1e-5f) {
    const glm::vec3 f = g->forward();
    const float e = glm::length(f - moveDirection_);
    if (e > 0.01f) {
      // Dividing by the remaining distance keeps the turning rate roughly even. With speed 10 and
      // 0.02 s, a full reversal (distance 2) turns by a tenth, and a distance of 0.2 or less
      // finishes in one step.
      const float t = std::min(rotationSpeed / e * dt, 1.0f);
      const glm::quat from = Maths::LookRotation(f);
      const glm::quat to = Maths::LookRotation(moveDirection_);
      g->SetForward(Maths::Slerp(from, to, t) * glm::vec3(0.0f, 0.0f, 1.0f));
    }
  }
  FootingCheck();
}

FootingState CharacterMotor::GroundCheck() const {
  RaycastHit hit;
  // Cast from 1 unit above, the ray reaches heighOffset_ + 0.5 below the position, so the current
  // record's height sets how far down footing is found.
  if (!Physics::Raycast(transform().position() + kUp, kDown, heighOffset_ + 1.5f, hit, groundMask,
                        QueryTriggerInteraction::Ignore)) {
    return FootingState::Air;
  }
  const Collider* c = hit.collider.get();
  if (!c) return FootingState::Air;
  for (const FootStateData& d : footdatas) {
    if (c->gameObject().CompareTag(d.ColliderTag)) return d.Type;
  }
  // Ground whose tag matches no record counts as Air.
  return FootingState::Air;
}

void CharacterMotor::FootingCheck() {
  const FootingState next = GroundCheck();
  if (next != currentState_) {
    const FootStateData* entering = Record(next);
    const FootStateData* leaving = Record(currentState_);
    if (entering) {
      if (ParticleSystem* ps = entering->ActivePS.get()) {
        ps->Play();
        if (TrailRenderer* trail = entering->trail.get()) trail->emitting = true;
        if (ParticlePool* burst = entering->ChangePS.get()) burst->Play(transform().position());
      }
    }
    if (leaving) {
      if (ParticleSystem* ps = leaving->ActivePS.get()) {
        ps->Stop();
        if (TrailRenderer* trail = leaving->trail.get()) trail->emitting = false;
      }
    }
    // Set before the event is raised, so a listener that asks for CurrentState gets the new one.
    currentState_ = next;
    // Entering a state without a record leaves the kinematic flag and the ray length as they were.
    if (entering) {
      if (Rigidbody* body = rb_.get()) body->isKinematic = entering->IsKinematic;
      heighOffset_ = entering->DesiredHeight;
    }
    if (stateSwapEvent) stateSwapEvent->SetValue(next);
    if (Animator* a = anim_.get()) a->SetInteger(footingHash_, entering ? entering->AnimfootingIndex : 0);
  }

  // Fallen through the world: back from height 8, pulled toward the origin.
  const glm::vec3 p = transform().position();
  if (p.y < -10.0f) {
    const float length = glm::length(p);
    const glm::vec3 u = length > 1e-5f ? p / length : glm::vec3(0.0f);
    // The pull is 8 units along the line to the origin, of which the level part counts: from (30,
    // -40, 0) the length is 50 and the character returns at (25.2, 8, 0).
    const glm::vec3 back(p.x - u.x * 8.0f, 8.0f, p.z - u.z * 8.0f);
    if (Rigidbody* body = rb_.get()) body->SetVelocity(glm::vec3(0.0f));
    transform().SetPosition(back);
  }
}

}  // namespace clinic
