#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace clinic {

class Object;

// The authored argument of a call made by name: none, or one plain value.
using MethodArg = std::variant<std::monostate, bool, int, float, std::string>;

// The methods of one class that content, call lists, animation events and delayed calls
// name as text. Each table links to its base class's table, so a class finds the methods it
// inherits. A class lists its methods in `static void DeclareMethods(MethodTable& m)`:
//   m.Add<&ParticlePool::Finish>("Finish");
class MethodTable {
 public:
  using Invoker = void (*)(Object& self, const MethodArg& arg);
  struct Method {
    std::string name;
    Invoker invoke;
  };

  explicit MethodTable(const MethodTable* base) : base_(base) {}

  template <auto Fn>
  void Add(std::string name) {
    methods_.push_back(Method{std::move(name), &Call<Fn>});
  }

  // The method of this name, searching this class first, then its bases; nullptr if none.
  const Method* Find(std::string_view name) const;

 private:
  template <class>
  struct Traits;
  template <class C, class R>
  struct Traits<R (C::*)()> {
    using Class = C;
    using Arg = void;
  };
  template <class C, class R, class A>
  struct Traits<R (C::*)(A)> {
    using Class = C;
    using Arg = std::remove_cvref_t<A>;
  };

  template <auto Fn>
  static void Call(Object& self, const MethodArg& arg) {
    using T = Traits<decltype(Fn)>;
    auto& target = static_cast<typename T::Class&>(self);
    if constexpr (std::is_void_v<typename T::Arg>) {
      (void)arg;
      (target.*Fn)();
    } else {
      using A = typename T::Arg;
      static const A kNone{};
      const A* value = std::get_if<A>(&arg);
      (target.*Fn)(value ? *value : kNone);  // no copy for methods taking a const reference
    }
  }

  const MethodTable* base_;
  std::vector<Method> methods_;
};

// The method table of class T whose base class is Base, built once.
template <class T, class Base>
const MethodTable& MethodTableOf() {
  static const MethodTable table = [] {
    MethodTable t(&Base::StaticMethods());
    // A class that declares no methods of its own inherits its base's declaration.
    if (&T::DeclareMethods != &Base::DeclareMethods) T::DeclareMethods(t);
    return t;
  }();
  return table;
}

}  // namespace clinic
