#pragma once

#include "customers/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace clinic {

class Animator;
class CharSwap;
class PickupItem_Cash;
class SitPoint;

// The zombie's last step: still on its bed it changes into a person, throws its whole
// bill at once as notes onto the bed's cash stack, and walks out; at the exit it takes
// its zombie look again for its next visit. Once it has paid, its finish callback tells
// the spawner that the next zombie may come.
class Behaviour_VIPCheckout : public ComponentOf<Behaviour_VIPCheckout, Behaviour> {
 public:
  // Authored.
  Ref<PickupItem_Cash> cash_pref;  // the note; its CashValue is the most one note carries
  Ref<Animator> NormalMode;         // the person model's moves
  Ref<Animator> ZombieMode;         // the zombie model's moves
  Ref<CharSwap> charSwap;

  // The bed the zombie lay on.
  Runtime<Ref<SitPoint>> sitpoint;

  void StartTask() override;
  // The person has just appeared on the bed.
  void OnSwap();
  // The glow has faded: pay and walk out.
  void GoOut();
  // At the exit.
  void OnReach();

 private:
  void Pay();
};

}  // namespace clinic
