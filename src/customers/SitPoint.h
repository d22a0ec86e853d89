#pragma once

#include <glm/vec3.hpp>

#include "customers/ISitPoint.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

class Behaviour_Eat;
class CashStack;
class ItemHoarder;

// A bed (or seat) a customer lies on to be treated: its plate takes the waste the patient
// leaves, its cash stack the tips and the zombies' payments. The guide hands it out while
// it is free; it is free again once its plate has been emptied.
class SitPoint : public ComponentOf<SitPoint>, public ISitPoint {
 public:
  // Authored.
  Ref<ItemHoarder> hoarder;  // the plate: the waste pile
  bool Mirrored = false;     // built mirrored: the mirrored lying pose
  Ref<CashStack> BedStack;   // tips and zombie payments land here

  Event<> CustomerLeaveEvent;
  Event<> CustomerSitEvent;

  Runtime<int> index = 0;  // preferred place in the guide's list of free seats
  Runtime<Ref<Behaviour_Eat>> currentCustomer;

  glm::vec3 position() const;
  glm::vec3 forward() const;
  glm::vec3 PlatePos() const;
};

}  // namespace clinic
