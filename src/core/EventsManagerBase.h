#pragma once

#include <algorithm>
#include <typeinfo>
#include <vector>

#include "core/GameEventBase.h"
#include "platform/scene/Component.h"

namespace clinic {

// Registers a scene's game events at creation (sorted by InitOrder, then field order) and
// clears them when it goes. T is the concrete manager.
template <class T>
class EventsManagerBase : public ComponentOf<EventsManagerBase<T>> {
 public:
  std::vector<GameEventBase*> gameEvents;
  static inline T* Instance = nullptr;

  void Awake() override {
    Instance = static_cast<T*>(this);
    gameEvents = static_cast<T*>(this)->OwnEvents();
    std::stable_sort(gameEvents.begin(), gameEvents.end(),
                     [](const GameEventBase* a, const GameEventBase* b) { return a->InitOrder < b->InitOrder; });
    for (GameEventBase* e : gameEvents) e->OnAwake();
  }
  void OnDestroy() override {
    for (GameEventBase* e : gameEvents) e->Clear();
    if (Instance == static_cast<T*>(this)) Instance = nullptr;
  }

  // The first registered event whose type is exactly `type`, or nullptr.
  static GameEventBase* FindEventByType(const std::type_info& type) {
    if (!Instance) return nullptr;
    for (GameEventBase* e : Instance->gameEvents) {
      if (typeid(*e) == type) return e;
    }
    return nullptr;
  }
};

}  // namespace clinic
