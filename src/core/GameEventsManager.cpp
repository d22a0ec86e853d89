/*
 * Forwards event lookups by exact type to the manager and registers a statics reset that forgets
 * the shared start event.
 */
#include "core/GameEventsManager.h"

#include "platform/base/Statics.h"

namespace clinic {

static const bool kGameEventsReset = Statics::Register(&GameEventsManager::ResetStatics);

void GameEventsManager::ResetStatics() {
  GameStartEvent::EventObject = nullptr;
}

GameEventBase* FindRegisteredEvent(const std::type_info& type) { return GameEventsManager::FindEventByType(type); }

}  // namespace clinic
