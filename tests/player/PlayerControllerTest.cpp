/*
 * Runs the player, its motor, the joystick, the camera rig and two panels together, with finger
 * input scripted frame by frame. The path under test leads from the joystick's events through the
 * controller to the motor, and what mostly varies is whether the controller is subscribed, its
 * plugged state. That state is read both from plugged() and from the joystick's listener counts,
 * so a double or forgotten subscription shows. Assets and the joystick outlive a scene load while
 * the player does not, hence the test that destroys the player and then raises the shared events
 * again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "camera/CameraController.h"
#include "camera/CameraFocusManager.h"
#include "core/ScriptableEvent.h"
#include "core/ScriptableFloat.h"
#include "core/ScriptableTransform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/EngineFixture.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/LineRenderer.h"
#include "platform/physics/Rigidbody.h"
#include "player/CharacterMotor.h"
#include "player/InputManager.h"
#include "player/InputProvider.h"
#include "player/PlayerController.h"
#include "player/PlayerHelper.h"
#include "ui/GameUIPanel.h"
#include "core/GameUIPanelsManager.h"

namespace clinic::test {
namespace {

// SetUp gives this layer the name Ground before any scene is built, because BuildWard asks for the
// motor's ground mask by that name.
constexpr int kGroundLayer = 8;

// A panel with nothing to do on show or hide. Two of them exist so that one can close while the
// other is still open.
class Shop : public ComponentOf<Shop, GameUIPanel> {
 protected:
  void OnShow() override {}
  void OnHide() override {}
};

// The ward scene with the player on a floor, a camera rig and two panels; the joystick is
// made from its template and survives scene loads. Screen 1000 × 2000: the joystick radius
// is 100 px, so a finger 100 px above where it went down walks up the screen (+z) at full
// speed.
class PlayerControllerTest : public EngineFixture {
 protected:
  // The assets are added before LoadScene, since BuildWard hands their pointers to the components.
  // The joystick comes last and has to exist before a test calls joystick().
  void SetUp() override {
    EngineFixture::SetUp();
    LayerMask::SetLayerName(kGroundLayer, "Ground");
    Input::SetScreenSize(1000, 2000);
    script = &engine().Subsystem<InputScript>();
    AssetRegistry& r = AssetRegistry::Instance();
    speedMult = &r.Add<ScriptableFloat>("PlayerSpeedMult");
    cameraBase = &r.Add<ScriptableTransform>("Camera_Base");
    playerNode = &r.Add<ScriptableTransform>("Player");
    gameStart = &r.Add<ScriptableEvent>("GameStart");
    GameObject& joystick = r.CreateTemplate("InputManager");
    joystick.AddComponent<InputManager>();
    provider = &r.Add<InputProvider>("InputProvider");
    provider->_prefab = Ref<InputManager>(joystick.GetComponent<InputManager>());
    // Scene 0 is the ward and scene 1 is empty, so loading 1 destroys the player without replacing
    // it. BuildWard runs again with each load of 0 and sets the fixture's pointers anew.
    engine().SetSceneList({{"Ward", [this](Scene&) { BuildWard(); }}, {"Empty", nullptr}});
    ASSERT_TRUE(engine().LoadScene(0));
    ASSERT_NE(provider->Manager(true), nullptr);  // as the drag prompt makes it
    Step(2);  // the first frame, then one more
  }

  void BuildWard() {
    GameObject& floor = Create("Floor");
    floor.SetTag("Ground");
    floor.SetLayer(kGroundLayer);
    // One unit thick and centred at -0.5, so the floor's top is at y = 0, where the player's node
    // stands.
    floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<BoxCollider>().size = {60.0f, 1.0f, 60.0f};
    cameraBase->SetTransform(&Create("CameraBase").transform());  // looks along +z

    GameObject& rig = Create("Rig");
    rig.transform().SetPosition({0.0f, 12.0f, -9.0f});
    rig.AddComponent<CameraController>();
    rig.AddComponent<CameraFocusManager>();

    GameObject& body = Create("Player");
    Rigidbody& rb = body.AddComponent<Rigidbody>();
    rb.useGravity = false;
    rb.constraints = RigidbodyConstraints::FreezeRotation;
    CapsuleCollider& capsule = body.AddComponent<CapsuleCollider>();
    // With height 2 and its centre at y = 1, the capsule reaches from 0 to 2, which puts the
    // node's origin at the feet.
    capsule.center = {0, 1, 0};
    capsule.radius = 0.45f;
    capsule.height = 2.0f;
    GameObject& figure = Create("Figure", &body);
    CharacterMotor& m = body.AddComponent<CharacterMotor>();
    m.graphics = Ref<Transform>(&figure.transform());
    m.Speedmultiplier = speedMult;
    m.groundMask = LayerMask::GetMask({"Ground"});
    m.camera_transform = cameraBase;
    m.footdatas = {FootStateData{FootingState::Ground, 1.0f, "Ground", 0, false, 0.0f, {}, {}, {}},
                   FootStateData{FootingState::Air, 1.0f, "Air", 2, false, 0.0f, {}, {}, {}}};
    PlayerController& p = body.AddComponent<PlayerController>();
    p.GameStart = gameStart;
    p.inputProvider = provider;
    p.playerTransform = playerNode;
    // Records each change the motor announces, in order. The list belongs to the fixture, so it
    // isn't emptied by a scene load; tests clear it before they compare.
    m.onMove().Add([this](bool moving) { onMove.push_back(moving); });
    player = &p;
    motor = &m;

    shop = &Create("Shop").AddComponent<Shop>();
    upgrades = &Create("Upgrades").AddComponent<Shop>();
  }

  // Passes false, so it never creates a joystick, and it dereferences the result. It may be called
  // only after SetUp has made one.
  InputManager& joystick() { return *provider->Manager(false); }
  size_t TouchListeners() { return joystick().OnTouchEvent.ListenerCount(); }
  size_t DragListeners() { return joystick().OnDragEvent.ListenerCount(); }

  // The finger goes down in the middle of the screen and is held 100 px above it.
  void HoldUp() {
    // The press and the move are scripted for successive frames, and the move appears a frame
    // after the press. This is why tests step one frame more than the walking time they want to
    // measure.
    script->PressAt({500.0f, 500.0f});
    script->MoveTo(script->NextFrame() + 1, {500.0f, 600.0f});
  }
  void Lift() { script->Release(); }
  glm::vec3 Position() const { return player->transform().position(); }

  InputScript* script = nullptr;
  ScriptableFloat* speedMult = nullptr;
  ScriptableTransform* cameraBase = nullptr;
  ScriptableTransform* playerNode = nullptr;
  ScriptableEvent* gameStart = nullptr;
  InputProvider* provider = nullptr;
  // This and the other component pointers below belong to the ward. They dangle once another scene
  // is loaded and are valid again after the ward is rebuilt.
  PlayerController* player = nullptr;
  CharacterMotor* motor = nullptr;
  Shop* shop = nullptr;
  Shop* upgrades = nullptr;
  std::vector<bool> onMove;
};

TEST_F(PlayerControllerTest, PublishesItsNodeAndBecomesTheCamerasMainTarget) {
  EXPECT_EQ(playerNode->transform(), &player->transform());
  // Yields a function, not a position. It is fetched before the move and called after it, so a
  // value stored at creation would show the old place.
  auto look = player->CamlookPos();
  player->transform().SetPosition({3.0f, 0.0f, 4.0f});
  EXPECT_EQ(look(), glm::vec3(3.0f, 0.0f, 4.0f)) << "reads the node anew every time";

  CameraController* rig = CameraController::Instance.get();
  ASSERT_NE(rig, nullptr);
  ASSERT_TRUE(rig->PosFunc);
  EXPECT_EQ(rig->StartOffset, glm::vec3(0.0f, 12.0f, -9.0f)) << "keeps the authored placement as the offset";
  Step(120);
  // The player's place (3, 0, 4) plus the rig's offset (0, 12, -9) gives (3, 12, -5). The 120
  // frames leave the camera time to get there.
  EXPECT_NEAR(glm::distance(rig->transform().position(), glm::vec3(3.0f, 12.0f, -5.0f)), 0.0f, 0.01f);
}

TEST_F(PlayerControllerTest, FrozenUntilTheGameStartsAndAStartRaisedAgainChangesNothing) {
  EXPECT_FALSE(motor->canGetInput);
  EXPECT_FALSE(player->plugged());
  EXPECT_EQ(DragListeners(), 0u);
  const glm::vec3 start = Position();
  HoldUp();
  Step(30);
  EXPECT_LT(glm::distance(Position(), start), 1e-3f) << "a drag before the start does nothing";
  EXPECT_TRUE(onMove.empty());
  // Lifted before the game starts, so that the walk below begins with a fresh press and not with a
  // finger that is already down.
  Lift();
  Step();

  gameStart->Invoke();
  EXPECT_TRUE(motor->canMove);
  EXPECT_TRUE(motor->canGetInput);
  EXPECT_TRUE(player->plugged());
  EXPECT_EQ(gameStart->Event.ListenerCount(), 0u) << "it listens once";
  HoldUp();
  Step(31);  // half a second of walking
  // Half a second at the full speed of 5.5 makes 2.75 units. The tolerance leaves room for getting
  // up to speed and for the frame on which the drag begins.
  EXPECT_NEAR(Position().z - start.z, 5.5f * 0.5f, 0.4f);
  Lift();
  Step();

  // Something else freezes the character; a second start must not free it.
  motor->SetCanMove(false, false);
  gameStart->Invoke();
  EXPECT_FALSE(motor->canMove);
  EXPECT_FALSE(motor->canGetInput);
  motor->SetCanMove(true, true);

  // With a panel open, a second start does not plug the joystick either.
  shop->Show();
  gameStart->Invoke();
  EXPECT_FALSE(player->plugged());
  EXPECT_EQ(DragListeners(), 0u);
}

// The joystick is plugged exactly while the game has started, no full-screen panel is open
// and no camera focus that unplugs the player runs; repeated calls change nothing.
enum class Act { Start, OpenShop, CloseShop, OpenUpgrades, CloseUpgrades, Unplug, Replug };

// What to do, and whether the joystick must be plugged right afterwards.
struct PlugStep {
  Act act;
  bool plugged;
};

TEST_F(PlayerControllerTest, PluggedExactlyWhileStartedWithoutPanelOrFocus) {
  // The steps share one player, so each builds on the ones before. Closing the shop after the
  // start doesn't plug, because an earlier Unplug still holds. Later, closing it isn't enough
  // either, as the upgrades panel is still open. Near the end a single Replug undoes two Unplugs:
  // the request is a flag, not a count.
  const PlugStep steps[] = {
      {Act::Replug, false},        {Act::OpenShop, false},     {Act::Unplug, false},
      {Act::Start, false},         {Act::CloseShop, false},    {Act::Unplug, false},
      {Act::Replug, true},         {Act::Replug, true},        {Act::OpenShop, false},
      {Act::OpenUpgrades, false},  {Act::Replug, false},       {Act::CloseShop, false},
      {Act::Unplug, false},        {Act::CloseUpgrades, false}, {Act::Replug, true},
      {Act::Unplug, false},        {Act::Unplug, false},       {Act::Replug, true},
      {Act::Replug, true},
  };
  int index = 0;
  for (const PlugStep& s : steps) {
    SCOPED_TRACE("step " + std::to_string(index++));
    switch (s.act) {
      case Act::Start: gameStart->Invoke(); break;
      case Act::OpenShop: shop->Show(); break;
      case Act::CloseShop: shop->Hide(); break;
      case Act::OpenUpgrades: upgrades->Show(); break;
      case Act::CloseUpgrades: upgrades->Hide(); break;
      case Act::Unplug: player->Plug(false); break;
      case Act::Replug: player->Plug(true); break;
    }
    EXPECT_EQ(player->plugged(), s.plugged);
    // The counts are exact, so plugging twice without a check would show up as 2 even though
    // plugged() still reads true.
    EXPECT_EQ(TouchListeners(), s.plugged ? 1u : 0u);
    EXPECT_EQ(DragListeners(), s.plugged ? 1u : 0u);
  }

  // One subscription: a touch reaches the motor once.
  onMove.clear();
  HoldUp();
  Step();
  // After a single frame the motor has announced one start of movement and nothing else.
  EXPECT_EQ(onMove, std::vector<bool>{true});
}

TEST_F(PlayerControllerTest, APanelOpenedWhileWalkingStopsAtOnceAndTheNextDragAfterItMoves) {
  gameStart->Invoke();
  HoldUp();
  Step(30);
  // Confirms that the player is near its full speed of 5.5, so the drop to zero below means
  // something.
  ASSERT_GT(motor->speed(), 5.0f);
  onMove.clear();

  shop->Show();
  EXPECT_EQ(motor->speed(), 0.0f) << "stopped at once";
  EXPECT_EQ(onMove, std::vector<bool>{false});
  Step(2);  // the body's velocity is zero from the next physics step on
  // Measured once the body has come to rest. From here on the finger is still down, and any change
  // in position would mean that drags get through.
  const glm::vec3 held = Position();
  Step(30);  // the finger keeps dragging
  EXPECT_LT(glm::distance(Position(), held), 1e-3f);

  shop->Hide();
  EXPECT_EQ(motor->speed(), 0.0f) << "only the next drag event moves it";
  // The finger was never lifted, so a drag that goes on is enough to get the player walking again,
  // without a new press.
  Step();
  EXPECT_GT(motor->speed(), 5.0f);
  Step(30);
  // Thirty frames at 5.5 units per second come to about 2.75, so more than 2 shows that it walked
  // nearly all the time.
  EXPECT_GT(Position().z - held.z, 2.0f);
}

TEST_F(PlayerControllerTest, DestroyedItLeavesTheJoystickThePanelsAndTheSharedValues) {
  // The two states in which the player can be destroyed. Before the start it still listens for
  // GameStart, and afterwards it holds the joystick subscriptions, so each case has different
  // listeners to take back.
  struct Case {
    const char* name;
    bool started;
  };
  const Case cases[] = {{"before the game started", false}, {"while plugged", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case ends in the empty scene, so the ward is loaded again. That also renews the
    // player pointer used here.
    if (c.started) {
      ASSERT_TRUE(engine().LoadScene(0));
      Step(2);
      gameStart->Invoke();
      ASSERT_TRUE(player->plugged());
    }
    int otherListenerCalls = 0;
    // A second listener beside the motor's. It must survive the scene change, which shows that the
    // motor removes its own entry and doesn't clear the whole event.
    const auto token = speedMult->ValueChangeEvent.Add([&](float) { ++otherListenerCalls; });
    ASSERT_EQ(speedMult->ValueChangeEvent.ListenerCount(), 2u);
    InputManager* persistent = &joystick();

    ASSERT_TRUE(engine().LoadScene(1));
    EXPECT_EQ(provider->Manager(false), persistent) << "the joystick survives the scene change";
    EXPECT_EQ(TouchListeners(), 0u);
    EXPECT_EQ(DragListeners(), 0u);
    EXPECT_EQ(gameStart->Event.ListenerCount(), 0u);
    EXPECT_EQ(GameUIPanelsManager::OnAnyPanelShow.ListenerCount(), 0u);
    EXPECT_EQ(GameUIPanelsManager::OnAllPanelsHide.ListenerCount(), 0u);
    EXPECT_EQ(speedMult->ValueChangeEvent.ListenerCount(), 1u) << "the motor removed only its own listener";
    speedMult->SetValue(1.2f);
    EXPECT_EQ(otherListenerCalls, 1);
    // The listener refers to a counter that ends with this round of the loop, so it has to be
    // removed before the next one.
    speedMult->ValueChangeEvent.Remove(token);

    // The joystick and the event are still alive while the player is gone. Input and another start
    // would run into a destroyed object if any subscription had been left behind.
    HoldUp();  // nothing freed is reached
    Step(3);
    Lift();
    gameStart->Invoke();
    Step();
  }
}

// ---- The guide line ----

TEST_F(PlayerControllerTest, TheGuideLineLeadsFromAPublishedPointToThePlayer) {
  ScriptableTransform& target = AssetRegistry::Instance().Add<ScriptableTransform>("GuideTarget");
  // Added to the node's position when the line is drawn: the bed at (5, 0, 2) gives a line that
  // starts at (5, 1, 2).
  target.offset = {0.0f, 1.0f, 0.0f};
  GameObject& bed = Create("Bed");
  bed.transform().SetPosition({5.0f, 0.0f, 2.0f});
  player->gameObject().AddComponent<LineRenderer>();
  PlayerHelper& helper = player->gameObject().AddComponent<PlayerHelper>();
  helper.targetPoint = &target;
  LineRenderer& line = *helper.line();
  Step();
  EXPECT_FALSE(line.enabled()) << "nothing published";

  target.SetTransform(&bed.transform());
  Step();
  EXPECT_TRUE(line.enabled());
  EXPECT_EQ(line.GetPosition(0), glm::vec3(5.0f, 1.0f, 2.0f));
  // The far end is the player's own position, without the offset.
  EXPECT_EQ(line.GetPosition(1), Position());

  // Taking the point back hides the line again in the next frame, as before anything was
  // published.
  target.SetTransform(nullptr);
  Step();
  EXPECT_FALSE(line.enabled());

  target.SetTransform(&bed.transform());
  // The point is published again first, so there is something to clear. The asset outlives the
  // helper, and without the clearing it would go on pointing at a goal that nobody leads to any
  // more.
  scene().DestroyImmediate(helper);
  EXPECT_EQ(target.transform(), nullptr) << "the helper clears the point when it goes";
}

}  // namespace
}  // namespace clinic::test
