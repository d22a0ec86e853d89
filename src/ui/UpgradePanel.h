#pragma once

#include "ui/GameUIPanelSingletone.h"

namespace clinic {

// The upgrade screen.
class UpgradePanel : public ComponentOf<UpgradePanel, GameUIPanelSingletone<UpgradePanel>> {
 protected:
  void OnShow() override {}
  void OnHide() override {}
};

}  // namespace clinic
