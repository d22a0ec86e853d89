// The headless side of drawing pictures: the image library, what a fill shows, world-space
// canvases and where particles are. The renderer draws exactly these values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Camera.h"
#include "platform/interface/Canvas.h"
#include "platform/EngineFixture.h"
#include "platform/interface/EventSystem.h"
#include "platform/interface/Image.h"
#include "platform/render/ImageLibrary.h"
#include "platform/input/Input.h"
#include "platform/base/Maths.h"
#include "platform/render/ParticleSystem.h"
#include "platform/interface/RectTransform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/base/Statics.h"
#include "platform/interface/Text.h"

namespace clinic::test {
namespace {

// Every byte gets the same value, four bytes to a pixel, so Pixels(2, 1, 7) is eight sevens,
// exactly the size Set accepts for a 2 by 1 image. Neither side may be negative, or the cast would
// turn the product into a huge length.
std::vector<uint8_t> Pixels(int w, int h, uint8_t value) { return std::vector<uint8_t>(static_cast<size_t>(w * h * 4), value); }

// The tolerance absorbs rounding from rotations and projection. EXPECT rather than ASSERT lets all
// three axes report before the test goes on.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// ---------------------------------------------------------------- image library

class ImageLibraryTest : public ::testing::Test {
 protected:
  // The library is one instance for the whole process, so it is emptied before as well as after
  // each test; a leftover picture would upset the size() checks.
  void SetUp() override { Statics::ResetAll(); }
  void TearDown() override { Statics::ResetAll(); }
  // Bound once when the fixture is built and still used after a ResetAll in the middle of a test,
  // so a reset has to empty this instance in place rather than replace it.
  ImageLibrary& library = ImageLibrary::Instance();
};

TEST_F(ImageLibraryTest, EveryChangeGivesANewVersionInTheSameSlot) {
  ASSERT_TRUE(library.Set("coin", 2, 1, Pixels(2, 1, 7)));
  const ImageLibrary::Picture* first = library.Find("coin");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->width, 2);
  EXPECT_EQ(first->rgba[0], 7);
  // Version and slot are copied out because the next Set for "coin" may change the record that
  // `first` points to.
  const uint64_t v1 = first->version;
  const uint32_t slot = first->slot;
  ASSERT_TRUE(library.Set("leaf", 1, 1, Pixels(1, 1, 1)));
  EXPECT_NE(library.Find("leaf")->slot, slot);

  // A new size and new pixels under the same name keep the slot, and only the version grows. A
  // reader that remembers slot and version can therefore tell that its copy is stale.
  ASSERT_TRUE(library.Set("coin", 1, 1, Pixels(1, 1, 9)));
  const ImageLibrary::Picture* second = library.Find("coin");
  EXPECT_EQ(second->slot, slot);
  EXPECT_GT(second->version, v1);
  EXPECT_EQ(second->rgba[0], 9);

  // Removed and added again, or after a reset: the same slot, never an old version.
  const uint64_t v2 = second->version;
  EXPECT_TRUE(library.Remove("coin"));
  EXPECT_FALSE(library.Remove("coin"));
  EXPECT_EQ(library.Find("coin"), nullptr);
  // The reset forgets the pictures but not which slot "coin" had or how far the versions had
  // counted. If counting restarted, the new pixels could carry a version that a reader had already
  // seen.
  Statics::ResetAll();
  EXPECT_EQ(library.size(), 0u);
  ASSERT_TRUE(library.Set("coin", 1, 1, Pixels(1, 1, 3)));
  EXPECT_EQ(library.Find("coin")->slot, slot);
  EXPECT_GT(library.Find("coin")->version, v2);
}

TEST_F(ImageLibraryTest, RefusesMalformedImagesAndKeepsTheOldOne) {
  // A good picture goes in first, so the checks at the end can show that a refused Set neither
  // removes nor overwrites it.
  ASSERT_TRUE(library.Set("coin", 1, 1, Pixels(1, 1, 5)));
  struct Case {
    const char* what;
    std::string name;
    int w, h;
    // Given apart from the sides so that a row can disagree with them.
    size_t bytes;
  };
  // A row should fail for one reason. Zero width comes with the 0 bytes that 0 * 1 * 4 asks for,
  // and the too wide row also has its matching byte count, so only the side checks can refuse
  // them. A 2 by 2 image needs 16 bytes, and 15 and 17 sit one either side.
  const Case cases[] = {
      {"empty name", "", 1, 1, 4},
      {"zero width", "coin", 0, 1, 0},
      {"negative height", "coin", 1, -1, 4},
      {"too wide", "coin", ImageLibrary::kMaxSide + 1, 1, static_cast<size_t>(ImageLibrary::kMaxSide + 1) * 4},
      {"short pixels", "coin", 2, 2, 15},
      {"long pixels", "coin", 2, 2, 17},
  };
  for (const Case& c : cases) {
    // The refused pixels are ones while the stored picture holds fives, so an accepted row would
    // show up in the final pixel or size check.
    EXPECT_FALSE(library.Set(c.name, c.w, c.h, std::vector<uint8_t>(c.bytes, 1))) << c.what;
  }
  EXPECT_EQ(library.size(), 1u);
  EXPECT_EQ(library.Find("coin")->rgba[0], 5);
}

// A picture drawn on demand is painted once, at its first lookup, never by a run that
// does not look (a headless game); a painter that draws the wrong size leaves it clear.
TEST_F(ImageLibraryTest, APaintedPictureIsDrawnOnceAtItsFirstLookup) {
  int painted = 0;
  // The painter counts its calls through a reference to a local, so it may run only while this
  // test does. Registering it must not call it.
  ASSERT_TRUE(library.SetPainted("coin", 2, 1, [&] {
    ++painted;
    return Pixels(2, 1, 7);
  }));
  // Peek hands out the record without running the painter, which is how the test can look at the
  // unpainted state; Find would paint it.
  const ImageLibrary::Picture* peeked = library.Peek("coin");
  ASSERT_NE(peeked, nullptr);
  EXPECT_FALSE(peeked->painted());
  EXPECT_TRUE(peeked->rgba.empty());
  EXPECT_EQ(painted, 0);
  // Taken before painting, to show below that filling in the pixels does not count as a change.
  const uint64_t version = peeked->version;

  const ImageLibrary::Picture* found = library.Find("coin");
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(found->painted());
  EXPECT_EQ(found->rgba[0], 7);
  EXPECT_EQ(found->version, version) << "the pixels are what the image always was";
  library.Find("coin");
  EXPECT_EQ(painted, 1);

  // An empty function is refused at registration, since there would be nothing to call at the
  // first lookup.
  EXPECT_FALSE(library.SetPainted("leaf", 1, 1, {}));
  // The painter returns 4 bytes where 2 * 2 * 4 = 16 are due. The wrong pixels are thrown away and
  // 16 zero bytes stand in, so the first byte is 0 and not 9.
  ASSERT_TRUE(library.SetPainted("leaf", 2, 2, [] { return Pixels(1, 1, 9); }));
  const ImageLibrary::Picture* leaf = library.Find("leaf");
  ASSERT_EQ(leaf->rgba.size(), 16u);
  EXPECT_EQ(leaf->rgba[0], 0);
}

// ---------------------------------------------------------------- fills

struct FillCase {
  // Also becomes the test's name, so two rows must still differ once their punctuation has been
  // replaced.
  const char* what;
  Image::FillMethod method;
  // What the number means depends on the method: 0 is left and 1 right for Horizontal, 0 bottom
  // and 1 top for Vertical, while the radial rows use 0 and 2 for opposite edges or corners.
  int origin;
  bool clockwise;
  float amount;
  // A fraction of the picture, x from the left and y from the bottom, so {0.3, 0.7} is in the top
  // left quarter.
  glm::vec2 at;
  bool shows;
};

class FillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillTest, ShowsThePartTheFillHasReached) {
  const FillCase& c = GetParam();
  Image image;
  image.type = Image::Type::Filled;
  image.fillMethod = c.method;
  image.fillOrigin = c.origin;
  image.fillClockwise = c.clockwise;
  image.SetFillAmount(c.amount);
  EXPECT_EQ(image.FillShows(c.at), c.shows);
  // The fill settings stay as they were, so this also shows that a simple image ignores them, even
  // with an amount of zero.
  image.type = Image::Type::Simple;
  EXPECT_TRUE(image.FillShows(c.at)) << "a simple image shows everywhere";
}

using M = Image::FillMethod;
// The points lie clear of the fill's edge so that rounding cannot decide a row. For example, {0.7,
// 0.3} is halfway through the last quarter clockwise from the bottom, at 7/8 = 0.875 of the turn,
// so an amount of 0.75 does not reach it. Anticlockwise it is at 0.125, and 0.25 does.
const FillCase kFills[] = {
    {"left part from the left", M::Horizontal, 0, true, 0.3f, {0.2f, 0.5f}, true},
    {"right part from the left", M::Horizontal, 0, true, 0.3f, {0.4f, 0.5f}, false},
    {"right part from the right", M::Horizontal, 1, true, 0.3f, {0.8f, 0.5f}, true},
    {"left part from the right", M::Horizontal, 1, true, 0.3f, {0.6f, 0.5f}, false},
    {"bottom from the bottom", M::Vertical, 0, true, 0.5f, {0.5f, 0.4f}, true},
    {"top from the bottom", M::Vertical, 0, true, 0.5f, {0.5f, 0.6f}, false},
    {"top from the top", M::Vertical, 1, true, 0.5f, {0.5f, 0.6f}, true},
    // Round the centre from the bottom, clockwise on the screen: bottom, left, top, right.
    {"360 first quarter is bottom left", M::Radial360, 0, true, 0.25f, {0.3f, 0.3f}, true},
    {"360 bottom right comes last", M::Radial360, 0, true, 0.75f, {0.7f, 0.3f}, false},
    {"360 top left at half", M::Radial360, 0, true, 0.5f, {0.3f, 0.7f}, true},
    {"360 anticlockwise starts bottom right", M::Radial360, 0, false, 0.25f, {0.7f, 0.3f}, true},
    {"360 anticlockwise not bottom left", M::Radial360, 0, false, 0.25f, {0.3f, 0.3f}, false},
    {"360 from the top clockwise: top right", M::Radial360, 2, true, 0.25f, {0.7f, 0.7f}, true},
    {"360 from the top clockwise: not top left", M::Radial360, 2, true, 0.25f, {0.3f, 0.7f}, false},
    // Round the bottom edge's middle, clockwise from the left.
    {"180 left side first", M::Radial180, 0, true, 0.4f, {0.1f, 0.3f}, true},
    {"180 right side last", M::Radial180, 0, true, 0.4f, {0.9f, 0.3f}, false},
    {"180 whole at one", M::Radial180, 0, true, 1.0f, {0.99f, 0.01f}, true},
    // Round the bottom-left corner, clockwise from straight up.
    {"90 near the left edge first", M::Radial90, 0, true, 0.4f, {0.1f, 0.9f}, true},
    {"90 near the bottom edge last", M::Radial90, 0, true, 0.4f, {0.9f, 0.1f}, false},
    {"90 from the top-right corner", M::Radial90, 2, true, 0.4f, {0.9f, 0.1f}, true},
    {"nothing at zero", M::Radial360, 0, true, 0.0f, {0.3f, 0.3f}, false},
};
INSTANTIATE_TEST_SUITE_P(Cases, FillTest, ::testing::ValuesIn(kFills), [](const auto& info) {
  std::string name = info.param.what;
  for (char& ch : name) {
    // GoogleTest accepts only letters, digits and underscores in these names, so "180 whole at
    // one" becomes "180_whole_at_one". The cast matters because isalnum is undefined for a
    // negative char.
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
});

// ---------------------------------------------------------------- world-space canvases

class WorldCanvasTest : public EngineFixture {
 protected:
  void SetUp() override {
    // The base SetUp comes first because it creates the engine that the next line uses.
    EngineFixture::SetUp();
    engine().Subsystem<Input>().Resize(800, 600);
  }

  // A 400 × 200 unit panel, 1 cm a unit, centred at `at`, with a widget over its left half.
  Canvas& Panel(glm::vec3 at, bool faceCamera) {
    GameObject& o = Create("Panel");
    o.transform().SetPosition(at);
    Canvas& canvas = o.AddComponent<Canvas>();
    canvas.renderMode = Canvas::RenderMode::WorldSpace;
    // With this scale the panel is 400 * 0.01 = 4 world units wide and 200 * 0.01 = 2 high.
    canvas.worldScale = 0.01f;
    canvas.canvasSize = {400, 200};
    canvas.faceCamera = faceCamera;
    GameObject& widget = Create("Half", &o);
    // The anchors span x from 0 to 0.5 and y from 0 to 1, and the zero offset and size add
    // nothing, so the widget covers (0, 0) to (200, 200) in canvas units.
    widget.AddComponent<RectTransform>().Set({0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    widget.AddComponent<Image>();
    return canvas;
  }
};

TEST_F(WorldCanvasTest, WidgetsAreLaidOutInCanvasUnitsOnThePanel) {
  Canvas& canvas = Panel({1, 2, 3}, false);
  canvas.transform().SetRotation(Maths::Euler({0, 90, 0}));  // its right now points along -z
  Step();
  // A world canvas is not scaled to the 800 by 600 window; its layout stays in its own units.
  EXPECT_EQ(canvas.scaleFactor(), 1.0f);
  EXPECT_EQ(canvas.size(), glm::vec2(400, 200));
  const RectTransform::Rect r = canvas.transform().Find("Half")->gameObject().GetComponent<RectTransform>()->screenRect();
  EXPECT_EQ(r.min, glm::vec2(0, 0));
  EXPECT_EQ(r.max, glm::vec2(200, 200));
  // The panel's centre is the node; its x runs along the node's right.
  ExpectNear(canvas.CanvasToWorldPoint({200, 100}, nullptr), {1, 2, 3}, "centre");
  // The corner is 200 units right of the centre and 100 above it, so 2 and 1 in the world. With
  // right pointing along -z, {1, 2, 3} becomes {1, 2 + 1, 3 - 2}.
  ExpectNear(canvas.CanvasToWorldPoint({400, 200}, nullptr), {1, 3, 1}, "top right corner");
}

TEST_F(WorldCanvasTest, AFacingPanelLiesSquareToTheView) {
  GameObject& eye = Create("Camera");
  // The camera looks down at an angle, so a panel that turned only about the vertical axis would
  // fail the depth check on its upper end.
  eye.transform().SetPosition({0, 5, -10});
  eye.transform().LookAt(glm::vec3(0, 0, 0));
  Camera& camera = eye.AddComponent<Camera>();
  Canvas& canvas = Panel({0, 0, 0}, true);
  Step();
  // These two points are the middles of the right and top edges, so each differs from the centre
  // along one panel axis only.
  const glm::vec3 right = canvas.CanvasToWorldPoint({400, 100}, &camera);
  const glm::vec3 up = canvas.CanvasToWorldPoint({200, 200}, &camera);
  // Both ends sit at the centre's depth and straight right of / above it on the screen.
  const glm::vec3 centre = camera.WorldToScreenPoint({0, 0, 0});
  const glm::vec3 r = camera.WorldToScreenPoint(right), u = camera.WorldToScreenPoint(up);
  EXPECT_NEAR(r.z, centre.z, 1e-4f);
  EXPECT_NEAR(u.z, centre.z, 1e-4f);
  EXPECT_NEAR(r.y, centre.y, 1e-3f);
  // The margin of 10 pixels rules out a mirrored panel or one seen edge on, which the equal depths
  // and heights alone would let through.
  EXPECT_GT(r.x, centre.x + 10);
  EXPECT_NEAR(u.x, centre.x, 1e-3f);
  EXPECT_GT(u.y, centre.y + 10);
  EXPECT_NEAR(glm::length(right), 2.0f, 1e-4f) << "half of 400 units at 1 cm";
  // Without a camera it keeps its own turn.
  ExpectNear(canvas.CanvasToWorldPoint({400, 100}, nullptr), {2, 0, 0}, "unturned");
}

TEST_F(WorldCanvasTest, ThePointerNeverHitsAWorldCanvas) {
  // Made before the screen canvas, which is why it is expected at the front of the canvas list
  // below.
  Canvas& world = Panel({0, 0, 0}, false);
  // A screen canvas with a widget at the same place as the panel's, in the same units.
  GameObject& screen = Create("Screen");
  // One unit is one pixel in this mode, so the button covers pixels (0, 0) to (200, 200), the same
  // numbers as the panel's widget.
  screen.AddComponent<Canvas>().scaleMode = Canvas::ScaleMode::ConstantPixelSize;
  GameObject& button = Create("Button", &screen);
  button.AddComponent<RectTransform>().Set({0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200});
  button.AddComponent<Image>();
  Step();
  EventSystem& events = engine().Subsystem<EventSystem>();
  // Hitting the button first proves that the raycast works at this point, so the null result below
  // can't come from a raycast that finds nothing at all.
  EXPECT_EQ(events.Raycast({100, 100}), &button);
  // No frame runs before the next raycast, so switching the button off has to count at once.
  button.SetActive(false);
  EXPECT_EQ(events.Raycast({100, 100}), nullptr) << "the world panel's widget is not hit";
  EXPECT_EQ(events.canvases().size(), 2u) << "both are listed for drawing";
  EXPECT_EQ(events.canvases().front().get(), &world);
}

TEST_F(WorldCanvasTest, CopiesKeepTheirRenderMode) {
  Canvas& canvas = Panel({0, 0, 0}, false);
  // Changed from what Panel sets, so the copy can only have this size by taking it from its
  // source.
  canvas.canvasSize = {123, 45};
  GameObject& copy = scene().Instantiate(canvas.gameObject());
  const Canvas* c = copy.GetComponent<Canvas>();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->worldSpace());
  EXPECT_EQ(c->canvasSize, glm::vec2(123, 45));
  EXPECT_EQ(c->worldScale, 0.01f);
  EXPECT_FALSE(c->faceCamera);
}

// ---------------------------------------------------------------- sprites in the world

TEST_F(WorldCanvasTest, SpriteRectangleFollowsItsNodeOrTheView) {
  GameObject& eye = Create("Camera");
  // Turned about two axes so that the view's right and up differ from the node's, which are the
  // world's here.
  eye.transform().SetRotation(Maths::Euler({30, 45, 0}));
  Camera& camera = eye.AddComponent<Camera>();
  GameObject& o = Create("Sign");
  o.transform().SetPosition({1, 1, 1});
  o.transform().SetLocalScale({2, 3, 1});
  SpriteRenderer& sprite = o.AddComponent<SpriteRenderer>();
  sprite.size = {0.5f, 1.0f};
  glm::vec3 centre, right, up;
  // `right` and `up` reach from the centre to the middle of an edge, so they are half sizes: 0.5 *
  // 2 / 2 = 0.5 and 1.0 * 3 / 2 = 1.5. The camera is passed but has no effect while faceCamera is
  // off.
  sprite.Corners(&camera, centre, right, up);
  ExpectNear(centre, {1, 1, 1}, "centre");
  ExpectNear(right, {0.5f, 0, 0}, "node right × scale");
  ExpectNear(up, {0, 1.5f, 0}, "node up × scale");
  sprite.faceCamera = true;
  // Only the directions now come from the view; the lengths 0.5 and 1.5 still include the node's
  // scale.
  sprite.Corners(&camera, centre, right, up);
  ExpectNear(right, eye.transform().right() * 0.5f, "view right");
  ExpectNear(up, eye.transform().up() * 1.5f, "view up");
}

// ---------------------------------------------------------------- particles

class ParticleTest : public EngineFixture {
 protected:
  // Returns a system that is set up but not playing, so each test chooses when its clock starts.
  ParticleSystem& System(bool loop) {
    GameObject& o = Create("Puff");
    o.transform().SetPosition({2, 0, 0});
    ParticleSystem& ps = o.AddComponent<ParticleSystem>();
    ps.duration = 1.0f;
    ps.loop = loop;
    // Ten a second means that particle n is born n / 10 seconds after Play.
    ps.emissionRate = 10.0f;
    ps.startSize = 0.5f;
    ps.startColor = {1, 0.5f, 0, 1};
    return ps;
  }
  std::vector<ParticleSystem::Particle> Now(const ParticleSystem& ps) {
    std::vector<ParticleSystem::Particle> out;
    // The system is const here, so collecting can't advance it, and two readings without a frame
    // between them see the same moment.
    ps.CollectParticles(out);
    return out;
  }
};

TEST_F(ParticleTest, OneShotEmitsOnItsScheduleThenFadesAfterStopping) {
  ParticleSystem& ps = System(false);
  EXPECT_TRUE(Now(ps).empty()) << "not playing";
  ps.Play();
  // 15 / 60 = 0.25 s, and the births due by then are at 0, 0.1 and 0.2 s.
  Step(15);  // a quarter second: particles 0, 1 and 2 are born
  std::vector<ParticleSystem::Particle> early = Now(ps);
  ASSERT_EQ(early.size(), 3u);
  for (const auto& p : early) {
    // Fading changes only the alpha, so the other three channels can be compared exactly.
    EXPECT_EQ(glm::vec3(p.color), glm::vec3(1, 0.5f, 0));
    EXPECT_GT(p.color.w, 0.0f);
    EXPECT_LE(p.size, 0.5f);
    EXPECT_GE(p.position.y, 0.0f) << "they drift up";
  }
  // Particles are collected oldest first, so index 0 is the one born at 0 s and index 2 the one
  // born at 0.2 s.
  EXPECT_GT(early[0].position.y, early[2].position.y) << "the older one is further out";
  EXPECT_LT(early[0].color.w, early[2].color.w) << "and fainter";
  EXPECT_LT(early[0].size, early[2].size) << "and smaller";

  // Frame 62 is about 1.03 s, just past the duration. From here isPlaying and isAlive part: the
  // first ends with emission, the second holds while a particle is left.
  Step(47);  // past one second: the cycle is over, emission stops
  EXPECT_FALSE(ps.isPlaying());
  ASSERT_TRUE(ps.isAlive());
  const size_t afterStop = Now(ps).size();
  EXPECT_GT(afterStop, 0u) << "the last ones carry on fading";
  Step(30);
  EXPECT_LT(Now(ps).size(), afterStop) << "none are born after the stop";
  // Frame 124 is about 2.07 s, by which time even the particles born just before the stop have run
  // out.
  Step(32);
  EXPECT_FALSE(ps.isAlive());
  EXPECT_TRUE(Now(ps).empty());
}

TEST_F(ParticleTest, TheSameClockGivesTheSameParticles) {
  ParticleSystem& a = System(true);
  ParticleSystem& b = System(true);
  a.Play();
  b.Play();
  // A third of a second would give a one-shot only four births, at 0, 0.1, 0.2 and 0.3 s. The loop
  // shows ten because it starts as if a cycle had already run.
  Step(20);
  const auto pa = Now(a), pb = Now(b);
  ASSERT_EQ(pa.size(), 10u) << "a loop shows a full cycle from the start";
  ASSERT_EQ(pa.size(), pb.size());
  for (size_t i = 0; i < pa.size(); ++i) {
    // Exact equality is meant: both systems stand at the same place and started on the same frame,
    // so any private random state would show up here.
    EXPECT_EQ(pa[i].position, pb[i].position);
    EXPECT_EQ(pa[i].size, pb[i].size);
  }
}

TEST_F(ParticleTest, StopWithClearOrDisablingLeavesNothing) {
  ParticleSystem& ps = System(true);
  ps.Play();
  Step(5);
  ASSERT_FALSE(Now(ps).empty());
  // With true the living particles go too, and at once, as no frame runs before the check.
  ps.Stop(true);
  EXPECT_TRUE(Now(ps).empty());
  ps.Play();
  Step();
  // Disabling needs no Stop: a playing system that is switched off reports no particles straight
  // away.
  ps.SetEnabled(false);
  EXPECT_TRUE(Now(ps).empty());
}

}  // namespace
}  // namespace clinic::test
