/*
 * Keeps a scaled and an unscaled game clock, both advanced by BeginFrame. While inFixedStep_ is
 * set, the delta getters and the scaled time give the physics step's values instead, but unscaled
 * time stays the frame's. Routine waits take their wake times from these clocks through the two
 * detail functions.
 */
#include "platform/time/Time.h"

#include <algorithm>

#include "platform/time/Routine.h"
#include "platform/base/Statics.h"

namespace clinic {

static const bool kTimeReset = Statics::Register(&Time::ResetStatics);

float Time::deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
float Time::unscaledDeltaTime() { return inFixedStep_ ? fixedDeltaTime_ : unscaledDeltaTime_; }
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() { return inFixedStep_ ? fixedTime_ : time_; }
float Time::unscaledTime() { return static_cast<float>(unscaledTime_); }
double Time::unscaledTimeAsDouble() { return unscaledTime_; }

void Time::SetFixedDeltaTime(float seconds) { fixedDeltaTime_ = std::max(seconds, 0.0001f); }
void Time::SetTimeScale(float scale) { timeScale_ = std::max(scale, 0.0f); }

void Time::BeginFrame(double unscaledDelta) {
  // A negative delta counts as zero, so unscaled time never runs backwards here.
  unscaledDelta = std::max(unscaledDelta, 0.0);
  ++frameCount_;
  frameStep_ = unscaledDelta;
  unscaledDeltaTime_ = static_cast<float>(unscaledDelta);
  unscaledTime_ += unscaledDelta;
  // The cap comes before the scale: with a maximum of 0.1 and a scale of 2, a 0.5 s frame adds 0.2
  // s.
  const double scaled = std::min(unscaledDelta, static_cast<double>(maximumDeltaTime_)) * timeScale_;
  deltaTime_ = static_cast<float>(scaled);
  time_ += scaled;
}

void Time::ResetStatics() {
  time_ = unscaledTime_ = fixedTime_ = 0.0;
  deltaTime_ = unscaledDeltaTime_ = 0.0f;
  frameStep_ = 0.0;
  fixedDeltaTime_ = 0.02f;
  timeScale_ = 1.0f;
  frameCount_ = 0;
  targetFrameRate_ = -1;
  inFixedStep_ = false;
}

double detail::ScaledNow() { return Time::timeAsDouble(); }
double detail::UnscaledNow() { return Time::unscaledTimeAsDouble(); }

}  // namespace clinic
