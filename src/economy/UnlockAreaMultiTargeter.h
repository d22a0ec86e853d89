#pragma once

#include <vector>

#include "core/IUnlockable.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

// Lets one area buy several things: every call goes on to each target in order.
class UnlockAreaMultiTargeter : public ComponentOf<UnlockAreaMultiTargeter>, public IUnlockable {
 public:
  UnlockAreaMultiTargeter() = default;

  // Authored: components implementing IUnlockable; others are left out.
  std::vector<Ref<Component>> targets;

  void Awake() override;

  void Unlock(bool unlock) override;
  void JustUnlocked() override;

  // The targets that take part, in order (made at creation, or at the first call).
  const std::vector<Ref<Component>>& unlockables() const { return unlockables_; }

 private:
  void Collect();

  Runtime<std::vector<Ref<Component>>> unlockables_;
  Runtime<bool> collected_ = false;
};

}  // namespace clinic
