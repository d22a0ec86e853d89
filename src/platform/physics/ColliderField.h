#pragma once

#include <cstdint>

namespace clinic {

// An authored field of a collider (a size, a radius, the trigger flag). It reads as its
// value; every assignment counts as a change to the colliders' authored fields, and the
// physics world reads those fields again at its next step only when such a change
// happened since its last look. So a world of colliders that nobody edits never re-reads
// them. Copying a collider copies the value without counting a change (the copy joins the
// world as a new collider, read in full).
// The count of those changes, shared by the fields of every type.
class ColliderFieldCount {
 public:
  // Counts every assignment to any collider's authored field.
  static uint64_t revision() { return revision_; }

 protected:
  static inline uint64_t revision_ = 0;
};

template <class T>
class ColliderField : public ColliderFieldCount {
 public:
  ColliderField() = default;
  ColliderField(const T& value) : value_(value) {}  // NOLINT: reads and writes as a T
  ColliderField(const ColliderField&) = default;
  ColliderField& operator=(const ColliderField& other) { return *this = other.value_; }
  ColliderField& operator=(const T& value) {
    value_ = value;
    ++revision_;
    return *this;
  }

  operator const T&() const { return value_; }  // NOLINT
  const T& get() const { return value_; }

  friend bool operator==(const ColliderField& a, const T& b) { return a.value_ == b; }
  friend bool operator==(const ColliderField& a, const ColliderField& b) { return a.value_ == b.value_; }

 private:
  T value_{};
};

}  // namespace clinic
