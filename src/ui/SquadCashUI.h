#pragma once

#include <vector>

#include "platform/animation/Animation.h"
#include "platform/base/AnimationCurve.h"
#include "platform/interface/Text.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/time/Routine.h"

namespace clinic {

// A money label in the world: it counts up to a new amount along `numIncreaseCurve`
// (progress 0 to 1 over the curve's time) after a short pop ("SquadCash_pop" and a burst of
// `ps`), then plays "SquadCash_fade"; and it shows itself at once or fades its pictures out
// over 0.4 s before hiding. No picture ever shows more opaque than it was authored.
class SquadCashUI : public ComponentOf<SquadCashUI> {
 public:
  // Authored.
  AnimationCurve numIncreaseCurve = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  std::vector<Ref<SpriteRenderer>> targets;
  Ref<Text> text;
  Ref<ParticleSystem> ps;

  void Awake() override;

  void SetActive(bool active);
  void SetText(int targetAmount, bool animate);

  bool fading() const { return IsRunning(currentFade_); }
  bool counting() const { return IsRunning(counting_); }

 private:
  void ApplyAlpha(float alpha);
  void Show(int amount);
  int Shown() const;
  Routine Fade();
  Routine CountUp(int targetAmount);

  Runtime<std::vector<float>> maxAlpha_;
  Runtime<Ref<Animation>> anim_;
  Runtime<RoutineHandle> currentFade_;
  Runtime<RoutineHandle> counting_;
};

}  // namespace clinic
