/*
 * Walks the actor through a chain of calls: StartSequence schedules Move, the arrival callback
 * runs OnReach, and that schedules FinishSequence, which reports the end.
 */
#include "camera/Sequence_MoveTo.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace clinic {

void Sequence_MoveTo::StartSequence() {
  Sequence::StartSequence();
  Invoke("Move", StartDelay);
}

void Sequence_MoveTo::Move() {
  NavmeshMovement* actor = targetActor.get();
  Transform* spot = targetPos.get();
  if (!actor || !spot) return;
  walking_ = true;
  actor->Move(spot->position(), [self = Ref<Sequence_MoveTo>(this)] {
    if (Sequence_MoveTo* s = self.get()) s->OnReach();
  }, true, spot->forward());
}

void Sequence_MoveTo::Stop() {
  const bool walking = walking_;
  Sequence::Stop();
  walking_ = false;
  // The actor halts where it stands; the walk's arrival is dropped with it.
  NavmeshMovement* actor = targetActor.get();
  // Only a walk this step began is halted; during the start delay the actor is left to whatever
  // else it is doing.
  if (walking && actor && actor->gameObject().activeInHierarchy()) actor->Move(actor->transform().position(), nullptr);
}

void Sequence_MoveTo::OnReach() {
  walking_ = false;
  // `endDelay` counts from the arrival, not from the start of the step.
  Invoke("FinishSequence", endDelay);
}

}  // namespace clinic
