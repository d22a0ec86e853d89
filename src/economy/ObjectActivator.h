#pragma once

#include "economy/IUnlockable.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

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
