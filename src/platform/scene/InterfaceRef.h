#pragma once

#include <cstddef>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace clinic {

// A weak reference to an interface that a component implements: the component's Ref plus
// the interface. It reads as empty once the component is gone, never dangles. Copied inside
// an instantiation, it follows the copy of the component, as a Ref does.
template <class I>
class InterfaceRef {
 public:
  InterfaceRef() = default;
  InterfaceRef(std::nullptr_t) {}
  InterfaceRef(I* target) : owner_(AsComponent(target)), target_(owner_ ? target : nullptr), for_(owner_.handle()) {}
  InterfaceRef(I& target) : InterfaceRef(&target) {}
  InterfaceRef(const InterfaceRef& other) : owner_(other.owner_) { Follow(other); }
  InterfaceRef& operator=(const InterfaceRef& other) {
    owner_ = other.owner_;
    Follow(other);
    return *this;
  }

  // The interface of a component, or an empty reference when it does not implement it.
  static InterfaceRef Of(Component* component) {
    InterfaceRef r;
    r.owner_ = Ref<Component>(component);
    return r;
  }

  I* get() const {
    Component* c = owner_.get();
    if (!c) return nullptr;
    if (for_ != owner_.handle()) {
      target_ = dynamic_cast<I*>(c);
      for_ = owner_.handle();
    }
    return target_;
  }
  Component* component() const { return owner_.get(); }
  I* operator->() const { return get(); }
  I& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const I* other) const { return get() == other; }
  bool operator==(const InterfaceRef& other) const { return owner_ == other.owner_; }
  void Reset() { *this = InterfaceRef(); }

 private:
  static Component* AsComponent(I* target) {
    if constexpr (std::is_base_of_v<Component, I>) {
      return target;
    } else {
      return dynamic_cast<Component*>(target);
    }
  }
  // Keeps the other's interface when both name the same component; a remapped copy looks
  // its own up on first use.
  void Follow(const InterfaceRef& other) {
    if (owner_.handle() == other.owner_.handle()) {
      target_ = other.target_;
      for_ = other.for_;
    } else {
      target_ = nullptr;
      for_ = {};
    }
  }

  Ref<Component> owner_;
  mutable I* target_ = nullptr;
  mutable Handle for_;  // the component target_ was found on
};

}  // namespace clinic
