/*
 * Runs the checkout as a chain of callbacks. StartTask hands the model change two of them: OnSwap
 * poses the new person when the models swap, and GoOut follows once the change is over. GoOut pays
 * and raises the finish event before it starts the walk, whose arrival leads to OnReach and the
 * end of the task. Without a CharSwap both steps run at once, in the same order.
 */
#include "customers/Behaviour_VIPCheckout.h"

#include <algorithm>

#include "customers/BehaviourManager.h"
#include "customers/Behaviour_Eat.h"
#include "customers/Behaviour_GetItem.h"
#include "customers/CharSwap.h"
#include "customers/CustomerGuider.h"
#include "customers/SitPoint.h"
#include "economy/CashLedger.h"
#include "economy/CashStack.h"
#include "platform/animation/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "player/PickupItem_Cash.h"
#include "production/ItemShelf.h"
#include "workers/NavmeshMovement.h"

namespace clinic {

void Behaviour_VIPCheckout::StartTask() {
  const Behaviour_Eat* eat = GetComponent<Behaviour_Eat>();
  sitpoint = Ref<SitPoint>(eat ? eat->sitPoint.get() : nullptr);
  if (CharSwap* swap = charSwap.get()) {
    const Ref<Behaviour_VIPCheckout> self(this);
    // Swap takes the finish callback first and the swap callback second, so GoOut is passed first
    // but runs last. Both hold a Ref, as the change lasts many frames and the behaviour may be
    // gone by then.
    swap->Swap(
        [self] {
          if (Behaviour_VIPCheckout* me = self.get()) me->GoOut();
        },
        [self] {
          if (Behaviour_VIPCheckout* me = self.get()) me->OnSwap();
        });
  } else {
    OnSwap();
    GoOut();
  }
}

void Behaviour_VIPCheckout::OnSwap() {
  Animator* person = NormalMode.get();
  if (!person) return;
  const SitPoint* seat = sitpoint.get();
  const bool mirrored = seat && seat->Mirrored;
  person->SetBool("Mirrored", mirrored);
  person->Play(mirrored ? "Eating_mirror" : "Eating", -1, 1.0f);
  person->SetBool("Eat", true);
  person->SetBool("Walk", false);
}

void Behaviour_VIPCheckout::GoOut() {
  if (Animator* person = NormalMode.get()) {
    person->SetBool("Eat", false);
    person->SetBool("Walk", true);
  }
  // Paying comes first, so whoever hears the finish event finds the bill already booked.
  Pay();
  if (BehaviourManager* m = manager()) m->CallFinishEvent();
  WalkOut([this] { OnReach(); });
}

void Behaviour_VIPCheckout::Pay() {
  const Behaviour_GetItem* shopping = GetComponent<Behaviour_GetItem>();
  const SitPoint* seat = sitpoint.get();
  CashStack* stack = seat ? seat->BedStack.get() : nullptr;
  PickupItem_Cash* note = cash_pref.get();
  if (!shopping || !stack || !note) return;
  // A note worth nothing would never pay the bill off: then one note carries it all.
  const int bill = shopping->ReceptPrice;
  const int most = note->CashValue > 0 ? note->CashValue : bill;
  const glm::vec3 from = transform().position();
  // A bill of 25 with notes of 10 gives 10, 10 and 5. The remainder shrinks whether or not the
  // stack catches the note, so the loop ends in any case; only a caught note is booked as cash.
  for (int remaining = bill; remaining > 0;) {
    const int value = std::min(remaining, most);
    remaining -= value;
    if (stack->Catch(*note, value, from)) CashLedger::CashIn(value, CashLedger::Source::Patient);
  }
  // Counted once per bill, not per note; a bill of zero counts no payment.
  if (bill > 0) CashLedger::PatientPaid();
}

void Behaviour_VIPCheckout::OnReach() {
  if (Animator* zombie = ZombieMode.get()) {
    zombie->gameObject().SetActive(true);
    zombie->SetBool("Eat", false);  // the next visit starts on its feet
  }
  if (Animator* person = NormalMode.get()) person->gameObject().SetActive(false);
  FinishTask();
}

}  // namespace clinic
