#pragma once

#include "platform/Event.h"

namespace clinic {

class GameUIPanel;

// Counts the open panels that are not pop-ups, process-wide, and reports the first one
// opening and the last one closing.
class GameUIPanelsManager {
 public:
  static inline Event<> OnAnyPanelShow;
  static inline Event<> OnAllPanelsHide;
  static inline int activePanels = 0;

  static void PanelUpdate(const GameUIPanel& panel);
  static bool IsAnyPanelActive() { return activePanels > 0; }

  static void ResetStatics();
};

}  // namespace clinic
