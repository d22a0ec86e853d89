#pragma once

#include "core/MoneyPopUp.h"

namespace clinic {

// The same rising, counting number as MoneyPopUp, for things other than money (items,
// points); a pool of its own kind.
class TextPopup : public ComponentOf<TextPopup, MoneyPopUp> {
 public:
  // Called on the template: as MoneyPopUp::Create.
  TextPopup* Create(const glm::vec3& position, int amount, Callback fadeCallBack = {}, float fadeDelay = 0.2f) {
    return dynamic_cast<TextPopup*>(MoneyPopUp::Create(position, amount, std::move(fadeCallBack), fadeDelay));
  }
};

}  // namespace clinic
