#pragma once

#include <functional>

#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "workers/NavmeshMovement.h"

namespace clinic {

class BehaviourManager;

// One step of a customer's visit (check-in, picking, eating, check-out). The customer's
// manager starts it, calls it every frame while it runs and moves on to the next step when
// it raises its completion.
class Behaviour : public ComponentOf<Behaviour> {
 public:
  Event<> BehaviourCompleteEvent;

  // Once per pooled customer, when its pool makes it.
  virtual void Initiate(NavmeshMovement* mover);
  // Begins this step. It may complete at once, inside this call.
  virtual void StartTask() = 0;
  // Every frame while this step runs.
  virtual void UpdateTask() {}
  // Ends this step: raises the completion.
  virtual void FinishTask();

  NavmeshMovement* motor() const { return motor_.get(); }
  // Walks the customer to the guide's exit, then `atExit`; at once without a guide or mover.
  void WalkOut(std::function<void()> atExit);
  // The customer this step belongs to: the manager on the same object.
  BehaviourManager* manager() const;

 private:
  Runtime<Ref<NavmeshMovement>> motor_;
};

}  // namespace clinic
