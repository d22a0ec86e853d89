/*
 * Teaches opening the shop and buying an upgrade. Prepare hides the shop-open button, and Targeted
 * schedules StartTutorial, which shows it and listens for the purchase and for currency changes.
 * OnBuy completes the step at the purchase itself; the close click afterwards only clears the hint
 * on the close button.
 */
#include "tutorial/ShopButton_Tutorial.h"

#include "core/Inventory.h"
#include "platform/base/ContentError.h"
#include "platform/scene/GameObject.h"

namespace clinic {
namespace {

// Lets optional hint objects be left unset: null does nothing.
void SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void ShopButton_Tutorial::Awake() {
  const std::string& who = gameObject().name();
  if (!targetButton) ContentError::Report(who, "a shop step without the shop-open button");
  if (!targetUpgrade) ContentError::Report(who, "a shop step without the upgrade to buy");
  if (!closeBtn) ContentError::Report(who, "a shop step without the shop's close button");
}

void ShopButton_Tutorial::Prepare() {
  if (ShopOpenButton* button = targetButton.get()) button->gameObject().SetActive(false);
}

void ShopButton_Tutorial::Targeted() { Invoke("StartTutorial", kShowDelay); }

// Runs kShowDelay after Targeted, by which time the step may no longer be current; it then does
// nothing.
void ShopButton_Tutorial::StartTutorial() {
  if (!current()) return;
  ShopOpenButton* button = targetButton.get();
  ShopButton* upgrade = targetUpgrade.get();
  // Done before the check for a finished upgrade, so the button hidden by Prepare comes back even
  // when there is nothing to buy.
  if (button) button->gameObject().SetActive(true);
  // Nothing left to buy: the lesson has nothing to teach.
  if (!upgrade || upgrade->IsMaxed()) {
    entered = true;
    RaiseProgress();
    RaiseComplete();
    return;
  }
  RaiseStart();
  if (button) button->activateTutorial(true);
  SetShown(HandTutorial.get(), true);
  StopListening(buyListen_);
  buyListen_ = Listen(upgrade->BuyEvent, &ShopButton_Tutorial::OnBuy);
  // Must be set before UpdateCloseButton runs below, or the close button would stay visible.
  waiting_ = true;
  StopListening(moneyListen_);
  if (upgrade->currency) {
    moneyListen_ = Listen(upgrade->currency->InventoryUpdateEvent(), [this](ItemType*, int) { UpdateCloseButton(); });
  }
  SetShown(closeBtn_tutorial.get(), false);
  UpdateCloseButton();
}

void ShopButton_Tutorial::UpdateCloseButton() {
  const ShopButton* upgrade = targetUpgrade.get();
  const bool payable = upgrade && upgrade->CanBuyNow();
  // With the step current and waiting, a payable upgrade hides the button; once the purchase
  // clears waiting_, the same test shows it.
  if (Button* close = closeBtn.get()) close->gameObject().SetActive(!(waiting_ && current() && payable));
}

void ShopButton_Tutorial::OnBuy() {
  StopListening(buyListen_);
  StopListening(moneyListen_);
  waiting_ = false;
  if (ShopOpenButton* button = targetButton.get()) button->activateTutorial(false);
  if (Button* close = closeBtn.get()) {
    close->gameObject().SetActive(true);
    StopListening(closeListen_);
    closeListen_ = Listen(close->clicked, &ShopButton_Tutorial::onCloseBtnClick);
  }
  SetShown(closeBtn_tutorial.get(), true);
  SetShown(HandTutorial.get(), false);
  // Set before RaiseProgress, so that its listeners see the new state.
  entered = true;
  RaiseProgress();
  RaiseComplete();
}

void ShopButton_Tutorial::onCloseBtnClick() {
  SetShown(closeBtn_tutorial.get(), false);
  StopListening(closeListen_);
}

}  // namespace clinic
