#include "economy/ShopButton_Intsetter.h"

namespace clinic {

void ShopButton_Intsetter::Action() {
  if (CurrentLevel < 0 || CurrentLevel >= static_cast<int>(values.size())) return;
  const float v = values[CurrentLevel];
  if (target_float) target_float->SetValue(v);
  if (target_int) target_int->SetValue(static_cast<int>(v));
}

}  // namespace clinic
