#pragma once

#include "core/GameEventBase.h"
#include "platform/base/Event.h"

namespace clinic {

// A parameterless game event. A run-once event ignores raises after the first.
class GameEvent : public GameEventBase {
 public:
  Event<> listener;

  virtual void Raise() {
    if (!MayRaise()) return;
    isActive = true;
    listener.Invoke();
  }
  bool hasListener() const override { return listener.HasListeners(); }
  void Clear() override {
    isActive = false;
    listener.Clear();
  }
};

// The same with one argument (the generic form of GameEvent).
template <class T>
class GameEventOf : public GameEventBase {
 public:
  Event<T> listener;

  virtual void Raise(T value) {
    if (!MayRaise()) return;
    isActive = true;
    listener.Invoke(value);
  }
  bool hasListener() const override { return listener.HasListeners(); }
  void Clear() override {
    isActive = false;
    listener.Clear();
  }
};

}  // namespace clinic
