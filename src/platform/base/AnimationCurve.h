#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/base/Keyframe.h"

namespace clinic {

// A float curve over time made of keys, used for authored easing: bounces, pulses, fades.
// Between two keys the curve is the cubic Hermite spline through their values with the
// first key's outTangent and the second key's inTangent. Outside the keys it holds the
// first or last value. An empty curve reads 0 everywhere; a single key reads its value.
// Keys are kept sorted by time (stable: keys at equal times keep their order, and the curve
// jumps to the later one's value at that time).
class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line through (t0, v0) and (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // The value v from t0 to t1.
  static AnimationCurve Constant(float t0, float t1, float v);
  // From (t0, v0) to (t1, v1) starting and ending with zero slope (smoothstep shape).
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  // Through the given (time, value) points with tangents chosen automatically: inner keys
  // take the slope between their neighbours (Catmull-Rom), the two end keys are flat.
  static AnimationCurve Smooth(std::vector<std::pair<float, float>> points);

  float Evaluate(float t) const;

  // Inserts a key after any keys at the same or earlier time; returns its index.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value);

  const std::vector<Keyframe>& Keys() const { return keys_; }
  // Time from the first key to the last (0 with fewer than two keys).
  float Length() const;
  // The last key's time, never below 0 (0 without keys): how long a curve run from time 0
  // lasts.
  float LastKeyTime() const { return keys_.empty() ? 0.0f : (keys_.back().time > 0.0f ? keys_.back().time : 0.0f); }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace clinic
