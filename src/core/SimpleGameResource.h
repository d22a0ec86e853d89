#pragma once

#include "core/GameResourceOf.h"
#include "platform/scene/Ref.h"

namespace clinic {

class GameResourceManager;
GameResource* FindRegisteredResource(const std::type_info& type);

// A resource type with one live instance, reached statically.
template <class T1, class Base>
class SimpleGameResource : public Base {
 public:
  static inline Ref<T1> ResourceObject;

  void OnAwake() override {
    ResourceObject = Ref<T1>(dynamic_cast<T1*>(FindRegisteredResource(typeid(T1))));
    Base::OnAwake();
  }

  using value_type = typename Base::value_type;
  static value_type Value() { return ResourceObject ? ResourceObject->value() : value_type{}; }
  static void SetValue(value_type v) {
    if (ResourceObject) ResourceObject->value(v);
  }
  // The component listens with `method` for as long as it lives.
  template <class C, class V>
  static void Register(C& listener, void (C::*method)(V)) {
    if (ResourceObject) ResourceObject->RegisterListener(listener, method);
  }
};

}  // namespace clinic
