#pragma once

#include <cstdint>
#include <memory>
#include <utility>

namespace clinic {

// One listener on one event, held by whoever listens. Dropping the handle (destroying or
// resetting it) removes the listener. The handle knows when its event is gone (the event
// holds a liveness token the handle watches) and then leaves it alone, so either side may
// go first.
//
// A copy is empty: a subscription belongs to the running game, not to authored data, so an
// instantiated copy of a component never carries its template's listeners.
class Subscription {
 public:
  using RemoveFn = void (*)(void* event, uint64_t token);

  Subscription() = default;
  Subscription(std::weak_ptr<const void> life, void* event, RemoveFn remove, uint64_t token)
      : life_(std::move(life)), event_(event), remove_(remove), token_(token) {}
  Subscription(const Subscription&) noexcept {}
  Subscription& operator=(const Subscription& other) noexcept {
    if (this != &other) Reset();
    return *this;
  }
  Subscription(Subscription&& other) noexcept
      : life_(std::move(other.life_)),
        event_(std::exchange(other.event_, nullptr)),
        remove_(std::exchange(other.remove_, nullptr)),
        token_(std::exchange(other.token_, 0)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      life_ = std::move(other.life_);
      event_ = std::exchange(other.event_, nullptr);
      remove_ = std::exchange(other.remove_, nullptr);
      token_ = std::exchange(other.token_, 0);
    }
    return *this;
  }
  ~Subscription() { Reset(); }

  // Removes the listener, unless its event is gone already; the handle is empty after.
  void Reset() {
    if (token_ != 0 && !life_.expired()) remove_(event_, token_);
    life_.reset();
    event_ = nullptr;
    remove_ = nullptr;
    token_ = 0;
  }

  // Holds a listener on an event that still exists.
  bool active() const { return token_ != 0 && !life_.expired(); }
  explicit operator bool() const { return active(); }

 private:
  std::weak_ptr<const void> life_;
  void* event_ = nullptr;
  RemoveFn remove_ = nullptr;
  uint64_t token_ = 0;
};

}  // namespace clinic
