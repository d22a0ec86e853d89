#pragma once

#include "platform/animation/Animation.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SingleInstance.h"

namespace clinic {

// The full-screen cover of the hand-over from the cinematic to the game camera.
class ScreenCover : public ComponentOf<ScreenCover> {
 public:
  static inline SingleInstance<ScreenCover> Instance;
  Ref<Animation> anim;  // clips "Cover_up" and "Cover_down"

  void Awake() override { Instance.Claim(*this); }
  void CoverUp() {
    if (Animation* a = anim.get()) a->Play("Cover_up");
  }
  void CoverDown() {
    if (Animation* a = anim.get()) a->Play("Cover_down");
  }
  void Deactive() { gameObject().SetActive(false); }

  static void DeclareMethods(MethodTable& m) {
    m.Add<&ScreenCover::CoverUp>("CoverUp");
    m.Add<&ScreenCover::CoverDown>("CoverDown");
    m.Add<&ScreenCover::Deactive>("Deactive");
  }
};

}  // namespace clinic
