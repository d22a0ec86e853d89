#include "customers/Behaviour.h"

#include "customers/BehaviourManager.h"
#include "platform/scene/GameObject.h"
#include "workers/NavmeshMovement.h"

namespace clinic {

void Behaviour::Initiate(NavmeshMovement* mover) { motor_ = Ref<NavmeshMovement>(mover); }

void Behaviour::FinishTask() {
  if (BehaviourCompleteEvent.HasListeners()) BehaviourCompleteEvent.Invoke();
}

BehaviourManager* Behaviour::manager() const { return gameObject().GetComponent<BehaviourManager>(); }

}  // namespace clinic
