#pragma once

#include <cstdint>

namespace clinic {

// The game clock. The engine advances it once a frame; during a physics step deltaTime is
// the step length and time is the physics clock.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  // The real time the current frame stands for, exactly as the engine was stepped by it
  // (what a replay must step by to play the frame again).
  static double frameStepAsDouble() { return frameStep_; }
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static double unscaledTimeAsDouble();
  static float fixedDeltaTime() { return fixedDeltaTime_; }
  static void SetFixedDeltaTime(float seconds);
  static float fixedTime() { return static_cast<float>(fixedTime_); }
  static float timeScale() { return timeScale_; }
  static void SetTimeScale(float scale);
  // The longest game time one frame may advance; a slower frame runs the game slower.
  static float maximumDeltaTime() { return maximumDeltaTime_; }
  static uint64_t frameCount() { return frameCount_; }
  static bool inFixedTimeStep() { return inFixedStep_; }

  // What the app asks of the frame pacing; headless runs use a fixed step of 1/60 s anyway.
  static int targetFrameRate() { return targetFrameRate_; }
  static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  static void ResetStatics();

 private:
  friend class Engine;
  static void BeginFrame(double unscaledDelta);
  // Runs the physics steps due this frame; `step` is called once per step.
  template <class F>
  static void RunPhysicsSteps(F&& step) {
    while (fixedTime_ + fixedDeltaTime_ <= time_ + 1e-9) {
      inFixedStep_ = true;
      step();
      fixedTime_ += fixedDeltaTime_;
      inFixedStep_ = false;
    }
  }

  static inline double time_ = 0.0;
  static inline double unscaledTime_ = 0.0;
  static inline double fixedTime_ = 0.0;
  static inline float deltaTime_ = 0.0f;
  static inline float unscaledDeltaTime_ = 0.0f;
  static inline double frameStep_ = 0.0;
  static inline float fixedDeltaTime_ = 0.02f;
  static inline float timeScale_ = 1.0f;
  static inline float maximumDeltaTime_ = 1.0f / 3.0f;
  static inline uint64_t frameCount_ = 0;
  static inline int targetFrameRate_ = -1;
  static inline bool inFixedStep_ = false;
};

}  // namespace clinic
