/*
 * Opens the shop from a click on the object's own Button, invoking OpenEvent before the panel is
 * shown, and switches the tutorial objects on or off.
 */
#include "ui/ShopOpenButton.h"

#include "platform/interface/Button.h"
#include "ui/ShoppingPanel.h"

namespace clinic {

void ShopOpenButton::Awake() {
  if (Button* b = GetComponent<Button>()) Listen(b->clicked, &ShopOpenButton::OpenShop);
}

void ShopOpenButton::OpenShop() {
  OpenEvent.Invoke();
  ShoppingPanel::ShowPanel();
}

void ShopOpenButton::activateTutorial(bool active) {
  for (const Ref<GameObject>& o : tutorialObjects) {
    if (GameObject* g = o.get()) g->SetActive(active);
  }
}

}  // namespace clinic
