#pragma once

namespace clinic {

// Something with a fill amount in [0, 1] that animation clips can key (filled images).
class IFillTarget {
 public:
  virtual ~IFillTarget() = default;
  virtual float GetFill() const = 0;
  virtual void SetFill(float amount) = 0;
};

}  // namespace clinic
