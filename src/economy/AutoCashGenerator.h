#pragma once

#include "core/ScriptableProperty.h"
#include "economy/CashStack.h"
#include "core/IUnlockable.h"
#include "platform/scene/Component.h"
#include "platform/base/Event.h"
#include "platform/interface/Image.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/interface/Text.h"
#include "platform/scene/Transform.h"
#include "player/PickupItem_Cash.h"

namespace clinic {

// Passive income, bought through an area: while bought and while its stack has room it
// throws one note of cashValue onto the stack every spawnRate seconds. A fill bar shows the
// way to the next note and a label the stack's content against its maximum. While the
// stack is full the timer and the bar stand still.
class AutoCashGenerator : public ComponentOf<AutoCashGenerator>, public IUnlockable {
 public:
  AutoCashGenerator() = default;

  // Authored.
  Ref<PickupItem_Cash> cash;  // note template
  Ref<CashStack> stack;
  ScriptableProperty<float> spawnRate = ScriptableProperty<float>::Constant(5.0f);
  ScriptableProperty<int> cashValue = ScriptableProperty<int>::Constant(1);
  Ref<Text> accumulationText;   // "amount/maximum"
  Ref<Transform> spawnPoint;    // notes are thrown from here (the generator's node when absent)
  Ref<Image> spawnFillBar;

  float timer() const { return timer_; }
  bool isActive() const { return isActive_; }
  // The stack's capacity times the note value, fixed when bought.
  int maxCashAmount() const { return maxCashAmount_; }
  // The value of every note thrown so far, and of those still in the air.
  long long ThrownTotal() const { return thrownTotal_; }
  long long InFlight() const { return inFlight_; }

  // Shows the generator and starts it (true), or hides and stops it.
  void Unlock(bool unlock) override;
  void JustUnlocked() override { Unlock(true); }

  void RefreshText();

  void Update() override;

 private:
  void Drop();
  void Subscribe();
  void Unsubscribe();

  Runtime<float> timer_ = 0.0f;
  Runtime<bool> isActive_ = false;
  Runtime<int> maxCashAmount_ = 0;
  Runtime<long long> thrownTotal_ = 0;
  Runtime<long long> inFlight_ = 0;
  Runtime<Ref<CashStack>> subscribedStack_;
  ListenId depleteListen_;
  ListenId addListen_;
};

}  // namespace clinic
