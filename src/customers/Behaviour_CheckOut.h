#pragma once

#include <functional>
#include <vector>

#include "customers/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/time/Routine.h"

namespace clinic {

class Behaviour_Eat;
class Behaviour_GetItem;
class CashStack;
class CustomerGuider;
class Emoji;
class GameObject;
class PickupItem_Cash;
class Reception;
class Transform;

// The ordinary customer's last step: it takes a number at the check-out desk, shows a
// healing emoji and then its payment bubble, and queues. Now and then it first throws a
// one-note tip onto its bed's cash stack. Once the desk has called it and it stands in its
// place (whichever comes last) it stops counting as inside and throws its bill,
// ⌊cashMultiplier × ReceptPrice⌋, as notes of at most CashValue each, one every
// cashDropRate, onto the desk's stack. cashDropRate after the last note the desk's line
// advances and the customer walks to the exit, where its visit ends.
class Behaviour_CheckOut : public ComponentOf<Behaviour_CheckOut, Behaviour> {
 public:
  static constexpr float kMaxDropDelay = 0.2f;  // a payment starts after a random wait up to this

  // Authored.
  Ref<PickupItem_Cash> cash_pref;       // the note; its CashValue is the most one note carries
  Ref<GameObject> Cashier_UI;           // the payment bubble; its parent is shown with it (optional)
  float cashDropRate = 0.12f;           // seconds between two notes
  int TipDropChance = 0;                // percent
  std::vector<Ref<Emoji>> healEmojies;  // the last entry is a spare, never shown (unless it is the only one)
  Ref<Transform> emojiPoint;            // where the emoji shows (the customer itself without one)

  Runtime<float> cashMultiplier = 1.0f;  // factor on the next payment only
  Runtime<int> receptionNumber = 0;
  Runtime<bool> ismoving = false;    // walking to its place in the line
  Runtime<bool> isRecepted = false;  // the desk has called it
  Runtime<Ref<Behaviour_GetItem>> itemBehaviour;
  Runtime<Ref<Behaviour_Eat>> eatBehaviour;

  static CustomerGuider* guider();
  static Reception* reception();

  void SetCashMultiplier(float value) { cashMultiplier = value; }
  // Shows or hides the payment bubble and its parent.
  void ActivateCashierUI(bool active);
  // The bill as it would be paid now: ⌊cashMultiplier × ReceptPrice⌋, never below 0.
  int Bill() const;
  bool paying() const { return paying_; }

  void Initiate(NavmeshMovement* mover) override;
  void StartTask() override;
  void FinishTask() override;

 private:
  void UpdatePos();
  void InPlace();
  void OnReception(int number);
  void DropCash();
  void OnDrop();
  void ShowHealingEmoji();
  CashStack* BedStack() const;
  // Throws `amount` in notes onto `target`, one every cashDropRate, then `onDone`
  // cashDropRate after the last one.
  Routine Drop(int amount, Ref<CashStack> target, std::function<void()> onDone);
  void Throw(int value, CashStack& target);

  Runtime<Ref<Reception>> desk_;
  Runtime<ListenId> updateListen_;
  Runtime<ListenId> callListen_;
  Runtime<bool> paying_ = false;
};

}  // namespace clinic
