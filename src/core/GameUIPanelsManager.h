#pragma once

#include "platform/base/Event.h"

namespace clinic {

// Counts the open panels that are not pop-ups, process-wide, and reports the first one
// opening and the last one closing.
class GameUIPanelsManager {
 public:
  static inline Event<> OnAnyPanelShow;
  static inline Event<> OnAllPanelsHide;
  static inline int activePanels = 0;

  // A panel that is not a pop-up opened (true) or closed (false).
  static void PanelUpdate(bool shown);
  static bool IsAnyPanelActive() { return activePanels > 0; }

  static void ResetStatics();
};

}  // namespace clinic
