#pragma once

#include "core/GameResource.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/store/Prefs.h"
#include "platform/store/SavedCount.h"

namespace clinic {

// A game resource holding one value of type T (the generic form of GameResource). Every
// assignment is written to the store at once and then reported to the listeners.
template <class T>
class GameResourceOf : public GameResource {
 public:
  using value_type = T;
  T defaultValue{};
  Event<T> listener;

  // The value (get) and assignment (set, the `value(v)` form).
  virtual T value() const { return _value; }
  virtual void value(T v) {
    const T previous = _value;
    _value = v;
    SaveValue();
    OnValueChanged(previous, v);
    listener.Invoke(v);
  }

  // The component listens with `method` for as long as it lives.
  template <class C, class V>
  void RegisterListener(C& component, void (C::*method)(V)) {
    component.Listen(listener, method);
  }
  void ClearEvents() override { listener.Clear(); }
  // Reads the stored value, without saving or notifying.
  void OnAwake() override { _value = LoadValue(); }

  virtual T LoadValue() const = 0;
  virtual void SaveValue() = 0;
  virtual void OnValueChanged(T /*previous*/, T /*next*/) {}

 protected:
  T _value{};
};

// The int resources keep their value under their key.
class IntGameResource : public GameResourceOf<int> {
 public:
  // A saved count (money, a level): a damaged entry reads as the default and is rewritten.
  int LoadValue() const override {
    return SavedCount::Read(PrefsKey(), defaultValue).value_or(defaultValue);
  }
  void SaveValue() override { Prefs::SetInt(PrefsKey(), _value); }
};

}  // namespace clinic
