// The development view: the game camera over the whole clinic, the game playing on.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "AppTestSupport.h"

#include "app/Autoplay.h"
#include "app/OverviewCamera.h"
#include "camera/CameraController.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"

namespace clinic {
namespace {

// Runs ten simulated seconds, 600 frames of 1/60 s, with the bot driving the player, then checks
// where the camera rig stands and what it sees. The overview and the bot with its goals are set up
// before the scene loads. The start position is read after loading, so the distance check at the
// end measures only what the bot walked.
TEST(OverviewCameraTest, HoldsTheCameraOverTheWholeLotWhileTheGamePlaysOn) {
  apptest::FreshWorld w(1, {{"SeenIntro", 0}});
  w.engine().Subsystem<OverviewCamera>();
  Autoplay& bot = w.engine().Subsystem<Autoplay>();
  bot.AddGoal(Autoplay::StartGame());
  bot.AddWorld1Economy();
  w.Load();
  const glm::vec3 start = w.PlayerPosition();
  for (int i = 0; i < 600; ++i) w.engine().Frame(1.0 / 60);
  const Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  CameraController* rig = w.engine().scene().FindObjectOfType<CameraController>();
  ASSERT_NE(rig, nullptr);
  EXPECT_FALSE(rig->enabled()) << "the follow is off";
  EXPECT_EQ(rig->transform().position(), OverviewCamera::kRigPosition);
  // Every corner of the clinic's walls is in the picture.
  for (const glm::vec3 corner : {glm::vec3(-16, 0, -14), glm::vec3(14, 0, -14), glm::vec3(-16, 0, 14),
                                 glm::vec3(14, 0, 14)}) {
    // Within the picture x and y run from 0 to 1. The z test is needed too, since a point behind
    // the camera can also project into that range.
    const glm::vec3 p = camera->WorldToViewportPoint(corner);
    EXPECT_TRUE(p.z > 0.0f && p.x >= 0.0f && p.x <= 1.0f && p.y >= 0.0f && p.y <= 1.0f)
        << corner.x << "," << corner.z << " at " << p.x << "," << p.y;
  }
  EXPECT_GT(glm::length(w.PlayerPosition() - start), 1.0f) << "the player still walks";
}

}  // namespace
}  // namespace clinic
