#pragma once

#include <cstdint>

namespace clinic {

// The place of an object in the order objects of its kind were made: every instance draws
// the next number of Tag's own counter when it is made, and so does every copy (a copy is
// made later than its original, so it comes later). Assigning leaves the number alone.
// Reset starts the count again, for a fresh world.
//
//   CreationOrder<Collider> sequence_;  // notifications are sorted by it
template <class Tag>
class CreationOrder {
 public:
  CreationOrder() : value_(next_++) {}
  CreationOrder(const CreationOrder&) : CreationOrder() {}
  CreationOrder& operator=(const CreationOrder&) { return *this; }

  uint64_t value() const { return value_; }
  operator uint64_t() const { return value_; }

  static void Reset() { next_ = 0; }

 private:
  uint64_t value_;
  static inline uint64_t next_ = 0;
};

}  // namespace clinic
