#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace clinic {

namespace detail {
enum class WaitKind : uint8_t { None, NextFrame, Seconds, SecondsRealtime, Until, While, EndOfFrame, PhysicsStep };

// What a running routine waits for; filled in by the awaitables, read by the scheduler.
struct RoutineWait {
  std::coroutine_handle<> resume;  // the innermost suspended routine
  WaitKind kind = WaitKind::None;
  double wakeTime = 0.0;
  const std::function<bool()>* condition = nullptr;
  bool done = false;
};
}  // namespace detail

// A frame-stepped routine: a C++20 coroutine started on a component with StartRoutine.
//
//   Routine Blink() {
//     while (true) {
//       co_await WaitSeconds{0.5f};
//       Toggle();
//     }
//   }
//
// Awaitables: WaitSeconds, WaitSecondsRealtime, NextFrame, EndOfFrame, PhysicsStep,
// WaitUntil, WaitWhile, and another Routine (`co_await Walk(to);`), which runs inside the
// caller until it finishes.
//
// Compiler pitfall (GCC 12): a lambda whose captures have destructors (a shared_ptr, a
// string), written inside the co_await expression, is destroyed twice. Name the awaitable
// first:  WaitUntil loaded{[op] { return op->isDone(); }};  co_await loaded;
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    detail::RoutineWait* wait = nullptr;
    std::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept {
        promise_type& p = h.promise();
        if (p.continuation) return p.continuation;
        if (p.wait) p.wait->done = true;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  explicit operator bool() const { return static_cast<bool>(handle_); }
  Handle handle() const { return handle_; }

  // Awaiting a routine runs it as part of the awaiting one.
  auto operator co_await() && noexcept {
    struct Awaiter {
      Handle child;
      bool await_ready() const noexcept { return !child || child.done(); }
      std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        child.promise().wait = parent.promise().wait;
        child.promise().continuation = parent;
        return child;
      }
      void await_resume() const noexcept {}
    };
    return Awaiter{handle_};
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Identifies a started routine; reads as not running once it finished or was stopped.
struct RoutineHandle {
  uint32_t index = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
double ScaledNow();
double UnscaledNow();
template <WaitKind Kind>
struct SimpleWait {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    RoutineWait* w = h.promise().wait;
    w->resume = h;
    w->kind = Kind;
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in the first frame at least `seconds` of game time later (never the same frame).
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    detail::RoutineWait* w = h.promise().wait;
    w->resume = h;
    w->kind = detail::WaitKind::Seconds;
    w->wakeTime = detail::ScaledNow() + seconds;
  }
  void await_resume() const noexcept {}
};

// As WaitSeconds, in unscaled time.
struct WaitSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    detail::RoutineWait* w = h.promise().wait;
    w->resume = h;
    w->kind = detail::WaitKind::SecondsRealtime;
    w->wakeTime = detail::UnscaledNow() + seconds;
  }
  void await_resume() const noexcept {}
};

// Resumes in the next frame, after Update.
struct NextFrame : detail::SimpleWait<detail::WaitKind::NextFrame> {};
// Resumes at the end of this frame, after LateUpdate (the next frame's end when awaited there).
struct EndOfFrame : detail::SimpleWait<detail::WaitKind::EndOfFrame> {};
// Resumes after the next physics step's FixedUpdate.
struct PhysicsStep : detail::SimpleWait<detail::WaitKind::PhysicsStep> {};

// Checks the condition once a frame, from the next frame on, and resumes when it holds.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    detail::RoutineWait* w = h.promise().wait;
    w->resume = h;
    w->kind = detail::WaitKind::Until;
    w->condition = &condition;
  }
  void await_resume() const noexcept {}
};

// Checks the condition once a frame, from the next frame on, and resumes when it fails.
struct WaitWhile {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    detail::RoutineWait* w = h.promise().wait;
    w->resume = h;
    w->kind = detail::WaitKind::While;
    w->condition = &condition;
  }
  void await_resume() const noexcept {}
};

}  // namespace clinic
