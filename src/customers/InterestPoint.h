#pragma once

#include <vector>

#include "core/IUnlockable.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

class GameObject;

// Scenery bought through an area (planters, a healing garden): its objects are hidden
// until the area is bought and shown from then on.
class InterestPoint : public ComponentOf<InterestPoint>, public IUnlockable {
 public:
  // Authored.
  std::vector<Ref<GameObject>> UnlockObjects;
  bool isFood = false;

  // Raised when the scenery is shown.
  Event<InterestPoint&> UnlockEvent;

  bool isUnlocked() const { return isUnlocked_; }

  // IUnlockable
  void Unlock(bool unlock) override;
  void JustUnlocked() override { Unlock(true); }

 private:
  Runtime<bool> isUnlocked_ = false;
};

}  // namespace clinic
