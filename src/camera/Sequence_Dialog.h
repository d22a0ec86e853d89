#pragma once

#include "camera/Sequence.h"
#include "platform/animation/Animation.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace clinic {

// A speech bubble that opens, stays for `duration` seconds and closes.
class Sequence_Dialog : public ComponentOf<Sequence_Dialog, Sequence> {
 public:
  Ref<Animation> anim;  // clips "Dialog_open" and "Dialog_close"
  Ref<GameObject> targetText;
  float duration = 2.5f;

  void StartSequence() override;
  void FinishSequence() override;
  void TrySkip() override {}
  bool ShowsLine() const override { return true; }
  void Stop() override;
  void close();
  void Deactive();

  static void DeclareMethods(MethodTable& m) {
    m.Add<&Sequence_Dialog::close>("close");
    m.Add<&Sequence_Dialog::Deactive>("Deactive");
  }
};

}  // namespace clinic
