#include "ui/SquadCashUI.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace clinic {

namespace {
constexpr float kFadeSeconds = 0.4f;
constexpr float kPopDelay = 0.3f;    // from the call to the pop
constexpr float kCountDelay = 0.5f;  // from the pop to the counting
constexpr float kFadeDelay = 0.4f;   // from the last number to the fade clip
}  // namespace

void SquadCashUI::Awake() {
  maxAlpha_.clear();
  for (const Ref<SpriteRenderer>& t : targets) maxAlpha_.push_back(t ? t->color.w : 1.0f);
  anim_ = Ref<Animation>(GetComponent<Animation>());
}

void SquadCashUI::ApplyAlpha(float alpha) {
  for (size_t i = 0; i < targets.size(); ++i) {
    SpriteRenderer* t = targets[i].get();
    if (!t) continue;
    const float cap = i < maxAlpha_.size() ? maxAlpha_[i] : 1.0f;
    t->color.w = std::min(alpha, cap);
  }
}

void SquadCashUI::SetActive(bool active) {
  // A fade still running would hide the label just asked to show, or fade from where it
  // is after a second hide.
  StopRoutine(currentFade_);
  ApplyAlpha(1.0f);
  if (active) {
    gameObject().SetActive(true);
    return;
  }
  if (!gameObject().activeInHierarchy()) return;  // already out of sight: nothing to fade
  currentFade_ = StartRoutine(Fade());
}

Routine SquadCashUI::Fade() {
  float elapsed = 0.0f;
  while (elapsed < kFadeSeconds) {
    ApplyAlpha(1.0f - elapsed / kFadeSeconds);
    co_await EndOfFrame{};
    elapsed += Time::deltaTime();
  }
  currentFade_ = RoutineHandle{};
  gameObject().SetActive(false);
}

void SquadCashUI::SetText(int targetAmount, bool animate) {
  // A count still running would write over the new amount.
  StopRoutine(counting_);
  if (!animate) {
    Show(targetAmount);
    return;
  }
  counting_ = StartRoutine(CountUp(targetAmount));
  if (!IsRunning(counting_)) Show(targetAmount);  // hidden: no count to watch, the amount stands
}

Routine SquadCashUI::CountUp(int targetAmount) {
  co_await WaitSeconds{kPopDelay};
  if (ParticleSystem* p = ps.get()) p->PlayWithChildren();
  if (Animation* a = anim_.get()) a->Play("SquadCash_pop");
  co_await WaitSeconds{kCountDelay};
  const double start = Shown();
  const double span = static_cast<double>(targetAmount) - start;
  const float duration = numIncreaseCurve.LastKeyTime();
  for (float t = 0.0f; t < duration; t += Time::deltaTime()) {
    const double c = std::clamp(numIncreaseCurve.Evaluate(t), 0.0f, 1.0f);
    Show(static_cast<int>(std::ceil(span * c + start)));
    co_await EndOfFrame{};
  }
  co_await WaitSeconds{kFadeDelay};
  if (Animation* a = anim_.get()) a->Play("SquadCash_fade");
}

void SquadCashUI::Show(int amount) {
  if (Text* t = text.get()) t->text = std::to_string(amount);
}

int SquadCashUI::Shown() const {
  const Text* t = text.get();
  if (!t) return 0;
  // Whatever else the label held (nothing yet, a word), the count starts from 0.
  int value = 0;
  const std::string& s = t->text;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  return error == std::errc() && end == s.data() + s.size() ? value : 0;
}

}  // namespace clinic
