/*
 * Runs a desk that needs nobody in its zone: waking marks it staffed for good, so the inherited
 * Update calls the next number whenever the extra condition here agrees. That condition joins the
 * time since the last call with the spawner's consent, and each call stamps the time and schedules
 * the clerk's animation.
 */
#include "customers/Reception_CheckIn.h"

#include "customers/CustomerSpawner.h"
#include "platform/animation/Animator.h"
#include "platform/base/ContentError.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace clinic {

void Reception_CheckIn::Awake() {
  Reception::Awake();
  preTime = -1.0 - static_cast<double>(receptRate);
  ActivateReceptionist();
}

bool Reception_CheckIn::Check() {
  // Goes to CheckLine and not to Reception::Check, so a missing cash stack is not reported for
  // this desk.
  bool ok = CheckLine();
  const std::string& who = gameObject().name();
  if (!standPoint) ok = ContentError::Report(who, "a check-in desk without a stand point (customers check in at the line's head)");
  if (receptRate < 0.0f || CustomerWaitDuration < 0.0f) {
    ok = ContentError::Report(who, "a check-in desk with a negative call rate or wait");
  }
  return ok;
}

glm::vec3 Reception_CheckIn::StandPos() const {
  if (const Transform* t = standPoint.get()) return t->position();
  return LineOrigin().position();
}

bool Reception_CheckIn::ReceptExtraCondition() {
  // The first call may come at once, whatever the rate.
  const bool rested = !called_ || Time::timeAsDouble() - preTime >= static_cast<double>(receptRate);
  return rested && CustomerSpawner::CanSendCustomer();
}

void Reception_CheckIn::SendCustomer() {
  Reception::SendCustomer();
  // With a receptRate of 2, a call stamped at 10.0 holds the next one back until 12.0.
  preTime = Time::timeAsDouble();
  called_ = true;
  Invoke("Write", kWriteDelay);
}

void Reception_CheckIn::Write() {
  if (Animator* a = anim.get()) a->SetTrigger("Write");
}

}  // namespace clinic
