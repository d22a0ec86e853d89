/*
 * Relays trigger enter, stay and exit to the matching event, passing the collider unchanged.
 */
#include "player/TriggerCall.h"

namespace clinic {

void TriggerCall::OnTriggerEnter(Collider& other) { onEnter.Invoke(other); }

void TriggerCall::OnTriggerStay(Collider& other) { onStay.Invoke(other); }

void TriggerCall::OnTriggerExit(Collider& other) { onExit.Invoke(other); }

}  // namespace clinic
