// Fill bars, the health bar and the level circle.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include <glm/vec3.hpp>

#include "platform/animation/Animation.h"
#include "platform/base/Maths.h"
#include "platform/base/Statics.h"
#include "platform/interface/Image.h"
#include "platform/interface/Text.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "ui/HPBar.h"
#include "ui/LevelProgress_Circle.h"
#include "ui/SpriteFillBar.h"
#include "ui/SpriteFill_Location.h"
#include "ui/SceneFixture.h"

namespace clinic {
namespace {

class BarsTest : public SceneFixture {
 protected:
  // A bar at `at` turned `degrees` about the view axis, its 2 × 0.3 picture on a child
  // scaled 1.5 wide.
  template <class Bar>
  Bar& MakeBar(glm::vec3 at, float degrees, SpriteRenderer*& picture) {
    engine->scene().BeginBuild();
    GameObject& bar = engine->scene().CreateObject("Bar");
    bar.transform().SetPosition(at);
    bar.transform().SetRotation(Maths::Euler({0, 0, degrees}));
    GameObject& fill = engine->scene().CreateObject("Fill", &bar.transform());
    fill.transform().SetLocalScale({1.5f, 1, 1});
    picture = &fill.AddComponent<SpriteRenderer>();
    picture->size = {2.0f, 0.3f};
    Bar& b = bar.AddComponent<Bar>();
    b.sprite = Ref<SpriteRenderer>(picture);
    engine->scene().EndBuild();
    return b;
  }
  static glm::vec3 LeftEdge(const SpriteRenderer& s) {
    const Transform& n = s.transform();
    return n.position() - n.right() * (s.size.x * n.lossyScale().x * 0.5f);
  }
};

void ExpectNear(glm::vec3 a, glm::vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// The picture narrows to the fill along its own x and keeps its left edge, upright or
// turned; fills outside [0, 1] (and a NaN) show as the nearest end (a NaN as empty).
TEST_F(BarsTest, ABarNarrowsFromItsRightKeepingItsLeftEdge) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float t, width;
  } fills[] = {{1.0f, 1.5f}, {0.5f, 0.75f}, {0.0f, 0.0f}, {2.0f, 1.5f}, {-1.0f, 0.0f}, {nan, 0.0f}, {0.25f, 0.375f}};
  for (float degrees : {0.0f, 90.0f}) {
    SCOPED_TRACE(degrees);
    SpriteRenderer* picture = nullptr;
    SpriteFillBar& bar = MakeBar<SpriteFillBar>({3, 1, 0}, degrees, picture);
    const glm::vec3 left = LeftEdge(*picture);
    for (const auto& f : fills) {
      SCOPED_TRACE(f.t);
      bar.SetFillAmount(f.t);
      EXPECT_NEAR(picture->transform().localScale().x, f.width, 1e-5f);
      EXPECT_FLOAT_EQ(picture->transform().localScale().y, 1.0f);
      ExpectNear(LeftEdge(*picture), left);
    }
  }
}

// The marker rides the bar's up axis from range.x to range.y, a tenth toward the world's
// forward, held at the ends.
TEST_F(BarsTest, AMarkerRidesAlongTheBarsUpAxis) {
  SpriteRenderer* picture = nullptr;
  SpriteFill_Location& bar = MakeBar<SpriteFill_Location>({1, 2, 3}, -90.0f, picture);  // up is the world's +x
  GameObject& marker = engine->scene().CreateObject("Marker");
  bar.target = Ref<Transform>(&marker.transform());
  bar.range = {-1.0f, 3.0f};
  const struct {
    float t;
    float x;
  } cases[] = {{0.0f, 0.0f}, {0.5f, 2.0f}, {1.0f, 4.0f}, {1.5f, 4.0f}, {-0.5f, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    bar.SetFillAmount(c.t);
    ExpectNear(marker.transform().position(), {c.x, 2.0f, 3.1f});
    EXPECT_FLOAT_EQ(bar.fillAmount(), c.t);
  }
}

TEST_F(BarsTest, AHealthBarShowsFillsAndFlashes) {
  engine->scene().BeginBuild();
  GameObject& node = engine->scene().CreateObject("HP");
  Animation& anim = node.AddComponent<Animation>();
  anim.clips = {AnimationClip("Flash", 0.2f)};
  GameObject& fill = engine->scene().CreateObject("Fill", &node.transform());
  fill.transform().SetLocalPosition({0.5f, 0, 0});
  SpriteRenderer& picture = fill.AddComponent<SpriteRenderer>();
  HPBar& bar = node.AddComponent<HPBar>();
  bar.FillBar = Ref<SpriteRenderer>(&picture);
  engine->scene().EndBuild();
  Frames(1);
  bar.SetValue(0.25f);
  EXPECT_FLOAT_EQ(fill.transform().localScale().x, 0.25f);
  ExpectNear(fill.transform().localPosition(), {0.125f, 0, 0});
  EXPECT_FALSE(anim.isPlaying());
  bar.Flash();
  EXPECT_TRUE(anim.IsPlaying("Flash"));
  bar.Activate(false);
  EXPECT_FALSE(node.activeSelf());
  bar.Activate(true);
  EXPECT_TRUE(node.activeSelf());
}

// The ring eases a tenth of the way each frame: 0.1, 0.19, 0.271 toward 1; a refresh shows
// the level and the next (or the test level) and empties the ring; one circle only, and it
// outlives scene changes.
TEST_F(BarsTest, TheLevelCircleEasesTowardItsProgress) {
  engine->scene().BeginBuild();
  GameObject& node = engine->scene().CreateObject("Circle");
  Image& ring = node.AddComponent<Image>();
  ring.type = Image::Type::Filled;
  Text& a = engine->scene().CreateObject("A", &node.transform()).AddComponent<Text>();
  Text& b = engine->scene().CreateObject("B", &node.transform()).AddComponent<Text>();
  LevelProgress_Circle& circle = node.AddComponent<LevelProgress_Circle>();
  circle.fillImage = Ref<Image>(&ring);
  circle.num1_text = Ref<Text>(&a);
  circle.num2_text = Ref<Text>(&b);
  engine->scene().EndBuild();
  EXPECT_EQ(LevelProgress_Circle::instance.get(), &circle);
  EXPECT_TRUE(node.dontDestroyOnLoad());

  circle.RefreshAll(4);
  EXPECT_EQ(a.text, "4");
  EXPECT_EQ(b.text, "5");
  circle.Fill_Change(1.0f);
  const float expected[] = {0.1f, 0.19f, 0.271f};
  for (float e : expected) {
    Frames(1);
    EXPECT_NEAR(ring.fillAmount(), e, 1e-5f);
  }
  circle.isTestNum = true;
  circle.testLevel = 9;
  circle.RefreshAll(4, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(a.text, "9");
  EXPECT_EQ(b.text, "10");
  EXPECT_FLOAT_EQ(ring.fillAmount(), 0.0f);
  EXPECT_FLOAT_EQ(circle.target(), 0.0f);

  GameObject& second = engine->scene().CreateObject("Circle2");
  second.AddComponent<LevelProgress_Circle>();
  EXPECT_TRUE(second.destroying()) << "a second circle goes";
  Frames(1);
  EXPECT_EQ(LevelProgress_Circle::instance.get(), &circle);
  EXPECT_EQ(engine->scene().Find("Circle2"), nullptr);
  EXPECT_NE(engine->scene().Find("Circle"), nullptr);
}

}  // namespace
}  // namespace clinic
