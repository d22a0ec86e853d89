/*
 * Shows or hides a group of objects with the unlock state, raising the event only on unlocking.
 */
#include "customers/InterestPoint.h"

#include "platform/scene/GameObject.h"

namespace clinic {

void InterestPoint::Unlock(bool unlock) {
  isUnlocked_ = unlock;
  for (const Ref<GameObject>& o : UnlockObjects) {
    if (GameObject* object = o.get()) object->SetActive(unlock);
  }
  if (unlock && UnlockEvent.HasListeners()) UnlockEvent.Invoke(*this);
}

}  // namespace clinic
