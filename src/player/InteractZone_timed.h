#pragma once

#include "platform/scene/CallList.h"
#include "platform/base/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "player/InteractZone.h"

namespace clinic {

class Animation;
class Image;

// A zone with a fill timer: a carrier has to stay until the bar is full; leaving drains
// it back at the same rate. Each completion raises OnTimerFinish; with `refill` the timer
// starts over while the carrier stays.
class InteractZone_timed : public ComponentOf<InteractZone_timed, InteractZone> {
 public:
  InteractZone_timed() = default;

  // Authored.
  bool refill = false;
  Ref<Animation> timerAnim;  // opens with its default clip, closes with "EntranceTimer_Close"
  CallList OnTimerFinish;
  Event<> TimerFinishEvent;  // the same moment, for code
  Ref<Image> FillBar;
  float OpenDuration = 1.0f;

  float FillTimer() const { return fillTimer_; }
  int TimeScale() const { return timeScale_; }
  Container* catcher() const { return catcher_.get(); }

  void SetFillBar(float amount);
  void Activate(bool activate) override;
  // The timer completes on the next frame while it fills.
  void ForceReady();
  void OnEnter(Container& container) override;
  void OnExit(Container& container) override;

  void Update() override;

  static void DeclareMethods(MethodTable& m);

 private:
  void Close();

  Runtime<float> fillTimer_ = 0.0f;
  Runtime<int> timeScale_ = 0;
  Runtime<Ref<Container>> catcher_;
};

}  // namespace clinic
