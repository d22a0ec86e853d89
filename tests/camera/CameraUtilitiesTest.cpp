/*
 * Tests the smaller camera helpers, each on a minimal scene of its own: the view swap, the screen
 * cover, the components that face or chase a node, and the tinted overlay on a model. Each fixture
 * builds its nodes and keeps plain pointers to them; a test changes a setting or raises an event,
 * steps some frames and compares transforms, colours or offsets with values worked out by hand.
 * The frame counts assume 60 steps to a second, so a change in step length would shift the fade
 * and chase checks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "camera/CameraAdjuster.h"
#include "camera/CameraAdjuster_Update.h"
#include "camera/CameraController.h"
#include "camera/CameraCover.h"
#include "camera/CameraManager.h"
#include "camera/CameraSwap.h"
#include "camera/LookAtTransform.h"
#include "camera/veil.h"
#include "core/ScriptableEvent.h"
#include "core/ScriptableTransform.h"
#include "platform/EngineFixture.h"
#include "platform/base/Maths.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/time/Time.h"

namespace clinic::test {
namespace {

void ExpectDirection(const glm::vec3& actual, const glm::vec3& expected, const std::string& what) {
  EXPECT_NEAR(glm::dot(actual, glm::normalize(expected)), 1.0f, 1e-4f) << what;
}

// A rig following a look point, with its camera below it and the view swap on it.
class CameraSwapTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    swapEvent = &AssetRegistry::Instance().Add<ScriptableEvent>("CameraSwap");
    scene().BeginBuild();
    GameObject& rig = Create("Rig");
    camera = &Create("Camera", &rig).AddComponent<Camera>();
    controller = &rig.AddComponent<CameraController>();
    swap = &rig.AddComponent<CameraSwap>();
    swap->prespective.Offset = {0, 13, -10};
    swap->ortho.Offset = {0, 26, -20};
    swap->swapEvent = swapEvent;
    scene().EndBuild();
    // Passing false leaves the offset alone, so it is set by hand on the next line to match the
    // perspective view the swap starts from.
    controller->SetPositionFunc([] { return glm::vec3(0.0f); }, false);
    controller->StartOffset = {0, 13, -10};
    Step();
  }
  // The keys go down for one frame and come up in the next, so a call is one full press and a
  // second call counts as a new one.
  void PressS(bool shift = true) {
    Input& input = engine().Subsystem<Input>();
    if (shift) input.QueueKeyDown(Key::LeftShift);
    input.QueueKeyDown(Key::S);
    Step();
    input.QueueKeyUp(Key::S);
    if (shift) input.QueueKeyUp(Key::LeftShift);
    Step();
  }

  ScriptableEvent* swapEvent = nullptr;
  Camera* camera = nullptr;
  CameraController* controller = nullptr;
  CameraSwap* swap = nullptr;
};

// Offset and projection change within the event call, so they are checked without a step. The rig
// itself only glides to the new offset, which is why the position is checked after 240 frames.
TEST_F(CameraSwapTest, EachSwapTakesTheOtherViewsOffsetAndProjection) {
  ASSERT_EQ(swap->cam(), camera);
  ASSERT_EQ(swap->camController(), controller);
  EXPECT_TRUE(swap->isPrespective());
  EXPECT_FALSE(camera->orthographic);

  swapEvent->Invoke();
  EXPECT_FALSE(swap->isPrespective());
  EXPECT_TRUE(camera->orthographic);
  EXPECT_EQ(controller->StartOffset, glm::vec3(0, 26, -20));
  swapEvent->Invoke();
  EXPECT_TRUE(swap->isPrespective()) << "two swaps return to the first view";
  EXPECT_FALSE(camera->orthographic);
  EXPECT_EQ(controller->StartOffset, glm::vec3(0, 13, -10));

  PressS(false);
  EXPECT_FALSE(camera->orthographic) << "S alone walks the player and leaves the view";
  PressS();
  EXPECT_TRUE(camera->orthographic) << "Shift+S swaps once per press";
  EXPECT_EQ(controller->StartOffset, glm::vec3(0, 26, -20));
  Step(240);
  EXPECT_NEAR(glm::distance(controller->transform().position(), glm::vec3(0, 26, -20)), 0.0f, 0.05f)
      << "the rig settles at the new offset";
  PressS();
  EXPECT_FALSE(camera->orthographic);
}

// The projection comes from the view's own flag, not from which of the two is active. With the
// flag set on the second view the swap still brings its offset, but the camera stays in
// perspective.
TEST_F(CameraSwapTest, AViewMarkedPerspectiveOnBothSidesNeverGoesOrthographic) {
  swap->ortho.isPrespective = true;
  swapEvent->Invoke();
  EXPECT_FALSE(camera->orthographic);
  EXPECT_EQ(controller->StartOffset, glm::vec3(0, 26, -20));
}

TEST_F(CameraSwapTest, ADestroyedSwapNoLongerListens) {
  // Only the swap component is removed; camera and controller live on, so the camera can still
  // show whether the event had an effect.
  scene().Destroy(*swap);
  Step();
  swapEvent->Invoke();
  EXPECT_FALSE(camera->orthographic);
}

class CameraCoverTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    GameObject& node = Create("Cover");
    sprite = &node.AddComponent<SpriteRenderer>();
    sprite->color = {0.1f, 0.2f, 0.3f, 0.0f};
    cover = &node.AddComponent<CameraCover>();
    cover->Cover_img = Ref<SpriteRenderer>(sprite);
    Step();
  }
  SpriteRenderer* sprite = nullptr;
  CameraCover* cover = nullptr;
};

// The arguments are cover or uncover, the duration and the full opacity. After 15 frames, 0.25 s
// of 0.5 s, the alpha is half of 0.8, which is 0.4; the colour channels must keep their values
// throughout.
TEST_F(CameraCoverTest, TheCoverFadesInAndOutInRealTimeKeepingItsColour) {
  ASSERT_EQ(CameraCover::Instance.get(), cover);
  Time::SetTimeScale(0.0f);  // the game paused: the fade still runs
  cover->CoverScreen(true, 0.5f, 0.8f);
  Step(15);
  EXPECT_NEAR(sprite->color.w, 0.4f, 0.03f) << "half way";
  Step(15);
  EXPECT_FLOAT_EQ(sprite->color.w, 0.8f);
  EXPECT_FALSE(cover->fading());
  EXPECT_FLOAT_EQ(sprite->color.x, 0.1f);
  EXPECT_FLOAT_EQ(sprite->color.z, 0.3f);

  cover->CoverScreen(false, 1.0f, 0.8f);
  Step(30);
  EXPECT_NEAR(sprite->color.w, 0.4f, 0.03f);
  // A duration of zero sets the alpha within the call. The fade it replaces had half a second
  // left, so the 60 frames that follow would show it if it were still running.
  cover->CoverScreen(true, 0.0f, 0.6f);  // replaces the running fade, at once
  EXPECT_FALSE(cover->fading());
  EXPECT_FLOAT_EQ(sprite->color.w, 0.6f);
  Step(60);
  EXPECT_FLOAT_EQ(sprite->color.w, 0.6f) << "the older fade is gone";
  Time::SetTimeScale(1.0f);
}

class FacingTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    base = &AssetRegistry::Instance().Add<ScriptableTransform>("Camera_Base");
    baseNode = &Create("CameraBase");
    baseNode->transform().SetPosition({0, 13, -10});
    // The base is both pitched and yawed, so a component that used world axes in place of the
    // base's own would fail the direction checks.
    baseNode->transform().SetRotation(Maths::Euler({52.0f, 20.0f, 0.0f}));
    base->SetTransform(&baseNode->transform());
  }
  ScriptableTransform* base = nullptr;
  GameObject* baseNode = nullptr;
};

TEST_F(FacingTest, AnAdjusterLooksBackAtTheCameraTurnedByItsOffset) {
  struct Case {
    float yRotOffset;
    glm::vec3 forward;  // in the camera base's own axes
  };
  // With no offset the label's forward is the reverse of the camera's. An offset of 90 turns that
  // about the base's up axis to its negative x, and 180 makes both look the same way.
  const Case cases[] = {{0.0f, {0, 0, -1}}, {90.0f, {-1, 0, 0}}, {180.0f, {0, 0, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yRotOffset);
    GameObject& label = Create("Label");
    CameraAdjuster& adjuster = label.AddComponent<CameraAdjuster>();
    adjuster.yRotOffset = c.yRotOffset;
    Step();
    EXPECT_EQ(adjuster.target, base) << "the shared camera base, found by name";
    ExpectDirection(label.transform().forward(), baseNode->transform().rotation() * c.forward, "forward");
    ExpectDirection(label.transform().up(), baseNode->transform().up(), "up");
  }
}

TEST_F(FacingTest, OnlyTheUpdatingAdjusterFollowsTheCameraAfterTheFirstFrame) {
  GameObject& once = Create("Once");
  once.AddComponent<CameraAdjuster>();
  GameObject& always = Create("Always");
  always.AddComponent<CameraAdjuster_Update>();
  Step();
  // The base turns after both components have had their first frame, so only one that reads it
  // again can match. A dot product under 0.99 means the plain one is more than 8 degrees off.
  baseNode->transform().SetRotation(Maths::Euler({30.0f, -70.0f, 0.0f}));
  Step();
  const glm::vec3 back = -baseNode->transform().forward();
  ExpectDirection(always.transform().forward(), back, "the updating one turned");
  EXPECT_LT(glm::dot(once.transform().forward(), back), 0.99f) << "the plain one stayed";
}

TEST_F(FacingTest, LookAtTransformKeepsTurningToItsTarget) {
  GameObject& watcher = Create("Watcher");
  watcher.transform().SetPosition({1, 0, 1});
  watcher.AddComponent<LookAtTransform>().target = base;
  Step();
  ExpectDirection(watcher.transform().forward(), glm::vec3(0, 13, -10) - glm::vec3(1, 0, 1), "toward the base");
  // From (1, 0, 1) to (-5, 0, 1) is a step of -6 along x, so the expected forward is exactly (-1,
  // 0, 0).
  baseNode->transform().SetPosition({-5, 0, 1});
  Step();
  ExpectDirection(watcher.transform().forward(), {-1, 0, 0}, "after it moved");
  EXPECT_NEAR(watcher.transform().up().y, 1.0f, 1e-4f) << "world up kept";
  base->SetTransform(nullptr);
  Step();
  ExpectDirection(watcher.transform().forward(), {-1, 0, 0}, "nothing published: left as it was");
}

// Focuses stack: the latest is chased and, when its time runs out, the one beneath takes over. The
// time of a covered focus keeps running, so A, set for 2 s, ends about 2 s after it was set
// although B was on top for half of that.
TEST_F(FacingTest, TheChaseCameraFollowsTheLatestFocusUntilItsTimeIsUp) {
  GameObject& rig = Create("Chase");
  CameraManager& chase = rig.AddComponent<CameraManager>();
  chase.chaseLerpSpeed = 0.5f;
  GameObject& a = Create("A");
  a.transform().SetPosition({8, 0, 0});
  GameObject& b = Create("B");
  b.transform().SetPosition({0, 0, 8});
  Step();
  EXPECT_EQ(rig.transform().position(), glm::vec3(0.0f)) << "nothing to chase";
  chase.FocusSet(&a.transform(), 2.0f);
  Step();
  // The speed of 0.5 is a share of the remaining way per frame: from 0 towards 8 the first frame
  // reaches 4.
  EXPECT_NEAR(rig.transform().position().x, 4.0f, 1e-4f) << "half the way in a frame";
  chase.FocusSet(&b.transform(), 1.0f);
  Step(50);
  EXPECT_NEAR(glm::distance(rig.transform().position(), glm::vec3(0, 0, 8)), 0.0f, 1e-3f);
  Step(20);  // B's second is up: back to A
  EXPECT_EQ(chase.focusCount(), 1u);
  EXPECT_EQ(chase.Chased(), &a.transform());
  Step(70);  // A's two seconds are up as well
  EXPECT_EQ(chase.focusCount(), 0u);
  const glm::vec3 rest = rig.transform().position();
  Step(10);
  EXPECT_EQ(rig.transform().position(), rest) << "an empty stack: it stays put";
}

// The model carries one mesh to tint, one figure to tint and one mesh to be ignored. Their
// starting colours differ, so a blend laid on the wrong renderer or laid twice shows up in the
// numbers.
class VeilTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    GameObject& model = Create("Model");
    body = &Create("Body", &model).AddComponent<MeshRenderer>();
    body->SetColor("_Color", {1, 0, 0, 1});
    figure = &Create("Figure", &model).AddComponent<ModelRenderer>();
    figure->color = {0, 0, 1, 1};
    skip = &Create("Shadow", &model).AddComponent<MeshRenderer>();
    skip->SetColor("_Color", {0, 1, 0, 1});
    cover = &model.AddComponent<veil>();
    cover->veilMat.color = {1, 1, 1, 0.5f};
    cover->veilMat.emission = {0.2f, 0.2f, 0.2f};
    cover->ignoreObject = Ref<Component>(skip);
  }
  MeshRenderer* body = nullptr;
  ModelRenderer* figure = nullptr;
  MeshRenderer* skip = nullptr;
  veil* cover = nullptr;
};

TEST_F(VeilTest, TheOverlayIsLaidOnceAndTakenOffExactly) {
  // The overlay is white at alpha 0.5, so each channel moves halfway to 1: red (1, 0, 0) becomes
  // (1, 0.5, 0.5). A second blend would give 0.75, so the repeated call must not touch the
  // colours.
  cover->Activate(true);
  cover->Activate(true);
  EXPECT_EQ(cover->meshes(), 1u);
  EXPECT_EQ(cover->SkinedMeshes(), 1u);
  EXPECT_EQ(body->GetColor("_Color"), glm::vec4(1, 0.5f, 0.5f, 1)) << "blended once, not twice";
  EXPECT_EQ(figure->color, glm::vec4(0.5f, 0.5f, 1, 1));
  EXPECT_FLOAT_EQ(figure->emission.x, 0.2f);
  EXPECT_EQ(skip->GetColor("_Color"), glm::vec4(0, 1, 0, 1)) << "the ignored renderer is left alone";

  // Removal has to bring back the exact starting colours and an emission of zero, so they must be
  // restored and not worked back from the blend.
  cover->Activate(false);
  EXPECT_EQ(body->GetColor("_Color"), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(body->GetColor("_EmissionColor"), glm::vec4(0.0f));
  EXPECT_EQ(figure->color, glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(figure->emission, glm::vec3(0.0f));
  cover->Activate(false);
  EXPECT_EQ(body->GetColor("_Color"), glm::vec4(1, 0, 0, 1)) << "taking it off twice changes nothing";
  EXPECT_FALSE(cover->isActive());
}

TEST_F(VeilTest, ASelfActiveVeilIsLaidAtTheFirstFrame) {
  // The flag is set before the first frame runs, since that is when the veil acts on it.
  cover->selfActive = true;
  Step();
  EXPECT_TRUE(cover->isActive());
  EXPECT_EQ(figure->color, glm::vec4(0.5f, 0.5f, 1, 1));
}

}  // namespace
}  // namespace clinic::test
