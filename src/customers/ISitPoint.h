#pragma once

namespace clinic {

// A seat or bed a customer can take, handed out by the customer guide. The ward beds
// implement it.
class ISitPoint {
 public:
  virtual ~ISitPoint() = default;
};

}  // namespace clinic
