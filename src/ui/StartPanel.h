#pragma once

#include "core/GameStartEvent.h"
#include "ui/GameUIPanel.h"

namespace clinic {

// The start screen: a tap hides it and raises the game-start event.
class StartPanel : public ComponentOf<StartPanel, GameUIPanel> {
 public:
  void TapToStart() {
    Hide();
    GameStartEvent::Invoke();
  }

  static void DeclareMethods(MethodTable& m) { m.Add<&StartPanel::TapToStart>("TapToStart"); }

 protected:
  void OnShow() override {}
  void OnHide() override {}
};

}  // namespace clinic
