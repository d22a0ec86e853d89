#pragma once

#include <concepts>
#include <cstddef>

#include "platform/scene/CloneContext.h"
#include "platform/scene/Object.h"

namespace clinic {

// A weak reference to an engine object. It never dangles: once the target is destroyed it
// reads as empty. The scene alone owns objects; references only point at them.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->handle() : Handle{}) {}
  Ref(T& target) : Ref(&target) {}
  Ref(const Ref& other) : handle_(Remapped(other.handle_)) {}
  template <class U>
    requires std::derived_from<U, T>
  Ref(const Ref<U>& other) : handle_(Remapped(other.handle())) {}
  Ref& operator=(const Ref& other) {
    handle_ = Remapped(other.handle_);
    return *this;
  }

  T* get() const { return static_cast<T*>(Object::Resolve(handle_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return handle_ == other.handle_; }
  bool operator==(const T* other) const { return get() == other; }
  Handle handle() const { return handle_; }
  void Reset() { handle_ = {}; }

 private:
  static Handle Remapped(Handle h) {
    CloneContext* ctx = CloneContext::Active();
    return ctx ? ctx->Map(h) : h;
  }
  Handle handle_;
};

}  // namespace clinic
