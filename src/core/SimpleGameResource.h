#pragma once

#include "core/GameResourceOf.h"

namespace clinic {

class GameResourceManager;
GameResource* FindRegisteredResource(const std::type_info& type);

// A resource type with one live instance, reached statically.
template <class T1, class Base>
class SimpleGameResource : public Base {
 public:
  static inline T1* ResourceObject = nullptr;

  void OnAwake() override {
    ResourceObject = dynamic_cast<T1*>(FindRegisteredResource(typeid(T1)));
    Base::OnAwake();
  }

  using value_type = typename Base::value_type;
  static value_type Value() { return ResourceObject ? ResourceObject->value() : value_type{}; }
  static void SetValue(value_type v) {
    if (ResourceObject) ResourceObject->value(v);
  }
  template <class C, class V>
  static void Register(C* object, void (C::*method)(V)) {
    if (ResourceObject) ResourceObject->listener.Add(object, method);
  }
  template <class C, class V>
  static void UnRegister(C* object, void (C::*method)(V)) {
    if (ResourceObject) ResourceObject->listener.Remove(object, method);
  }
};

}  // namespace clinic
