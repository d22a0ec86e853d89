/*
 * Tests the static IsInView query, which asks whether a ground rectangle overlaps the one the
 * camera sees. MakeRig builds a rig whose look point is read from the fixture's look field, so a
 * test moves the view by changing that field and running a frame. The cases then probe the edges,
 * a moved look point, a destroyed rig and a check with no controller beside it.
 */
#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "camera/CameraController.h"
#include "camera/CameraFrustumCheck.h"
#include "core/CoreFixture.h"

namespace clinic::test {
namespace {

// A rig looking at `look`, its visible rectangle 10 × 9 half-extents centred 2 north of it.
class CameraFrustumCheckTest : public CoreFixture {
 protected:
  // The look function captures the fixture, not a copy of look, so a later change to look reaches
  // the controller at its next frame.
  void MakeRig() {
    Build([&](Scene&) {
      GameObject& rig = Node("CameraRig", {0, 13, -10});
      CameraController& controller = rig.AddComponent<CameraController>();
      controller.FollowSpeed = 0.01f;
      controller.SetPositionFunc([this] { return look; }, true);
      check = &rig.AddComponent<CameraFrustumCheck>();
      check->offset = {0.0f, 0.0f, 2.0f};
      check->size = {10.0f, 9.0f};
    });
    Frames(1);  // the rig has read its look point
  }

  glm::vec3 look{0.0f, 0.0f, -9.0f};
  CameraFrustumCheck* check = nullptr;
};

TEST_F(CameraFrustumCheckTest, AGroundRectangleIsInViewWhenItOverlapsTheVisibleOne) {
  MakeRig();
  const glm::vec3 centre = look + glm::vec3(0.0f, 0.0f, 2.0f);
  struct Case {
    const char* what;
    glm::vec3 at;
    glm::vec2 box;
    bool seen;
  };
  // The centre is (0, 0, -7), so the view spans x from -10 to 10 and z from -16 to 2. A box is
  // given as half-extents: at x 10.5 a half-width of 0.6 reaches 9.9 and is seen, while at x -10.4
  // one of 0.3 reaches -10.1 and is not.
  const Case cases[] = {
      {"the centre", centre, {0, 0}, true},
      {"high above the centre (height is ignored)", centre + glm::vec3(0, 40, 0), {0, 0}, true},
      {"on the east edge", centre + glm::vec3(10, 0, 0), {0, 0}, true},
      {"just east of it", centre + glm::vec3(10.5f, 0, 0), {0, 0}, false},
      {"just east, its box reaching in", centre + glm::vec3(10.5f, 0, 0), {0.6f, 0}, true},
      {"just east, its box reaching north only", centre + glm::vec3(10.5f, 0, 0), {0, 5}, false},
      {"just south of it", centre + glm::vec3(0, 0, -9.5f), {0, 0}, false},
      {"just south, its box reaching in", centre + glm::vec3(0, 0, -9.5f), {0, 0.5f}, true},
      {"8 south of the look point (the rectangle lies 2 north of it)", look + glm::vec3(0, 0, -8.0f), {0, 0}, false},
      {"a far corner", centre + glm::vec3(-10.2f, 0, 9.2f), {0.3f, 0.3f}, true},
      {"beyond a far corner", centre + glm::vec3(-10.4f, 0, 9.4f), {0.3f, 0.3f}, false},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(CameraFrustumCheck::IsInView(k.at, k.box), k.seen) << k.what;
  }
}

TEST_F(CameraFrustumCheckTest, TheVisibleRectangleFollowsTheLookPoint) {
  MakeRig();
  const glm::vec3 east = look + glm::vec3(15.0f, 0.0f, 2.0f);
  EXPECT_FALSE(CameraFrustumCheck::IsInView(east, {0, 0}));
  look += glm::vec3(15.0f, 0.0f, 0.0f);
  Frames(1);
  EXPECT_TRUE(CameraFrustumCheck::IsInView(east, {0, 0})) << "the look point moved there";
}

TEST_F(CameraFrustumCheckTest, WithoutALiveCheckNothingIsInView) {
  EXPECT_FALSE(CameraFrustumCheck::IsInView(glm::vec3(0.0f), {100, 100})) << "no check in the scene";
  MakeRig();
  ASSERT_TRUE(CameraFrustumCheck::IsInView(look, {0, 0}));
  // The object goes with the frame, so a frame has to run before the query is asked again.
  engine.scene().Destroy(check->gameObject());
  Frames(1);
  EXPECT_FALSE(CameraFrustumCheck::IsInView(look, {100, 100})) << "the rig is gone";
}

TEST_F(CameraFrustumCheckTest, ACheckWithoutACameraControllerIsSaid) {
  ExpectEachSaidOnce({{"a check alone", [this] {
                         Build([&](Scene&) { Node("Rig").AddComponent<CameraFrustumCheck>(); });
                       },
                       {"Rig: has no CameraController beside its view check"}}});
}

}  // namespace
}  // namespace clinic::test
