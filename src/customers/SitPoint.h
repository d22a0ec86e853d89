#pragma once

#include <glm/vec3.hpp>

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
class SitPoint : public ComponentOf<SitPoint> {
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

  // Once, when its group is bought: the bed is offered to the guide at `index` and starts
  // watching its plate.
  void Initiate(int index);
  bool initiated() const { return initiated_; }
  // The customer who took the bed from the guide (walking to it or lying on it).
  void onCustomerEnter(Behaviour_Eat& customer);
  // The customer lay down.
  void OnSit();
  // One piece of waste onto the plate, while the plate has room; false when it has none
  // (then nothing is made).
  bool SpawnTrash();

  // Reports a bed without a plate, naming it; true when it is authored right.
  bool Check() const;

 private:
  void OnCustomerLeave(Behaviour_Eat& customer);
  void OnTrashPick();
  void ListWaste(bool listed);

  Runtime<bool> initiated_ = false;
  Runtime<bool> wasteListed_ = false;
  Runtime<ListenId> customerListen_;
};

}  // namespace clinic
