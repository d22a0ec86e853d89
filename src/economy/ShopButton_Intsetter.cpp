#include "economy/ShopButton_Intsetter.h"

namespace clinic {

void ShopButton_Intsetter::Action() {
  if (CurrentLevel < 0 || CurrentLevel >= static_cast<int>(values.size())) return;
  const float v = values[CurrentLevel];
  // A target that already holds the value is left alone: applying the levels again tells
  // nobody of a change that did not happen (an upgrade's camera moment, a refresh).
  if (target_float && target_float->Value() != v) target_float->SetValue(v);
  if (target_int && target_int->Value() != static_cast<int>(v)) target_int->SetValue(static_cast<int>(v));
}

}  // namespace clinic
