/*
 * Feeds the amounts a cash stack reports into one rising number, adding to the live one while it
 * still accepts money and creating another otherwise.
 */
#include "ui/CashCollectPopups.h"

#include "economy/CashStack.h"
#include "platform/scene/GameObject.h"
#include "core/MoneyPopUp.h"

namespace clinic {

void CashCollectPopups::Awake() {
  CashStack* s = stack ? stack.get() : GetComponent<CashStack>();
  // Show places the number by this stack, which may come from the object itself and not from the
  // authored field.
  source_ = Ref<CashStack>(s);
  if (s) Listen(s->OnCashCollected, &CashCollectPopups::Show);
}

void CashCollectPopups::Show(glm::vec3 /*from*/, int amount) {
  MoneyPopUp* prefab = popup.get();
  CashStack* s = source_.get();
  // Zero and negative amounts neither start a number nor extend one.
  if (!prefab || !s || amount <= 0) return;
  MoneyPopUp* live = current_.get();
  // A number that went home, or one that has begun to leave, takes no more.
  if (live && live->gameObject().activeInHierarchy() && !live->inPool() && !live->Leaving()) {
    live->AddMoney(amount);
    return;
  }
  const Ref<CashCollectPopups> self(this);
  MoneyPopUp* made = prefab->Create(s->CenterPoint() + offset, amount,
                                    [self] {
                                      if (CashCollectPopups* me = self.get()) me->current_ = Ref<MoneyPopUp>();
                                    },
                                    fadeDelay);
  current_ = Ref<MoneyPopUp>(made);
}

}  // namespace clinic
