#pragma once

#include "platform/scene/Component.h"
#include "platform/base/Event.h"

namespace clinic {

// One step of a cinematic.
class Sequence : public ComponentOf<Sequence> {
 public:
  // True: the cinematic waits for this step to end; false: the next step starts with it.
  bool WaitOnFinish = true;
  Event<> SequenceEndEvent;
  bool active = false;

  virtual void StartSequence();
  virtual void FinishSequence();
  // A tap during the step; the game's steps cannot be skipped.
  virtual void TrySkip() = 0;
  // The step shows a line of the dialog (its bubble opens as it starts).
  virtual bool ShowsLine() const { return false; }
  // The cinematic is cut short: the step stops where it is, drops what it has scheduled
  // and never reports an end.
  virtual void Stop();
  void Update() override;

  static void DeclareMethods(MethodTable& m) { m.Add<&Sequence::FinishSequence>("FinishSequence"); }
};

}  // namespace clinic
