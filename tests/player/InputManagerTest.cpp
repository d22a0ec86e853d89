/*
 * Feeds scripted touches and a desktop stick to an InputManager and checks the touch and drag
 * events it raises. MakeJoystick records these events in `touches` and `drags`, so a test scripts
 * input for coming frames, runs them with Frames and then compares the two lists. The last test
 * instead goes through InputProvider, which lets several users share one manager across a scene
 * change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/scene/AssetRegistry.h"
#include "platform/interface/Canvas.h"
#include "platform/input/DesktopStick.h"
#include "platform/scene/Engine.h"
#include "platform/interface/Image.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/interface/RectTransform.h"
#include "platform/base/Statics.h"
#include "player/InputManager.h"
#include "player/InputProvider.h"

namespace clinic {
namespace {

// Screen 1000 × 2000: the shorter side is 1000, so the dead zone is 20 px and the joystick
// radius 100 px with the world's tuning.
class InputManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Statics::ResetAll();
    engine = std::make_unique<Engine>();
    script = &engine->Subsystem<InputScript>();
    // Set before a joystick is made, since its radii are fractions of the shorter side.
    Input::SetScreenSize(1000, 2000);
  }
  void TearDown() override {
    engine.reset();
    Statics::ResetAll();
  }

  // The listeners are attached before EndBuild, so the lists hold events from the first frame on.
  // They capture the fixture, which outlives the manager because TearDown destroys the engine
  // first.
  InputManager& MakeJoystick(bool freeMove = true, bool distanceSensitive = true) {
    Scene& s = engine->scene();
    s.BeginBuild();
    InputManager& m = s.CreateObject("Input").AddComponent<InputManager>();
    m._dragMin = 0.02f;
    m._dragMax = 0.10f;
    m._freeMove = freeMove;
    m._distanceSensitive = distanceSensitive;
    m._handleFollowSpeed = 6.0f;
    m.OnTouchEvent.Add([this](bool t) { touches.push_back(t); });
    m.OnDragEvent.Add([this](glm::vec3 d, float s) { drags.push_back({d, s}); });
    s.EndBuild();
    return m;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60);
  }

  struct Drag {
    glm::vec3 direction;
    float strength;
  };
  std::unique_ptr<Engine> engine;
  InputScript* script = nullptr;
  std::vector<bool> touches;
  std::vector<Drag> drags;
};

TEST_F(InputManagerTest, RadiiComeFromTheShorterScreenSide) {
  InputManager& m = MakeJoystick();
  EXPECT_FLOAT_EQ(m.minDragRadius(), 20.0f);
  EXPECT_FLOAT_EQ(m.maxDragRadius(), 100.0f);
}

TEST_F(InputManagerTest, ATapTouchesAndReleasesWithoutDragging) {
  MakeJoystick();
  script->PressAt({500, 500});
  // The finger moves 10 and 5 px, about 11.2 px in all, which is less than the dead zone's 20.
  script->MoveTo(script->NextFrame() + 1, {510, 505});  // inside the dead zone
  script->Release(script->NextFrame() + 2);
  Frames(4);
  EXPECT_EQ(touches, (std::vector<bool>{true, false}));
  EXPECT_TRUE(drags.empty());
}

TEST_F(InputManagerTest, ADragReportsScreenRightAsXAndScreenUpAsZ) {
  // Without free movement the centre stays at (500, 500), which keeps the strengths simple: 50 px
  // of 100 gives 0.5 and 60 px gives 0.6.
  InputManager& m = MakeJoystick(false);
  script->PressAt({500, 500});
  script->MoveTo(script->NextFrame() + 1, {550, 500});
  script->MoveTo(script->NextFrame() + 2, {500, 560});
  Frames(3);
  ASSERT_EQ(drags.size(), 2u);
  EXPECT_NEAR(drags[0].direction.x, 1.0f, 1e-5f);
  EXPECT_NEAR(drags[0].strength, 0.5f, 1e-5f);
  EXPECT_NEAR(drags[1].direction.z, 1.0f, 1e-5f);
  EXPECT_NEAR(drags[1].strength, 0.6f, 1e-5f);
  EXPECT_TRUE(m.IsDragging());
}

TEST_F(InputManagerTest, AFarFingerHasFullStrengthAndDragsTheCentreAlong) {
  InputManager& m = MakeJoystick(true);
  script->PressAt({500, 500});
  for (int i = 1; i <= 120; ++i) script->MoveTo(script->NextFrame() + i, {800, 500});  // 3 radii away
  // One frame for the press and 120 for the held finger, two seconds in which the centre can catch
  // up.
  Frames(121);
  ASSERT_FALSE(drags.empty());
  EXPECT_FLOAT_EQ(drags.back().strength, 1.0f);
  // The centre has followed until the finger stands at the joystick radius.
  EXPECT_NEAR(glm::length(m.HandlePos() - m.CenterPos()), 100.0f, 0.5f);
  // The finger at x 800 less the radius of 100 gives 700.
  EXPECT_NEAR(m.CenterPos().x, 700.0f, 0.5f);
}

TEST_F(InputManagerTest, WithoutFreeMoveTheCentreStays) {
  InputManager& m = MakeJoystick(false);
  script->PressAt({500, 500});
  for (int i = 1; i <= 30; ++i) script->MoveTo(script->NextFrame() + i, {800, 500});
  Frames(31);
  EXPECT_EQ(m.CenterPos(), glm::vec3(500, 500, 0));
  EXPECT_FLOAT_EQ(drags.back().strength, 1.0f);
}

TEST_F(InputManagerTest, WithoutDistanceSensitivityEveryDragHasFullStrength) {
  MakeJoystick(false, false);
  script->PressAt({500, 500});
  // 25 px would give a strength of 0.25 if distance counted, so the full 1.0 can only come from
  // the setting.
  script->MoveTo(script->NextFrame() + 1, {525, 500});  // just past the dead zone
  Frames(2);
  ASSERT_EQ(drags.size(), 1u);
  EXPECT_FLOAT_EQ(drags[0].strength, 1.0f);
}

TEST_F(InputManagerTest, BackInTheDeadZoneItKeepsDraggingWithTheLastDirection) {
  InputManager& m = MakeJoystick(false);
  script->PressAt({500, 500});
  script->MoveTo(script->NextFrame() + 1, {440, 500});  // left, past the dead zone
  // On the centre the offset has no length and so no direction, which is why the earlier one has
  // to be kept. The distance is zero, and so is the strength.
  script->MoveTo(script->NextFrame() + 2, {500, 500});  // exactly on the centre
  Frames(3);
  ASSERT_EQ(drags.size(), 2u);
  EXPECT_TRUE(m.IsDragging());
  EXPECT_NEAR(drags[1].direction.x, -1.0f, 1e-5f) << "the last direction stays";
  EXPECT_FLOAT_EQ(drags[1].strength, 0.0f);
}

TEST_F(InputManagerTest, ATouchThatBeginsOnTheInterfaceRaisesNothing) {
  MakeJoystick();
  Scene& s = engine->scene();
  s.BeginBuild();
  GameObject& canvas = s.CreateObject("HUD");
  canvas.AddComponent<Canvas>();
  GameObject& button = s.CreateObject("Button", &canvas.transform());
  button.AddComponent<RectTransform>().Set({0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 400});
  button.AddComponent<Image>();
  s.EndBuild();
  script->PressAt({100, 100});
  // The move is 200 px, ten times the dead zone, so a drag would be recorded if the touch had been
  // accepted.
  script->MoveTo(script->NextFrame() + 1, {300, 100});
  script->Release(script->NextFrame() + 2);
  Frames(3);
  EXPECT_TRUE(touches.empty());
  EXPECT_TRUE(drags.empty());
}

TEST_F(InputManagerTest, TheDesktopStickSteersLikeAHeldFinger) {
  MakeJoystick();
  // A held stick reports a drag each frame: two frames up fill drags[0] and drags[1], and the left
  // tilt fills drags[2]. Going back to zero counts as lifting the finger.
  DesktopStick::SetDirection({0.0f, 1.0f});  // up on the keyboard
  Frames(2);
  DesktopStick::SetDirection({-0.6f, 0.0f});  // half-tilted stick to the left
  Frames(1);
  DesktopStick::SetDirection({0.0f, 0.0f});
  Frames(1);
  EXPECT_EQ(touches, (std::vector<bool>{true, false}));
  ASSERT_EQ(drags.size(), 3u);
  EXPECT_NEAR(drags[0].direction.z, 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(drags[0].strength, 1.0f);
  EXPECT_NEAR(drags[2].direction.x, -1.0f, 1e-5f);
  EXPECT_NEAR(drags[2].strength, 0.6f, 1e-5f);
}

// Counts the touches it hears through the provider.
class User : public ComponentOf<User> {
 public:
  int touches = 0;
  void OnTouch(bool) { ++touches; }
};

TEST_F(InputManagerTest, ProviderUsersShareOneManagerMadeFromTheTemplateWhenNoneExists) {
  AssetRegistry& registry = AssetRegistry::Instance();
  GameObject& templ = registry.CreateTemplate("InputManager");
  templ.AddComponent<InputManager>();
  InputProvider& provider = registry.Add<InputProvider>("InputProvider");
  // The provider is given the template's component, and makes a manager from it when it finds none
  // in the scene.
  provider._prefab = Ref<InputManager>(templ.GetComponent<InputManager>());

  auto user = [&](const char* name) -> User& {
    GameObject& o = engine->scene().CreateObject(name);
    o.SetDontDestroyOnLoad(true);  // the users come along to the next scene too
    return o.AddComponent<User>();
  };
  User& a = user("a");
  User& b = user("b");
  // Both users subscribe before a manager has been asked for; the count of one below shows that
  // the second did not cause another to be made.
  provider.AddOnTouch(a, &User::OnTouch);
  provider.AddOnTouch(b, &User::OnTouch);
  InputManager* made = provider.Manager(false);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(engine->scene().FindObjectsOfType<InputManager>().size(), 1u);
  EXPECT_TRUE(made->gameObject().dontDestroyOnLoad());

  engine->SetSceneList({{"Next", nullptr}});
  engine->LoadScene(0);
  EXPECT_EQ(provider.Manager(false), made) << "it survives the scene change";
  // A tap raises two touch events, the press and the release, so each user counts 2. Both being
  // heard also shows that the subscriptions survived the scene change.
  script->Tap({500, 500});
  Frames(1);
  EXPECT_EQ(a.touches, 2);
  EXPECT_EQ(b.touches, 2);
  // A user that goes leaves the shared joystick; the other stays on it.
  engine->scene().DestroyImmediate(a.gameObject());
  EXPECT_EQ(made->OnTouchEvent.ListenerCount(), 1u);
}

}  // namespace
}  // namespace clinic
