#pragma once

#include "customers/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

class SitPoint;

// The treatment step: the customer waits for a free bed, lies down, and uses up the items
// it carries one by one, leaving waste on the bed's plate; then it gets up for check-out.
class Behaviour_Eat : public ComponentOf<Behaviour_Eat, Behaviour> {
 public:
  // The bed taken; read by check-out (tips, and the zombie's payment).
  Runtime<Ref<SitPoint>> sitPoint;

  void StartTask() override;
};

}  // namespace clinic
