#pragma once

#include <algorithm>
#include <typeinfo>
#include <vector>

#include "core/GameEventBase.h"
#include "platform/scene/Component.h"
#include "platform/scene/SingleInstance.h"

namespace clinic {

// Registers a scene's game events at creation (sorted by InitOrder, then field order) and
// clears them when it goes. T is the concrete manager.
template <class T>
class EventsManagerBase : public ComponentOf<EventsManagerBase<T>> {
 public:
  std::vector<GameEventBase*> gameEvents;
  static inline SingleInstance<T> Instance;

  void Awake() override {
    Instance.Claim(static_cast<T&>(*this));
    gameEvents = static_cast<T*>(this)->OwnEvents();
    std::stable_sort(gameEvents.begin(), gameEvents.end(),
                     [](const GameEventBase* a, const GameEventBase* b) { return a->InitOrder < b->InitOrder; });
    for (GameEventBase* e : gameEvents) e->OnAwake();
  }
  void OnDestroy() override {
    for (GameEventBase* e : gameEvents) e->Clear();
  }

  // The first registered event whose type is exactly `type`, or nullptr.
  static GameEventBase* FindEventByType(const std::type_info& type) {
    const T* manager = Instance.get();
    if (!manager) return nullptr;
    for (GameEventBase* e : manager->gameEvents) {
      if (typeid(*e) == type) return e;
    }
    return nullptr;
  }
};

}  // namespace clinic
