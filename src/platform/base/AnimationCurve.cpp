/*
 * Builds keyframe curves and evaluates them by finding the segment around a time and blending its
 * two keys. Every constructor and factory ends in the sorting constructor, and AddKey inserts in
 * order, because the binary searches in AddKey and Evaluate need keys sorted by time.
 */
#include "platform/base/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace clinic {
namespace {

bool EarlierTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys)
    : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), EarlierTime);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Two points at one time have no slope; 0 avoids dividing by zero. Reversed points give the same
  // slope, and the constructor then sorts them.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
  return AnimationCurve({Keyframe{t0, v}, Keyframe{t1, v}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({Keyframe{t0, v0}, Keyframe{t1, v1}});
}

AnimationCurve AnimationCurve::Smooth(std::vector<std::pair<float, float>> points) {
  // Tangents are taken from neighbours, so the points must be in time order first.
  std::stable_sort(points.begin(), points.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Keyframe> keys;
  keys.reserve(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    float tangent = 0.0f;
    if (i > 0 && i + 1 < points.size()) {
      const float dt = points[i + 1].first - points[i - 1].first;
      // For points (0, 0), (1, 2), (4, 8) the middle tangent is (8 - 0) / (4 - 0) = 2. Neighbours
      // at the same time leave it flat.
      if (dt > 0.0f) tangent = (points[i + 1].second - points[i - 1].second) / dt;
    }
    keys.push_back(Keyframe{points[i].first, points[i].second, tangent, tangent});
  }
  return AnimationCurve(std::move(keys));
}

float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  const Keyframe& first = keys_.front();
  const Keyframe& last = keys_.back();
  if (!(t > first.time)) return first.value;  // also catches a NaN time
  // Past this check some key is later than t, so the search below cannot return end().
  if (t >= last.time) return last.value;

  // k1 is the first key after t and k0 the last key at or before it, so k0.time <= t <
  // k1.time and the segment has a positive duration.
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                     [](float time, const Keyframe& k) { return time < k.time; });
  const Keyframe& k1 = *next;
  const Keyframe& k0 = *(next - 1);
  const float m0 = k0.outTangent;
  const float m1 = k1.inTangent;
  // A non-finite tangent on either side holds the first key's value until the next key's time, and
  // keeps infinities out of the blend.
  if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;  // stepped segment

  const float dt = k1.time - k0.time;
  const float s = (t - k0.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  // Tangents are slopes per unit of time while s runs from 0 to 1 across the segment, hence the
  // factor dt. With flat tangents, from (0, 0) to (2, 10) at t = 0.5, s is 0.25 and h01 is
  // 0.15625, giving 1.5625.
  return h00 * k0.value + h10 * dt * m0 + h01 * k1.value + h11 * dt * m1;
}

int AnimationCurve::AddKey(const Keyframe& key) {
  const auto index = std::upper_bound(keys_.begin(), keys_.end(), key, EarlierTime) - keys_.begin();
  keys_.insert(keys_.begin() + index, key);
  return static_cast<int>(index);
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe{time, value}); }

float AnimationCurve::Length() const {
  if (keys_.size() < 2) return 0.0f;
  return keys_.back().time - keys_.front().time;
}

}  // namespace clinic
