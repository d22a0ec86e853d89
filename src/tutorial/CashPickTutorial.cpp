/*
 * Keeps a cash stack shut until enough money lies on it, then opens it and waits for it to be
 * emptied. Targeted arms the add listener, CheckCash swaps it for the deplete listener, and
 * OnDeplete finishes the step.
 */
#include "tutorial/CashPickTutorial.h"

#include "platform/base/ContentError.h"
#include "platform/scene/GameObject.h"

namespace clinic {

void CashPickTutorial::Awake() {
  if (!targetStack) ContentError::Report(gameObject().name(), "a cash step without its stack");
  if (targetCashAmount <= 0) ContentError::Report(gameObject().name(), "targetCashAmount must be at least 1");
}

void CashPickTutorial::Targeted() {
  CashStack* stack = targetStack.get();
  if (!stack) return;
  picked = false;
  // Read once, so the marked point stays put, at height 0, while the stack grows.
  glm::vec3 centre = stack->CenterPoint();
  centre.y = 0.0f;
  stackPos = centre;
  StopListening(addListen_);
  addListen_ = Listen(stack->OnStackAdd, &CashPickTutorial::CheckCash);
  stack->ActivateCollider(false);
  CheckCash();
}

void CashPickTutorial::CheckCash() {
  CashStack* stack = targetStack.get();
  if (!stack || stack->CashAmount() < targetCashAmount) return;
  StopListening(addListen_);
  RaiseStart();
  stack->ActivateCollider(true);
  StopListening(depleteListen_);
  depleteListen_ = Listen(stack->OnStackDeplete, &CashPickTutorial::OnDeplete);
}

void CashPickTutorial::OnDeplete() {
  StopListening(depleteListen_);
  // Set before RaiseProgress, so that a listener calling GetProgress reads 5 of 5 rather than 0 of
  // 5 for an amount of 5.
  picked = true;
  RaiseProgress();
  RaiseComplete();
}

}  // namespace clinic
