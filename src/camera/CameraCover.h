#pragma once

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SingleInstance.h"
#include "platform/time/Routine.h"

namespace clinic {

// A sprite over the view that fades in or out in real time (it keeps going while the
// game's time is paused).
class CameraCover : public ComponentOf<CameraCover> {
 public:
  static inline SingleInstance<CameraCover> Instance;

  // Authored.
  Ref<SpriteRenderer> Cover_img;

  // Fades the cover's alpha from 0 to `MaxAlpha` (`Activate`) or from `MaxAlpha` to 0 over
  // `Duration` seconds, keeping its colour. A fade started while one runs replaces it; a
  // duration of 0 or less sets the end alpha at once.
  void CoverScreen(bool Activate, float Duration, float MaxAlpha);
  bool fading() const { return static_cast<bool>(fade_); }

  void Awake() override { Instance.Claim(*this); }

 private:
  Routine Fade(bool activate, float duration, float maxAlpha);
  void SetAlpha(float alpha);

  Runtime<RoutineHandle> fade_;
};

}  // namespace clinic
