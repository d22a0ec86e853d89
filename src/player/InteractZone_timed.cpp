/*
 * Runs a fill timer whose direction is timeScale_: 1 fills after an enter, -1 drains after an
 * exit, 0 stands still. OnEnter and OnExit set the direction; Update moves the timer, draws the
 * bar and raises both finish events when it is full.
 */
#include "player/InteractZone_timed.h"

#include <algorithm>

#include "platform/animation/Animation.h"
#include "platform/interface/Image.h"
#include "platform/time/Time.h"
#include "player/Container.h"

namespace clinic {
namespace {
// Frame times add up in floats; a timer this close to full counts as full.
constexpr float kFullSlack = 1e-4f;
}  // namespace

void InteractZone_timed::DeclareMethods(MethodTable& m) { m.Add<&InteractZone_timed::ForceReady>("ForceReady"); }

void InteractZone_timed::SetFillBar(float amount) {
  if (Image* bar = FillBar.get()) bar->SetFillAmount(amount);
}

void InteractZone_timed::Activate(bool activate) {
  InteractZone::Activate(activate);
  if (!activate) {
    fillTimer_ = 0.0f;
    SetFillBar(0.0f);
    timeScale_ = 0;
  }
}

// Leaves one frame's time to go: with a duration of 1 and a frame of 0.02 the timer jumps to 0.98.
// The direction is untouched.
void InteractZone_timed::ForceReady() { fillTimer_ = std::max(0.0f, OpenDuration - Time::deltaTime()); }

void InteractZone_timed::OnEnter(Container& container) {
  InteractZone::OnEnter(container);
  catcher_ = Ref<Container>(&container);
  if (Animation* a = timerAnim.get()) a->Play();
  timeScale_ = 1;
}

void InteractZone_timed::OnExit(Container& container) {
  InteractZone::OnExit(container);
  Close();
  timeScale_ = -1;
}

void InteractZone_timed::Close() {
  if (Animation* a = timerAnim.get()) a->Play("EntranceTimer_Close");
}

void InteractZone_timed::Update() {
  const float full = std::max(OpenDuration, 0.0f);
  fillTimer_ = std::clamp(fillTimer_ + Time::deltaTime() * static_cast<float>(timeScale_), 0.0f, full);
  SetFillBar(full > 0.0f ? fillTimer_ / full : 1.0f);
  if (timeScale_ == 0 || fillTimer_ < full - kFullSlack) return;

  // Reset before the events, so whatever a handler changes on this zone is not overwritten
  // afterwards.
  fillTimer_ = 0.0f;
  SetFillBar(0.0f);
  if (!refill) {
    timeScale_ = 0;
    Close();
  }
  OnTimerFinish.Invoke();
  TimerFinishEvent.Invoke();
}

}  // namespace clinic
