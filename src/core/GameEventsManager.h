/*
 * Supplies the events manager base with this scene's list of events, which the base fetches on
 * waking.
 */
#pragma once

#include <vector>

#include "core/EventsManagerBase.h"
#include "core/GameStartEvent.h"

namespace clinic {

// The scene's game events: the start event.
class GameEventsManager : public ComponentOf<GameEventsManager, EventsManagerBase<GameEventsManager>> {
 public:
  GameStartEvent* gameStartEvent = nullptr;

  std::vector<GameEventBase*> OwnEvents() const {
    std::vector<GameEventBase*> events;
    // An unset event is left out, because the base dereferences each entry without a null test.
    if (gameStartEvent) events.push_back(gameStartEvent);
    return events;
  }

  static void ResetStatics();
};

}  // namespace clinic
