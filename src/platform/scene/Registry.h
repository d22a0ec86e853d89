#pragma once

#include <algorithm>
#include <vector>

#include "platform/base/Statics.h"
#include "platform/scene/InterfaceRef.h"

namespace clinic {

// A process-wide list of components (or of an interface they implement) that registered
// themselves, in registration order. It holds weak references: a member destroyed since
// (its scene was unloaded, or it was destroyed alone) leaves the list the next time it is
// read, so readers only ever see members that still exist. The statics reset empties it.
//
// For the components a renderer walks every frame, enabled and on active objects, the
// engine keeps EnabledSet instead: its membership follows the enabled state exactly.
template <class T>
class Registry {
 public:
  using Member = InterfaceRef<T>;

  Registry() { Statics::Register(&ResetHolder, this); }
  ~Registry() { Statics::Unregister(this); }
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // Registering the same member twice lists it twice.
  void Add(T& member) { members_.emplace_back(&member); }
  // The earliest registration of `member` leaves; nothing happens when it is not listed.
  void Remove(const T& member) {
    const auto it = std::find_if(members_.begin(), members_.end(), [&](const Member& m) { return m.get() == &member; });
    if (it != members_.end()) members_.erase(it);
  }

  // The members that still exist, in registration order. No copy is made: members gone
  // since are dropped from the list in place.
  const std::vector<Member>& Living() {
    std::erase_if(members_, [](const Member& m) {
      const Component* c = m.component();
      return !c || c->destroyed();
    });
    return members_;
  }
  void Clear() { members_.clear(); }

 private:
  static void ResetHolder(void* holder) { static_cast<Registry*>(holder)->Clear(); }
  std::vector<Member> members_;
};

}  // namespace clinic
