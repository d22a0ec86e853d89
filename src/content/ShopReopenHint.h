#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace clinic::content {

// A hint on the shop's button while a shop lesson is current and the shop is shut: a
// player who closed the shop before the lesson's upgrade (it was too dear, or the close
// button was tapped first) is shown the way back in.
class ShopReopenHint : public ComponentOf<ShopReopenHint> {
 public:
  Ref<Component> step;  // the lesson (a tutorial step)
  Ref<GameObject> hint;

  void LateUpdate() override;
};

}  // namespace clinic::content
