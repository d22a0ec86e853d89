// The small pieces of world feedback: the pad that grows under the player, the picture that
// fades in and out, the label that follows a shared number.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "core/ScriptableInt.h"
#include "core/ScriptableTransform.h"
#include "platform/base/Maths.h"
#include "platform/base/Statics.h"
#include "platform/interface/Text.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/input/Input.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/RectTransform.h"
#include "ui/AlphaSetter.h"
#include "ui/FitToCanvas.h"
#include "ui/GlowManager.h"
#include "ui/ProximityScaler.h"
#include "ui/TextSet_int.h"
#include "ui/SceneFixture.h"

namespace clinic {
namespace {

using FeedbackTest = SceneFixture;

// The pad grows towards its start size plus the increase while the player is in its box,
// eases there and lands on it exactly, and shrinks back once the player leaves.
TEST_F(FeedbackTest, APadGrowsWhileThePlayerStandsOnItAndShrinksAfter) {
  ScriptableTransform& playerRef = AssetRegistry::Instance().Add<ScriptableTransform>("Player");
  GameObject& player = Make("Player", {10, 0, 0});
  playerRef.SetTransform(&player.transform());
  GameObject& pad = Make("Pad", {3, 0, 3});
  ProximityScaler& scaler = pad.AddComponent<ProximityScaler>();
  scaler.playerRef = &playerRef;
  scaler.BoxSize = {2, 2};
  Frames(2);
  EXPECT_FALSE(scaler.inside());
  EXPECT_FLOAT_EQ(pad.transform().localScale().x, 1.0f);

  player.transform().SetPosition({3.5f, 0, 2.6f});
  float last = 1.0f;
  bool snapped = false;
  for (int i = 0; i < 60 && !snapped; ++i) {
    Frames(1);
    const float x = pad.transform().localScale().x;
    EXPECT_GE(x, last) << "it only grows while the player stays";
    last = x;
    snapped = x == 1.2f;
  }
  EXPECT_TRUE(scaler.inside());
  ASSERT_TRUE(snapped) << "lands on 1.2 exactly, got " << last;
  EXPECT_FLOAT_EQ(pad.transform().localScale().z, 1.2f);

  player.transform().SetPosition({6, 0, 3});
  Frames(60);
  EXPECT_FLOAT_EQ(pad.transform().localScale().x, 1.0f);
  player.transform().SetPosition({3, 0, 3});
  Frames(3);
  scaler.ResetSize();
  EXPECT_FLOAT_EQ(pad.transform().localScale().x, 1.0f) << "a reset is at once";
}

// The box is the centre's own: a long box turned a quarter round reaches along the world's
// z, the offset moves it along the world's axes, and without a published player the
// world's origin counts as where the player is.
TEST_F(FeedbackTest, APadsBoxFollowsItsCentresTurnAndOffset) {
  ScriptableTransform& playerRef = AssetRegistry::Instance().Add<ScriptableTransform>("Player");
  GameObject& player = Make("Player");
  GameObject& centre = Make("Centre", {0, 0, 0});
  centre.transform().SetRotation(Maths::Euler({0, 90, 0}));
  GameObject& pad = Make("Pad");
  ProximityScaler& scaler = pad.AddComponent<ProximityScaler>();
  scaler.CenterPoint = Ref<Transform>(&centre.transform());
  scaler.BoxSize = {6, 1};  // 6 along the centre's x, which is the world's -z
  const struct {
    glm::vec3 player;
    glm::vec2 offset;
    bool published;
    bool inside;
  } cases[] = {
      {{0, 0, 2.5f}, {0, 0}, true, true},   {{2.5f, 0, 0}, {0, 0}, true, false},
      {{0, 0, -2.9f}, {0, 0}, true, true},  {{5, 0, 2}, {5, 0}, true, true},
      {{0, 0, 2}, {5, 0}, true, false},     {{0, 0, 0}, {0, 0}, false, true},
      {{0, 0, 0}, {0, 4}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "player " << c.player.x << "," << c.player.z << " offset " << c.offset.x
                                    << "," << c.offset.y << (c.published ? "" : " unpublished"));
    player.transform().SetPosition(c.player);
    playerRef.SetTransform(c.published ? &player.transform() : nullptr);
    scaler.playerRef = &playerRef;
    scaler.Offset = c.offset;
    Frames(1);
    EXPECT_EQ(scaler.inside(), c.inside);
  }
}

// A picture stays clear until first shown, fades in at its speed keeping its colour, and
// out again to its lowest alpha.
TEST_F(FeedbackTest, APictureFadesInAtItsSpeedAndOutToItsLowest) {
  GameObject& o = Make("Picture");
  SpriteRenderer& sprite = o.AddComponent<SpriteRenderer>();
  sprite.color = {0.2f, 0.4f, 0.6f, 1.0f};
  AlphaSetter& fade = o.AddComponent<AlphaSetter>();
  fade.target = Ref<SpriteRenderer>(&sprite);
  fade.SwitchSpeed = 2.0f;
  fade.MinAlpha = 0.25f;
  Frames(10);
  EXPECT_EQ(sprite.color.w, 0.0f) << "clear until first shown";
  fade.Activate(true);
  Frames(27);  // 0.45 s
  EXPECT_GT(sprite.color.w, 0.8f);
  EXPECT_LT(sprite.color.w, 1.0f);
  Frames(4);
  EXPECT_EQ(sprite.color.w, 1.0f) << "fully shown after half a second";
  EXPECT_FLOAT_EQ(sprite.color.x, 0.2f);
  EXPECT_FLOAT_EQ(sprite.color.z, 0.6f);
  fade.Activate(false);
  Frames(60);
  EXPECT_FLOAT_EQ(sprite.color.w, 0.25f);
}

// A label shows the shared number plus its offset from the first frame and follows every
// change; once the label is gone, changes reach nobody.
TEST_F(FeedbackTest, ALabelFollowsItsSharedNumberUntilItGoes) {
  ScriptableInt& level = AssetRegistry::Instance().Add<ScriptableInt>("PlayerLevel");
  level.SetInitialValue(3);
  GameObject& o = Make("LevelLabel");
  Text& text = o.AddComponent<Text>();
  TextSet_int& label = o.AddComponent<TextSet_int>();
  label.target = &level;
  label.offset = 1;
  Frames(1);
  EXPECT_EQ(text.text, "4");
  level.SetValue(9);
  EXPECT_EQ(text.text, "10");
  engine->scene().Destroy(o);
  Frames(1);
  level.SetValue(20);  // nothing listens any more
  EXPECT_FALSE(level.ValueChangeEvent.HasListeners());
}

}  // namespace
}  // namespace clinic

namespace clinic {
namespace {

// A 1000 × 1500 window laid out for a tall phone screen, 60 units below the canvas's
// centre: whole at its own size on a tall screen, shrunk to fit a wide one (its top edge
// and the close button on it then stay on the screen), and back to its size when the
// window turns tall again.
TEST_F(FeedbackTest, AWindowShrinksToFitAWideScreenAndNeverGrows) {
  GameObject& canvasNode = Make("Canvas");
  canvasNode.AddComponent<Canvas>();
  GameObject& window = engine->scene().CreateObject("Window", &canvasNode.transform());
  RectTransform& rect = window.AddComponent<RectTransform>();
  rect.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {1000, 1500});
  window.AddComponent<FitToCanvas>().margin = 20.0f;
  struct Case {
    int w, h;
    float scale;
  };
  // 540 × 960 and 1080 × 1920 are 1080 × 1920 units; 1280 × 720 is 1920 × 1080, leaving
  // 1080 − 2 × (20 + 60) = 920 units of height.
  const Case cases[] = {{540, 960, 1.0f}, {1280, 720, 920.0f / 1500.0f}, {1080, 1920, 1.0f}, {720, 720, 920.0f / 1500.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    engine->Subsystem<Input>().Resize(c.w, c.h);
    Frames(1);
    EXPECT_NEAR(window.transform().localScale().x, c.scale, 1e-4f);
    EXPECT_NEAR(window.transform().localScale().y, c.scale, 1e-4f);
    const RectTransform::Rect onScreen = rect.screenRect();
    EXPECT_LE(onScreen.max.y, static_cast<float>(c.h) + 0.5f) << "the top edge shows";
    EXPECT_GE(onScreen.min.y, -0.5f) << "the bottom edge shows";
  }
}

class GlowTest : public FeedbackTest {
 protected:
  void SetUp() override {
    FeedbackTest::SetUp();
    glow = &Make("Glow").AddComponent<GlowManager>();
    glow->glowCurve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);  // full strength for a second
    glow->colorGlow = {0.5f, 0.5f, 0.0f};
    mesh = &Make("Machine").AddComponent<MeshRenderer>();
    mesh->SetColor("_EmissionColor", {0.1f, 0.0f, 0.0f, 1.0f});
    model = &Make("Bed").AddComponent<ModelRenderer>();
  }
  float MeshGlow() const { return mesh->GetColor("_EmissionColor").y; }

  GlowManager* glow = nullptr;
  MeshRenderer* mesh = nullptr;
  ModelRenderer* model = nullptr;
};

// Things glow for the curve's length (shorter at a higher time multiplier) and get their
// own glow back exactly at the end.
TEST_F(GlowTest, ThingsGlowForTheCurvesLengthThenGetTheirOwnGlowBack) {
  glow->Glow(std::vector<MeshRenderer*>{mesh}, GlowType::Color);
  glow->Glow(std::vector<ModelRenderer*>{model}, GlowType::Color, 2.0f);
  Frames(3);
  EXPECT_FLOAT_EQ(MeshGlow(), 0.5f);
  EXPECT_FLOAT_EQ(mesh->GetColor("_EmissionColor").x, 0.6f) << "on top of its own";
  EXPECT_FLOAT_EQ(model->emission.x, 0.5f);
  Frames(30);  // 0.55 s: the faster glow is over
  EXPECT_EQ(model->emission, glm::vec3(0.0f));
  EXPECT_FLOAT_EQ(MeshGlow(), 0.5f);
  Frames(31);
  EXPECT_EQ(mesh->GetColor("_EmissionColor"), glm::vec4(0.1f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(glow->glowing(), 0u);
}

// Glowing again while glowing follows the newer glow and still ends on the thing's own
// glow; a thing destroyed meanwhile is skipped; a glow that cannot advance ends at once.
TEST_F(GlowTest, ARepeatedGlowKeepsTheOwnGlowAndGoneOrStuckGlowsEnd) {
  glow->Glow(std::vector<MeshRenderer*>{mesh}, GlowType::Color);
  Frames(30);
  glow->Glow(std::vector<MeshRenderer*>{mesh}, GlowType::Fresnel);
  glow->Glow(std::vector<ModelRenderer*>{model}, GlowType::Color);
  engine->scene().Destroy(model->gameObject());
  Frames(40);  // the first glow's end does not reset what the second drives
  EXPECT_FLOAT_EQ(mesh->GetColor("_EmissionColor").z, glow->fresnelGlow.z);
  Frames(30);
  EXPECT_EQ(mesh->GetColor("_EmissionColor"), glm::vec4(0.1f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(glow->glowing(), 0u);

  glow->Glow(std::vector<MeshRenderer*>{mesh}, GlowType::Color, 0.0f);
  Frames(2);
  EXPECT_EQ(mesh->GetColor("_EmissionColor"), glm::vec4(0.1f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(glow->glowing(), 0u);
}

}  // namespace
}  // namespace clinic
