#pragma once

#include "core/ScriptableValue.h"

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

  // Follows changes of the shared value; a constant never changes, so nothing registers.
  template <class C>
  void AddForUpdate(C* object, void (C::*method)(T)) const {
    if (isScriptable && scrValue) scrValue->ValueChangeEvent.Add(object, method);
  }
  template <class C>
  void RemoveFromUpdate(C* object, void (C::*method)(T)) const {
    if (isScriptable && scrValue) scrValue->ValueChangeEvent.Remove(object, method);
  }
};

}  // namespace clinic
