#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/Subscription.h"

namespace clinic {

// A multicast callback. Listeners are called in order of subscription. A listener is
// removed by the same callback it was added with: a member function of an object, or the
// token that adding a free callable returned.
//
// Changes during an invocation are safe: a listener removed during an invocation is not
// called afterwards (not even later in the same invocation); a listener added during an
// invocation is first called by the next one.
//
// Subscriptions belong to the running game, not to authored data: copying an event gives
// an empty one, and assigning one event to another drops the target's listeners.
//
// Subscribe adds a callable and hands back a Subscription that removes it when dropped;
// the handle can outlive the event (components listen this way: Component::Listen).
template <class... Args>
class Event {
 public:
  using Token = uint64_t;

  Event() = default;
  Event(const Event&) {}
  Event& operator=(const Event&) {
    Clear();
    return *this;
  }

  // Adds a member function of `object`. Adding the same pair twice subscribes it twice.
  template <class C>
  void Add(C* object, void (C::*method)(Args...)) {
    Listener l;
    l.object = object;
    l.key = KeyOf(method);
    l.call = [object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); };
    Push(std::move(l));
  }

  // Adds a free callable; keep the token to remove it.
  template <class F>
  Token Add(F&& callable) {
    Listener l;
    const Token token = ++lastToken_;
    l.token = token;
    l.call = std::forward<F>(callable);
    Push(std::move(l));
    return token;
  }

  // Adds a free callable for as long as the returned handle lives.
  template <class F>
  [[nodiscard]] Subscription Subscribe(F&& callable) {
    const Token token = Add(std::forward<F>(callable));
    return Subscription(Watch(), this, &RemoveToken, token);
  }

  // A token that expires when this event is destroyed.
  std::weak_ptr<const void> Watch() {
    if (!life_) life_ = std::make_shared<char>(0);
    return life_;
  }

  // Removes the most recent subscription of this member function of `object`.
  template <class C>
  bool Remove(C* object, void (C::*method)(Args...)) {
    const auto key = KeyOf(method);
    return RemoveLast([&](const Listener& l) { return l.object == object && l.token == 0 && l.key == key; });
  }

  bool Remove(Token token) {
    return token != 0 && RemoveLast([&](const Listener& l) { return l.token == token; });
  }

  void Clear() {
    if (depth_ > 0) {
      for (Listener& l : listeners_) l.removed = true;
      for (Listener& l : added_) l.removed = true;
      dirty_ = true;
    } else {
      listeners_.clear();
    }
    live_ = 0;
  }

  bool HasListeners() const { return live_ > 0; }
  size_t ListenerCount() const { return live_; }

  void Invoke(Args... args) {
    if (live_ == 0) return;
    ++depth_;
    const size_t n = listeners_.size();
    for (size_t i = 0; i < n; ++i) {
      // Index, not reference: the element stays where it is during an invocation, but a
      // listener may be removed (flagged) by an earlier one.
      if (!listeners_[i].removed) listeners_[i].call(args...);
    }
    if (--depth_ == 0 && (dirty_ || !added_.empty())) Settle();
  }
  void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

 private:
  using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;
  struct Listener {
    std::function<void(Args...)> call;
    const void* object = nullptr;
    MethodKey key{};
    Token token = 0;
    bool removed = false;
  };

  static void RemoveToken(void* event, Token token) { static_cast<Event*>(event)->Remove(token); }

  template <class M>
  static MethodKey KeyOf(M method) {
    static_assert(sizeof(M) <= sizeof(MethodKey));
    MethodKey key{};
    std::memcpy(key.data(), &method, sizeof(M));
    return key;
  }

  void Push(Listener&& l) {
    ++live_;
    if (depth_ > 0) {
      added_.push_back(std::move(l));
    } else {
      listeners_.push_back(std::move(l));
    }
  }

  template <class Pred>
  bool RemoveLast(Pred matches) {
    for (auto it = added_.rbegin(); it != added_.rend(); ++it) {
      if (!it->removed && matches(*it)) return Drop(added_, std::next(it).base());
    }
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
      if (!it->removed && matches(*it)) return Drop(listeners_, std::next(it).base());
    }
    return false;
  }

  bool Drop(std::vector<Listener>& list, typename std::vector<Listener>::iterator it) {
    --live_;
    if (depth_ > 0) {
      it->removed = true;
      dirty_ = true;
    } else {
      list.erase(it);
    }
    return true;
  }

  void Settle() {
    std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
    for (Listener& l : added_) {
      if (!l.removed) listeners_.push_back(std::move(l));
    }
    added_.clear();
    dirty_ = false;
  }

  std::vector<Listener> listeners_;
  std::vector<Listener> added_;
  size_t live_ = 0;
  int depth_ = 0;
  bool dirty_ = false;
  Token lastToken_ = 0;
  // Watched by the subscriptions handed out; made at the first one, gone with the event.
  std::shared_ptr<char> life_;
};

}  // namespace clinic
