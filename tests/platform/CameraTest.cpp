/*
 * Checks a camera's mapping between world, viewport and screen points, its rays and matrices, and
 * which camera counts as the main one. The geometry tests place a camera from a rig whose axes are
 * written out by hand, build world points from those axes with plain trigonometry, and compare
 * them with the camera's answers. Viewport x and y run from 0 to 1 from the bottom left, and z is
 * the distance along the forward axis. The camera reads its aspect from a global screen size, so
 * that size must be set before a result is asked for.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Camera.h"
#include "platform/input/Input.h"
#include "platform/EngineFixture.h"

namespace clinic::test {
namespace {

constexpr float kPi = 3.14159265358979f;
float Rad(float degrees) { return degrees * kPi / 180.0f; }

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what << ".x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what << ".y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what << ".z";
}

// Viewport x and y to 1e-4 of the view; z (a distance) to 1e-4 of itself.
void ExpectViewport(const glm::vec3& actual, const glm::vec3& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what << ".x";
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what << ".y";
  // The floor of 1 stops the tolerance from shrinking for near points: z = 50 allows 0.005, while
  // z = 0.5 still allows 1e-4.
  EXPECT_NEAR(actual.z, expected.z, 1e-4f * std::max(1.0f, std::abs(expected.z))) << what << ".z";
}

// A camera's placement, with its axes worked out by hand (not through Transform), so the
// expected points below do not lean on the code under test.
struct Rig {
  const char* what;
  glm::ivec2 screen;
  glm::vec3 position;
  glm::vec3 euler;  // degrees
  // The full vertical angle in degrees. The tangent of its half gives the view's half height at
  // distance 1, and the aspect scales that to the half width.
  float fov;
  // Unit vectors in world space. With zero angles they are +z, +x and +y, as in kLevel.
  glm::vec3 forward, right, up;
};

// Pitched down 45° over the floor, portrait phone.
const Rig kTilted{"tilted 45 degrees down, portrait", {1080, 1920}, {0, 10, -10}, {45, 0, 0}, 60,
                  {0, -std::sqrt(0.5f), std::sqrt(0.5f)}, {1, 0, 0}, {0, std::sqrt(0.5f), std::sqrt(0.5f)}};
// Turned to face +x and pitched down 30°, landscape window. Turning +90° about y takes
// forward to +x and right to -z.
const Rig kTurned{"turned to +x and pitched 30 degrees down, landscape", {1920, 1080}, {5, 2, 3}, {30, 90, 0}, 40,
                  {std::cos(Rad(30)), -std::sin(Rad(30)), 0}, {0, 0, -1}, {std::sin(Rad(30)), std::cos(Rad(30)), 0}};
// Level, looking along +z, wide view on a square screen.
const Rig kLevel{"level, square screen", {1000, 1000}, {0, 1, 0}, {0, 0, 0}, 90, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}};

class CameraTest : public EngineFixture {
 protected:
  // Changes the global screen size as well as creating the object, so the rig placed last decides
  // the aspect of earlier cameras too. Tests that loop over the rigs therefore finish with one
  // camera before placing the next.
  Camera& Place(const Rig& rig, const char* name = "Camera") {
    Input::SetScreenSize(rig.screen.x, rig.screen.y);
    GameObject& o = Create(name);
    o.transform().SetPosition(rig.position);
    o.transform().SetEulerAngles(rig.euler);
    Camera& c = o.AddComponent<Camera>();
    c.fieldOfView = rig.fov;
    return c;
  }
};

TEST_F(CameraTest, KnownPointsLandOnTheCentreEdgesAndCorners) {
  for (const Rig& rig : {kTilted, kTurned, kLevel}) {
    SCOPED_TRACE(rig.what);
    Camera& camera = Place(rig);
    const float aspect = static_cast<float>(rig.screen.x) / static_cast<float>(rig.screen.y);
    EXPECT_FLOAT_EQ(camera.aspect(), aspect);
    const float tanHalf = std::tan(Rad(rig.fov) / 2);
    // A point d ahead, moved sideways by sx and up by sy half-view-widths.
    auto at = [&](float d, float sx, float sy) {
      // Both offsets grow with d because the view widens with distance. For kLevel the tangent and
      // the aspect are both 1, so at(7, 1, 0) is (0, 1, 0) + (0, 0, 7) + (7, 0, 0) = (7, 1, 7),
      // which must land on the right edge at viewport (1, 0.5, 7).
      return rig.position + d * rig.forward + d * tanHalf * (sx * aspect * rig.right + sy * rig.up);
    };
    struct Known {
      const char* what;
      glm::vec3 world;
      glm::vec3 viewport;
    };
    // The last point lies behind the camera. It is on the axis, so it still maps to the centre,
    // and its z is expected to come out as -4 rather than be clamped or made positive.
    const std::vector<Known> points = {
        {"straight ahead", at(12, 0, 0), {0.5f, 0.5f, 12}},
        {"right edge", at(7, 1, 0), {1, 0.5f, 7}},
        {"left edge", at(7, -1, 0), {0, 0.5f, 7}},
        {"top edge", at(20, 0, 1), {0.5f, 1, 20}},
        {"bottom-left corner", at(3, -1, -1), {0, 0, 3}},
        {"a quarter in from the top right", at(50, 0.5f, 0.5f), {0.75f, 0.75f, 50}},
        {"behind", at(-4, 0, 0), {0.5f, 0.5f, -4}},
    };
    for (const Known& k : points) {
      ExpectViewport(camera.WorldToViewportPoint(k.world), k.viewport, k.what);
      const glm::vec3 screen(k.viewport.x * static_cast<float>(rig.screen.x),
                             k.viewport.y * static_cast<float>(rig.screen.y), k.viewport.z);
      // The tolerance is in pixels here, so 0.05 is a twentieth of a pixel whatever the screen
      // size.
      ExpectNear(camera.WorldToScreenPoint(k.world), screen, 0.05f, std::string(k.what) + " on screen");
    }
    camera.gameObject().SetActive(false);
  }
}

TEST_F(CameraTest, TheTiltedCameraSeesTheFloorWhereTrigonometrySaysItDoes) {
  Camera& camera = Place(kTilted);
  // The middle of the view meets the floor right below the camera's forward ray: at the
  // origin, 10√2 away.
  ExpectViewport(camera.WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10 * std::sqrt(2.0f)}, "floor centre");
  // The top edge looks 45 - 30 = 15° below the horizon, the bottom edge 75°; cos 30° of the
  // slant distance lies along forward.
  for (const float below : {15.0f, 75.0f}) {
    // The camera is 10 above the floor, so the slant is the hypotenuse of a triangle of height 10.
    // For 15° it is about 38.6, the floor point has z = -10 + 37.3 = 27.3, and the distance ahead
    // is 38.6 × cos 30° = 33.5. For 75° the values are about 10.4, -7.3 and 9.0.
    const float slant = 10 / std::sin(Rad(below));
    const glm::vec3 floor(0, 0, -10 + 10 / std::tan(Rad(below)));
    const float edge = below < 45 ? 1.0f : 0.0f;
    ExpectViewport(camera.WorldToViewportPoint(floor), {0.5f, edge, slant * std::cos(Rad(30))},
                   below < 45 ? "top edge on the floor" : "bottom edge on the floor");
  }
}

TEST_F(CameraTest, ViewportScreenAndWorldRoundTrip) {
  // Includes the corners, distances from 0.5 to 300, and one point outside the view, (-0.3, 1.4),
  // which must survive the trip without being clamped to 0..1.
  const std::vector<glm::vec3> viewports = {{0.5f, 0.5f, 1}, {0, 0, 0.5f}, {1, 1, 40}, {0.2f, 0.9f, 7.5f},
                                            {-0.3f, 1.4f, 15}, {0.75f, 0.1f, 300}};
  for (const Rig& rig : {kTilted, kTurned, kLevel}) {
    SCOPED_TRACE(rig.what);
    Camera& camera = Place(rig);
    for (const glm::vec3& vp : viewports) {
      const std::string what = ::testing::PrintToString(std::vector<float>{vp.x, vp.y, vp.z});
      const glm::vec3 world = camera.ViewportToWorldPoint(vp);
      // Measured against the rig's own axis, because a round trip alone would also pass if both
      // directions shared the same wrong idea of distance.
      EXPECT_NEAR(glm::dot(world - rig.position, rig.forward), vp.z, 1e-4f * std::max(1.0f, vp.z))
          << what << ": z is the distance ahead";
      ExpectViewport(camera.WorldToViewportPoint(world), vp, what);
      const glm::vec3 screen = camera.WorldToScreenPoint(world);
      ExpectNear(camera.ScreenToWorldPoint(screen), world, 1e-3f * std::max(1.0f, vp.z), what + " via the screen");
      ExpectViewport(camera.ScreenToViewportPoint(screen), vp, what + " screen to viewport");
      ExpectNear(camera.ViewportToScreenPoint(vp), screen, 0.05f, what + " viewport to screen");

      // The ray through the point's pixel starts on the near plane and passes through it.
      const Camera::Ray ray = camera.ScreenPointToRay(screen);
      EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
      EXPECT_NEAR(glm::dot(ray.origin - rig.position, rig.forward), camera.nearClipPlane, 1e-4f) << what;
      // Projecting onto the direction gives a distance only because its length is 1, as checked
      // above. GetPoint then comes back to the world point only if that point really lies on the
      // ray's line.
      const float along = glm::dot(world - ray.origin, ray.direction);
      ExpectNear(ray.GetPoint(along), world, 2e-3f * std::max(1.0f, vp.z), what + " on the ray");
    }
    camera.gameObject().SetActive(false);
  }
}

TEST_F(CameraTest, TheMiddlePixelsRayIsTheForwardAxis) {
  Camera& camera = Place(kTurned);
  // Half of kTurned's 1920 by 1080 screen. The z passed is 0, yet the ray is expected to start at
  // the near plane and not at the camera's position.
  const Camera::Ray ray = camera.ScreenPointToRay({960, 540, 0});
  ExpectNear(ray.direction, kTurned.forward, 1e-5f, "direction");
  ExpectNear(ray.origin, kTurned.position + camera.nearClipPlane * kTurned.forward, 1e-5f, "origin");
}

TEST_F(CameraTest, RendererMatricesAgreeWithTheProjection) {
  for (const Rig& rig : {kTilted, kTurned, kLevel}) {
    SCOPED_TRACE(rig.what);
    Camera& camera = Place(rig);
    // The near and far distances match the smallest and largest z in the list below, so those two
    // points must fall exactly on the ends of the depth range.
    camera.nearClipPlane = 0.5f;
    camera.farClipPlane = 200.0f;
    const glm::mat4 clipFromWorld = camera.projectionMatrix() * camera.worldToCameraMatrix();
    for (const glm::vec3& vp : {glm::vec3(0.5f, 0.5f, 0.5f), glm::vec3(0.1f, 0.8f, 10), glm::vec3(1, 0, 200),
                                glm::vec3(0.3f, 0.3f, 60)}) {
      const glm::vec4 clip = clipFromWorld * glm::vec4(camera.ViewportToWorldPoint(vp), 1.0f);
      const glm::vec3 ndc = glm::vec3(clip) / clip.w;
      EXPECT_NEAR(clip.w, vp.z, 1e-3f * vp.z) << "w is the distance ahead";
      // Normalised coordinates run from -1 to 1 and viewport ones from 0 to 1, so x = -0.8 stands
      // for 0.1.
      EXPECT_NEAR((ndc.x + 1) / 2, vp.x, 1e-4f);
      EXPECT_NEAR((ndc.y + 1) / 2, vp.y, 1e-4f);
      // An exact float comparison works because the value is the same literal, passed through
      // unchanged. The same holds for 200 below.
      if (vp.z == 0.5f) {
        EXPECT_NEAR(ndc.z, -1.0f, 1e-4f) << "near plane";
      }
      if (vp.z == 200.0f) {
        EXPECT_NEAR(ndc.z, 1.0f, 1e-4f) << "far plane";
      }
    }
    camera.gameObject().SetActive(false);
  }
}

TEST_F(CameraTest, AnOrthographicViewIsTheSameSizeAtEveryDistance) {
  for (const Rig& rig : {kTilted, kTurned, kLevel}) {
    SCOPED_TRACE(rig.what);
    Camera& camera = Place(rig);
    camera.orthographic = true;
    // Half the height of the view in world units; the half width is this times the aspect. On the
    // portrait rig that is 4 × 0.5625 = 2.25.
    camera.orthographicSize = 4.0f;
    camera.nearClipPlane = 0.5f;
    camera.farClipPlane = 200.0f;
    const float aspect = static_cast<float>(rig.screen.x) / static_cast<float>(rig.screen.y);
    // A point d ahead, moved sideways by sx and up by sy half-view-widths: no widening.
    auto at = [&](float d, float sx, float sy) {
      return rig.position + d * rig.forward + 4.0f * (sx * aspect * rig.right + sy * rig.up);
    };
    for (const float d : {0.5f, 7.0f, 150.0f}) {
      ExpectViewport(camera.WorldToViewportPoint(at(d, 1, 0)), {1, 0.5f, d}, "right edge");
      ExpectViewport(camera.WorldToViewportPoint(at(d, -1, -1)), {0, 0, d}, "bottom-left corner");
      ExpectViewport(camera.WorldToViewportPoint(at(d, 0.5f, 0.5f)), {0.75f, 0.75f, d}, "a quarter in");
      ExpectNear(camera.ViewportToWorldPoint({0.75f, 0.75f, d}), at(d, 0.5f, 0.5f), 1e-3f, "and back");
    }
    // Viewport (0.2, 0.9) is -0.6 half widths and 0.8 half heights from the centre, by 2v - 1. The
    // rays are parallel, so it is the origin that moves with the viewport point, at the near
    // distance of 0.5.
    const Camera::Ray ray = camera.ViewportPointToRay({0.2f, 0.9f, 0});
    ExpectNear(ray.direction, rig.forward, 1e-5f, "every ray runs along forward");
    ExpectNear(ray.origin, at(0.5f, -0.6f, 0.8f), 1e-3f, "from the near plane");

    const glm::mat4 clipFromWorld = camera.projectionMatrix() * camera.worldToCameraMatrix();
    for (const glm::vec3& vp : {glm::vec3(0.5f, 0.5f, 0.5f), glm::vec3(0.1f, 0.8f, 10), glm::vec3(1, 0, 200)}) {
      const glm::vec4 clip = clipFromWorld * glm::vec4(camera.ViewportToWorldPoint(vp), 1.0f);
      EXPECT_NEAR(clip.w, 1.0f, 1e-5f) << "no perspective divide";
      EXPECT_NEAR((clip.x + 1) / 2, vp.x, 1e-4f);
      EXPECT_NEAR((clip.y + 1) / 2, vp.y, 1e-4f);
      if (vp.z == 0.5f) {
        EXPECT_NEAR(clip.z, -1.0f, 1e-4f) << "near plane";
      }
      if (vp.z == 200.0f) {
        EXPECT_NEAR(clip.z, 1.0f, 1e-4f) << "far plane";
      }
    }
    camera.gameObject().SetActive(false);
  }
}

TEST_F(CameraTest, AspectFollowsTheScreen) {
  Camera& camera = Place(kLevel);
  // With a 90° view and aspect 1 the half width at distance 10 is 10, so this is the point (10, 1,
  // 10). Halving the screen width cuts the half width to 5 and leaves the height alone. The point
  // is then two half widths out, which gives viewport x = (2 + 1) / 2 = 1.5.
  const glm::vec3 rightEdge = camera.ViewportToWorldPoint({1, 0.5f, 10});
  Input::SetScreenSize(500, 1000);
  EXPECT_FLOAT_EQ(camera.aspect(), 0.5f);
  EXPECT_EQ(camera.pixelWidth(), 500);
  EXPECT_EQ(camera.pixelHeight(), 1000);
  ExpectViewport(camera.WorldToViewportPoint(rightEdge), {1.5f, 0.5f, 10}, "off the narrower view");
}

TEST_F(CameraTest, MainIsTheTaggedEnabledCameraElseTheFirstEnabled) {
  EXPECT_EQ(Camera::main(), nullptr) << "no camera yet";
  Camera& side = Create("Side").AddComponent<Camera>();
  Camera& mainCam = [&]() -> Camera& {
    GameObject& o = Create("Main");
    o.SetTag("MainCamera");
    return o.AddComponent<Camera>();
  }();
  Camera& third = Create("Third").AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), &mainCam) << "tagged, though made later";

  mainCam.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &side);
  // If the order followed the latest enable, this would put side behind third, and third would
  // become the main camera.
  side.SetEnabled(false);
  side.SetEnabled(true);
  EXPECT_EQ(Camera::main(), &side) << "first by creation, not by the latest enable";
  // Deactivating the object must rule its camera out just as disabling the component does.
  side.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), &third);

  mainCam.SetEnabled(true);
  EXPECT_EQ(Camera::main(), &mainCam);
  third.gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), &mainCam) << "of two tagged cameras, the first made";
  // The destroyed camera is expected to be gone after a step. Third carries the tag by now and is
  // the only camera left enabled, since side's object is still inactive.
  scene().Destroy(mainCam.gameObject());
  Step();
  EXPECT_EQ(Camera::main(), &third);
  third.SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, AnInstantiatedCameraComesAfterItsOriginal) {
  Camera& original = Create("Original").AddComponent<Camera>();
  original.fieldOfView = 35;
  // Neither camera is tagged, so creation order alone decides. The original wins, the copy steps
  // in while it is disabled, and enabling it again gives it back its first place.
  GameObject& copyObject = scene().Instantiate(original.gameObject());
  Camera& copy = *copyObject.GetComponent<Camera>();
  EXPECT_FLOAT_EQ(copy.fieldOfView, 35.0f);
  EXPECT_EQ(Camera::main(), &original);
  original.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &copy);
  original.SetEnabled(true);
  EXPECT_EQ(Camera::main(), &original);
}

}  // namespace
}  // namespace clinic::test
