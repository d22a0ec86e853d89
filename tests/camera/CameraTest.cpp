/*
 * Drives the camera rig frame by frame to pin down how it follows, zooms and lends itself to a
 * temporary focus. Rig builds the controller with its zoom node and, if asked, the focus manager;
 * Ward adds floor, player, joystick and shop panel and fires the start event. Tests then issue
 * static focus requests, step time and read the rig's look point, its follow speed and whether the
 * player is plugged into input. Most timings are checked just before and just after a limit, so
 * they depend on the step lengths adding up as written.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "camera/CameraController.h"
#include "camera/CameraFocusManager.h"
#include "core/ScriptableEvent.h"
#include "core/ScriptableFloat.h"
#include "core/ScriptableTransform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/EngineFixture.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"
#include "player/CharacterMotor.h"
#include "player/InputManager.h"
#include "player/InputProvider.h"
#include "player/PlayerController.h"
#include "ui/GameUIPanel.h"
#include "core/GameUIPanelsManager.h"

namespace clinic::test {
namespace {

constexpr int kGroundLayer = 8;
constexpr float kFollow = 0.4f;  // authored smoothing time of the follow
const glm::vec3 kOffset(0.0f, 12.0f, -9.0f);

// Squared horizontal distance, as the focus check measures it.
float FlatSq(const glm::vec3& a, const glm::vec3& b) {
  // Height is left out, and the result stays squared: the focus limit of 20 used below means about
  // 4.47 units on the ground.
  const float dx = a.x - b.x, dz = a.z - b.z;
  return dx * dx + dz * dz;
}

class Shop : public ComponentOf<Shop, GameUIPanel> {
 protected:
  void OnShow() override {}
  void OnHide() override {}
};

// Jumps a node to `to` once, at frame `atFrame`, from its Update or its LateUpdate.
class Jumper : public ComponentOf<Jumper> {
 public:
  Ref<Transform> node;
  glm::vec3 to{0.0f};
  uint64_t atFrame = 0;
  bool late = false;
  void Update() override {
    if (!late) Jump();
  }
  void LateUpdate() override {
    if (late) Jump();
  }

 private:
  // The test for equality with the frame count makes the jump happen a single time, so atFrame
  // must name a frame that has yet to run.
  void Jump() {
    if (Time::frameCount() == atFrame) node->SetPosition(to);
  }
};

// The camera rig (controller and focus manager, a zoom node carrying the camera) over the
// ward, with the player on its floor, the joystick and a shop panel.
class CameraTest : public EngineFixture {
 protected:
  // The assets are registered before a test builds its scene, because Ward hands these pointers to
  // the components it creates. They belong to the registry, not the scene, so a test can clear the
  // scene and call Ward again with the same ones.
  void SetUp() override {
    EngineFixture::SetUp();
    LayerMask::SetLayerName(kGroundLayer, "Ground");
    Input::SetScreenSize(1000, 2000);
    script = &engine().Subsystem<InputScript>();
    AssetRegistry& r = AssetRegistry::Instance();
    speedMult = &r.Add<ScriptableFloat>("PlayerSpeedMult");
    cameraBase = &r.Add<ScriptableTransform>("Camera_Base");
    gameStart = &r.Add<ScriptableEvent>("GameStart");
    GameObject& joystick = r.CreateTemplate("InputManager");
    joystick.AddComponent<InputManager>();
    provider = &r.Add<InputProvider>("InputProvider");
    provider->_prefab = Ref<InputManager>(joystick.GetComponent<InputManager>());
  }

  // The rig, without a focus manager when `withManager` is false.
  CameraController& Rig(const glm::vec3& at, bool withManager = true) {
    // The components are configured between BeginBuild and EndBuild, so their fields hold the
    // values below when the build ends. Ward calls this inside its own build, so the two pairs
    // nest.
    scene().BeginBuild();
    GameObject& rig = Create("Rig");
    rig.transform().SetPosition(at);
    rig.transform().SetEulerAngles({50.0f, 0.0f, 0.0f});
    CameraController& c = rig.AddComponent<CameraController>();
    c.FollowSpeed = kFollow;
    c.ZoomTime = 0.35f;
    // The first number is the zoom node's local z at zoom 0, the second at zoom 1. The place is 6
    // * (1 - zoom), so zoom 0.5 gives 3 and zoom 1.5 gives -3.
    c.camZoom = {6.0f, 0.0f};
    GameObject& zoom = Create("Zoom", &rig);
    zoom.AddComponent<Camera>();
    c.zoomCam = Ref<Transform>(&zoom.transform());
    // Without a manager the field keeps its former value, so a test that passes false must not use
    // it.
    if (withManager) manager = &rig.AddComponent<CameraFocusManager>();
    scene().EndBuild();
    return c;
  }

  // The whole ward, the game started: the camera follows the player, who takes input.
  void Ward() {
    // The ASSERT at the end leaves this helper but not the test that called it. Tests that call it
    // in a loop therefore wrap it in ASSERT_NO_FATAL_FAILURE, so that a failed start stops them
    // too.
    scene().BeginBuild();
    GameObject& floor = Create("Floor");
    floor.SetTag("Ground");
    floor.SetLayer(kGroundLayer);
    // The box is 1 high and centred at -0.5, which puts the walking surface at y 0, where the
    // player's figure stands.
    floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<BoxCollider>().size = {120.0f, 1.0f, 120.0f};
    cameraBase->SetTransform(&Create("CameraBase").transform());
    rig = &Rig(kOffset);
    GameObject& body = Create("Player");
    Rigidbody& rb = body.AddComponent<Rigidbody>();
    rb.useGravity = false;
    rb.constraints = RigidbodyConstraints::FreezeRotation;
    CapsuleCollider& capsule = body.AddComponent<CapsuleCollider>();
    capsule.center = {0, 1, 0};
    capsule.radius = 0.45f;
    capsule.height = 2.0f;
    CharacterMotor& m = body.AddComponent<CharacterMotor>();
    m.graphics = Ref<Transform>(&Create("Figure", &body).transform());
    m.Speedmultiplier = speedMult;
    m.groundMask = LayerMask::GetMask({"Ground"});
    m.camera_transform = cameraBase;
    m.footdatas = {FootStateData{FootingState::Ground, 1.0f, "Ground", 0, false, 0.0f, {}, {}, {}}};
    player = &body.AddComponent<PlayerController>();
    player->GameStart = gameStart;
    player->inputProvider = provider;
    shop = &Create("Shop").AddComponent<Shop>();
    scene().EndBuild();
    provider->Manager(true);
    // Two frames pass before the start event is raised, and the player is expected to be plugged
    // in as soon as Invoke returns.
    Step(2);
    gameStart->Invoke();
    ASSERT_TRUE(player->plugged());
  }

  // Rounding keeps a quotient that lands just under a whole number from losing a frame, which
  // would matter in the tests that stop 0.05 s from a limit.
  void StepSeconds(double seconds) { Step(static_cast<int>(std::lround(seconds / kFrame))); }

  // The finger goes down and is held 100 px up the screen: the player walks +z.
  void HoldUp() {
    // Press and move are put in different frames so the drag has a starting point; the finger then
    // stays down until the test calls Release.
    script->PressAt({500.0f, 500.0f});
    script->MoveTo(script->NextFrame() + 1, {500.0f, 600.0f});
  }
  glm::vec3 PlayerPos() const { return player->transform().position(); }
  glm::vec3 RigPos() const { return rig->transform().position(); }
  float ZoomZ() const { return rig->zoomCam.get()->localPosition().z; }

  InputScript* script = nullptr;
  ScriptableFloat* speedMult = nullptr;
  ScriptableTransform* cameraBase = nullptr;
  ScriptableEvent* gameStart = nullptr;
  InputProvider* provider = nullptr;
  CameraController* rig = nullptr;
  CameraFocusManager* manager = nullptr;
  PlayerController* player = nullptr;
  Shop* shop = nullptr;
};

// ---- Following ----

struct MoverCase {
  const char* name;
  bool late;          // moves the node in LateUpdate rather than Update
  bool createdFirst;  // created before the rig
};

// Whichever order the objects are made in, and even if the target moves in LateUpdate, the rig
// must use the position of the same frame. A rig that read its target too early would still show
// the old look point after the single step below.
TEST_F(CameraTest, TheRigFollowsWhereTheTargetIsAfterTheFramesUpdates) {
  const MoverCase cases[] = {
      {"moved in Update by a component made after the rig", false, false},
      {"moved in Update by a component made before the rig", false, true},
      {"moved in LateUpdate by a component made before the rig", true, true},
  };
  for (const MoverCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& target = Create("Target");
    Jumper* jumper = nullptr;
    auto makeJumper = [&] {
      jumper = &Create("Jumper").AddComponent<Jumper>();
      jumper->node = Ref<Transform>(&target.transform());
      jumper->late = c.late;
    };
    if (c.createdFirst) makeJumper();
    CameraController& cam = Rig(kOffset, false);
    if (!c.createdFirst) makeJumper();
    // Passing true takes the offset from where the rig stands relative to its look point. The
    // target is at the origin and the rig at kOffset, so StartOffset comes out as kOffset and the
    // rig begins at rest.
    cam.SetPositionFunc([node = Ref<Transform>(&target.transform())] { return node->position(); }, true);
    EXPECT_EQ(cam.StartOffset, kOffset);
    Step(3);
    ASSERT_LT(glm::distance(cam.transform().position(), kOffset), 1e-5f) << "at rest on its target";

    const glm::vec3 to(10.0f, 0.0f, 5.0f);
    jumper->to = to;
    // Set to the coming frame, so the next Step performs the jump and the checks after it see that
    // frame's result.
    jumper->atFrame = Time::frameCount() + 1;
    Step();
    EXPECT_EQ(cam.BasePosition(), to) << "the look point of this very frame";
    // The rig starts about 11.18 units from its new place, the length of (10, 0, 5). The loop then
    // demands that no frame moves it away again, which would reveal an overshoot.
    const float before = glm::distance(kOffset, to + kOffset);
    float distance = glm::distance(cam.transform().position(), to + kOffset);
    EXPECT_LT(distance, before - 1e-3f) << "already on its way in the frame of the move";
    for (int i = 0; i < 120; ++i) {
      Step();
      const float d = glm::distance(cam.transform().position(), to + kOffset);
      EXPECT_LE(d, distance + 1e-5f) << "closing in, frame " << i;
      distance = d;
    }
    EXPECT_LT(distance, 0.02f) << "converges on target + offset";
    // Each case removes its objects so that the next one runs alone. The rig goes before the
    // target because its look function dereferences the target's node without a check.
    scene().DestroyImmediate(cam.gameObject());
    scene().DestroyImmediate(jumper->gameObject());
    scene().DestroyImmediate(target);
  }
}

// The controller gets no position function here. The zoom request is made, yet after 60 frames the
// current zoom is still 1 and neither the rig nor the zoom node has moved.
TEST_F(CameraTest, WithoutALookPointNothingMovesNotEvenTheZoom) {
  CameraController& cam = Rig({1.0f, 2.0f, 3.0f}, false);
  cam.SetZoomAmount(0.5f);
  Step(60);
  EXPECT_EQ(cam.transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(cam.zoomCam.get()->localPosition(), glm::vec3(0.0f));
  EXPECT_FLOAT_EQ(cam.currentZoom(), 1.0f);
  EXPECT_EQ(cam.MainCam(), cam.zoomCam.get()->gameObject().GetComponent<Camera>());
}

TEST_F(CameraTest, ZoomForAWhileSlidesTheCameraHalfwayThenBack) {
  Ward();
  EXPECT_NEAR(ZoomZ(), 0.0f, 1e-4f) << "zoom 1: the normal view";
  rig->SetZoomAmount(0.5f, 2.0f);
  StepSeconds(1.0);
  EXPECT_NEAR(ZoomZ(), 3.0f, 0.1f) << "halfway between the zoom-0 place (6) and the normal one (0)";
  // The total is now 1.9 s of the 2 s asked for, so the target must still be 0.5; the next 0.2 s
  // crosses the limit and the target returns to 1.
  StepSeconds(0.9);
  EXPECT_FLOAT_EQ(rig->targetZoom(), 0.5f);
  EXPECT_NEAR(ZoomZ(), 3.0f, 0.01f);
  StepSeconds(0.2);
  EXPECT_FLOAT_EQ(rig->targetZoom(), 1.0f) << "back after 2 s";
  StepSeconds(1.5);
  EXPECT_NEAR(ZoomZ(), 0.0f, 0.01f);

  // A new timed zoom cancels the pending reset of the previous one.
  rig->SetZoomAmount(0.5f, 2.0f);
  StepSeconds(1.0);
  rig->SetZoomAmount(0.75f, 2.0f);
  // This is 2.5 s after the first request but 1.5 s after the second. Had the first reset
  // survived, the target would be 1 by now; the second one falls due within the next 0.6 s.
  StepSeconds(1.5);
  EXPECT_FLOAT_EQ(rig->targetZoom(), 0.75f);
  StepSeconds(0.6);
  EXPECT_FLOAT_EQ(rig->targetZoom(), 1.0f);

  // Without a duration it stays; beyond 1 it extrapolates past the normal view.
  rig->SetZoomAmount(1.5f);
  StepSeconds(5.0);
  EXPECT_NEAR(ZoomZ(), -3.0f, 0.01f);
}

// ---- Temporary focus ----

TEST_F(CameraTest, AFocusThirtyUnitsAwayUnplugsGlidesCallsBackOnceAndReturnsAfterTwoSeconds) {
  // The camera starts 30 units away, 900 squared, and the call is due once that drops under 20.
  // The request leaves its other arguments at their defaults, which the checks show to be 2 s,
  // input unplugged and a follow speed 2.5 times the usual, here 0.4 * 2.5 = 1.0.
  Ward();
  const glm::vec3 spot(30.0f, 0.0f, 0.0f);
  const glm::vec3 home = PlayerPos();
  int calls = 0;
  float distanceAtCall = -1.0f;
  std::vector<float> frameEnds;  // squared horizontal distance from the resting place
  CameraFocusManager::SetTemporaryFocus(spot, [&] {
    ++calls;
    distanceAtCall = FlatSq(RigPos(), spot + kOffset);
    // Squared distances are never negative, so -1 cannot be mistaken for a frame's entry and marks
    // the call's place in the sequence.
    frameEnds.push_back(-1.0f);  // marks the frame of the call
  });
  EXPECT_FALSE(player->plugged()) << "input stops at once";
  EXPECT_FLOAT_EQ(rig->FollowSpeed, kFollow * 2.5f);
  HoldUp();  // a drag during the focus

  for (int i = 0; i < static_cast<int>(1.9 / kFrame); ++i) {
    Step();
    frameEnds.push_back(FlatSq(RigPos(), spot + kOffset));
  }
  EXPECT_EQ(rig->BasePosition(), spot);
  EXPECT_LT(glm::distance(PlayerPos(), home), 1e-3f) << "the drag did not move the player";
  // This has to be an ASSERT: the search below has no bound of its own and ends only because one
  // call has left its marker in the list.
  ASSERT_EQ(calls, 1);
  EXPECT_LT(distanceAtCall, 20.0f);
  // Called the first frame the rig was near: every earlier frame ended 20 or more away.
  size_t callFrame = 0;
  while (frameEnds[callFrame] >= 0.0f) ++callFrame;
  ASSERT_GE(callFrame, 2u) << "a glide, not a jump";
  // The entry just before the marker is left out. It is the place the rig held when the calling
  // frame began, so it may already be under 20 without the call being late.
  for (size_t i = 0; i + 1 < callFrame; ++i) EXPECT_GE(frameEnds[i], 20.0f) << "frame " << i;

  // The focus has now run 2.1 s. The finger pressed during it was never lifted, so the player
  // should walk again without a new press.
  StepSeconds(0.2);  // past 2 s
  EXPECT_EQ(rig->BasePosition(), PlayerPos()) << "back to the player";
  EXPECT_FLOAT_EQ(rig->FollowSpeed, kFollow);
  EXPECT_TRUE(player->plugged());
  const glm::vec3 before = PlayerPos();
  StepSeconds(0.5);
  EXPECT_GT(PlayerPos().z - before.z, 1.5f) << "the held finger moves the player again";
  script->Release();
  StepSeconds(3.0);
  EXPECT_LT(glm::distance(RigPos(), PlayerPos() + kOffset), 0.05f);
  EXPECT_EQ(calls, 1);
}

// The callback is tied to the camera being near its look point, not to the focus still running.
// After 0.3 s the look point returns to the player while the call is still owed, and it is made
// when the rig has come back, with the player as the look point.
TEST_F(CameraTest, AFocusShorterThanTheTripCallsBackWhenTheCameraIsNearAgain) {
  Ward();
  int calls = 0;
  glm::vec3 lookAtCall(0.0f);
  CameraFocusManager::SetTemporaryFocus(glm::vec3(30.0f, 0.0f, 0.0f), [&] {
    ++calls;
    lookAtCall = rig->BasePosition();
  }, true, 0.3f);
  StepSeconds(0.25);
  EXPECT_EQ(calls, 0) << "the camera has not got there";
  StepSeconds(0.1);
  EXPECT_TRUE(player->plugged()) << "the focus ended";
  StepSeconds(3.0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(lookAtCall, PlayerPos()) << "near the player again";
}

// The second request comes at 1.0 s, so the first would have ended at 2.0 s and the second ends at
// 3.0 s. The checks fall at 2.1, 2.9 and 3.1 s, which tells a restarted duration from one that was
// carried over.
TEST_F(CameraTest, ASecondFocusOneSecondInDropsTheFirstCallbackAndRestartsTheDuration) {
  Ward();
  std::vector<std::string> calls;
  const glm::vec3 first(30.0f, 0.0f, 0.0f), second(0.0f, 0.0f, 30.0f);
  CameraFocusManager::SetTemporaryFocus(first, [&] { calls.push_back("first"); });
  StepSeconds(1.0);
  ASSERT_TRUE(calls.empty()) << "still gliding toward the first";
  CameraFocusManager::SetTemporaryFocus(second, [&] { calls.push_back("second"); });
  EXPECT_EQ(rig->BasePosition(), first) << "taken over from the next frame on";
  StepSeconds(1.1);  // past the end the first focus had
  EXPECT_EQ(rig->BasePosition(), second);
  EXPECT_FALSE(player->plugged());
  StepSeconds(0.8);
  EXPECT_EQ(rig->BasePosition(), second);
  StepSeconds(0.2);  // 2 s after the second request
  EXPECT_EQ(rig->BasePosition(), PlayerPos());
  EXPECT_TRUE(player->plugged());
  StepSeconds(4.0);
  EXPECT_EQ(calls, std::vector<std::string>{"second"});
}

// Unplugging belongs to the focus in force, so a request that keeps input must give it back at
// once when it replaces one that took it. The player then has to stay plugged after the last focus
// ends as well.
TEST_F(CameraTest, AFocusThatKeepsInputLeavesThePlayerPluggedAlsoAfterOneThatDidNot) {
  Ward();
  CameraFocusManager::SetTemporaryFocus(glm::vec3(20.0f, 0.0f, 0.0f), nullptr, false);
  EXPECT_TRUE(player->plugged());
  StepSeconds(0.5);
  CameraFocusManager::SetTemporaryFocus(glm::vec3(20.0f, 0.0f, 0.0f), nullptr, true);
  EXPECT_FALSE(player->plugged());
  StepSeconds(0.5);
  // This one does not unplug, and it replaces the one that did.
  CameraFocusManager::SetTemporaryFocus(glm::vec3(-20.0f, 0.0f, 0.0f), nullptr, false);
  EXPECT_TRUE(player->plugged());
  StepSeconds(2.5);
  EXPECT_EQ(rig->BasePosition(), PlayerPos());
  EXPECT_TRUE(player->plugged());
}

TEST_F(CameraTest, AFocusOnANodeFollowsTheNodeWithItsOffset) {
  Ward();
  GameObject& worker = Create("Worker");
  worker.transform().SetPosition({10.0f, 0.0f, 10.0f});
  const glm::vec3 lift(0.0f, 1.5f, 0.0f);
  // After the callback come whether to unplug, the duration, the delay after a panel closes, the
  // offset added to the look point and the follow speed factor.
  CameraFocusManager::SetTemporaryFocus(&worker.transform(), nullptr, true, 2.0f, 0.2f, lift, 1.0f);
  EXPECT_FLOAT_EQ(rig->FollowSpeed, kFollow) << "speed factor 1";
  Step();
  EXPECT_EQ(rig->BasePosition(), glm::vec3(10.0f, 1.5f, 10.0f));
  worker.transform().SetPosition({12.0f, 0.0f, 8.0f});
  Step();
  EXPECT_EQ(rig->BasePosition(), glm::vec3(12.0f, 1.5f, 8.0f)) << "read anew each frame";
  EXPECT_EQ(rig->StartOffset, kOffset) << "the camera keeps its usual offset";
  // The node is destroyed in the middle of the focus. The look point must hold the last position
  // read, (12, 0, 8) plus the lift of 1.5, and not fall back to the origin.
  scene().DestroyImmediate(worker);
  Step();
  EXPECT_EQ(rig->BasePosition(), glm::vec3(12.0f, 1.5f, 8.0f)) << "stays where the node was last";
}

struct DeferredCase {
  const char* name;
  float afterPanelDelay;
};

// A request made while a panel is open is stored, and a later one overwrites it together with its
// callback. When it finally runs it keeps its place, callback and panel delay, but the offset and
// speed factor passed with it are not applied.
TEST_F(CameraTest, AFocusAskedForWhileAPanelIsOpenRunsAfterItClosesWithTheDefaults) {
  const DeferredCase cases[] = {{"default delay", 0.2f}, {"longer delay", 0.5f}};
  for (const DeferredCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Ward());
    const glm::vec3 spot(25.0f, 0.0f, 0.0f);
    std::vector<std::string> calls;
    shop->Show();
    EXPECT_FALSE(manager->CanFocus);
    // Two requests while the shop is open: the later one replaces the earlier.
    CameraFocusManager::SetTemporaryFocus(glm::vec3(-25.0f, 0.0f, 0.0f), [&] { calls.push_back("earlier"); });
    CameraFocusManager::SetTemporaryFocus(spot, [&] { calls.push_back("later"); }, true, 2.0f, c.afterPanelDelay,
                                          glm::vec3(0.0f, 0.0f, 5.0f), 1.0f);
    StepSeconds(0.5);
    EXPECT_EQ(rig->BasePosition(), PlayerPos()) << "waits while the shop is open";

    shop->Hide();
    EXPECT_TRUE(player->plugged()) << "the panel closed, the focus has not begun";
    // Checked 0.05 s before the delay ends and again 0.05 s after it. With the default 0.2 s that
    // means at 0.15 s and 0.25 s after the shop closed.
    StepSeconds(c.afterPanelDelay - 0.05);
    EXPECT_EQ(rig->BasePosition(), PlayerPos());
    StepSeconds(0.1);
    EXPECT_EQ(rig->BasePosition(), spot) << "without the offset asked for";
    EXPECT_FLOAT_EQ(rig->FollowSpeed, kFollow * 2.5f) << "at the default speed factor";
    EXPECT_FALSE(player->plugged());
    // The 2 s count from the start of the focus, not from the request or the closing of the shop,
    // so this lands about 0.05 s past its end.
    StepSeconds(2.0);
    EXPECT_EQ(rig->BasePosition(), PlayerPos());
    EXPECT_TRUE(player->plugged());
    StepSeconds(3.0);
    EXPECT_EQ(calls, std::vector<std::string>{"later"});
    // The next round builds the ward anew, and leftovers would give it a second player, rig and
    // focus manager.
    scene().Clear();
  }
}

struct GoneCase {
  const char* name;
  bool immediately;  // destroyed at once, or at the end of the frame it was asked to go
};

TEST_F(CameraTest, AFocusWaitingForAPanelWhoseNodeWentIsDroppedAndThePlayerKeepsInput) {
  const GoneCase cases[] = {{"destroyed at once", true}, {"destroyed at the end of its frame", false}};
  for (const GoneCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Ward());
    // The player is walked away first, because at the origin a look point on the player could not
    // be told from the zero position of a lost node.
    HoldUp();
    StepSeconds(0.5);
    script->Release();
    Step(2);
    ASSERT_GT(PlayerPos().z, 1.0f) << "the player walked away from the world origin";
    GameObject& worker = Create("Worker");
    worker.transform().SetPosition({10.0f, 0.0f, 10.0f});
    int calls = 0;
    shop->Show();
    CameraFocusManager::SetTemporaryFocus(&worker.transform(), [&] { ++calls; });
    StepSeconds(0.3);
    if (c.immediately) {
      scene().DestroyImmediate(worker);
    } else {
      // The deferred removal needs a frame to finish, and it gets one before the shop closes. In
      // both cases the node is thus gone by the time the stored request falls due.
      scene().Destroy(worker);
      Step();
    }
    shop->Hide();
    StepSeconds(0.5);
    EXPECT_FALSE(manager->SavedTempFocus) << "the request was dropped";
    EXPECT_TRUE(player->plugged()) << "the player takes input again";
    EXPECT_FLOAT_EQ(rig->FollowSpeed, kFollow) << "no focus runs";
    EXPECT_EQ(rig->BasePosition(), PlayerPos()) << "the camera stays on the player, not the origin";
    StepSeconds(2.5);
    EXPECT_TRUE(player->plugged());
    EXPECT_EQ(rig->BasePosition(), PlayerPos());
    EXPECT_EQ(calls, 0) << "a dropped focus never calls back";
    scene().Clear();
  }
}

struct AbsentCase {
  const char* name;
  int how;  // 0: removed at once, 1: its object is being destroyed, 2: its scene was unloaded
};

// The requests are static and have to cope with no manager to serve them. They then call back
// during the request itself, so that whoever waits for the callback is not left hanging, and a
// null callback is simply passed over.
TEST_F(CameraTest, WithoutALiveManagerAFocusCallsBackAtOnceAndTheCameraStays) {
  const AbsentCase cases[] = {{"manager removed", 0}, {"rig being destroyed", 1}, {"scene unloaded", 2}};
  // Scene 0 builds the rig and scene 1 has no builder, so loading scene 1 leaves neither rig nor
  // manager. The builder also refreshes the rig and manager pointers each time round.
  engine().SetSceneList({{"Ward", [this](Scene&) { rig = &Rig(kOffset); }}, {"Empty", nullptr}});
  for (const AbsentCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(engine().LoadScene(0));
    Step(2);
    // Exactly one listener on each round shows that the managers of earlier rounds have
    // unsubscribed.
    EXPECT_EQ(GameUIPanelsManager::OnAnyPanelShow.ListenerCount(), 1u);
    // With the look point at the origin the rig is already at rest at kOffset, so any later
    // movement could come only from a focus that ran by mistake.
    rig->SetPositionFunc([] { return glm::vec3(0.0f); }, true);
    switch (c.how) {
      case 0: scene().DestroyImmediate(*manager); break;
      case 1: scene().Destroy(rig->gameObject()); break;
      default: ASSERT_TRUE(engine().LoadScene(1)); break;
    }
    // In case 1 the rig is still waiting for the end of the frame, so its listeners are not
    // checked yet. The requests below must nevertheless treat its manager as gone already.
    if (c.how != 1) {
      EXPECT_EQ(GameUIPanelsManager::OnAnyPanelShow.ListenerCount(), 0u) << "it left the panel manager";
      EXPECT_EQ(GameUIPanelsManager::OnAllPanelsHide.ListenerCount(), 0u);
    }
    int calls = 0;
    GameObject& worker = Create("Worker");
    CameraFocusManager::SetTemporaryFocus(glm::vec3(30.0f, 0.0f, 0.0f), [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    CameraFocusManager::SetTemporaryFocus(&worker.transform(), [&] { ++calls; });
    EXPECT_EQ(calls, 2);
    CameraFocusManager::SetTemporaryFocus(glm::vec3(30.0f, 0.0f, 0.0f), nullptr);  // no callback: nothing
    CameraFocusManager::DisableTempFocus();
    // Only case 0 leaves the rig in place; in the others the pointer must not be used once the rig
    // has been destroyed.
    if (c.how == 0) {
      Step(30);
      EXPECT_EQ(rig->transform().position(), kOffset) << "the camera did not move";
    }
    Step();
  }
}

}  // namespace
}  // namespace clinic::test
