#pragma once

#include <limits>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace clinic {

// Scalar, vector and rotation helpers the gameplay uses every frame. Angles are in degrees
// throughout.
//
// The game's frame is left-handed: x right (east), y up, z forward (north). A rotation's
// forward is rotation * (0,0,1), its right rotation * (1,0,0) and its up rotation * (0,1,0).
// A positive angle about +y turns clockwise seen from above: +90° takes forward (0,0,1) to
// right (1,0,0). These helpers build rotations from plain axis-angle quaternions, which give
// exactly those numbers.
class Maths {
 public:
  static constexpr float Deg2Rad = 0.017453292519943295f;
  static constexpr float Rad2Deg = 57.29577951308232f;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // ---- Vectors ----
  // Unit vector in the direction of v; the zero vector when |v| <= 1e-5.
  static glm::vec3 Normalize(const glm::vec3& v);
  static glm::vec2 Normalize(const glm::vec2& v);
  static float Magnitude(const glm::vec3& v);
  static float Magnitude(const glm::vec2& v);
  static float Distance(const glm::vec3& a, const glm::vec3& b);
  static float Distance(const glm::vec2& a, const glm::vec2& b);
  // Removes v's component along the plane normal (the normal need not be unit length; a
  // zero normal returns v).
  static glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal);
  // Unsigned angle between two directions, in [0, 180]; 0 when either is zero.
  static float Angle(const glm::vec3& from, const glm::vec3& to);
  // Angle from `from` to `to`, positive when the turn is a positive rotation about `axis`
  // (clockwise seen from the tip of the axis in this frame), in [-180, 180].
  static float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);
  // Quadratic Bézier curve from p1 to p3 with control point p2; t is clamped to [0, 1].
  static glm::vec3 QuadraticBezier(const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                                   float t);

  // ---- Interpolation (t clamped to [0, 1] unless Unclamped) ----
  static float Lerp(float a, float b, float t);
  static glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, float t);
  static glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);
  static glm::vec4 Lerp(const glm::vec4& a, const glm::vec4& b, float t);
  static float LerpUnclamped(float a, float b, float t);
  static glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t);
  // Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
  static float InverseLerp(float a, float b, float v);
  static float Clamp(float v, float min, float max);
  static int Clamp(int v, int min, int max);
  static float Clamp01(float v);
  // Moves current toward target by at most maxDelta, never past it.
  static float MoveTowards(float current, float target, float maxDelta);
  static glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta);
  // True when a and b differ by no more than rounding: a relative 1e-6 or 8 float epsilons.
  static bool Approximately(float a, float b);
  // Wraps t into [0, length); length <= 0 gives 0.
  static float Repeat(float t, float length);

  // ---- Angles (degrees) ----
  // Shortest signed difference target - current, in (-180, 180].
  static float DeltaAngle(float current, float target);
  // Lerp along the shorter way round the circle; t clamped.
  static float LerpAngle(float a, float b, float t);

  // ---- Rotations ----
  // Rotation by the Euler angles (degrees): z first, then x, then y (q = qy * qx * qz).
  static glm::quat Euler(const glm::vec3& degrees);
  // The Euler angles of q in degrees, each in [0, 360), such that Euler(EulerAngles(q))
  // is q (up to sign). At x = ±90° (gimbal lock) the whole turn about y is reported in y
  // and z is 0.
  static glm::vec3 EulerAngles(const glm::quat& q);
  // Rotation of `degrees` about `axis` (normalised here; a zero axis gives identity).
  static glm::quat AngleAxis(float degrees, const glm::vec3& axis);
  // The rotation whose forward (0,0,1) is `forward` and whose up is as close to `up` as
  // possible. Zero forward gives identity. When forward is parallel to up (or up is zero) the
  // result is the shortest turn from (0,0,1) to forward, so looking straight up tips the up
  // vector backward to (0,0,-1) and looking straight down tips it forward to (0,0,1).
  static glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0.0f, 1.0f, 0.0f});
  // Spherical interpolation along the shorter arc; t clamped to [0, 1].
  static glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
  static glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t);
  // Normalised linear interpolation along the shorter arc; t clamped to [0, 1].
  static glm::quat Nlerp(const glm::quat& a, const glm::quat& b, float t);
  // Turns from toward to by at most maxDegrees (a negative step stays at from).
  static glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
  // Angle in degrees of the turn between two rotations, in [0, 180].
  static float Angle(const glm::quat& a, const glm::quat& b);

  // ---- Smoothing ----
  // Critically damped spring toward target, reaching it in about smoothTime seconds.
  // velocity is kept by the caller between frames. The speed is capped at maxSpeed and the
  // result never overshoots the target. deltaTime <= 0 leaves current and velocity as they
  // are.
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                          float deltaTime, float maxSpeed = Infinity);
  static glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target,
                              glm::vec3& velocity, float smoothTime, float deltaTime,
                              float maxSpeed = Infinity);
};

}  // namespace clinic
