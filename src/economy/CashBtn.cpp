/*
 * Routes the button's click and the space key into ButtonClick, which does nothing until both the
 * currency and the type are set.
 */
#include "economy/CashBtn.h"

#include "platform/input/Input.h"
#include "platform/interface/Button.h"
#include "platform/scene/GameObject.h"

namespace clinic {

void CashBtn::Awake() {
  if (Button* b = GetComponent<Button>()) Listen(b->clicked, &CashBtn::ButtonClick);
}

void CashBtn::Update() {
  if (Input::GetKeyDown(Key::Space)) ButtonClick();
}

void CashBtn::ButtonClick() {
  if (player_currency && type) player_currency->TryAdd(type, kAmount);
}

}  // namespace clinic
