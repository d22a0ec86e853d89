#include "camera/Sequence_MoveTo.h"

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
  actor->Move(spot->position(), [self = Ref<Sequence_MoveTo>(this)] {
    if (Sequence_MoveTo* s = self.get()) s->OnReach();
  }, true, spot->forward());
}

void Sequence_MoveTo::OnReach() { Invoke("FinishSequence", endDelay); }

}  // namespace clinic
