/*
 * Turns three contact callbacks into events that other objects can subscribe to, handing over the
 * same record by reference.
 */
#include "player/CollisionCall.h"

#include "platform/physics/Collision.h"

namespace clinic {

void CollisionCall::OnCollisionEnter(const Collision& collision) { EnterEvent.Invoke(collision); }

void CollisionCall::OnCollisionStay(const Collision& collision) { StayEvent.Invoke(collision); }

void CollisionCall::OnCollisionExit(const Collision& collision) { ExitEvent.Invoke(collision); }

}  // namespace clinic
