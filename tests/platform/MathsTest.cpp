/*
 * Pins the numeric conventions of Maths: rotations, vector angles, scalar helpers and damped
 * motion. Rotations are judged by where they send the axis constants or by the angle between
 * quaternions, because q and -q are the same rotation and comparing components would tell them
 * apart. The random sweeps seed Random for repeatable input and reset the statics afterwards. In
 * the damping tests the velocity is an in-out argument carried from call to call, so each loop
 * plays successive frames.
 */
#include "platform/base/Maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/base/Random.h"
#include "platform/base/Statics.h"

namespace clinic {
namespace {

// Three perpendicular unit axes: x is right, y is up, z is forward. The expected vectors in the
// tables below are written in this frame.
const glm::vec3 kRight(1.0f, 0.0f, 0.0f);
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);
const glm::vec3 kForward(0.0f, 0.0f, 1.0f);

// The tolerance is absolute and applies to each component; 0 demands an exact match.
void ExpectVecNear(const glm::vec3& actual, const glm::vec3& expected, float tol,
                   const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tol) << what;
  EXPECT_NEAR(actual.y, expected.y, tol) << what;
  EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

std::string Str(const glm::vec3& v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
         ")";
}

// ---- Rotation conventions ----

TEST(MathsRotationTest, EulerTurnsAxesTheGameWay) {
  struct Case {
    glm::vec3 euler, forward, up;
  };
  // +y turns clockwise seen from above (forward to right); +x pitches the nose down; +z rolls
  // the top to the left. Combined cases pin the order: z first, then x, then y.
  const Case cases[] = {
      {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},
      {{0, -90, 0}, {-1, 0, 0}, {0, 1, 0}},
      {{0, 180, 0}, {0, 0, -1}, {0, 1, 0}},
      {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},
      {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},
      {{90, 90, 0}, {0, -1, 0}, {1, 0, 0}},
      {{90, 0, 90}, {0, -1, 0}, {-1, 0, 0}},
      {{0, 90, 90}, {1, 0, 0}, {0, 0, 1}},
  };
  // Take {90, 90, 0}: the pitch sends forward to (0,-1,0) and up to (0,0,1), then the yaw leaves
  // the first alone and turns the second to (1,0,0). Yaw first would have left forward at (1,0,0).
  // Checking two axes is enough, since a rotation fixes the third.
  for (const Case& c : cases) {
    const glm::quat q = Maths::Euler(c.euler);
    ExpectVecNear(q * kForward, c.forward, 1e-5f, "forward of Euler" + Str(c.euler));
    ExpectVecNear(q * kUp, c.up, 1e-5f, "up of Euler" + Str(c.euler));
  }
  // The same numbers as a plain axis-angle turn.
  EXPECT_NEAR(Maths::Angle(Maths::Euler({0, 90, 0}), Maths::AngleAxis(90.0f, kUp)), 0.0f, 1e-3f);
  // A zero axis gives the identity rather than NaN. The glm::quat constructor takes w first, so
  // (1, 0, 0, 0) is no rotation.
  EXPECT_NEAR(Maths::Angle(Maths::AngleAxis(45.0f, {0, 0, 0}), glm::quat(1, 0, 0, 0)), 0.0f, 1e-4f);
}

TEST(MathsRotationTest, LookRotationFacesForwardWithUpCloseToHint) {
  struct Case {
    glm::vec3 forward, up, expectedUp;
  };
  // The expected up is the hint minus its part along forward, normalised. For forward (1,1,0) and
  // hint (0,1,0) that leaves (-0.5, 0.5, 0). Neither input has to be of unit length, and a zero
  // hint is handled like a parallel one.
  const Case cases[] = {
      {{0, 0, 1}, {0, 1, 0}, {0, 1, 0}},
      {{1, 0, 0}, {0, 1, 0}, {0, 1, 0}},
      {{0, 0, -5}, {0, 1, 0}, {0, 1, 0}},
      {{1, 1, 0}, {0, 1, 0}, glm::normalize(glm::vec3(-1, 1, 0))},
      {{0, 0, 1}, {1, 0, 0}, {1, 0, 0}},
      {{0, 0, 1}, {0, 3, 3}, {0, 1, 0}},  // hint not perpendicular: its closest perpendicular
      // Forward parallel to up: the shortest turn from (0,0,1).
      {{0, 1, 0}, {0, 1, 0}, {0, 0, -1}},
      {{0, -2, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 0, -1}, {0, 0, 1}, {0, 1, 0}},
      {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    const glm::quat q = Maths::LookRotation(c.forward, c.up);
    const std::string what = "LookRotation" + Str(c.forward) + " up " + Str(c.up);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f) << what;
    ExpectVecNear(q * kForward, glm::normalize(c.forward), 1e-5f, what + " forward");
    ExpectVecNear(q * kUp, c.expectedUp, 1e-5f, what + " up");
  }
  // With the hint left out, the result has to be a plain yaw, as if up had been passed.
  EXPECT_NEAR(Maths::Angle(Maths::LookRotation({1, 0, 0}), Maths::Euler({0, 90, 0})), 0.0f, 1e-3f);
  // No direction to face gives exactly the identity.
  EXPECT_EQ(Maths::LookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0));
}

TEST(MathsRotationTest, LookRotationOfRandomDirectionsIsProperRotation) {
  Random::InitState(11);
  for (int i = 0; i < 500; ++i) {
    const glm::vec3 f = Random::OnUnitSphere();
    const glm::vec3 hint = Random::OnUnitSphere();
    const glm::quat q = Maths::LookRotation(f, hint);
    const glm::vec3 qf = q * kForward, qu = q * kUp, qr = q * kRight;
    // Both vectors are of unit length, so a dot product of 1 means they point the same way.
    ASSERT_NEAR(glm::dot(qf, f), 1.0f, 1e-4f);
    ASSERT_GE(glm::dot(qu, hint), -1e-4f) << "up turned away from the hint";
    // The hint lies in the plane of forward and up.
    ASSERT_NEAR(glm::dot(qr, hint), 0.0f, 1e-4f);
  }
  Statics::ResetAll();
}

TEST(MathsRotationTest, EulerAnglesInvertsEuler) {
  struct Case {
    glm::vec3 euler, expected;
  };
  // Angles come back in [0, 360), so -30 reads as 330 and 370 as 10. Each x here is within 90
  // degrees of level, where the three angles are unique and can be compared one by one.
  const Case cases[] = {
      {{30, 45, 60}, {30, 45, 60}},
      {{-30, 0, 0}, {330, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{10, 370, -10}, {10, 10, 350}},
      {{0, 0, 0}, {0, 0, 0}},
      {{80, 200, 300}, {80, 200, 300}},
  };
  for (const Case& c : cases) {
    const glm::vec3 e = Maths::EulerAngles(Maths::Euler(c.euler));
    ExpectVecNear(e, c.expected, 2e-3f, "EulerAngles of " + Str(c.euler));
  }
  // Gimbal lock and a sweep of arbitrary rotations: the angles rebuild the rotation and lie
  // in [0, 360).
  std::vector<glm::quat> rotations = {Maths::Euler({90, 30, 0}), Maths::Euler({-90, 10, 20}),
                                      Maths::Euler({90, 0, 45}), -Maths::Euler({45, 45, 45})};
  Random::InitState(3);
  for (int i = 0; i < 1000; ++i) rotations.push_back(Random::RotationUniform());
  // All draws are done by now, so the statics are reset before a failing ASSERT can leave the
  // test.
  Statics::ResetAll();
  for (const glm::quat& q : rotations) {
    const glm::vec3 e = Maths::EulerAngles(q);
    for (int k = 0; k < 3; ++k) {
      ASSERT_GE(e[k], 0.0f);
      // The strict bound matters in float: a tiny negative angle such as -1e-6 plus 360 rounds to
      // exactly 360.
      ASSERT_LT(e[k], 360.0f);
    }
    // Compares rotations, not angles: at a pitch of 90 or -90, y and z turn about the same axis,
    // so many pairs of angles describe one rotation.
    ASSERT_LT(Maths::Angle(Maths::Euler(e), q), 0.05f) << Str(e);
  }
}

TEST(MathsRotationTest, SlerpNlerpAndRotateTowardsTakeTheShortArc) {
  const glm::quat a(1, 0, 0, 0);
  const glm::quat b = Maths::Euler({0, 90, 0});
  const glm::quat half = Maths::Euler({0, 45, 0});
  EXPECT_LT(Maths::Angle(Maths::Slerp(a, b, 0.5f), half), 1e-3f);
  // Blending towards -b without flipping its sign would go the long way round and end at a yaw of
  // -135 instead of 45.
  EXPECT_LT(Maths::Angle(Maths::Slerp(a, -b, 0.5f), half), 1e-3f);  // same rotation, other sign
  // Halfway, Nlerp agrees with Slerp by symmetry. Elsewhere its speed varies, so the quarter-way
  // check below is made on Slerp alone.
  EXPECT_LT(Maths::Angle(Maths::Nlerp(a, -b, 0.5f), half), 1e-3f);
  EXPECT_LT(Maths::Angle(Maths::Slerp(a, b, 2.0f), b), 1e-3f);  // t clamped
  EXPECT_LT(Maths::Angle(Maths::Slerp(a, b, -1.0f), a), 1e-3f);
  EXPECT_LT(Maths::Angle(Maths::Nlerp(a, b, 3.0f), b), 1e-3f);
  // Slerp keeps a constant angular speed.
  EXPECT_NEAR(Maths::Angle(a, Maths::Slerp(a, b, 0.25f)), 22.5f, 1e-2f);
  // Nearly equal rotations do not blow up.
  const glm::quat tiny = Maths::Euler({0, 0.001f, 0});
  // The usual slerp formula divides by the sine of the angle, which is almost zero here.
  EXPECT_NEAR(glm::length(Maths::Slerp(a, tiny, 0.5f)), 1.0f, 1e-6f);

  const glm::quat step = Maths::RotateTowards(a, b, 30.0f);
  EXPECT_NEAR(Maths::Angle(a, step), 30.0f, 1e-2f);
  EXPECT_NEAR(Maths::Angle(step, b), 60.0f, 1e-2f);
  // A step larger than the 90 degrees left returns the target itself, hence the exact comparison.
  EXPECT_EQ(Maths::RotateTowards(a, b, 120.0f), b);
  // A negative step stays put, unlike the scalar MoveTowards, which backs away from its target.
  EXPECT_EQ(Maths::RotateTowards(a, b, -5.0f), a);

  EXPECT_NEAR(Maths::Angle(a, b), 90.0f, 1e-3f);
  EXPECT_NEAR(Maths::Angle(b, -b), 0.0f, 1e-4f);
  // The cosine of so small an angle rounds to 1 in float, so an arccosine of the dot product would
  // give 0.
  EXPECT_NEAR(Maths::Angle(a, Maths::Euler({0, 0.01f, 0})), 0.01f, 1e-4f);  // small angles stay exact
}

// ---- Vector angles ----

TEST(MathsVectorTest, AnglesAndSignedAnglesFollowTheFrame) {
  EXPECT_NEAR(Maths::Angle(kRight, kUp), 90.0f, 1e-4f);
  EXPECT_NEAR(Maths::Angle(kRight, -kRight), 180.0f, 1e-4f);
  // About 1e-4 radians: again too small for an arccosine of a float dot product to resolve.
  EXPECT_NEAR(Maths::Angle(kRight, glm::vec3(1, 1e-4f, 0)), 0.0057295f, 1e-6f);
  // An angle with a zero vector is defined as 0, not NaN.
  EXPECT_EQ(Maths::Angle(glm::vec3(0), kUp), 0.0f);
  // Forward to right is a positive turn about up (clockwise seen from above).
  EXPECT_NEAR(Maths::SignedAngle(kForward, kRight, kUp), 90.0f, 1e-4f);
  EXPECT_NEAR(Maths::SignedAngle(kForward, kRight, -kUp), -90.0f, 1e-4f);
  for (float deg : {-170.0f, -45.0f, 0.5f, 30.0f, 120.0f}) {
    // The start vector is perpendicular to up, so turning it about up by deg has to give back deg,
    // sign included.
    const glm::vec3 to = Maths::AngleAxis(deg, kUp) * glm::vec3(0.3f, 0.0f, 1.0f);
    EXPECT_NEAR(Maths::SignedAngle({0.3f, 0.0f, 1.0f}, to, kUp), deg, 1e-3f) << deg;
  }
}

TEST(MathsVectorTest, NormalizeProjectAndMoveTowards) {
  ExpectVecNear(Maths::Normalize(glm::vec3(3, 4, 0)), {0.6f, 0.8f, 0}, 1e-6f, "3-4-5");
  EXPECT_EQ(Maths::Normalize(glm::vec3(1e-6f, 0, 0)), glm::vec3(0));
  EXPECT_EQ(Maths::Normalize(glm::vec2(0, 1e-6f)), glm::vec2(0));
  // Vectors of length 1e-6 become zero while 2e-5 is still normalised, so the cut-off lies between
  // the two.
  EXPECT_NEAR(Maths::Normalize(glm::vec2(0, 2e-5f)).y, 1.0f, 1e-6f);
  EXPECT_NEAR(Maths::Distance(glm::vec3(1, 2, 3), glm::vec3(4, 6, 3)), 5.0f, 1e-6f);

  // The normal need not be of unit length: the dot product is 10, and 10/25 of (0,5,0) removes
  // exactly the y part, 2.
  ExpectVecNear(Maths::ProjectOnPlane({1, 2, 3}, {0, 5, 0}), {1, 0, 3}, 1e-6f, "project");
  // A zero normal describes no plane, so the vector comes back unchanged.
  ExpectVecNear(Maths::ProjectOnPlane({1, 2, 3}, {0, 0, 0}), {1, 2, 3}, 0.0f, "zero normal");

  // The distance is 5, so a step of 2.5 covers half of it.
  ExpectVecNear(Maths::MoveTowards(glm::vec3(0), {3, 4, 0}, 2.5f), {1.5f, 2.0f, 0}, 1e-6f,
                "partial move");
  // A step equal to the distance lands exactly on the target.
  EXPECT_EQ(Maths::MoveTowards(glm::vec3(0), glm::vec3(3, 4, 0), 5.0f), glm::vec3(3, 4, 0));
  // Already there: no direction can be formed from a zero distance, and the result must still be
  // the point itself.
  EXPECT_EQ(Maths::MoveTowards(glm::vec3(1), glm::vec3(1), 0.0f), glm::vec3(1));

  // At t = 0.5 the weights are 1/4, 1/2 and 1/4, giving x = 0.5 + 0.5 and y = 1.
  ExpectVecNear(Maths::QuadraticBezier({0, 0, 0}, {1, 2, 0}, {2, 0, 0}, 0.5f), {1, 1, 0}, 1e-6f,
                "bezier middle");
  // t is clamped to [0, 1], so values outside it return the end points exactly.
  EXPECT_EQ(Maths::QuadraticBezier({0, 0, 0}, {1, 2, 0}, {2, 0, 4}, -3.0f), glm::vec3(0));
  EXPECT_EQ(Maths::QuadraticBezier({0, 0, 0}, {1, 2, 0}, {2, 0, 4}, 7.0f), glm::vec3(2, 0, 4));
}

// ---- Scalars ----

TEST(MathsScalarTest, ScalarHelpers) {
  struct Case {
    const char* what;
    float actual, expected;
  };
  // DeltaAngle results lie in (-180, 180]: 910 wraps to 190 and then to -170, while -180 wraps to
  // 180 and stays. LerpAngle builds on the same short way: from 350 to 10 is +20, and a quarter of
  // that gives 355. An empty InverseLerp range gives 0 instead of dividing by zero.
  const Case cases[] = {
      {"Lerp clamps high", Maths::Lerp(2, 4, 1.5f), 4},
      {"Lerp clamps low", Maths::Lerp(2, 4, -1), 2},
      {"Lerp exact end", Maths::Lerp(0.1f, 0.7f, 1.0f), 0.7f},
      {"LerpUnclamped extrapolates", Maths::LerpUnclamped(2, 4, 1.5f), 5},
      {"InverseLerp", Maths::InverseLerp(2, 6, 3), 0.25f},
      {"InverseLerp clamps", Maths::InverseLerp(2, 6, 9), 1},
      {"InverseLerp reversed", Maths::InverseLerp(6, 2, 3), 0.75f},
      {"InverseLerp empty", Maths::InverseLerp(2, 2, 3), 0},
      {"Clamp01", Maths::Clamp01(-0.5f), 0},
      {"MoveTowards partial", Maths::MoveTowards(1, 5, 1.5f), 2.5f},
      {"MoveTowards down", Maths::MoveTowards(1, -5, 1.5f), -0.5f},
      {"MoveTowards no overshoot", Maths::MoveTowards(1, 2, 3), 2},
      {"MoveTowards negative step backs off", Maths::MoveTowards(1, 2, -0.5f), 0.5f},
      {"Repeat", Maths::Repeat(725, 360), 5},
      {"Repeat negative", Maths::Repeat(-1, 360), 359},
      {"Repeat zero length", Maths::Repeat(3, 0), 0},
      {"DeltaAngle across 0", Maths::DeltaAngle(10, 350), -20},
      {"DeltaAngle other way", Maths::DeltaAngle(350, 10), 20},
      {"DeltaAngle half turn", Maths::DeltaAngle(0, -180), 180},
      {"DeltaAngle many turns", Maths::DeltaAngle(0, 910), -170},
      {"LerpAngle short way", Maths::LerpAngle(350, 10, 0.25f), 355},
      {"LerpAngle clamps", Maths::LerpAngle(0, 90, 2), 90},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.actual, c.expected, 1e-4f) << c.what;

  EXPECT_EQ(Maths::Clamp(7, 0, 5), 5);
  EXPECT_EQ(Maths::Clamp(-7, 0, 5), 0);
  EXPECT_TRUE(Maths::Approximately(1.0f, 1.0f + 1e-7f));
  // The tolerance grows with the size of the numbers: 0.5 passes at a million, while 0.001 fails
  // at 1.
  EXPECT_TRUE(Maths::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(Maths::Approximately(1.0f, 1.001f));
  EXPECT_FALSE(Maths::Approximately(0.0f, 1e-5f));
}

// ---- SmoothDamp ----

TEST(MathsSmoothDampTest, FloatConvergesWithoutOvershoot) {
  struct Case {
    float start, target, smoothTime, dt;
  };
  // The last two rows use frames longer than the smoothing time, where a careless step would jump
  // past the target.
  const Case cases[] = {
      {0, 10, 0.3f, 1.0f / 60}, {5, -3, 0.1f, 1.0f / 30}, {0, 1, 0.05f, 0.5f}, {0, 100, 1.0f, 2.0f}};
  for (const Case& c : cases) {
    float x = c.start, v = 0.0f;
    // Multiplying by the direction lets the falling case share the checks with the rising ones.
    const float dir = c.target > c.start ? 1.0f : -1.0f;
    float previous = x;
    for (int i = 0; i < 2000; ++i) {
      x = Maths::SmoothDamp(x, c.target, v, c.smoothTime, c.dt);
      ASSERT_GE((x - previous) * dir, -1e-6f) << "moved backward at frame " << i;
      // No slack here, unlike the check above: x may reach the target but not pass it, even by
      // rounding.
      ASSERT_LE((x - c.target) * dir, 0.0f) << "overshot at frame " << i;
      previous = x;
    }
    EXPECT_NEAR(x, c.target, 1e-3f);
  }
  // Starting with a velocity toward and past the target still stops on it.
  float v = 50.0f;
  // At speed 50 a frame of 0.1 s would cover 5 units against a distance of 1. The result stops on
  // the target and the velocity is cleared, so the next frame does not carry on past it.
  EXPECT_EQ(Maths::SmoothDamp(0.0f, 1.0f, v, 0.3f, 0.1f), 1.0f);
  EXPECT_EQ(v, 0.0f);
}

TEST(MathsSmoothDampTest, FloatHonoursMaxSpeedAndZeroDeltaTime) {
  float x = 0.0f, v = 0.0f;
  const float dt = 1.0f / 60;
  for (int i = 0; i < 60; ++i) x = Maths::SmoothDamp(x, 1000.0f, v, 0.2f, dt, 5.0f);
  EXPECT_LE(x, 5.0f + 1e-3f) << "one second at a speed cap of 5";
  // Starting from rest costs some distance, so the lower bound only shows that the cap does not
  // slow it far below 5.
  EXPECT_GT(x, 3.0f);

  v = 2.0f;
  // With no time passed, position and velocity both stay as they were; a velocity found by
  // dividing by the frame time would break here.
  EXPECT_EQ(Maths::SmoothDamp(1.0f, 9.0f, v, 0.2f, 0.0f), 1.0f);
  EXPECT_EQ(v, 2.0f);
}

TEST(MathsSmoothDampTest, VectorMovesStraightToTargetWithoutOvershoot) {
  const glm::vec3 start(0.0f), target(3.0f, -4.0f, 12.0f);
  const glm::vec3 dir = glm::normalize(target - start);
  glm::vec3 p = start, v(0.0f);
  float previousDistance = glm::length(target - start);
  for (int i = 0; i < 600; ++i) {
    p = Maths::SmoothDamp(p, target, v, 0.25f, 1.0f / 60);
    const float distance = glm::length(target - p);
    ASSERT_LE(distance, previousDistance + 1e-5f);
    // The remaining way, measured along the first direction, turns negative once the point has
    // passed the target.
    ASSERT_GE(glm::dot(target - p, dir), -1e-5f) << "overshot at frame " << i;
    // The cross product with a unit direction has the length of the distance from the line.
    ASSERT_LT(glm::length(glm::cross(p - start, dir)), 1e-3f) << "left the straight line";
    previousDistance = distance;
  }
  ExpectVecNear(p, target, 1e-3f, "converged");

  // A velocity that would carry it past the target stops exactly on it.
  glm::vec3 v2 = dir * 1000.0f;
  // A speed of 1000 for 0.1 s would cover 100 units, but the target is only 13 away.
  EXPECT_EQ(Maths::SmoothDamp(start, target, v2, 0.3f, 0.1f), target);
  EXPECT_EQ(v2, glm::vec3(0.0f));

  // Speed cap: after one second at most 2 units along the way.
  glm::vec3 q = start, v3(0.0f);
  // The cap holds for the length of the movement, not for each component.
  for (int i = 0; i < 60; ++i) q = Maths::SmoothDamp(q, target, v3, 0.2f, 1.0f / 60, 2.0f);
  EXPECT_LE(glm::length(q - start), 2.0f + 1e-3f);
}

}  // namespace
}  // namespace clinic
