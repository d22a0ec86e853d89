#include "ui/GameUIPanel.h"

#include "platform/Statics.h"
#include "ui/GameUIPanelsManager.h"

namespace clinic {

static const bool kPanelsReset = Statics::Register(&GameUIPanelsManager::ResetStatics);

void GameUIPanelsManager::ResetStatics() {
  OnAnyPanelShow.Clear();
  OnAllPanelsHide.Clear();
  activePanels = 0;
}

void GameUIPanelsManager::PanelUpdate(const GameUIPanel& panel) {
  if (panel.IsPopup()) return;
  if (panel.IsActive()) {
    if (activePanels == 0) OnAnyPanelShow.Invoke();
    ++activePanels;
  } else if (activePanels > 0) {
    if (--activePanels == 0) OnAllPanelsHide.Invoke();
  }
}

void GameUIPanel::Show() {
  if (!gameObject().activeInHierarchy() || isActive_) return;
  isActive_ = true;
  if (GameObject* c = content.get()) c->SetActive(true);
  OnShow();
  OpenedEvent.Invoke();
  GameUIPanelsManager::PanelUpdate(*this);
}

void GameUIPanel::Hide() {
  if (!gameObject().activeInHierarchy() || !isActive_) return;
  isActive_ = false;
  GameUIPanelsManager::PanelUpdate(*this);
  OnHide();
  ClosedEvent.Invoke();
  if (GameObject* c = content.get()) c->SetActive(false);
}

void GameUIPanel::OnDestroy() {
  if (!isActive_) return;
  isActive_ = false;
  GameUIPanelsManager::PanelUpdate(*this);
}

}  // namespace clinic
