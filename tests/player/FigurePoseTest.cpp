/*
 * Checks how FigurePose moves a figure's arms and body by setting animator parameters, running
 * frames and reading the local transforms back. The controller has a single Idle state, so the
 * test steers the pose through Speed, Walk and Hold alone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/animation/AnimatorController.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/base/Maths.h"
#include "platform/base/Statics.h"
#include "player/FigurePose.h"

namespace clinic {
namespace {

class FigurePoseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Statics::ResetAll();
    auto& c = AssetRegistry::Instance().Add<AnimatorController>("Moves");
    c.AddParameter("Speed", AnimatorController::ParameterType::Float);
    c.AddParameter("Walk", AnimatorController::ParameterType::Bool);
    c.AddParameter("Hold", AnimatorController::ParameterType::Bool);
    c.AddLayer("Body").AddState("Idle", 1.0f);
    engine = std::make_unique<Engine>();
    Scene& s = engine->scene();
    s.BeginBuild();
    GameObject& figure = s.CreateObject("Figure");
    GameObject& body = s.CreateObject("Body", &figure.transform());
    left = &s.CreateObject("LeftArm", &body.transform()).transform();
    right = &s.CreateObject("RightArm", &body.transform()).transform();
    anim = &figure.AddComponent<Animator>();
    anim->SetRuntimeAnimatorController(&c);
    FigurePose& pose = figure.AddComponent<FigurePose>();
    pose.anim = Ref<Animator>(anim);
    pose.body = Ref<Transform>(&body.transform());
    pose.leftArm = Ref<Transform>(left);
    pose.rightArm = Ref<Transform>(right);
    bodyNode = &body.transform();
    s.EndBuild();
  }
  void TearDown() override {
    engine.reset();
    Statics::ResetAll();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60);
  }
  // DeltaAngle brings the angle into the range -180 to 180, so an arm at 280 degrees reads as -80
  // and opposite swings differ only in sign.
  float Pitch(const Transform* t) const { return Maths::DeltaAngle(0.0f, t->localEulerAngles().x); }

  std::unique_ptr<Engine> engine;
  Animator* anim = nullptr;
  Transform* left = nullptr;
  Transform* right = nullptr;
  Transform* bodyNode = nullptr;
};

TEST_F(FigurePoseTest, IdleArmsHangWalkingArmsSwingOppositeHoldingArmsReachForward) {
  Frames(10);
  EXPECT_NEAR(Pitch(left), 0.0f, 1e-3f);
  EXPECT_NEAR(Pitch(right), 0.0f, 1e-3f);

  anim->SetFloat("Speed", 1.0f);
  float widest = 0.0f;
  // The arms pass through zero as they swing, so the widest angle over a full second is kept
  // instead of one sample.
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    EXPECT_NEAR(Pitch(left), -Pitch(right), 1e-2f) << "arms swing against each other";
    widest = std::max(widest, std::abs(Pitch(left)));
  }
  EXPECT_GT(widest, 25.0f);
  // The body may rise while walking but not sink below its rest height; the small margin allows
  // for rounding.
  EXPECT_GT(bodyNode->localPosition().y, -1e-4f);

  anim->SetFloat("Speed", 0.0f);
  anim->SetBool("Walk", true);  // walkers on paths use the flag
  Frames(20);
  // Speed is back at 0, so movement here comes from the flag. Absolute values are summed because
  // opposite pitches would cancel out.
  EXPECT_GT(std::abs(Pitch(left)) + std::abs(Pitch(right)), 1.0f);

  // Walk is still set, so this also shows that holding overrides the swing, and does so within one
  // frame.
  anim->SetBool("Hold", true);
  Frames(1);
  EXPECT_NEAR(Pitch(left), -80.0f, 0.5f);
  EXPECT_NEAR(Pitch(right), -80.0f, 0.5f);
}

}  // namespace
}  // namespace clinic
