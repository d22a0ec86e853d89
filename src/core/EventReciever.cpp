#include "core/EventReciever.h"

namespace clinic {

void EventReciever::Awake() {
  if (targetEvent) targetEvent->Event.Add(this, &EventReciever::Call);
}

void EventReciever::OnDestroy() {
  if (targetEvent) targetEvent->Event.Remove(this, &EventReciever::Call);
}

void EventReciever::Call() {
  if (targetEvent) targetEvent->Event.Remove(this, &EventReciever::Call);
  calls.Invoke();
}

}  // namespace clinic
