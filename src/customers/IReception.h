#pragma once

namespace clinic {

// A desk customers queue at, as the customer flow sees it: whether its line can take
// another number. The check-in and check-out desks implement it.
class IReception {
 public:
  virtual ~IReception() = default;
  virtual bool hasSpace() const = 0;
};

}  // namespace clinic
