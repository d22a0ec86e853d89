#pragma once

#include <deque>

#include <glm/vec3.hpp>

#include "customers/Behaviour.h"
#include "platform/base/Event.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/time/Routine.h"

namespace clinic {

class Behaviour_GetItem;
class GameObject;
class ItemTransfer;
class ParticleSystem;
class SitPoint;
class Transform;

// The treatment step: the customer waits for a free bed, lies down, and uses up the items
// it carries one by one, leaving waste on the bed's plate; then it gets up for check-out.
// While no bed is free it waits with a bubble over its head; the first customer told that
// a bed came free takes it. A zombie leaves no waste and stays lying down for its change.
// A customer with nothing to use up goes straight on.
class Behaviour_Eat : public ComponentOf<Behaviour_Eat, Behaviour> {
 public:
  static constexpr float kSettleTime = 2.0f;    // lying down to the first item
  static constexpr float kHoldMoveTime = 0.25f;  // the carried stack slides onto the plate
  static constexpr float kStandUpTime = 0.4f;   // last item to check-out

  // Authored.
  float EatRate = 1.5f;             // seconds between two items used up, at normal speed
  Ref<Transform> foodHoldPoint;     // carries the stack; slides onto the plate
  Ref<GameObject> benchUI;          // the waiting bubble
  Ref<ParticleSystem> heal_ps;      // plays while items are used up

  // The last item is used up; the bed listens.
  Event<Behaviour_Eat&> FinishEvent;

  // The bed taken; read by check-out (tips, and the zombie's payment).
  Runtime<Ref<SitPoint>> sitPoint;
  Runtime<glm::vec3> foodHoldBasePos{0.0f};
  Runtime<RoutineHandle> currentPosSet;
  // Speed factor on EatRate: 1 normal, 0.5 fast. Kept across visits.
  Runtime<float> EatRateMult = 1.0f;
  Runtime<bool> isVIP = false;

  // The items to use up: the shopping step's own queue (none without a shopping step).
  std::deque<Ref<ItemTransfer>>* foods() const;
  // Fast (half the interval) or normal, from the next time items are used up.
  void setEatRate(bool fast) { EatRateMult = fast ? 0.5f : 1.0f; }
  // The bubble is up: waiting for a bed.
  bool waiting() const { return static_cast<bool>(seatListen_); }

  void Initiate(NavmeshMovement* mover) override;
  void StartTask() override;
  // Takes the first free bed, when there is one, and walks there.
  void CheckForSit();
  void OnSit();
  void StartEating();
  void Eat();
  // A customer sent home while waiting stops waiting: it takes no bed it cannot use.
  void OnDisable() override { StopListening(seatListen_); }

  static void DeclareMethods(MethodTable& m) {
    m.Add<&Behaviour_Eat::StartEating>("StartEating");
    m.Add<&Behaviour_Eat::Eat>("Eat");
    m.Add<&Behaviour_Eat::FinishTask>("FinishTask");
  }

 private:
  void ShowBubble(bool show);
  void SetAnimBool(const char* name, bool value);
  void MoveHold(const glm::vec3& target, bool world);
  Routine HoldMove(glm::vec3 target, bool world);
  // Lies down once the figure has turned its back to the bed, so it never lies sideways.
  Routine LieDown();
  void Done();

  Runtime<Ref<Behaviour_GetItem>> items_;
  Runtime<ListenId> seatListen_;
  Runtime<RoutineHandle> lieDown_;
};

}  // namespace clinic
