#pragma once

#include <string>
#include <vector>

#include "core/Inventory.h"
#include "economy/ShopButton.h"

namespace clinic {

// An upgrade that sets the carrying capacity of an inventory (the player's bag), kept under
// "PlayerCapacity".
class ShopButton_Capacity : public ComponentOf<ShopButton_Capacity, ShopButton> {
 public:
  Inventory* targetInventory = nullptr;
  std::vector<int> capacityLevels;  // per level

  std::string UpgradeName() const override { return "PlayerCapacity"; }
  std::string SaveKey() const override { return "PlayerCapacity"; }
  void Action() override;

 protected:
  int AppliedLevels() const override { return static_cast<int>(capacityLevels.size()); }
};

}  // namespace clinic
