#pragma once

#include <string>
#include <vector>

#include "core/ScriptableFloat.h"
#include "core/ScriptableInt.h"
#include "economy/ShopButton.h"

namespace clinic {

// An upgrade that writes its level's value into shared values gameplay reads (a speed, a
// rate, a capacity, a duration): the float as it is, the int truncated toward zero. Its
// level is kept under Name. A target already holding the value is not written (nor told).
class ShopButton_Intsetter : public ComponentOf<ShopButton_Intsetter, ShopButton> {
 public:
  std::string Name;
  std::vector<float> values;  // per level
  ScriptableFloat* target_float = nullptr;
  ScriptableInt* target_int = nullptr;

  std::string UpgradeName() const override { return Name; }
  std::string SaveKey() const override { return Name; }
  void Action() override;

 protected:
  int AppliedLevels() const override { return static_cast<int>(values.size()); }
};

}  // namespace clinic
