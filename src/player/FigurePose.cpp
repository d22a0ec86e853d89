/*
 * Poses the figure from animator parameters each frame. Awake looks up the parameter hashes and
 * keeps the body's authored height; LateUpdate advances one shared phase and derives arm swing,
 * walking bob and breathing from it. Later writes win: the lying and hunched poses replace arm
 * rotations set earlier in the same call.
 */
#include "player/FigurePose.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Maths.h"
#include "platform/time/Time.h"

namespace clinic {

void FigurePose::Awake() {
  speedHash_ = Animator::StringToHash("Speed");
  walkHash_ = Animator::StringToHash("Walk");
  holdHash_ = Animator::StringToHash("Hold");
  eatHash_ = Animator::StringToHash("Eat");
  if (Transform* b = body.get()) bodyHeight_ = b->localPosition().y;
}

void FigurePose::LateUpdate() {
  Animator* a = anim.get();
  if (!a) return;
  const float walk = std::max(std::clamp(a->GetFloat(speedHash_), 0.0f, 1.0f), a->GetBool(walkHash_) ? 1.0f : 0.0f);
  const bool hold = a->GetBool(holdHash_);
  // Wrapped at one full turn so the angle stays small and precise. Below the walking threshold it
  // runs at a quarter pace: 2.2 steps per second becomes 0.55 breathing cycles per second.
  phase_ = std::fmod(phase_ + Time::deltaTime() * stepsPerSecond * (walk > 0.05f ? walk : 0.25f) * 2.0f * 3.14159265f,
                     2.0f * 3.14159265f);
  const float swing = walk > 0.05f ? std::sin(phase_) * swingDegrees * walk : 0.0f;
  const float reach = hold ? -80.0f : 0.0f;  // arms forward, carrying
  // Each reference resolved once a frame: a thousand figures pose every frame.
  Transform* const l = leftArm.get();
  Transform* const r = rightArm.get();
  if (l) l->SetLocalRotation(Maths::Euler({hold ? reach : swing, 0.0f, 0.0f}));
  if (r) r->SetLocalRotation(Maths::Euler({hold ? reach : -swing, 0.0f, 0.0f}));
  Transform* b = body.get();
  if (!b) return;
  if (a->GetBool(eatHash_)) {  // in bed: on its back, arms at its sides
    b->SetLocalRotation(Maths::Euler({-90.0f, 0.0f, 0.0f}));
    b->SetLocalPosition(lyingOffset + glm::vec3(0.0f, std::sin(phase_) * 0.01f, 0.0f));
    if (l) l->SetLocalRotation(glm::identity<glm::quat>());
    if (r) r->SetLocalRotation(glm::identity<glm::quat>());
    return;
  }
  // The absolute sine lifts the body twice for one full arm cycle, once per step.
  const float bob = walk > 0.05f ? std::abs(std::sin(phase_)) * 0.06f * walk : std::sin(phase_) * 0.015f;
  b->SetLocalRotation(Maths::Euler({hunchDegrees, 0.0f, 0.0f}));
  // Rebuilt from the stored height, which also undoes the offset of the lying pose.
  b->SetLocalPosition({0.0f, bodyHeight_ + bob, 0.0f});
  if (hunchDegrees > 0.0f && !hold) {  // arms stretched ahead
    if (l) l->SetLocalRotation(Maths::Euler({-70.0f + swing * 0.3f, 0.0f, 0.0f}));
    if (r) r->SetLocalRotation(Maths::Euler({-70.0f - swing * 0.3f, 0.0f, 0.0f}));
  }
}

}  // namespace clinic
