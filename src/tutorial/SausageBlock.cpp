/*
 * Locks a truck in Prepare and unlocks it when the step is reached, starting and completing within
 * that one call.
 */
#include "tutorial/SausageBlock.h"

#include "platform/base/ContentError.h"
#include "platform/scene/GameObject.h"

namespace clinic {

void SausageBlock::Awake() {
  if (!target) ContentError::Report(gameObject().name(), "a truck block without its truck");
}

void SausageBlock::Prepare() {
  if (HoarderTruckFill* truck = target.get()) truck->Lock(true);
}

void SausageBlock::Targeted() {
  RaiseStart();
  if (HoarderTruckFill* truck = target.get()) truck->Lock(false);
  RaiseComplete();
}

}  // namespace clinic
