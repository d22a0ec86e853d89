#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace clinic {

// While one lives, the engine is copying authored data (a component for an instantiation,
// an asset for its authored snapshot or back from it): a Runtime member copied or assigned
// meanwhile starts fresh instead of taking the original's value. ComponentOf::Clone and
// AssetOf open one; game code has no need to.
class AuthoredCopy {
 public:
  AuthoredCopy() { ++depth_; }
  ~AuthoredCopy() { --depth_; }
  AuthoredCopy(const AuthoredCopy&) = delete;
  AuthoredCopy& operator=(const AuthoredCopy&) = delete;

  static bool Active() { return depth_ > 0; }

 private:
  static inline thread_local int depth_ = 0;
};

namespace runtime_detail {

// The value a runtime member was declared with, kept so that a copy can start from it. A
// type that cannot be copied keeps nothing and starts again as T{}.
template <class T, bool = std::is_copy_constructible_v<T>>
struct Initial {
  Initial() = default;
  explicit Initial(const T& value) : value(value) {}
  T Fresh() const { return value; }
  T value{};
};

template <class T>
struct Initial<T, false> {
  Initial() = default;
  explicit Initial(const T&) {}
  T Fresh() const { return T{}; }
};

}  // namespace runtime_detail

// A member that holds what a component (or an asset) builds up while it runs: counters,
// timers, handles, registrations, callbacks, the lists of what it holds, as opposed to
// what content authored for it.
//
// The engine's copies never carry it: when a template or a live object is instantiated
// (and when an asset is snapshot or reset), each Runtime member of the copy starts from
// the value it was declared with, not from the original's. So a component wraps each
// runtime member and leaves its copy constructor implicit: authored fields copy as
// themselves, runtime members start fresh, and no field is listed by hand.
//
//   Runtime<int> cashAmount_;            // a copy starts at 0
//   Runtime<int> maxCount_ = 1;          // a copy starts at 1
//   Runtime<std::vector<Note>> cashes_;  // a copy starts empty
//
// Anywhere else a Runtime<T> copies, assigns and moves like a T (`auto held = cashes_;`,
// a lambda capture, a value handed to a callback). A class type is wrapped by deriving from
// it, so its members are used as they are (`cashes_.push_back(note)`, `stack_->Save()`);
// any other type (numbers, flags, enums, pointers) converts to and from T and takes the
// arithmetic assignment operators; `get()` gives the T where a template must deduce it
// (`std::max(timer_.get(), 0.0f)`). A callback (std::function) is called through Invoke. A
// type that cannot be copied (std::unique_ptr) starts as T{} in a copy. Events need no
// wrapping: they copy as empty already.
template <class T>
class Runtime;

namespace runtime_detail {

template <class Base, class... A>
inline constexpr bool kIsWrapper = sizeof...(A) == 1 && (std::is_base_of_v<Base, std::remove_cvref_t<A>> && ...);

// A class type, wrapped by deriving from it.
template <class T>
class Wrapped : public T {
  static_assert(!std::is_final_v<T>, "Runtime wraps a class by deriving from it");

 public:
  Wrapped() : T(), initial_() {}
  // The value is made as the member's declaration reads, `Runtime<T> m{a, b}` as `T m{a, b}`
  // (so `Runtime<std::vector<int>> v{1, 2}` holds 1 and 2).
  template <class... A>
    requires(!kIsWrapper<Wrapped, A...> && requires(A&&... a) { T{std::forward<A>(a)...}; })
  Wrapped(A&&... args) : T{std::forward<A>(args)...}, initial_(static_cast<const T&>(*this)) {}
  template <class... A>
    requires(!kIsWrapper<Wrapped, A...> && !requires(A&&... a) { T{std::forward<A>(a)...}; } &&
             std::is_constructible_v<T, A...>)
  Wrapped(A&&... args) : T(std::forward<A>(args)...), initial_(static_cast<const T&>(*this)) {}

  Wrapped(const Wrapped& other) : T(CopyOf(other, other.initial_)), initial_(other.initial_) {}
  Wrapped(Wrapped&& other) noexcept(std::is_nothrow_move_constructible_v<T>)
      : T(std::move(static_cast<T&>(other))), initial_(other.initial_) {}
  Wrapped& operator=(const Wrapped& other) {
    T::operator=(CopyOf(other, initial_));
    return *this;
  }
  Wrapped& operator=(Wrapped&& other) noexcept(std::is_nothrow_move_assignable_v<T>) {
    T::operator=(std::move(static_cast<T&>(other)));
    return *this;
  }

  template <class U>
    requires(!kIsWrapper<Wrapped, U> && std::is_assignable_v<T&, U>)
  Wrapped& operator=(U&& value) {
    T::operator=(std::forward<U>(value));
    return *this;
  }

 private:
  using Initial = runtime_detail::Initial<T>;

  // What a copy of `other` holds: its value, or `initial`'s during an authored copy.
  static T CopyOf(const Wrapped& other, const Initial& initial) {
    if constexpr (std::is_copy_constructible_v<T>) {
      return AuthoredCopy::Active() ? initial.Fresh() : static_cast<const T&>(other);
    } else {
      return initial.Fresh();
    }
  }

  [[no_unique_address]] Initial initial_;
};

}  // namespace runtime_detail

template <class T>
  requires std::is_class_v<T>
class Runtime<T> : public runtime_detail::Wrapped<T> {
  using Base = runtime_detail::Wrapped<T>;

 public:
  using Base::Base;
  // `= {}` goes through the move assignment, from a default value.
  template <class U>
    requires(!runtime_detail::kIsWrapper<Base, U> && std::is_assignable_v<T&, U>)
  Runtime& operator=(U&& value) {
    Base::operator=(std::forward<U>(value));
    return *this;
  }
};

// A callback. It is called through Invoke, never directly: a std::function made from a
// callable wrapper would hold the wrapper instead of the callback, and an empty callback
// would then look set. `std::function<void()> f = callback_;` copies the callback itself.
template <class R, class... Args>
class Runtime<std::function<R(Args...)>> : public runtime_detail::Wrapped<std::function<R(Args...)>> {
 public:
  using Function = std::function<R(Args...)>;
  using Base = runtime_detail::Wrapped<Function>;
  using Base::Base;
  template <class U>
    requires(!runtime_detail::kIsWrapper<Base, U> && std::is_assignable_v<Function&, U>)
  Runtime& operator=(U&& value) {
    Base::operator=(std::forward<U>(value));
    return *this;
  }

  template <class... A>
  void operator()(A&&...) const = delete;
  R Invoke(Args... args) const { return static_cast<const Function&>(*this)(std::forward<Args>(args)...); }
};

template <class T>
  requires(!std::is_class_v<T>)
class Runtime<T> {
 public:
  Runtime() = default;
  Runtime(T value) : value_(value), initial_(value) {}

  Runtime(const Runtime& other)
      : value_(AuthoredCopy::Active() ? other.initial_ : other.value_), initial_(other.initial_) {}
  Runtime(Runtime&& other) noexcept : value_(other.value_), initial_(other.initial_) {}
  Runtime& operator=(const Runtime& other) {
    value_ = AuthoredCopy::Active() ? initial_ : other.value_;
    return *this;
  }
  Runtime& operator=(Runtime&& other) noexcept {
    value_ = other.value_;
    return *this;
  }
  Runtime& operator=(T value) {
    value_ = value;
    return *this;
  }

  operator T&() { return value_; }
  operator const T&() const { return value_; }
  // For template arguments that must be deduced (std::max and the like).
  const T& get() const { return value_; }

  T operator->() const
    requires std::is_pointer_v<T>
  {
    return value_;
  }

  template <class U>
  Runtime& operator+=(const U& v)
    requires requires(T& t) { t += v; }
  {
    value_ += v;
    return *this;
  }
  template <class U>
  Runtime& operator-=(const U& v)
    requires requires(T& t) { t -= v; }
  {
    value_ -= v;
    return *this;
  }
  template <class U>
  Runtime& operator*=(const U& v)
    requires requires(T& t) { t *= v; }
  {
    value_ *= v;
    return *this;
  }
  template <class U>
  Runtime& operator/=(const U& v)
    requires requires(T& t) { t /= v; }
  {
    value_ /= v;
    return *this;
  }
  template <class U>
  Runtime& operator%=(const U& v)
    requires requires(T& t) { t %= v; }
  {
    value_ %= v;
    return *this;
  }
  template <class U>
  Runtime& operator|=(const U& v)
    requires requires(T& t) { t |= v; }
  {
    value_ |= v;
    return *this;
  }
  template <class U>
  Runtime& operator&=(const U& v)
    requires requires(T& t) { t &= v; }
  {
    value_ &= v;
    return *this;
  }
  Runtime& operator++()
    requires requires(T& t) { ++t; }
  {
    ++value_;
    return *this;
  }
  T operator++(int)
    requires requires(T& t) { t++; }
  {
    return value_++;
  }
  Runtime& operator--()
    requires requires(T& t) { --t; }
  {
    --value_;
    return *this;
  }
  T operator--(int)
    requires requires(T& t) { t--; }
  {
    return value_--;
  }

 private:
  T value_{};
  T initial_{};
};

}  // namespace clinic
