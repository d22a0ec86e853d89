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
  if (Transform* b = body.get()) bodyHeight_ = b->localPosition().y;
}

void FigurePose::LateUpdate() {
  Animator* a = anim.get();
  if (!a) return;
  const float walk = std::max(std::clamp(a->GetFloat(speedHash_), 0.0f, 1.0f), a->GetBool(walkHash_) ? 1.0f : 0.0f);
  const bool hold = a->GetBool(holdHash_);
  phase_ = std::fmod(phase_ + Time::deltaTime() * stepsPerSecond * (walk > 0.05f ? walk : 0.25f) * 2.0f * 3.14159265f,
                     2.0f * 3.14159265f);
  const float swing = walk > 0.05f ? std::sin(phase_) * swingDegrees * walk : 0.0f;
  const float reach = hold ? -80.0f : 0.0f;  // arms forward, carrying
  if (Transform* l = leftArm.get()) l->SetLocalRotation(Maths::Euler({hold ? reach : swing, 0.0f, 0.0f}));
  if (Transform* r = rightArm.get()) r->SetLocalRotation(Maths::Euler({hold ? reach : -swing, 0.0f, 0.0f}));
  if (Transform* b = body.get()) {
    const float bob = walk > 0.05f ? std::abs(std::sin(phase_)) * 0.06f * walk : std::sin(phase_) * 0.015f;
    b->SetLocalPosition({b->localPosition().x, bodyHeight_ + bob, b->localPosition().z});
  }
}

}  // namespace clinic
