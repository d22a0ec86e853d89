/*
 * Carries a bed through its cycle: offered to the guide, taken by a customer, left, cleared of
 * waste and offered again. Initiate starts the cycle. After that, either the customer's finish or
 * the plate's use event can offer the bed again, whichever finds it both unoccupied and with an
 * empty plate.
 */
#include "customers/SitPoint.h"

#include "core/ItemType.h"
#include "customers/Behaviour_Eat.h"
#include "customers/CustomerGuider.h"
#include "platform/base/ContentError.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "player/ItemTransfer.h"
#include "production/ItemHoarder.h"
#include "workers/WorkerData.h"

namespace clinic {

glm::vec3 SitPoint::position() const { return transform().position(); }
glm::vec3 SitPoint::forward() const { return transform().forward(); }
glm::vec3 SitPoint::PlatePos() const { return hoarder ? hoarder->transform().position() : position(); }

bool SitPoint::Check() const {
  if (!hoarder) return ContentError::Report(gameObject().name(), "a bed without a plate for its waste");
  return true;
}

void SitPoint::Initiate(int at) {
  if (initiated_) return;
  initiated_ = true;
  index = at;
  if (ItemHoarder* plate = hoarder.get()) Listen(plate->ItemUseEvent, &SitPoint::OnTrashPick);
  if (CustomerGuider* guide = CustomerGuider::instance.get()) guide->AddSit(*this, index);
}

void SitPoint::onCustomerEnter(Behaviour_Eat& customer) {
  // Lets go of the previous customer's FinishEvent first, so a late finish from that one cannot
  // clear the new occupant.
  StopListening(customerListen_);
  currentCustomer = Ref<Behaviour_Eat>(&customer);
  customerListen_ = Listen(customer.FinishEvent, &SitPoint::OnCustomerLeave);
}

void SitPoint::OnSit() { CustomerSitEvent.Invoke(); }

bool SitPoint::SpawnTrash() {
  ItemHoarder* plate = hoarder.get();
  if (!plate || !plate->HasSpace() || !plate->type) return false;
  ItemTransfer* waste = plate->type->Drop.get();
  if (!waste) return false;
  // The room is known before a visual leaves its pool: a full plate leaves nothing lying about.
  ItemTransfer* piece = waste->Create(plate->GetPos(), glm::vec3(0.0f, 0.0f, 1.0f));
  if (!piece) return false;
  // A piece the plate refuses is switched off, so it does not stay visible without belonging to a
  // plate.
  if (!plate->AddItem(*piece, false)) {
    piece->gameObject().SetActive(false);
    return false;
  }
  return true;
}

void SitPoint::OnCustomerLeave(Behaviour_Eat& /*customer*/) {
  StopListening(customerListen_);
  // Cleared before OnTrashPick can run below, because that method does not offer a bed that still
  // has a customer.
  currentCustomer = Ref<Behaviour_Eat>();
  CustomerLeaveEvent.Invoke();
  const ItemHoarder* plate = hoarder.get();
  if (!plate || !plate->hasItem()) {
    OnTrashPick();
  } else {
    ListWaste(true);  // the cleaners come
  }
}

// Nothing changes while the plate still holds a piece. If it is emptied while a customer has the
// bed, the waste is unlisted but the bed is held back, and OnCustomerLeave offers it later.
void SitPoint::OnTrashPick() {
  const ItemHoarder* plate = hoarder.get();
  if (plate && plate->hasItem()) return;
  ListWaste(false);
  if (currentCustomer) return;
  if (CustomerGuider* guide = CustomerGuider::instance.get()) guide->AddSit(*this, index);
}

void SitPoint::ListWaste(bool listed) {
  ItemHoarder* plate = hoarder.get();
  // The flag pairs each add with one removal, so repeated calls neither list the plate twice nor
  // remove one that was not listed.
  if (!plate || wasteListed_ == listed) return;
  wasteListed_ = listed;
  if (listed) {
    WorkerData::AddWasteSpawner(*plate);
  } else {
    WorkerData::RemoveWasteSpawner(*plate);
  }
}

}  // namespace clinic
