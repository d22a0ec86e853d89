/*
 * Switches a panel's content on and off, ignoring requests that change nothing or reach an object
 * inactive in the hierarchy.
 */
#include "ui/GameUIPanel.h"

#include "core/GameUIPanelsManager.h"

namespace clinic {

void GameUIPanel::Show() {
  if (!gameObject().activeInHierarchy() || isActive_) return;
  isActive_ = true;
  if (GameObject* c = content.get()) c->SetActive(true);
  OnShow();
  OpenedEvent.Invoke();
  if (!IsPopup()) GameUIPanelsManager::PanelUpdate(isActive_);
}

void GameUIPanel::Hide() {
  if (!gameObject().activeInHierarchy() || !isActive_) return;
  isActive_ = false;
  if (!IsPopup()) GameUIPanelsManager::PanelUpdate(isActive_);
  // OnHide and the ClosedEvent listeners run while the content is still active; it is switched off
  // last.
  OnHide();
  ClosedEvent.Invoke();
  if (GameObject* c = content.get()) c->SetActive(false);
}

// A panel destroyed while open skips OnHide and raises no ClosedEvent.
void GameUIPanel::OnDestroy() {
  if (!isActive_) return;
  isActive_ = false;
  if (!IsPopup()) GameUIPanelsManager::PanelUpdate(isActive_);
}

}  // namespace clinic
