/*
 * Reports only the changes between no open panel and some: opening two and closing both gives one
 * show and one hide.
 */
#include "core/GameUIPanelsManager.h"

#include "platform/base/Statics.h"

namespace clinic {

static const bool kPanelsReset = Statics::Register(&GameUIPanelsManager::ResetStatics);

void GameUIPanelsManager::ResetStatics() {
  OnAnyPanelShow.Clear();
  OnAllPanelsHide.Clear();
  activePanels = 0;
}

void GameUIPanelsManager::PanelUpdate(bool shown) {
  if (shown) {
    // Invoked before the count rises, so listeners still see IsAnyPanelActive() as false.
    if (activePanels == 0) OnAnyPanelShow.Invoke();
    ++activePanels;
  } else if (activePanels > 0) {
    if (--activePanels == 0) OnAllPanelsHide.Invoke();
  }
}

}  // namespace clinic
