#pragma once

#include "platform/scene/Component.h"
#include "platform/base/Event.h"

namespace clinic {

// Passes its node's contact notifications on, unfiltered, with the contact record (lent
// for the call: copy what must be kept).
class CollisionCall : public ComponentOf<CollisionCall> {
 public:
  Event<const Collision&> EnterEvent;
  Event<const Collision&> StayEvent;
  Event<const Collision&> ExitEvent;

  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionStay(const Collision& collision) override;
  void OnCollisionExit(const Collision& collision) override;
};

}  // namespace clinic
