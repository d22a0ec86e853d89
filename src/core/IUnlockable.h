#pragma once

namespace clinic {

// Something bought through an area.
class IUnlockable {
 public:
  virtual ~IUnlockable() = default;
  // Once at scene start: true when the area was bought in an earlier run. Puts the target
  // into its bought or not-yet-bought state without purchase effects.
  virtual void Unlock(bool unlock) = 0;
  // Once, at the moment the purchase completes during play: switches the target on with
  // its purchase effects.
  virtual void JustUnlocked() = 0;
};

}  // namespace clinic
