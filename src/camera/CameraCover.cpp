/*
 * Fades by writing only the sprite's alpha. CoverScreen stops the running fade, then either sets
 * the end value or starts a Fade routine that steps once a frame.
 */
#include "camera/CameraCover.h"

#include <algorithm>

#include "platform/time/Time.h"

namespace clinic {

void CameraCover::SetAlpha(float alpha) {
  if (SpriteRenderer* cover = Cover_img.get()) cover->color.w = alpha;
}

void CameraCover::CoverScreen(bool Activate, float Duration, float MaxAlpha) {
  StopRoutine(fade_);
  if (!(Duration > 0.0f)) {
    SetAlpha(Activate ? MaxAlpha : 0.0f);
    return;
  }
  if (!isActiveAndEnabled()) return;
  fade_ = StartRoutine(Fade(Activate, Duration, MaxAlpha));
}

Routine CameraCover::Fade(bool activate, float duration, float maxAlpha) {
  float t = 0.0f;
  while (t < duration) {
    t = std::min(t + Time::unscaledDeltaTime(), duration);
    // Fading out from 0.8 over 2 seconds, the alpha at 0.5 seconds is 0.8 * 1.5 / 2 = 0.6.
    SetAlpha(maxAlpha * (activate ? t : duration - t) / duration);
    co_await EndOfFrame{};
  }
  fade_ = {};
}

}  // namespace clinic
