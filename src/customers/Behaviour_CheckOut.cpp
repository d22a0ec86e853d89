/*
 * Queues a customer at the check-out desk, turns its bill into thrown cash notes and sends it out.
 * Two independent chains, the walk (UpdatePos, InPlace) and the desk's call (OnReception), meet in
 * DropCash, which starts the payment when both are done. Drop is the timed routine behind both the
 * tip and the bill, and its onDone callback is what leads on to OnDrop and the exit. The flags
 * ismoving, isRecepted and paying_ carry the state between these callbacks, so StartTask resets
 * them before it subscribes.
 */
#include "customers/Behaviour_CheckOut.h"

#include <algorithm>
#include <cmath>

#include "customers/BehaviourManager.h"
#include "customers/Behaviour_Eat.h"
#include "customers/Behaviour_GetItem.h"
#include "customers/CustomerGuider.h"
#include "customers/Emoji.h"
#include "customers/Reception.h"
#include "customers/SitPoint.h"
#include "economy/CashLedger.h"
#include "economy/CashStack.h"
#include "platform/base/ContentError.h"
#include "platform/base/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "player/PickupItem_Cash.h"
#include "workers/NavmeshMovement.h"

namespace clinic {

CustomerGuider* Behaviour_CheckOut::guider() { return CustomerGuider::instance.get(); }

Reception* Behaviour_CheckOut::reception() {
  CustomerGuider* guide = guider();
  return guide ? guide->CheckoutDesk() : nullptr;
}

void Behaviour_CheckOut::Initiate(NavmeshMovement* mover) {
  Behaviour::Initiate(mover);
  itemBehaviour = Ref<Behaviour_GetItem>(GetComponent<Behaviour_GetItem>());
  eatBehaviour = Ref<Behaviour_Eat>(GetComponent<Behaviour_Eat>());
  const std::string& who = gameObject().name();
  if (!cash_pref) {
    ContentError::Report(who, "a check-out without a cash note template (it pays nothing)");
  } else if (cash_pref->CashValue <= 0) {
    ContentError::Report(who, "a check-out cash note worth nothing (the bill is thrown as one note)");
  }
  for (const Ref<Emoji>& e : healEmojies) {
    if (!e) ContentError::Report(who, "a check-out with an empty healing emoji entry");
  }
}

void Behaviour_CheckOut::ActivateCashierUI(bool active) {
  GameObject* ui = Cashier_UI.get();
  if (!ui) return;
  if (Transform* parent = ui->transform().parent()) parent->gameObject().SetActive(active);
  ui->SetActive(active);
}

int Behaviour_CheckOut::Bill() const {
  const Behaviour_GetItem* items = itemBehaviour.get();
  const int price = items ? static_cast<int>(items->ReceptPrice) : 0;
  if (price <= 0) return 0;
  // The small margin keeps 1.7 × 10 at 17 despite float rounding.
  const double total = std::floor(static_cast<double>(cashMultiplier.get()) * price + 1e-4);
  // The cap of 2.0e9 lies below the largest 32-bit int, which keeps the cast defined for a huge
  // multiplier; a negative product becomes 0.
  return total > 0.0 ? static_cast<int>(std::min(total, 2.0e9)) : 0;
}

CashStack* Behaviour_CheckOut::BedStack() const {
  const Behaviour_Eat* eat = eatBehaviour.get();
  const SitPoint* bed = eat ? eat->sitPoint.get() : nullptr;
  return bed ? bed->BedStack.get() : nullptr;
}

void Behaviour_CheckOut::StartTask() {
  // Stops a payment still running from an earlier visit, whose onDone would otherwise end this
  // one.
  StopAllRoutines();
  StopListening(updateListen_);
  StopListening(callListen_);
  ismoving = true;
  isRecepted = false;
  paying_ = false;
  ActivateCashierUI(false);

  Reception* desk = reception();
  desk_ = Ref<Reception>(desk);
  if (desk) {
    updateListen_ = Listen(desk->UpdatePositionEvent, &Behaviour_CheckOut::UpdatePos);
    callListen_ = Listen(desk->NumberReceptionFinished, &Behaviour_CheckOut::OnReception);
    receptionNumber = desk->GetNumber();
  }
  ShowHealingEmoji();
  // The roll gives 0 to 99, so a chance of 25 passes for 25 of the 100 values and a chance of 0
  // never does. Passing CashValue as the amount makes Drop throw a single note.
  if (Random::Range(0, 100) < TipDropChance) {
    if (CashStack* bed = BedStack(); bed && cash_pref) {
      StartRoutine(Drop(cash_pref->CashValue, Ref<CashStack>(bed), nullptr));
    }
  }
  if (!desk) {
    // Nowhere to pay: the customer just leaves.
    ismoving = false;
    // Marks the customer as paying although nothing is thrown, so the emoji's callback does not
    // bring the bubble up while it leaves.
    paying_ = true;
    if (BehaviourManager* m = manager()) m->CallFinishEvent();
    OnDrop();
    return;
  }
  UpdatePos();
}

void Behaviour_CheckOut::ShowHealingEmoji() {
  // The last template is a spare that is never picked, unless it is the only one.
  const int count = static_cast<int>(healEmojies.size());
  Emoji* pick = nullptr;
  // The upper bound is exclusive: three entries give index 0 or 1, a single entry gives 0.
  if (count > 0) pick = healEmojies[static_cast<size_t>(Random::Range(0, std::max(count - 1, 1)))].get();
  if (!pick) {
    ActivateCashierUI(true);
    return;
  }
  Transform* point = emojiPoint.get();
  // The callback holds a Ref instead of a bare pointer, because it may run after this customer has
  // gone.
  const Ref<Behaviour_CheckOut> self(this);
  pick->Create(point ? point : &transform(), false, [self] {
    Behaviour_CheckOut* me = self.get();
    // A customer already paying keeps its bubble hidden.
    if (me && !me->paying_) me->ActivateCashierUI(true);
  });
}

void Behaviour_CheckOut::UpdatePos() {
  Reception* desk = desk_.get();
  if (!desk) return;
  // Set again on each advance of the line, so a call that comes during the walk waits for InPlace
  // before cash is thrown.
  ismoving = true;
  if (NavmeshMovement* mover = motor()) {
    mover->Move(desk->GetPosition(receptionNumber), [this] { InPlace(); });
  } else {
    InPlace();
  }
}

void Behaviour_CheckOut::InPlace() {
  ismoving = false;
  DropCash();
}

void Behaviour_CheckOut::OnReception(int number) {
  if (number != receptionNumber) return;
  isRecepted = true;
  StopListening(updateListen_);
  StopListening(callListen_);
  DropCash();
}

void Behaviour_CheckOut::DropCash() {
  // Called from both InPlace and OnReception; whichever comes first returns here and the second
  // one pays. If the number is called during the walk, ismoving holds the payment back until
  // arrival. paying_ lets it start only once per visit.
  if (ismoving || !isRecepted || paying_) return;
  paying_ = true;
  if (BehaviourManager* m = manager()) m->CallFinishEvent();
  ActivateCashierUI(false);
  Reception* desk = desk_.get();
  CashStack* stack = desk ? desk->Stack.get() : nullptr;
  // The bill is worked out before Drop starts, since Drop sets cashMultiplier back to 1. Without a
  // stack or a note the total is 0, yet the routine still runs so that OnDrop follows.
  const int total = stack && cash_pref ? Bill() : 0;
  StartRoutine(Drop(total, Ref<CashStack>(stack), [this, total] {
    if (total > 0) CashLedger::PatientPaid();  // one who took nothing paid nothing
    OnDrop();
  }));
}

void Behaviour_CheckOut::OnDrop() {
  // The number is handed back before the walk out, so the line need not wait for this customer to
  // reach the exit.
  if (Reception* desk = desk_.get()) desk->ReceptionFinished(receptionNumber);
  WalkOut([this] { FinishTask(); });
}

void Behaviour_CheckOut::FinishTask() {
  ActivateCashierUI(false);
  Behaviour::FinishTask();
}

// The target is a Ref taken by value because the routine outlives the call. If the stack goes
// midway, the remaining notes are counted down without being thrown and onDone still runs.
Routine Behaviour_CheckOut::Drop(int amount, Ref<CashStack> target, std::function<void()> onDone) {
  co_await WaitSeconds{Random::Range(0.0f, kMaxDropDelay)};
  cashMultiplier = 1.0f;  // a multiplier is good for one payment
  const PickupItem_Cash* note = cash_pref.get();
  const int most = note && note->CashValue > 0 ? note->CashValue : amount;
  while (amount > 0) {
    // A bill of 25 with notes of 10 goes out as 10, 10 and 5; the last note carries the remainder.
    const int value = std::min(most, amount);
    amount -= value;
    if (CashStack* stack = target.get()) Throw(value, *stack);
    co_await WaitSeconds{cashDropRate};
  }
  if (onDone) onDone();
}

void Behaviour_CheckOut::Throw(int value, CashStack& target) {
  PickupItem_Cash* note = cash_pref.get();
  if (!note) return;
  // Income is booked only for a note the stack accepted.
  if (target.Catch(*note, value, transform().position())) CashLedger::CashIn(value, CashLedger::Source::Patient);
}

}  // namespace clinic
