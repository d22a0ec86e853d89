/*
 * Drives a walking character through a running Engine at 60 frames a second and checks its speed,
 * footing state, water effects and behaviour at floor edges. SetUp registers the shared assets
 * that Character later wires into the motor. A test lays its floors first, then makes the
 * character, whose first footing check needs something below it, and then steers it with Walk or
 * with Move and Frames. The fixture holds plain pointers into the engine and the registry, so they
 * are good only between SetUp and TearDown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include <glm/geometric.hpp>

#include "core/ObjectPool.h"
#include "core/ParticlePool.h"
#include "core/ScriptableFloat.h"
#include "core/ScriptableTransform.h"
#include "core/Scriptable_FootingState.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/scene/Engine.h"
#include "platform/physics/LayerMask.h"
#include "platform/base/ContentError.h"
#include "platform/base/Maths.h"
#include "platform/render/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/base/Statics.h"
#include "platform/render/TrailRenderer.h"
#include "player/CharacterMotor.h"

namespace clinic {
namespace {

constexpr int kGroundLayer = 8;
constexpr int kWaterLayer = 9;

// A character on a small world: floors are boxes whose top face is at `top`.
class CharacterMotorTest : public ::testing::Test {
 protected:
  // Statics are reset before anything is registered, so a test starts without the assets of the
  // one before. The layers get their names here because Character builds its ground mask from
  // those names.
  void SetUp() override {
    Statics::ResetAll();
    LayerMask::SetLayerName(kGroundLayer, "Ground");
    LayerMask::SetLayerName(kWaterLayer, "Water");
    AssetRegistry& r = AssetRegistry::Instance();
    speedMult = &r.Add<ScriptableFloat>("PlayerSpeedMult");
    footing = &r.Add<Scriptable_FootingState>("PlayerFooting");
    cameraBase = &r.Add<ScriptableTransform>("Camera_Base");
    engine = std::make_unique<Engine>();
    Scene& s = engine->scene();
    s.BeginBuild();
    // The camera looks along +z, so screen up walks along +z.
    cameraBase->SetTransform(&s.CreateObject("Camera").transform());
    GameObject& splashTemplate = r.CreateTemplate("Splash");
    splashTemplate.AddComponent<ParticleSystem>();
    splash = &splashTemplate.AddComponent<ParticlePool>();
    splash->Particle = Ref<ParticleSystem>(splashTemplate.GetComponent<ParticleSystem>());
    s.EndBuild();
  }
  void TearDown() override {
    // Scene objects refer to registry assets, so the engine and its scene go before the statics
    // are reset.
    engine.reset();
    Statics::ResetAll();
  }

  // The box is one unit thick, so its centre sits half a unit below the top: top -0.25 puts the
  // centre at y -0.75. The y of `centre` is ignored, and size.y is the depth along z. The tag also
  // serves as the object's name, and it is what footing records are matched against.
  GameObject& Floor(const char* tag, int layer, glm::vec3 centre, glm::vec2 size, float top = 0.0f) {
    Scene& s = engine->scene();
    s.BeginBuild();
    GameObject& f = s.CreateObject(tag);
    f.SetTag(tag);
    f.SetLayer(layer);
    f.transform().SetPosition({centre.x, top - 0.5f, centre.z});
    f.AddComponent<BoxCollider>().size = glm::vec3(size.x, 1.0f, size.y);
    s.EndBuild();
    return f;
  }

  // Builds the whole character and returns after two frames, so a test can read its footing at
  // once. All motor fields are set between BeginBuild and EndBuild, because the ledge values are
  // examined as the world is built.
  CharacterMotor& Character(glm::vec3 at, float ledgeStep = CharacterMotor::kDefaultLedgeStep,
                            float ledgeMaxAngle = CharacterMotor::kDefaultLedgeMaxAngle) {
    Scene& s = engine->scene();
    s.BeginBuild();
    GameObject& body = s.CreateObject("Player");
    body.transform().SetPosition(at);
    Rigidbody& rb = body.AddComponent<Rigidbody>();
    rb.useGravity = false;  // the motor falls by itself, in Air only
    rb.constraints = RigidbodyConstraints::FreezeRotation;
    CapsuleCollider& capsule = body.AddComponent<CapsuleCollider>();
    // With height 2 and centre 1 the capsule's bottom is at the body's origin, so Position().y is
    // the height of the feet.
    capsule.center = {0, 1, 0};
    capsule.radius = 0.45f;
    capsule.height = 2.0f;
    // The body's rotation is frozen, so facing is shown by this child, which the motor turns
    // instead.
    GameObject& figure = s.CreateObject("Figure", &body.transform());
    GameObject& water = s.CreateObject("WaterFx", &body.transform());
    waterFx = &water.AddComponent<ParticleSystem>();
    waterFx->loop = true;
    waterTrail = &water.AddComponent<TrailRenderer>();
    // Off at the start, so a trail seen later was switched on by the motor.
    waterTrail->emitting = false;

    CharacterMotor& m = body.AddComponent<CharacterMotor>();
    m.graphics = Ref<Transform>(&figure.transform());
    m._moveSpeed = ScriptableProperty<float>::Constant(5.5f);
    m.Speedmultiplier = speedMult;
    // The mask takes in both layers; which footing applies is then decided by the floor's tag.
    m.groundMask = LayerMask::GetMask({"Ground", "Water"});
    m.stateSwapEvent = footing;
    m.camera_transform = cameraBase;
    // The second value scales the walking speed and the sixth is the height offset. In water this
    // gives 5.5 * 0.65 = 3.575 units a second and an offset of 0.25.
    FootStateData ground{FootingState::Ground, 1.0f, "Ground", 0, false, 0.0f, {}, {}, {}};
    FootStateData wet{FootingState::Water, 0.65f, "Water", 1, false, 0.25f, Ref<ParticlePool>(splash),
                      Ref<ParticleSystem>(waterFx), Ref<TrailRenderer>(waterTrail)};
    FootStateData air{FootingState::Air, 1.0f, "Air", 2, false, 0.0f, {}, {}, {}};
    m.footdatas = {ground, wet, air};
    m.stayOnGroundStep = ledgeStep;
    m.stayOnGroundMaxAngle = ledgeMaxAngle;
    s.EndBuild();
    motor = &m;
    Frames(2);  // Start, then the first footing checks
    return m;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60);
  }
  // Sends the direction again before each frame, as a held joystick would. The frame count is cut
  // to a whole number: 0.5 seconds gives 30 frames. In the direction, x is screen right and z is
  // screen up.
  void Walk(glm::vec3 screenDirection, float strength, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      motor->Move(screenDirection, strength);
      engine->Frame(1.0 / 60);
    }
  }
  glm::vec3 Position() const { return motor->transform().position(); }

  std::unique_ptr<Engine> engine;
  ScriptableFloat* speedMult = nullptr;
  // The motor publishes its footing here, so tests compare it with the motor's own state.
  Scriptable_FootingState* footing = nullptr;
  ScriptableTransform* cameraBase = nullptr;
  ParticlePool* splash = nullptr;
  ParticleSystem* waterFx = nullptr;
  TrailRenderer* waterTrail = nullptr;
  // The character made last. Walk and Position go through it, so Character must have been called
  // first.
  CharacterMotor* motor = nullptr;
};

TEST_F(CharacterMotorTest, WalksOnGroundAtItsSpeed) {
  Floor("Ground", kGroundLayer, {0, 0, 0}, {40, 40});
  Character({0, 0, 0});
  EXPECT_EQ(motor->CurrentState(), FootingState::Ground);
  EXPECT_EQ(footing->Value(), FootingState::Ground);
  const glm::vec3 start = Position();
  Walk({0, 0, 1}, 1.0f, 1.0f);
  const glm::vec3 moved = Position() - start;
  // One second at 5.5 units a second. The tolerance of 0.3 is a little over three frames of
  // walking.
  EXPECT_NEAR(moved.z, 5.5f, 0.3f);
  EXPECT_NEAR(moved.x, 0.0f, 0.05f);
  EXPECT_NEAR(Position().y, 0.0f, 0.05f) << "neither falls nor rises on ground";
  EXPECT_GT(motor->Graphic()->forward().z, 0.99f) << "the figure turned toward the walk";
}

TEST_F(CharacterMotorTest, TheCameraTurnsTheJoystickDirection) {
  Floor("Ground", kGroundLayer, {0, 0, 0}, {40, 40});
  cameraBase->transform()->SetRotation(Maths::Euler({52, 90, 0}));  // looking east, tilted
  Character({0, 0, 0});
  Walk({0, 0, 1}, 1.0f, 0.5f);  // stick up: away from the camera, along the ground
  // Half a second covers 2.75 units if the camera's tilt is flattened out of the direction. Were
  // the step merely shortened by the 52 degree tilt, it would cover about 1.7 and fail this bound.
  EXPECT_GT(Position().x, 2.0f);
  EXPECT_NEAR(Position().z, 0.0f, 0.05f);
}

TEST_F(CharacterMotorTest, HalfStrengthHalvesTheSpeedAndTheAnimationFollowsAtItsRate) {
  Floor("Ground", kGroundLayer, {0, 0, 0}, {40, 40});
  Character({0, 0, 0});
  // A single Move is enough here: the speed and the target change at once, while the current
  // animation speed climbs toward the target over the following physics steps.
  motor->Move({1, 0, 0}, 0.5f);
  EXPECT_FLOAT_EQ(motor->speed(), 5.5f * 0.5f);
  EXPECT_FLOAT_EQ(motor->targetAnimSpeed(), 0.5f);
  Frames(6);  // 0.1 s: five physics steps of 0.05
  EXPECT_LT(motor->currentAnimSpeed(), 0.5f);
  // Together 18 frames, or 0.3 s. At 0.05 a step the target of 0.5 needs ten steps, 0.2 s, and the
  // exact match afterwards shows that it does not overshoot.
  Frames(12);  // past 0.2 s
  EXPECT_FLOAT_EQ(motor->currentAnimSpeed(), 0.5f);

  speedMult->SetValue(1.5f);  // an upgrade
  motor->Move({1, 0, 0}, 1.0f);
  EXPECT_FLOAT_EQ(motor->speed(), 5.5f * 1.5f);
}

TEST_F(CharacterMotorTest, WaterSlowsTheWalkAndSwitchesItsEffects) {
  // Ground covers z from -10 to 0 and water from 0 to 10. Starting at z -2, the character reaches
  // the border after about 0.36 s, so a walk of one second ends well inside the water.
  Floor("Ground", kGroundLayer, {0, 0, -5}, {40, 10});
  Floor("Water", kWaterLayer, {0, 0, 5}, {40, 10}, -0.25f);
  Character({0, 0, -2});
  EXPECT_EQ(motor->CurrentState(), FootingState::Ground);
  Walk({0, 0, 1}, 1.0f, 1.0f);
  ASSERT_EQ(motor->CurrentState(), FootingState::Water);
  EXPECT_EQ(footing->Value(), FootingState::Water);
  EXPECT_FLOAT_EQ(motor->MaxSpeed(), 5.5f * 0.65f);
  EXPECT_FLOAT_EQ(motor->heighOffset(), 0.25f);
  EXPECT_TRUE(waterFx->isPlaying());
  EXPECT_TRUE(waterTrail->emitting);
  ObjectPool* bursts = ObjectPool::Existing(*splash);
  ASSERT_NE(bursts, nullptr) << "the splash burst was played from its pool";
  // One crossing into the water plays one burst, so the pool has made a single instance.
  EXPECT_EQ(bursts->createdCount(), 1);

  motor->Move({0, 0, 1}, 1.0f);
  const float zBefore = Position().z;
  Walk({0, 0, 1}, 1.0f, 0.5f);
  EXPECT_NEAR(Position().z - zBefore, 5.5f * 0.65f * 0.5f, 0.25f);

  // The character is near z 4 by now. At water speed it needs a little over a second to reach the
  // border, which leaves time to be clearly on the ground again.
  Walk({0, 0, -1}, 1.0f, 2.0f);  // back onto the ground
  EXPECT_EQ(motor->CurrentState(), FootingState::Ground);
  EXPECT_FALSE(waterFx->isPlaying());
  EXPECT_FALSE(waterTrail->emitting);
}

TEST_F(CharacterMotorTest, WalkingAtALedgeSlidesAlongItAtSpeedTimesCosine) {
  Floor("Ground", kGroundLayer, {0, 0, 0}, {10, 40});  // x from -5 to 5
  // From x 4.7 the probe at 45 degrees lands at 4.7 + 0.45 * cos 45 = 5.02, past the edge, while
  // the one at 60 degrees lands at 4.93, on the floor.
  Character({4.7f, 0, 0});
  motor->Move({1, 0, 0}, 1.0f);
  // Kept to 0.05 s on purpose: sliding at 60 degrees moves x toward the edge by at most about
  // 0.07, so 60 degrees is still the first angle that finds ground when the velocity is read.
  Frames(3);
  // Probing 0.45 ahead: 0°, ±15°, ±30°, ±45° all overhang the edge at x = 5; +60° is the
  // first direction with ground below.
  const glm::vec3 v = motor->lastVelocity();
  EXPECT_NEAR(glm::length(v), 5.5f * std::cos(glm::radians(60.0f)), 0.02f) << v.x << "," << v.z;
  EXPECT_GT(std::abs(v.z), std::abs(v.x)) << "mostly along the edge";
  // Sliding covers at most 2.75 * 3 = 8.25 units along z, well short of the floor's end at 20, so
  // only the side edge is tested.
  Walk({1, 0, 0}, 1.0f, 3.0f);
  EXPECT_LT(Position().x, 5.0f) << "it never walks off";
  EXPECT_EQ(motor->CurrentState(), FootingState::Ground);
  EXPECT_NEAR(Position().y, 0.0f, 0.05f);
}

TEST_F(CharacterMotorTest, AtAConvexCornerItStops) {
  Floor("Ground", kGroundLayer, {0, 0, 0}, {10, 10});  // corner at (5, 5)
  Character({3, 0, 3});
  // The corner is 2.83 units away, about half a second of walking, so the rest of the three
  // seconds is spent pushing against it.
  Walk(glm::normalize(glm::vec3(1, 0, 1)), 1.0f, 3.0f);
  const glm::vec3 p = Position();
  EXPECT_LT(p.x, 5.0f);
  EXPECT_LT(p.z, 5.0f);
  EXPECT_GT(p.x + p.z, 8.5f) << "it got to the corner";
  // With no ground in any direction tried, the motor stands still rather than taking the least bad
  // direction.
  EXPECT_NEAR(glm::length(motor->lastVelocity()), 0.0f, 1e-4f);
  EXPECT_EQ(motor->CurrentState(), FootingState::Ground);
}

// Ledge searches that would turn for ever: each is refused when the world is built.
struct EndlessLedgeCase {
  const char* name;
  float step;
  float maxAngle;
  // The motor field that the error message must name; both tests below build their expected text
  // from it.
  const char* field;
};
// Each row breaks the search differently. Zero and negative steps never climb, and NaN never
// compares as past the limit. From 32 degrees on, neighbouring floats lie about 3.8e-6 apart, so
// adding 1e-6 rounds back to the same angle and 90 is never reached. An infinite limit cannot be
// passed by any finite angle.
const EndlessLedgeCase kEndlessLedges[] = {
    {"a step of zero", 0.0f, 90.0f, "stayOnGroundStep"},
    {"a negative step", -15.0f, 90.0f, "stayOnGroundStep"},
    {"a step that is not a number", std::numeric_limits<float>::quiet_NaN(), 90.0f, "stayOnGroundStep"},
    {"a step too small to move the angle on", 1e-6f, 90.0f, "stayOnGroundStep"},
    {"a largest angle never passed", 15.0f, std::numeric_limits<float>::infinity(), "stayOnGroundMaxAngle"},
};

TEST_F(CharacterMotorTest, ALedgeSearchThatCouldNeverEndAbortsTheBuildUnderTestsNamingThePlayer) {
  // In this style the child process runs the test again from its start up to the death statement,
  // so it builds its own engine and floor.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Floor("Ground", kGroundLayer, {0, 0, 0}, {10, 40});
  for (const EndlessLedgeCase& c : kEndlessLedges) {
    SCOPED_TRACE(c.name);
    // The variable is set inside the statement, so it exists only in the child, and the parent
    // keeps reporting errors without aborting. The pattern is matched against what the child
    // writes to stderr, with the dot escaped.
    EXPECT_DEATH(
        {
          setenv("CLINIC_CONTENT_ERRORS", "abort", 1);
          Character({4.7f, 0, 0}, c.step, c.maxAngle);
        },
        std::string("content error: Player: CharacterMotor\\.") + c.field);
  }
}

TEST_F(CharacterMotorTest, ARefusedLedgeSearchIsReportedOnceAndTheCharacterStillStopsAtTheEdge) {
  Floor("Ground", kGroundLayer, {0, 0, 0}, {10, 10});  // corner at (5, 5)
  for (const EndlessLedgeCase& c : kEndlessLedges) {
    SCOPED_TRACE(c.name);
    // Must exist before Character is called, since the error is reported during the build. A new
    // one each pass starts the message count at zero.
    ContentError::Capture said;
    CharacterMotor& m = Character({3, 0, 3}, c.step, c.maxAngle);
    ASSERT_EQ(said.messages().size(), 1u);
    // rfind with position 0 can only match at the very start, so this checks the message's
    // beginning and leaves its wording after the field name free.
    EXPECT_EQ(said.messages()[0].rfind(std::string("Player: CharacterMotor.") + c.field, 0), 0u) << said.messages()[0];
    EXPECT_FLOAT_EQ(m.stayOnGroundStep, CharacterMotor::kDefaultLedgeStep) << "the default takes its place";
    EXPECT_LE(m.stayOnGroundMaxAngle, CharacterMotor::kDefaultLedgeMaxAngle);
    // Straight at the convex corner, where no direction tried has ground: the search ends.
    Walk(glm::normalize(glm::vec3(1, 0, 1)), 1.0f, 2.0f);
    EXPECT_LT(Position().x, 5.0f);
    EXPECT_LT(Position().z, 5.0f);
    EXPECT_NEAR(glm::length(m.lastVelocity()), 0.0f, 1e-4f) << "it stopped at the corner";
    // Clears the spot for the next pass, which builds another Player at the same place. `motor`
    // points at a destroyed object until Character sets it again.
    engine->scene().DestroyImmediate(m.gameObject());
  }
}

TEST_F(CharacterMotorTest, AnUntaggedFloorMeansAirAndFallingComesBackFromHeightEight) {
  Floor("Ground", kGroundLayer, {0, 0, 0}, {20, 20});
  // Spans x 11 to 15, clear of the ground's edge at 10. Its layer is in the mask, so it is the tag
  // alone that makes this Air.
  Floor("Untagged", kGroundLayer, {13, 0, 0}, {4, 4});  // no footing record matches
  Character({13, 0, 0});
  EXPECT_EQ(motor->CurrentState(), FootingState::Air);
  EXPECT_FLOAT_EQ(motor->lastVelocity().y, -9.81f) << "falls at the gravity speed";

  // Air: nothing holds it; it falls through the world and comes back from height 8,
  // pulled toward the origin, then lands on the ground.
  engine->scene().DestroyImmediate(*engine->scene().Find("Untagged"));
  bool cameBack = false;
  // At 9.81 units a second a frame moves the character about 0.16, so going from below -9 to above
  // 7 within one frame can only be the return to the top. The limit of 600 frames ends the loop if
  // that never happens.
  for (int i = 0; i < 600 && !cameBack; ++i) {
    const float before = Position().y;
    Frames(1);
    cameBack = before < -9.0f && Position().y > 7.0f;
  }
  ASSERT_TRUE(cameBack);
  EXPECT_LT(Position().x, 13.0f) << "pulled toward the origin";
  // Two seconds, more than twice what a fall of 8 units takes at that speed.
  Frames(120);
  EXPECT_EQ(motor->CurrentState(), FootingState::Ground);
  // The ground ray reaches half a unit below the feet; from there on it no longer falls.
  EXPECT_GE(Position().y, -0.01f);
  EXPECT_LE(Position().y, 0.5f);
}

TEST_F(CharacterMotorTest, WithoutInputNothingChangesAndFrozenItStaysPut) {
  Floor("Ground", kGroundLayer, {0, 0, 0}, {40, 40});
  Character({0, 0, 0});
  int moves = 0;
  // Counting the events shows that a refused Move is not announced either, which a speed of zero
  // alone would not prove.
  motor->onMove().Add([&](bool) { ++moves; });
  motor->SetCanMove(true, false);
  motor->OnTouch(true);
  motor->Move({1, 0, 0}, 1.0f);
  EXPECT_EQ(moves, 0);
  EXPECT_FLOAT_EQ(motor->speed(), 0.0f);

  motor->SetCanMove(true, true);
  motor->Move({1, 0, 0}, 1.0f);
  motor->OnTouch(false);  // a touch ending stops the walk but keeps the facing
  EXPECT_EQ(moves, 1);
  EXPECT_FLOAT_EQ(motor->speed(), 0.0f);
  // The camera is unrotated here, so the direction comes through unchanged and can be compared
  // exactly.
  EXPECT_EQ(motor->moveDirection(), glm::vec3(1, 0, 0));
}

}  // namespace
}  // namespace clinic
