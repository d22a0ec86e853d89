/*
 * Tests the Animation player together with the clips it plays: curves keyed by node path and
 * property, timed events, looping, queueing and copying. The fixture builds a small tree with a
 * player and a Bell on the root and a FakeGraphic on a leaf. A test fills its clips, puts them in
 * the player's list, starts one and steps whole frames. It then reads the result from the
 * transforms, from the FakeGraphic's fields or from the calls the Bell recorded. Expected values
 * follow from linear curves, so they can be worked out from the time played.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/base/AnimationCurve.h"
#include "platform/animation/IColorTarget.h"
#include "platform/animation/IFillTarget.h"
#include "platform/EngineFixture.h"
#include "platform/base/ContentError.h"

namespace clinic::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Property = AnimationClip::Property;

// Stands in for an image: a colour and a fill amount that clips can key.
class FakeGraphic : public ComponentOf<FakeGraphic>, public IColorTarget, public IFillTarget {
 public:
  // The 0.5 start values serve as a mark: a graphic no clip has written to still shows them, as
  // the idle copy does in the instantiation test.
  glm::vec4 color{0.5f, 0.5f, 0.5f, 0.5f};
  float fill = 0.5f;
  glm::vec4 GetColor() const override { return color; }
  void SetColor(const glm::vec4& c) override { color = c; }
  float GetFill() const override { return fill; }
  void SetFill(float amount) override { fill = amount; }
};

// Hears the clip events sent to its object.
class Bell : public ComponentOf<Bell> {
 public:
  std::vector<int> rings;
  std::vector<std::string> words;
  // Appending keeps both the order and the number of calls, so a repeated or misplaced event shows
  // up.
  void Ring(int n) { rings.push_back(n); }
  void Say(const std::string& w) { words.push_back(w); }
  // Clip events find their methods by these strings. A name not listed here reaches nothing on the
  // Bell.
  static void DeclareMethods(MethodTable& m) {
    m.Add<&Bell::Ring>("Ring");
    m.Add<&Bell::Say>("Say");
  }
};

class AnimationClipTest : public EngineFixture {
 protected:
  // Sign (Animation, Bell) > Panel > {Icon (FakeGraphic), Badge}.
  void SetUp() override {
    // The base fixture is set up first because Create and the components below depend on it.
    EngineFixture::SetUp();
    sign = &Create("Sign");
    panel = &Create("Panel", sign);
    icon = &Create("Icon", panel);
    badge = &Create("Badge", panel);
    graphic = &icon->AddComponent<FakeGraphic>();
    // Only x is set here, and the sampling test keys only z of the icon's position, so the 7 must
    // survive sampling.
    icon->transform().SetLocalPosition({7.0f, 0.0f, 0.0f});
    anim = &sign->AddComponent<Animation>();
    bell = &sign->AddComponent<Bell>();
  }

  // Steps whole frames of game time (the first also runs Start).
  void Seconds(double seconds, double frame = kFrame) {
    // Adds a half before truncating, because a quotient such as 0.25 s over 1/60 s may come out
    // just under 15 and would lose a frame.
    const int frames = static_cast<int>(seconds / frame + 0.5);
    for (int i = 0; i < frames; ++i) engine().Frame(frame);
  }

  GameObject* sign = nullptr;
  GameObject* panel = nullptr;
  GameObject* icon = nullptr;
  GameObject* badge = nullptr;
  FakeGraphic* graphic = nullptr;
  Animation* anim = nullptr;
  Bell* bell = nullptr;
};

// One row of the sampling test: the curve to key and a way to read the live value back. The reader
// is called anew at each check, so one row serves several points in time.
struct Channel {
  const char* path;
  Property property;
  float from, to;  // the value at the clip's start and end
  std::function<float()> read;
};

TEST_F(AnimationClipTest, SamplingWritesEveryKeyedChannelOfTheNodesOnItsPaths) {
  GameObject* s = sign;
  GameObject* p = panel;
  GameObject* i = icon;
  FakeGraphic* g = graphic;
  const std::vector<Channel> channels = {
      {"", Property::PositionY, 0.0f, 2.0f, [s] { return s->transform().localPosition().y; }},
      {"", Property::ScaleZ, 2.0f, 3.0f, [s] { return s->transform().localScale().z; }},
      {"Panel", Property::PositionX, -1.0f, 3.0f, [p] { return p->transform().localPosition().x; }},
      {"Panel", Property::ScaleX, 0.5f, 1.5f, [p] { return p->transform().localScale().x; }},
      {"Panel/Icon", Property::PositionZ, 5.0f, 4.0f, [i] { return i->transform().localPosition().z; }},
      {"Panel/Icon", Property::ScaleY, 1.0f, 0.0f, [i] { return i->transform().localScale().y; }},
      {"Panel/Icon", Property::ColorR, 0.0f, 1.0f, [g] { return g->color.x; }},
      {"Panel/Icon", Property::ColorG, 1.0f, 0.0f, [g] { return g->color.y; }},
      {"Panel/Icon", Property::ColorB, 0.2f, 0.8f, [g] { return g->color.z; }},
      {"Panel/Icon", Property::ColorA, 0.0f, 1.0f, [g] { return g->color.w; }},
      {"Panel/Icon", Property::Fill, 1.0f, 0.0f, [g] { return g->fill; }},
  };
  AnimationClip show("Show", 1.0f);
  // The clip lasts one second, so at time t a channel holds from + (to - from) * t. Panel's x,
  // from -1 to 3, is 0 at a quarter.
  for (const Channel& c : channels) show.SetCurve(c.path, c.property, AnimationCurve::Linear(0.0f, c.from, 1.0f, c.to));
  // Falls from 1 to 0, so the badge is expected active at 0.25, where the curve is at 0.75, and
  // inactive at 0.75, where it is at 0.25.
  show.SetCurve("Panel/Badge", Property::Active, AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f));
  // No node has this path. The key must be passed over without failing Play or disturbing the
  // other channels.
  show.SetCurve("Panel/Missing", Property::PositionX, AnimationCurve::Constant(0.0f, 1.0f, 9.0f));
  show.SetCurve("Panel", Property::ColorR, AnimationCurve::Constant(0.0f, 1.0f, 9.0f));  // no colour there
  anim->clips = {show};

  ASSERT_TRUE(anim->Play("Show"));
  const auto expectAll = [&](float t, const char* when) {
    SCOPED_TRACE(when);
    for (const Channel& c : channels) {
      EXPECT_NEAR(c.read(), c.from + (c.to - c.from) * t, 1e-4f) << c.path << " " << static_cast<int>(c.property);
    }
    EXPECT_FLOAT_EQ(icon->transform().localPosition().x, 7.0f) << "an axis nobody keys keeps its value";
  };
  Seconds(0.25);
  // Compares against the player's own clock, not the nominal 0.25, so the check is about sampling
  // and not about frame rounding.
  expectAll(anim->time(), "a quarter");
  EXPECT_TRUE(badge->activeSelf());
  Seconds(0.5);
  expectAll(anim->time(), "three quarters");
  EXPECT_FALSE(badge->activeSelf());

  // Brings the total to 1.25 s, past the end of the one-second clip.
  Seconds(0.5);
  EXPECT_FALSE(anim->isPlaying());
  expectAll(1.0f, "ended: the last keys");
}

TEST_F(AnimationClipTest, OnceOnlyClipEndsOnItsLastKeysAfterFiringEventsUpToItsEnd) {
  AnimationClip pop("Pop", 0.5f);
  pop.SetCurve("Panel", Property::PositionX, AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 4.0f));
  // Added latest first on purpose: firing must follow event time, not the order of adding. The
  // events at exactly 0 and exactly 0.5 test both ends of the clip.
  pop.AddEvent(0.5f, "Say", std::string("done")).AddEvent(0.25f, "Ring", 1).AddEvent(0.0f, "Ring", 0);
  anim->clips = {pop};
  anim->Play();

  Seconds(0.5 + 5 * kFrame);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_EQ(panel->transform().localPosition().x, 4.0f);
  EXPECT_THAT(bell->rings, ElementsAre(0, 1));
  EXPECT_THAT(bell->words, ElementsAre("done"));
  // Another second after the end shows that a finished clip does not fire its events again.
  Seconds(1.0);
  EXPECT_THAT(bell->rings, ElementsAre(0, 1));
  EXPECT_THAT(bell->words, ElementsAre("done"));
}

TEST_F(AnimationClipTest, AnEventNamingAMethodNobodyDeclaresIsReportedAndTheOthersStillFire) {
  // Has to exist before the frames run, since it collects the errors raised while it lives.
  ContentError::Capture errors;
  AnimationClip pop("Pop", 0.5f);
  // The odd spelling is deliberate: it must match no method that Bell declares.
  pop.AddEvent(0.1f, "Rnig", 1).AddEvent(0.2f, "Ring", 2);
  anim->clips = {pop};
  anim->Play();
  Seconds(0.5 + 5 * kFrame);
  EXPECT_THAT(bell->rings, ElementsAre(2));
  EXPECT_THAT(errors.messages(),
              ElementsAre("Sign: animation event \"Rnig\": no component of the object declares a method of that name"));
}

struct PassCase {
  const char* label;
  double frame;
  int frames;
};

TEST_F(AnimationClipTest, LoopingClipFiresEachEventOncePerPassWhateverTheFrameSteps) {
  // A 0.1 s loop with events at 0.02, 0.05 and its very end, over two thirds of a second.
  const std::vector<int> expected = {1, 2, 3, 1, 2, 3, 1, 2, 3, 1,   // [0, 1/3)
                                     2, 3, 1, 2, 3, 1, 2, 3, 1, 2};  // [1/3, 2/3)
  // Both cases cover 2/3 s, which is six whole passes of 0.1 s with 18 rings, plus 0.067 s that
  // takes in the events at 0.02 and 0.05: 20 rings in all.
  const PassCase cases[] = {{"two long frames", 1.0 / 3.0, 2}, {"forty short frames", 1.0 / 60.0, 40}};
  for (const PassCase& k : cases) {
    SCOPED_TRACE(k.label);
    // Each case has its own object and Bell. The first player goes on ringing during the second
    // case, but on a Bell that is no longer read.
    GameObject& o = Create(k.label);
    Animation& a = o.AddComponent<Animation>();
    Bell& b = o.AddComponent<Bell>();
    AnimationClip tick("Tick", 0.1f, true);
    tick.AddEvent(0.1f, "Ring", 3).AddEvent(0.02f, "Ring", 1).AddEvent(0.05f, "Ring", 2);
    a.clips = {tick};
    a.Play("Tick");
    for (int i = 0; i < k.frames; ++i) engine().Frame(k.frame);
    EXPECT_THAT(b.rings, ElementsAreArray(expected));
    EXPECT_TRUE(a.IsPlaying("Tick"));
    // The clock reports time within the current pass, so the six finished passes are taken off:
    // about 0.067.
    EXPECT_NEAR(a.time(), 2.0f / 3.0f - 0.6f, 1e-4f);
  }
}

TEST_F(AnimationClipTest, QueuedClipStartsWhenTheOneBeforeItEnds) {
  AnimationClip open("Open", 0.5f);
  open.SetCurve("Panel", Property::PositionX, AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 1.0f));
  AnimationClip idle("Idle", 0.25f, true);
  idle.SetCurve("Panel", Property::PositionX, AnimationCurve::Constant(0.0f, 0.25f, 1.0f));
  AnimationClip close("Close", 0.3f);
  // Starts at 3 while Open and Idle end at 1, so the panel's x tells which clip is writing.
  close.SetCurve("Panel", Property::PositionX, AnimationCurve::Linear(0.0f, 3.0f, 0.3f, 2.0f));
  anim->clips = {open, idle, close};
  auto x = [this] { return panel->transform().localPosition().x; };

  EXPECT_FALSE(anim->PlayQueued("Nope"));
  EXPECT_TRUE(anim->PlayQueued("Close"));
  EXPECT_TRUE(anim->IsPlaying("Close")) << "nothing played: at once";

  anim->PlayQueued("Idle");
  EXPECT_EQ(anim->queuedCount(), 1);
  anim->Play("Open");
  EXPECT_EQ(anim->queuedCount(), 0) << "Play drops the queue";
  anim->PlayQueued("Close");
  Seconds(0.4);
  EXPECT_TRUE(anim->IsPlaying("Open"));
  // At 0.6 s Open has ended at 0.5 and Close is about 0.1 s in, so x is near 3 - 0.1 / 0.3 = 2.67.
  Seconds(0.2);
  EXPECT_TRUE(anim->IsPlaying("Close"));
  EXPECT_LT(x(), 3.0f);  // Close has begun
  EXPECT_GT(x(), 2.0f);
  Seconds(0.3);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_EQ(x(), 2.0f);

  // Behind a looping clip: the loop ends with its current pass.
  anim->Play("Idle");
  // Idle's pass lasts 0.25 s. Close is queued at 0.1, must still wait at 0.2 and must be playing
  // at 0.3.
  Seconds(0.1);
  anim->PlayQueued("Close");
  Seconds(0.1);
  EXPECT_TRUE(anim->IsPlaying("Idle"));
  Seconds(0.1);
  EXPECT_TRUE(anim->IsPlaying("Close"));

  anim->PlayQueued("Open");
  anim->Stop();
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_EQ(anim->queuedCount(), 0);
}

TEST_F(AnimationClipTest, PlayerKeepsItsClipListApi) {
  anim->clips = {{"Idle", 1.0f, true}, {"Pop", 2.0f, false}};
  EXPECT_TRUE(anim->Play());
  EXPECT_TRUE(anim->IsPlaying("Idle")) << "no default clip: the first";
  anim->defaultClip = "Pop";
  EXPECT_TRUE(anim->Play());
  EXPECT_TRUE(anim->IsPlaying("Pop"));
  // A failed Play leaves the running clip alone, as the next line checks.
  EXPECT_FALSE(anim->Play("Nope"));
  EXPECT_TRUE(anim->IsPlaying("Pop"));
  ASSERT_NE(anim->clip("Idle"), nullptr);
  EXPECT_TRUE(anim->clip("Idle")->loop);
  EXPECT_EQ(anim->clip("Nope"), nullptr);

  Seconds(0.5);
  EXPECT_NEAR(anim->time(), 0.5f, 1e-4f);
  // Sets the clock back without stopping the clip, unlike Stop below.
  anim->Rewind();
  EXPECT_EQ(anim->time(), 0.0f);
  EXPECT_TRUE(anim->IsPlaying("Pop"));
  anim->Stop();
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_FALSE(anim->IsPlaying("Pop"));
}

TEST_F(AnimationClipTest, PlayAutomaticallyStartsTheDefaultClip) {
  GameObject& o = Create("Banner");
  Animation& a = o.AddComponent<Animation>();
  a.clips = {{"Wave", 1.0f, true}, {"Fold", 1.0f}};
  a.defaultClip = "Fold";
  a.playAutomatically = true;
  // Setting the flag starts nothing by itself; the clip begins with the first frame.
  EXPECT_FALSE(a.isPlaying());
  Step();
  EXPECT_TRUE(a.IsPlaying("Fold"));
}

TEST_F(AnimationClipTest, InstantiatedCopiesAnimateTheirOwnNodesIndependently) {
  GameObject& lamp = AssetRegistry::Instance().CreateTemplate("Lamp");
  GameObject& bulb = AssetRegistry::Instance().templates().CreateObject("Bulb", &lamp.transform());
  bulb.AddComponent<FakeGraphic>();
  Animation& glowPlayer = lamp.AddComponent<Animation>();
  lamp.AddComponent<Bell>();
  AnimationClip glow("Glow", 1.0f);
  glow.SetCurve("Bulb", Property::PositionY, AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f));
  glow.SetCurve("Bulb", Property::ColorR, AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
  glow.AddEvent(0.5f, "Ring", 5);
  glowPlayer.clips = {glow};

  GameObject& a = scene().Instantiate(lamp);
  GameObject& b = scene().Instantiate(lamp);
  // Looks the node up from the given root, so each copy is read through its own child.
  auto bulbY = [](GameObject& o) { return o.transform().Find("Bulb")->localPosition().y; };
  auto bulbRed = [](GameObject& o) { return o.transform().Find("Bulb")->gameObject().GetComponent<FakeGraphic>()->color.x; };

  a.GetComponent<Animation>()->Play("Glow");
  Seconds(0.6);
  // After 0.6 s of the one-second clip, y is 0.6 * 2 = 1.2. The other copy and the template keep
  // their values because only this copy was played.
  EXPECT_NEAR(bulbY(a), 1.2f, 1e-3f);
  EXPECT_NEAR(bulbRed(a), 0.6f, 1e-3f);
  EXPECT_EQ(bulbY(b), 0.0f);
  EXPECT_EQ(bulbRed(b), 0.5f);
  EXPECT_EQ(bulbY(lamp), 0.0f);
  EXPECT_THAT(a.GetComponent<Bell>()->rings, ElementsAre(5));
  EXPECT_THAT(b.GetComponent<Bell>()->rings, IsEmpty());

  b.GetComponent<Animation>()->Play("Glow");
  Seconds(0.1);
  EXPECT_NEAR(bulbY(a), 1.4f, 1e-3f);
  EXPECT_NEAR(bulbY(b), 0.2f, 1e-3f);

  // A copy of a playing object carries on where the original was, on its own clips: the
  // original may lose its clips altogether.
  GameObject& c = scene().Instantiate(a);
  Animation& original = *a.GetComponent<Animation>();
  original.Stop();
  original.clips.clear();
  // clear() keeps the vector's storage. Giving that up too means a copy still pointing into the
  // original's clips would not get by on leftover memory.
  original.clips.shrink_to_fit();
  Seconds(0.1);
  EXPECT_TRUE(c.GetComponent<Animation>()->IsPlaying("Glow"));
  // The copy was made at 0.7 s and has run 0.1 s more, so y is 0.8 * 2 = 1.6. The stopped original
  // stays at 1.4.
  EXPECT_NEAR(bulbY(c), 1.6f, 1e-3f);
  EXPECT_NEAR(bulbY(a), 1.4f, 1e-3f);
}

TEST_F(AnimationClipTest, ActiveKeyOnItsOwnNodePausesThePlayerUntilItIsActiveAgain) {
  AnimationClip hide("Hide", 0.5f);
  hide.SetCurve("", Property::Active, AnimationCurve::Linear(0.0f, 1.0f, 0.5f, 0.0f));
  hide.SetCurve("Panel", Property::PositionX, AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 1.0f));
  anim->clips = {hide};
  anim->Play();
  Seconds(0.4);
  EXPECT_FALSE(sign->activeSelf());
  // Read, not computed, because it depends on the frame in which the Active curve switched the
  // object off.
  const float frozen = panel->transform().localPosition().x;
  Seconds(0.4);
  EXPECT_EQ(panel->transform().localPosition().x, frozen) << "an inactive player does not update";
  // Comes before the object is switched on again: at its old time the Active key would turn it off
  // once more, while at time 0 the key is 1.
  anim->Rewind();
  sign->SetActive(true);
  Seconds(0.1);
  EXPECT_TRUE(sign->activeSelf());
  EXPECT_TRUE(anim->IsPlaying("Hide"));
  EXPECT_NEAR(panel->transform().localPosition().x, 0.2f, 1e-3f);
}

}  // namespace
}  // namespace clinic::test
