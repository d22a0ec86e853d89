/*
 * Puts a customer on a bed and empties the item queue that the shopping step filled. StartTask
 * subscribes to freed beds and CheckForSit claims one, after which OnSit starts the plate slide,
 * the lying down and a delayed StartEating. That call sets up a repeating Eat, which removes one
 * item per tick until Done undoes the pose and schedules FinishTask. The delayed calls go by
 * method name, so the names registered in DeclareMethods must match the strings used here.
 */
#include "customers/Behaviour_Eat.h"

#include "customers/Behaviour_GetItem.h"
#include "customers/CustomerGuider.h"
#include "customers/SitPoint.h"
#include "platform/animation/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "player/ItemTransfer.h"
#include "production/ItemShelf.h"
#include "workers/NavmeshMovement.h"

namespace clinic {

void Behaviour_Eat::Initiate(NavmeshMovement* mover) {
  Behaviour::Initiate(mover);
  // Remembers where the stack sits in the hands, as a local position; Done slides it back there
  // after the plate.
  if (const Transform* hold = foodHoldPoint.get()) foodHoldBasePos = hold->localPosition();
  Behaviour_GetItem* shopping = GetComponent<Behaviour_GetItem>();
  items_ = Ref<Behaviour_GetItem>(shopping);
  isVIP = shopping && shopping->isVIP;
}

std::deque<Ref<ItemTransfer>>* Behaviour_Eat::foods() const {
  Behaviour_GetItem* shopping = items_.get();
  if (!shopping) return nullptr;
  // A pointer to the shopping step's own deque is returned, not a copy, so items popped in Eat
  // disappear there too.
  std::deque<Ref<ItemTransfer>>& queue = shopping->Items;
  return &queue;
}

void Behaviour_Eat::StartTask() {
  CancelInvoke();
  StopListening(seatListen_);
  sitPoint = Ref<SitPoint>();
  const std::deque<Ref<ItemTransfer>>* queue = foods();
  if (!queue || queue->empty()) {
    // Nothing to use up: no bed is taken and no waste is left.
    FinishTask();
    return;
  }
  CustomerGuider* guide = CustomerGuider::instance.get();
  if (!guide) return;
  seatListen_ = Listen(guide->PointAddEvent, &Behaviour_Eat::CheckForSit);
  // The bubble goes up even if a bed is free at once; OnSit takes it down after the walk.
  ShowBubble(true);
  CheckForSit();
}

void Behaviour_Eat::CheckForSit() {
  CustomerGuider* guide = CustomerGuider::instance.get();
  if (!seatListen_ || !guide || !guide->HasPoint()) return;
  // Ending the subscription before the bed is taken keeps a further event from claiming a second
  // one, since an empty seatListen_ makes this method return early.
  StopListening(seatListen_);
  SitPoint* seat = guide->GetPoint();
  sitPoint = Ref<SitPoint>(seat);
  seat->onCustomerEnter(*this);
  SetAnimBool("Mirrored", seat->Mirrored);
  if (NavmeshMovement* mover = motor()) {
    // The negated forward makes the customer arrive with its back to the bed, which LieDown then
    // waits for.
    mover->Move(seat->position(), [this] { OnSit(); }, true, -seat->forward());
  } else {
    OnSit();
  }
}

void Behaviour_Eat::OnSit() {
  SitPoint* seat = sitPoint.get();
  ShowBubble(false);
  if (seat) MoveHold(seat->PlatePos(), true);
  if (seat) seat->OnSit();
  if (lieDown_) StopRoutine(lieDown_);
  lieDown_ = StartRoutine(LieDown());
  // The 2 s delay exceeds LieDown's 0.6 s limit on turning, so the figure is normally down before
  // items are used up.
  Invoke("StartEating", kSettleTime);
}

Routine Behaviour_Eat::LieDown() {
  constexpr float kFacing = 8.0f;       // degrees off the bed's line that still read as straight
  constexpr float kLongestTurn = 0.6f;  // seconds: lies down then however it stands
  float waited = 0.0f;
  while (waited < kLongestTurn) {
    const NavmeshMovement* mover = motor();
    if (!mover || mover->FacingError() <= kFacing) break;
    co_await NextFrame{};
    waited += Time::deltaTime();
  }
  SetAnimBool("Eat", true);
  // Clearing the handle tells OnSit and Done that there is no routine left to stop.
  lieDown_ = RoutineHandle{};
}

void Behaviour_Eat::StartEating() {
  if (ParticleSystem* ps = heal_ps.get()) ps->PlayWithChildren();
  // The interval is read once here: 1.5 s at factor 1, 0.75 s at factor 0.5. A later setEatRate
  // therefore leaves the running repetition alone.
  const float d = EatRate * EatRateMult;
  InvokeRepeating("Eat", d, d);
}

void Behaviour_Eat::Eat() {
  std::deque<Ref<ItemTransfer>>* queue = foods();
  // Items gone meanwhile (their scene went) are skipped, not used up.
  while (queue && !queue->empty() && !queue->front()) queue->pop_front();
  if (queue && !queue->empty()) {
    ItemTransfer* item = queue->front().get();
    queue->pop_front();
    // Undoes the carried rotation set when the item landed on the stack; the item is then
    // deactivated, not destroyed.
    item->SetAlternateRot(false);
    item->gameObject().SetActive(false);
    if (!isVIP) {
      if (SitPoint* seat = sitPoint.get()) seat->SpawnTrash();
    }
    while (!queue->empty() && !queue->front()) queue->pop_front();
    // Vanished items were dropped first, so a queue of one live and one gone item finishes on this
    // tick instead of running an empty one.
    if (!queue->empty()) return;
  }
  Done();
}

void Behaviour_Eat::Done() {
  if (ParticleSystem* ps = heal_ps.get()) ps->StopWithChildren();
  // FinishTask comes 0.4 s later, and without this the repeating Eat could run again and call Done
  // twice.
  CancelInvoke("Eat");
  if (lieDown_) {
    // A LieDown still waiting for the turn would otherwise set "Eat" again after it is cleared
    // below.
    StopRoutine(lieDown_);
    lieDown_ = RoutineHandle{};
  }
  if (!isVIP) {
    if (NavmeshMovement* mover = motor()) mover->ResetController();
    SetAnimBool("Eat", false);
  }
  if (FinishEvent.HasListeners()) FinishEvent.Invoke(*this);
  SetAnimBool("Hold", false);
  MoveHold(foodHoldBasePos, false);
  // The 0.4 s delay outlasts the 0.25 s slide, leaving time for the stack to return to the hands
  // before the next step.
  Invoke("FinishTask", kStandUpTime);
}

void Behaviour_Eat::ShowBubble(bool show) {
  GameObject* bubble = benchUI.get();
  if (!bubble) return;
  bubble->SetActive(show);
  // The bubble's holder goes with it, unless the holder is the customer itself.
  Transform* holder = bubble->transform().parent();
  if (holder && holder != &transform() && holder->IsChildOf(transform())) holder->gameObject().SetActive(show);
}

void Behaviour_Eat::SetAnimBool(const char* name, bool value) {
  if (NavmeshMovement* mover = motor()) {
    if (Animator* anim = mover->Anim.get()) anim->SetBool(name, value);
  }
}

void Behaviour_Eat::MoveHold(const glm::vec3& target, bool world) {
  // Two slides running together would both write the hold point's position, so the older one stops
  // first.
  StopRoutine(currentPosSet);
  if (!foodHoldPoint) return;
  currentPosSet = StartRoutine(HoldMove(target, world));
}

Routine Behaviour_Eat::HoldMove(glm::vec3 target, bool world) {
  const auto place = [this, world](const glm::vec3& p) {
    Transform* hold = foodHoldPoint.get();
    if (!hold) return false;
    if (world) {
      hold->SetPosition(p);
    } else {
      hold->SetLocalPosition(p);
    }
    return true;
  };
  const Transform* hold = foodHoldPoint.get();
  // The plate is a fixed world position, while the way back is measured locally so that it follows
  // the customer's movement.
  const glm::vec3 start = world ? hold->position() : hold->localPosition();
  place(start);
  float elapsed = 0.0f;
  while (true) {
    co_await EndOfFrame{};
    elapsed += Time::deltaTime();
    if (elapsed >= kHoldMoveTime) {
      // The stack ends exactly where it belongs, on the plate or back in the hands.
      place(target);
      co_return;
    }
    // Moves in a straight line: 0.1 s into 0.25 s covers 40% of the way. If the hold point has
    // gone, place returns false and the slide ends.
    if (!place(start + (target - start) * (elapsed / kHoldMoveTime))) co_return;
  }
}

}  // namespace clinic
