/*
 * Moves an alpha towards its target at constant speed and writes it each frame over the colour
 * saved at Start.
 */
#include "ui/AlphaSetter.h"

#include <cmath>

#include "platform/time/Time.h"

namespace clinic {

void AlphaSetter::Start() {
  if (SpriteRenderer* t = target.get()) BaseColor = t->color;
}

void AlphaSetter::Update() {
  const float step = SwitchSpeed * Time::deltaTime();
  const float gap = TargetAlpha - CurrentAlpha;
  // The last partial step lands exactly on the target, so the alpha never swings around it.
  CurrentAlpha = std::abs(gap) <= step ? TargetAlpha.get() : CurrentAlpha + (gap > 0.0f ? step : -step);
  if (SpriteRenderer* t = target.get()) {
    glm::vec4 c = BaseColor;
    c.w = CurrentAlpha;
    t->color = c;
  }
}

}  // namespace clinic
