#include "economy/UnlockAreaMultiTargeter.h"

namespace clinic {

void UnlockAreaMultiTargeter::Awake() { Collect(); }

void UnlockAreaMultiTargeter::Collect() {
  unlockables_.clear();
  for (const Ref<Component>& t : targets) {
    // A targeter listing itself would call itself for ever.
    if (t.get() != this && dynamic_cast<IUnlockable*>(t.get())) unlockables_.push_back(t);
  }
  collected_ = true;
}

// The targeter may sit on an object that was never active (its area hides it): then it
// gathers its targets at the first call instead.
void UnlockAreaMultiTargeter::Unlock(bool unlock) {
  if (!collected_) Collect();
  for (const Ref<Component>& t : unlockables_) {
    if (auto* u = dynamic_cast<IUnlockable*>(t.get())) u->Unlock(unlock);
  }
}

void UnlockAreaMultiTargeter::JustUnlocked() {
  if (!collected_) Collect();
  for (const Ref<Component>& t : unlockables_) {
    if (auto* u = dynamic_cast<IUnlockable*>(t.get())) u->JustUnlocked();
  }
}

}  // namespace clinic
