/*
 * Runs the bubble as a chain of timed calls: StartSequence opens it and schedules `close`, which
 * schedules Deactive, which hides the text and reports the end.
 */
#include "camera/Sequence_Dialog.h"

namespace clinic {

void Sequence_Dialog::StartSequence() {
  Sequence::StartSequence();
  if (GameObject* t = targetText.get()) t->SetActive(true);
  if (Animation* a = anim.get()) a->Play("Dialog_open");
  // With the default 2.5 s, the end comes about 2.8 s after the start.
  Invoke("close", duration);
}

void Sequence_Dialog::close() {
  if (Animation* a = anim.get()) a->Play("Dialog_close");
  Invoke("Deactive", 0.3f);
}

void Sequence_Dialog::Deactive() {
  if (GameObject* t = targetText.get()) t->SetActive(false);
  SequenceEndEvent.Invoke();
}

void Sequence_Dialog::FinishSequence() {
  if (GameObject* t = targetText.get()) t->SetActive(false);
  active = false;
  SequenceEndEvent.Invoke();
}

void Sequence_Dialog::Stop() {
  // Cancels a pending `close` or Deactive, so no end is reported later.
  Sequence::Stop();
  if (GameObject* t = targetText.get()) t->SetActive(false);
}

}  // namespace clinic
