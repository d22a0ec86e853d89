#pragma once

#include "platform/base/Event.h"
#include "platform/scene/ScriptableObject.h"

namespace clinic {

// A shared value with a change notification. Assigning always notifies, also when the
// value does not change.
template <class T>
class ScriptableValue : public ScriptableObject {
 public:
  // Listeners of value changes. A public field: any holder may add, remove or clear.
  Event<T> ValueChangeEvent;

  T Value() const { return _value; }
  void SetValue(T value) {
    _value = value;
    Changed();
    ValueChangeEvent.Invoke(value);
  }
  operator T() const { return _value; }

  // Authoring: the starting value, without notifying anybody.
  void SetInitialValue(T value) { _value = value; }

 protected:
  // Called by SetValue after the value is set, before the listeners hear of it.
  virtual void Changed() {}

  T _value{};
};

}  // namespace clinic
