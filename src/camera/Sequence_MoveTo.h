#pragma once

#include "camera/Sequence.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "workers/NavmeshMovement.h"

namespace clinic {

// Walks an actor to a spot, facing the spot's forward on arrival.
class Sequence_MoveTo : public ComponentOf<Sequence_MoveTo, Sequence> {
 public:
  Ref<NavmeshMovement> targetActor;
  Ref<Transform> targetPos;
  float endDelay = 0.0f;
  float StartDelay = 0.0f;

  void StartSequence() override;
  void TrySkip() override {}
  void Stop() override;
  void Move();
  void OnReach();

  static void DeclareMethods(MethodTable& m) { m.Add<&Sequence_MoveTo::Move>("Move"); }

 private:
  Runtime<bool> walking_ = false;
};

}  // namespace clinic
