#pragma once

#include "core/GameStartEvent.h"
#include "ui/GameUIPanel.h"

namespace clinic {

// The gameplay screen: shows itself when the start screen is tapped.
class GamePlayPanel : public ComponentOf<GamePlayPanel, GameUIPanel> {
 public:
  void Start() override { GameStartEvent::Register<GameUIPanel>(*this, &GameUIPanel::Show); }

 protected:
  void OnShow() override {}
  void OnHide() override {}
};

}  // namespace clinic
