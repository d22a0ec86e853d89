#pragma once

#include <unordered_map>

#include "platform/scene/Object.h"

namespace clinic {

// While a tree of objects is copied, references between members of the tree must point at
// the copies, not at the originals. A clone context reserves an identity for the copy of
// every original in the tree before anything is copied; an object copied while the context
// is active adopts its reserved identity, and a reference copied while it is active is
// redirected to the copy's identity. References to anything outside the tree stay as they
// are. Only one context is active at a time, on the main thread.
class CloneContext {
 public:
  CloneContext();
  ~CloneContext();
  CloneContext(const CloneContext&) = delete;
  CloneContext& operator=(const CloneContext&) = delete;

  // Reserves the copy's identity for an original that is about to be copied.
  void Reserve(const Object& original);

  static CloneContext* Active() { return active_; }

  // The handle a copied reference should hold.
  Handle Map(Handle original) const;

 private:
  friend class Object;
  // The identity a copy of `original` adopts; a fresh one when it was not reserved.
  Handle Adopt(Handle original, Object* copy);

  std::unordered_map<uint64_t, Handle> reserved_;
  CloneContext* previous_;
  static inline CloneContext* active_ = nullptr;
};

}  // namespace clinic
