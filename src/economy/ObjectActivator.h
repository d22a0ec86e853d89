#pragma once

#include "core/IUnlockable.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace clinic {

// Scenery that appears once its area is bought: the target is shown exactly while bought.
class ObjectActivator : public ComponentOf<ObjectActivator>, public IUnlockable {
 public:
  Ref<GameObject> target;

  void Unlock(bool unlock) override {
    if (GameObject* t = target.get()) t->SetActive(unlock);
  }
  void JustUnlocked() override {
    if (GameObject* t = target.get()) t->SetActive(true);
  }
};

}  // namespace clinic
