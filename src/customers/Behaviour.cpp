/*
 * Shared plumbing for a customer's steps: keeps the mover handed over by Initiate, raises
 * completion and sends the customer to the exit.
 */
#include "customers/Behaviour.h"

#include "customers/BehaviourManager.h"
#include "customers/CustomerGuider.h"
#include "platform/scene/GameObject.h"
#include "workers/NavmeshMovement.h"

namespace clinic {

void Behaviour::Initiate(NavmeshMovement* mover) { motor_ = Ref<NavmeshMovement>(mover); }

void Behaviour::FinishTask() {
  if (BehaviourCompleteEvent.HasListeners()) BehaviourCompleteEvent.Invoke();
}

void Behaviour::WalkOut(std::function<void()> atExit) {
  // Both can be missing. The callback then runs inside this call, so callers must not count on a
  // delay.
  const CustomerGuider* guide = CustomerGuider::instance.get();
  NavmeshMovement* mover = motor();
  if (guide && mover) {
    mover->Move(guide->ExitPos(), std::move(atExit));
  } else if (atExit) {
    atExit();
  }
}

BehaviourManager* Behaviour::manager() const { return gameObject().GetComponent<BehaviourManager>(); }

}  // namespace clinic
