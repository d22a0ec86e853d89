#pragma once

#include "core/ScriptableValue.h"
#include "platform/scene/Component.h"

namespace clinic {

// A field that is either a constant or a shared value, chosen per field by the designer.
template <class T>
struct ScriptableProperty {
  bool isScriptable = false;
  T value{};
  ScriptableValue<T>* scrValue = nullptr;

  static ScriptableProperty Constant(T v) { return ScriptableProperty{false, v, nullptr}; }
  static ScriptableProperty Shared(ScriptableValue<T>& shared) { return ScriptableProperty{true, T{}, &shared}; }

  // A shared property without its shared value reads as the constant.
  T Value() const { return isScriptable && scrValue ? scrValue->Value() : value; }
  operator T() const { return Value(); }

  // The component follows changes of the shared value for as long as it lives; a
  // constant never changes, so nothing listens.
  template <class C>
  void AddForUpdate(C& component, void (C::*method)(T)) const {
    if (isScriptable && scrValue) component.Listen(scrValue->ValueChangeEvent, method);
  }
};

}  // namespace clinic
