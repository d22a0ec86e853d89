/*
 * Base behaviour of a cinematic step: it tracks whether the step runs and reports the end through
 * SequenceEndEvent.
 */
#include "camera/Sequence.h"

#include "platform/input/Input.h"

namespace clinic {

void Sequence::StartSequence() {
  active = true;
  // Raised inside the start, so the next step may begin before this call returns.
  if (!WaitOnFinish) SequenceEndEvent.Invoke();
}

void Sequence::FinishSequence() {
  active = false;
  SequenceEndEvent.Invoke();
}

void Sequence::Stop() {
  CancelInvoke();
  StopAllRoutines();
  active = false;
}

void Sequence::Update() {
  if (active && Input::GetPointerDown()) TrySkip();
}

}  // namespace clinic
