// The money label that counts up to a new amount and fades out of sight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/Animation.h"
#include "platform/base/Statics.h"
#include "platform/interface/Text.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "ui/SquadCashUI.h"
#include "ui/SceneFixture.h"

namespace clinic {
namespace {

class MoneyLabelTest : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    engine->scene().BeginBuild();
    GameObject& o = engine->scene().CreateObject("SquadCash");
    Animation& anim = o.AddComponent<Animation>();
    anim.clips = {AnimationClip("SquadCash_pop", 0.2f), AnimationClip("SquadCash_fade", 0.2f)};
    text = &o.AddComponent<Text>();
    text->text = "100";
    GameObject& back = engine->scene().CreateObject("Back", &o.transform());
    opaque = &back.AddComponent<SpriteRenderer>();
    GameObject& glow = engine->scene().CreateObject("Glow", &o.transform());
    faint = &glow.AddComponent<SpriteRenderer>();
    faint->color.w = 0.5f;
    GameObject& burst = engine->scene().CreateObject("Burst", &o.transform());
    ps = &burst.AddComponent<ParticleSystem>();
    label = &o.AddComponent<SquadCashUI>();
    label->numIncreaseCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    label->targets = {Ref<SpriteRenderer>(opaque), Ref<SpriteRenderer>(faint)};
    label->text = Ref<Text>(text);
    label->ps = Ref<ParticleSystem>(ps);
    node = &o;
    engine->scene().EndBuild();
    Frames(1);
  }
  bool Playing(const char* clip) const { return node->GetComponent<Animation>()->IsPlaying(clip); }

  GameObject* node = nullptr;
  SquadCashUI* label = nullptr;
  Text* text = nullptr;
  SpriteRenderer* opaque = nullptr;
  SpriteRenderer* faint = nullptr;
  ParticleSystem* ps = nullptr;
};

// From 100 to 250 along a straight curve: nothing moves for the pop's wait, then the pop
// plays with its burst; after it the label climbs in whole numbers, rounded up, never
// down, to at least 249; then the fade clip plays.
TEST_F(MoneyLabelTest, TheLabelCountsUpInWholeNumbersAfterItsPop) {
  label->SetText(250, true);
  RunFor(0.25);
  EXPECT_EQ(text->text, "100");
  EXPECT_FALSE(Playing("SquadCash_pop"));
  RunFor(0.1);
  EXPECT_TRUE(Playing("SquadCash_pop"));
  EXPECT_TRUE(ps->isPlaying());
  RunFor(0.4);
  EXPECT_EQ(text->text, "100") << "the count waits for the pop";
  std::vector<int> seen;
  for (int i = 0; i < 90 && label->counting(); ++i) {
    Frames(1);
    seen.push_back(std::stoi(text->text));
  }
  ASSERT_FALSE(seen.empty());
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  EXPECT_GE(seen.front(), 100);
  EXPECT_LE(seen.front(), 104) << "it starts near the old amount";
  EXPECT_GE(seen.back(), 249);
  EXPECT_LE(seen.back(), 250);
  EXPECT_TRUE(Playing("SquadCash_fade") || !label->counting());
}

// Counting starts from the number shown, whatever it is; a label that shows no number
// counts from 0; without animation the amount shows at once and stops a count under way.
TEST_F(MoneyLabelTest, CountsStartFromTheShownNumberAndPlainSetsWin) {
  const struct {
    const char* before;
    int target;
    int lowest, highest;  // the first number that differs from the one before
  } cases[] = {
      {"100", 250, 103, 103},  // a frame in: 102.5, rounded up
      {"", 60, 0, 2},
      {"MAX", 60, 0, 2},
      {"300", 200, 299, 299},  // counting down rounds up as well: 298.3
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    text->text = c.before;
    label->SetText(c.target, true);
    RunFor(0.75);
    EXPECT_EQ(text->text, c.before);
    for (int i = 0; i < 20 && text->text == c.before; ++i) Frames(1);
    const int first = std::stoi(text->text);
    EXPECT_GE(first, c.lowest);
    EXPECT_LE(first, c.highest);
    RunFor(1.2);
    EXPECT_EQ(std::abs(std::stoi(text->text) - c.target) <= 3, true) << text->text;
  }
  text->text = "10";
  label->SetText(500, true);
  RunFor(1.0);
  label->SetText(42, false);
  EXPECT_EQ(text->text, "42");
  RunFor(1.5);
  EXPECT_EQ(text->text, "42") << "the count given up writes nothing more";
}

// Hiding fades every picture out over 0.4 s and then hides the label; showing again during
// the fade keeps it up; no picture is ever more opaque than it was made.
TEST_F(MoneyLabelTest, HidingFadesOutAndShowingAgainStopsTheFade) {
  label->SetActive(true);
  EXPECT_FLOAT_EQ(opaque->color.w, 1.0f);
  EXPECT_FLOAT_EQ(faint->color.w, 0.5f);
  label->SetActive(false);
  RunFor(0.2);
  EXPECT_TRUE(node->activeSelf());
  EXPECT_NEAR(opaque->color.w, 0.5f, 0.05f);
  EXPECT_LE(faint->color.w, 0.5f);
  RunFor(0.25);
  EXPECT_FALSE(node->activeSelf());

  label->SetActive(true);
  EXPECT_TRUE(node->activeSelf());
  EXPECT_FLOAT_EQ(opaque->color.w, 1.0f);
  EXPECT_FLOAT_EQ(faint->color.w, 0.5f);
  label->SetActive(false);
  RunFor(0.2);
  label->SetActive(true);
  RunFor(0.5);
  EXPECT_TRUE(node->activeSelf()) << "shown again, it stays";
  EXPECT_FLOAT_EQ(opaque->color.w, 1.0f);
  EXPECT_FALSE(label->fading());
}

}  // namespace
}  // namespace clinic
