/*
 * Unsubscribes before invoking the calls, so a call that raises the event again is not answered
 * twice.
 */
#include "core/EventReciever.h"

namespace clinic {

void EventReciever::Awake() {
  if (targetEvent) listening_ = Listen(targetEvent->Event, &EventReciever::Call);
}

void EventReciever::Call() {
  StopListening(listening_);
  calls.Invoke();
}

}  // namespace clinic
