/*
 * Waits for an upgrade to be bought and then for the shop to be closed. Targeted subscribes to the
 * purchase and to changes in the upgrade's currency, each of which rechecks the close button.
 * ItemBuy ends that phase and listens for the close click, and OnClose completes the step.
 */
#include "tutorial/ShopButtonBuy.h"

#include "core/Inventory.h"
#include "platform/base/ContentError.h"
#include "platform/scene/GameObject.h"

namespace clinic {

void ShopButtonBuy::Awake() {
  const std::string& who = gameObject().name();
  if (!targetButton) ContentError::Report(who, "a shop purchase step without its upgrade");
  if (!closeBtn) ContentError::Report(who, "a shop purchase step without the shop's close button");
}

void ShopButtonBuy::Targeted() {
  ShopButton* upgrade = targetButton.get();
  RaiseStart();
  if (!upgrade || upgrade->IsMaxed()) {
    if (Button* close = closeBtn.get()) close->gameObject().SetActive(true);
    RaiseComplete();
    return;
  }
  StopListening(buyListen_);
  buyListen_ = Listen(upgrade->BuyEvent, &ShopButtonBuy::ItemBuy);
  if (GameObject* hint = tutorialObject.get()) hint->SetActive(true);
  // Set before UpdateCloseButton below, which hides nothing while this is false.
  waiting_ = true;
  StopListening(moneyListen_);
  if (upgrade->currency) {
    moneyListen_ = Listen(upgrade->currency->InventoryUpdateEvent(), [this](ItemType*, int) { UpdateCloseButton(); });
  }
  UpdateCloseButton();
}

void ShopButtonBuy::UpdateCloseButton() {
  const ShopButton* upgrade = targetButton.get();
  const bool payable = upgrade && upgrade->CanBuyNow();
  // Hidden only if all three hold. If the money drops below the price while waiting, CanBuyNow
  // turns false and the button returns, so the player can leave.
  if (Button* close = closeBtn.get()) close->gameObject().SetActive(!(waiting_ && current() && payable));
}

void ShopButtonBuy::ItemBuy() {
  StopListening(buyListen_);
  StopListening(moneyListen_);
  // From here a recheck can no longer hide the close button.
  waiting_ = false;
  if (GameObject* hint = tutorialObject.get()) hint->SetActive(false);
  if (Button* close = closeBtn.get()) {
    close->gameObject().SetActive(true);
    StopListening(closeListen_);
    closeListen_ = Listen(close->clicked, &ShopButtonBuy::OnClose);
  }
}

void ShopButtonBuy::OnClose() {
  RaiseComplete();
  StopListening(closeListen_);
}

}  // namespace clinic
