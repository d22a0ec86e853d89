/*
 * Stateless arithmetic for moving, turning and easing values; the one thing carried between calls
 * is the velocity that a caller passes to the smoothing functions. Larger operations are built
 * from small ones: clamped blends go through Clamp01, angle differences through Repeat, and
 * stepped rotation measures the gap with Angle before handing a fraction to SlerpUnclamped.
 * Zero-length directions, empty ranges and zero time steps are caught before the divisions they
 * would upset, and each has a fixed fallback result.
 */
#include "platform/base/Maths.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace clinic {
namespace {

// Shorter vectors become exactly zero, which AngleAxis and LookRotation rely on when they compare
// with the zero vector.
constexpr float kNormalizeEpsilon = 1e-5f;

// Degrees wrapped into [0, 360).
float Wrap360(double degrees) {
  // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 on the next line.
  float d = static_cast<float>(std::fmod(degrees, 360.0));
  if (d < 0.0f) d += 360.0f;
  // A tiny negative such as -1e-9 rounds to exactly 360 when 360 is added, which would break the
  // half-open range.
  if (d >= 360.0f) d = 0.0f;
  return d;
}

// The shortest turn taking (0,0,1) to the unit vector f.
glm::quat FromForward(const glm::vec3& f) {
  // Near (0,0,-1) the half-way quaternion shrinks to almost zero and cannot be normalised
  // reliably, so one perpendicular axis is fixed.
  if (f.z < -1.0f + 1e-6f) return glm::quat(0.0f, 0.0f, 1.0f, 0.0f);  // half turn about y
  // Half-way quaternion: (1 + cos, (0,0,1) x f), normalised.
  return glm::normalize(glm::quat(1.0f + f.z, -f.y, f.x, 0.0f));
}

}  // namespace

// ---- Vectors ----

glm::vec3 Maths::Normalize(const glm::vec3& v) {
  const float len = glm::length(v);
  return len > kNormalizeEpsilon ? v / len : glm::vec3(0.0f);
}

glm::vec2 Maths::Normalize(const glm::vec2& v) {
  const float len = glm::length(v);
  return len > kNormalizeEpsilon ? v / len : glm::vec2(0.0f);
}

float Maths::Magnitude(const glm::vec3& v) { return glm::length(v); }
float Maths::Magnitude(const glm::vec2& v) { return glm::length(v); }
float Maths::Distance(const glm::vec3& a, const glm::vec3& b) { return glm::length(b - a); }
float Maths::Distance(const glm::vec2& a, const glm::vec2& b) { return glm::length(b - a); }

glm::vec3 Maths::ProjectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal) {
  const float sq = glm::dot(planeNormal, planeNormal);
  if (sq < std::numeric_limits<float>::epsilon()) return v;
  // Dividing by the squared length makes up for a normal that is not unit: v (3,4,0) with normal
  // (0,2,0) gives 8 / 4 = 2, removes (0,4,0) and leaves (3,0,0).
  return v - planeNormal * (glm::dot(v, planeNormal) / sq);
}

float Maths::Angle(const glm::vec3& from, const glm::vec3& to) {
  // atan2 of |cross| and dot stays accurate for tiny and near-opposite angles, where acos of
  // the dot product loses most of its digits.
  const float c = glm::length(glm::cross(from, to));
  // Both c and d scale with the product of the two lengths, so the inputs need not be normalised.
  const float d = glm::dot(from, to);
  return std::atan2(c, d) * Rad2Deg;
}

float Maths::SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
  const float angle = Angle(from, to);
  // Exactly opposite vectors have a zero cross product, so the result is then +180 whatever the
  // axis.
  return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

glm::vec3 Maths::QuadraticBezier(const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                                 float t) {
  t = Clamp01(t);
  // Repeated blending: a and b slide along the two control legs, and the result slides from a to b
  // by the same t.
  const glm::vec3 a = p1 + (p2 - p1) * t;
  const glm::vec3 b = p2 + (p3 - p2) * t;
  return a + (b - a) * t;
}

// ---- Interpolation ----

float Maths::Lerp(float a, float b, float t) { return std::lerp(a, b, Clamp01(t)); }

glm::vec2 Maths::Lerp(const glm::vec2& a, const glm::vec2& b, float t) {
  t = Clamp01(t);
  return {std::lerp(a.x, b.x, t), std::lerp(a.y, b.y, t)};
}

glm::vec3 Maths::Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}

glm::vec4 Maths::Lerp(const glm::vec4& a, const glm::vec4& b, float t) {
  t = Clamp01(t);
  return {std::lerp(a.x, b.x, t), std::lerp(a.y, b.y, t), std::lerp(a.z, b.z, t),
          std::lerp(a.w, b.w, t)};
}

float Maths::LerpUnclamped(float a, float b, float t) { return std::lerp(a, b, t); }

glm::vec3 Maths::LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t) {
  return {std::lerp(a.x, b.x, t), std::lerp(a.y, b.y, t), std::lerp(a.z, b.z, t)};
}

float Maths::InverseLerp(float a, float b, float v) {
  if (a == b) return 0.0f;
  // A descending range works too, because both signs cancel: a = 10, b = 0, v = 7.5 gives -2.5 /
  // -10 = 0.25.
  return Clamp01((v - a) / (b - a));
}

float Maths::Clamp(float v, float min, float max) {
  // NaN fails both comparisons and is returned unchanged.
  if (v < min) return min;
  if (v > max) return max;
  return v;
}

int Maths::Clamp(int v, int min, int max) {
  if (v < min) return min;
  if (v > max) return max;
  return v;
}

float Maths::Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

float Maths::MoveTowards(float current, float target, float maxDelta) {
  // Landing on the target when the rest fits in one step prevents jitter around it.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

glm::vec3 Maths::MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
  const glm::vec3 diff = target - current;
  const float sq = glm::dot(diff, diff);
  // The sign test is needed because squaring would make a negative maxDelta look like a positive
  // reach; the zero test protects the division below.
  if (sq == 0.0f || (maxDelta >= 0.0f && sq <= maxDelta * maxDelta)) return target;
  return current + diff * (maxDelta / std::sqrt(sq));
}

bool Maths::Approximately(float a, float b) {
  // The relative part grows with the values, about 0.001 at 1000, while the fixed floor takes over
  // near zero, where a relative tolerance would vanish.
  const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                   std::numeric_limits<float>::epsilon() * 8.0f);
  return std::fabs(b - a) <= tolerance;
}

float Maths::Repeat(float t, float length) {
  // Written as a negated comparison so that a NaN length also returns 0.
  if (!(length > 0.0f)) return 0.0f;
  // floor rounds toward minus infinity, so negative input wraps upward: -30 with length 360 gives
  // -30 + 360 = 330.
  float r = t - std::floor(t / length) * length;
  if (r < 0.0f || r >= length) r = 0.0f;  // rounding at the seam
  return r;
}

// ---- Angles ----

float Maths::DeltaAngle(float current, float target) {
  // From 350 to 10 the raw difference -340 wraps to 20; from 10 to 350 it is 340, which the next
  // line turns into -20.
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

// The result is not wrapped: halfway from 350 to 10 is 360, not 0.
float Maths::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// ---- Rotations ----

glm::quat Maths::Euler(const glm::vec3& degrees) {
  const glm::quat qx = glm::angleAxis(degrees.x * Deg2Rad, glm::vec3(1.0f, 0.0f, 0.0f));
  const glm::quat qy = glm::angleAxis(degrees.y * Deg2Rad, glm::vec3(0.0f, 1.0f, 0.0f));
  const glm::quat qz = glm::angleAxis(degrees.z * Deg2Rad, glm::vec3(0.0f, 0.0f, 1.0f));
  return qy * qx * qz;
}

glm::vec3 Maths::EulerAngles(const glm::quat& q) {
  // Rotation matrix entries (row, column) of the normalised quaternion, in double. For
  // M = Ry * Rx * Rz: M12 = -sin x, (M10, M11) = cos x (sin z, cos z),
  // (M02, M22) = cos x (sin y, cos y).
  const double n = std::sqrt(static_cast<double>(q.w) * q.w + static_cast<double>(q.x) * q.x +
                             static_cast<double>(q.y) * q.y + static_cast<double>(q.z) * q.z);
  if (n == 0.0) return glm::vec3(0.0f);
  const double w = q.w / n, x = q.x / n, y = q.y / n, z = q.z / n;
  const double m00 = 1.0 - 2.0 * (y * y + z * z);
  const double m02 = 2.0 * (x * z + w * y);
  const double m10 = 2.0 * (x * y + w * z);
  const double m11 = 1.0 - 2.0 * (x * x + z * z);
  const double m12 = 2.0 * (y * z - w * x);
  const double m20 = 2.0 * (x * z - w * y);
  const double m22 = 1.0 - 2.0 * (x * x + y * y);

  constexpr double kRad2Deg = 57.29577951308232;
  const double cosX = std::sqrt(m10 * m10 + m11 * m11);
  // cosX is never negative, so x comes out within ±90 degrees before wrapping; a pitch of -30 is
  // reported as 330.
  const double ex = std::atan2(-m12, cosX);
  double ey, ez;
  // All four entries used in this branch scale with cos x, so near zero their ratios would be
  // mostly rounding noise.
  if (cosX > 1e-6) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Gimbal lock: y and z turn about the same world axis; put it all in y.
    ey = std::atan2(-m20, m00);
    ez = 0.0;
  }
  return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

glm::quat Maths::AngleAxis(float degrees, const glm::vec3& axis) {
  const glm::vec3 a = Normalize(axis);
  if (a == glm::vec3(0.0f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return glm::angleAxis(degrees * Deg2Rad, a);
}

glm::quat Maths::LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  const glm::vec3 f = Normalize(forward);
  if (f == glm::vec3(0.0f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  // With both inputs at unit length, the length of r is the sine of the angle between them, so the
  // parallel test below does not depend on how long up was.
  glm::vec3 r = glm::cross(Normalize(up), f);
  const float rLen = glm::length(r);
  if (rLen < 1e-6f) return FromForward(f);
  r /= rLen;
  const glm::vec3 u = glm::cross(f, r);
  // Columns are the images of the local axes: right, up, forward.
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

glm::quat Maths::SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t) {
  float cosTheta = glm::dot(a, b);
  glm::quat c = b;
  // q and -q are the same rotation, so flipping one input changes only the path taken.
  if (cosTheta < 0.0f) {  // the shorter way round
    c = -b;
    cosTheta = -cosTheta;
  }
  // This branch also catches a dot product rounded above 1, for which acos would return NaN.
  if (cosTheta > 1.0f - 1e-6f) {
    // Nearly the same rotation: sin(theta) is too small to divide by.
    return glm::normalize(a * (1.0f - t) + c * t);
  }
  const float theta = std::acos(cosTheta);
  const float sinTheta = std::sin(theta);
  const float wa = std::sin((1.0f - t) * theta) / sinTheta;
  const float wb = std::sin(t * theta) / sinTheta;
  return glm::normalize(a * wa + c * wb);
}

glm::quat Maths::Slerp(const glm::quat& a, const glm::quat& b, float t) {
  return SlerpUnclamped(a, b, Clamp01(t));
}

glm::quat Maths::Nlerp(const glm::quat& a, const glm::quat& b, float t) {
  t = Clamp01(t);
  // The sign flip matches SlerpUnclamped, but the straight blend needs no trigonometry, at the
  // price of an uneven turning speed.
  const glm::quat c = glm::dot(a, b) < 0.0f ? -b : b;
  return glm::normalize(a * (1.0f - t) + c * t);
}

glm::quat Maths::RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle <= 0.0f || maxDegrees >= angle) return to;
  if (maxDegrees <= 0.0f) return from;
  // The step becomes a fraction of the whole turn: 30 degrees out of 90 gives t = 1/3. The earlier
  // returns guarantee a positive angle here.
  return SlerpUnclamped(from, to, maxDegrees / angle);
}

float Maths::Angle(const glm::quat& a, const glm::quat& b) {
  // The turn between them is conj(a) * b; its angle is 2 atan2(|xyz|, |w|), scale-free.
  const glm::quat d = glm::conjugate(a) * b;
  const float s = glm::length(glm::vec3(d.x, d.y, d.z));
  return 2.0f * std::atan2(s, std::fabs(d.w)) * Rad2Deg;
}

// ---- Smoothing ----

float Maths::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float deltaTime, float maxSpeed) {
  if (!(deltaTime > 0.0f)) return current;
  // The floor keeps omega finite when smoothTime is zero or negative.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Rational approximation of e^-x; at x = 1 it gives about 0.3683 against 0.3679. It stays
  // between 0 and 1 for positive x, so a long frame cannot make the spring diverge.
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  // The speed cap works by limiting the distance the spring sees, then pulling the target in to
  // match; originalTarget keeps the real one for the final check.
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  // From rest at 0 toward 10, with smoothTime 1 and deltaTime 0.5: x = 1, change = -10, temp =
  // -10, so output is 10 - 20 * 0.3683, about 2.63, and velocity about 7.37.
  float output = target + (change + temp) * exp;
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    // Would pass the target: stop on it.
    output = originalTarget;
    // Leftover speed would carry the value past the target on the next call.
    velocity = 0.0f;
  }
  return output;
}

glm::vec3 Maths::SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                            float smoothTime, float deltaTime, float maxSpeed) {
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  glm::vec3 change = current - target;
  const float maxChange = maxSpeed * smoothTime;
  const float sq = glm::dot(change, change);
  // Scaling the whole vector limits its length and keeps its direction, which clamping each
  // component would not. An infinite maxSpeed never enters here.
  if (sq > maxChange * maxChange) change = change / std::sqrt(sq) * maxChange;
  const glm::vec3 clampedTarget = current - change;
  const glm::vec3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  glm::vec3 output = clampedTarget + (change + temp) * exp;
  // A positive dot product means output lies beyond the plane through the target, perpendicular to
  // the line of approach.
  if (glm::dot(target - current, output - target) > 0.0f) {
    output = target;
    velocity = glm::vec3(0.0f);
  }
  return output;
}

}  // namespace clinic
