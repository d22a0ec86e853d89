/*
 * Checks how raw SDL input becomes game input: scancodes to keys, window and finger positions to
 * drawable pixels, and held keys or stick axes to a movement direction. Most tests feed literal
 * values to static functions and compare the result, so they need no window or event loop.
 * DesktopStick is the exception: it keeps its direction between calls, so its test resets the
 * statics before and after use. The last test covers the parser for window size text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/input/DesktopStick.h"
#include "platform/base/Statics.h"
#include "platform/sdl/InputMapping.h"
#include "platform/sdl/WindowApp.h"

namespace clinic::test {
namespace {

using sdl::InputMapping;

// A failure is reported at these lines rather than at the caller's, so `what` is what tells the
// calls apart.
void ExpectVec(glm::vec2 actual, glm::vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

// SDL scancodes are USB HID usage numbers.
TEST(InputMappingTest, ScancodesMapByKeyPosition) {
  struct Case {
    int scancode;
    Key key;
  };
  // In HID order the digit 0 follows 9, so 39 is Alpha0 while 30 is Alpha1. The None rows probe
  // the edges of the mapped runs (3 is just below A, 57 just below F1, 70 just past F12) and
  // values no table index should reach, -1 and 1000.
  const Case cases[] = {
      {4, Key::A},       {5, Key::B},         {6, Key::C},          {22, Key::S},         {26, Key::W},
      {29, Key::Z},      {30, Key::Alpha1},   {38, Key::Alpha9},    {39, Key::Alpha0},    {40, Key::Return},
      {41, Key::Escape}, {42, Key::Backspace}, {43, Key::Tab},      {44, Key::Space},     {58, Key::F1},
      {69, Key::F12},    {79, Key::RightArrow}, {80, Key::LeftArrow}, {81, Key::DownArrow}, {82, Key::UpArrow},
      {224, Key::LeftControl}, {225, Key::LeftShift}, {228, Key::RightControl}, {229, Key::RightShift},
      {0, Key::None},    {3, Key::None},      {70, Key::None},      {57, Key::None},      {-1, Key::None},
      {1000, Key::None},
  };
  for (const Case& c : cases) EXPECT_EQ(InputMapping::KeyForScancode(c.scancode), c.key) << "scancode " << c.scancode;
}

TEST(InputMappingTest, PointerPositionsAreDrawablePixelsFromTheBottomLeft) {
  // A 540 × 960 window on a screen with twice the pixels.
  ExpectVec(InputMapping::PointerFromWindow({0, 0}, {540, 960}, {1080, 1920}), {0, 1920}, "top left");
  ExpectVec(InputMapping::PointerFromWindow({540, 960}, {540, 960}, {1080, 1920}), {1080, 0}, "bottom right");
  // Window y runs down and the result runs up: 960 - 200 = 760.
  ExpectVec(InputMapping::PointerFromWindow({100, 200}, {540, 960}, {540, 960}), {100, 760}, "one pixel per unit");
  // A zero window size must not be divided by; positions then count as pixels, and only y is
  // flipped: 200 - 20 = 180.
  ExpectVec(InputMapping::PointerFromWindow({10, 20}, {0, 0}, {300, 200}), {10, 180}, "no window size yet");
  // Finger positions are fractions of the window: 0.25 × 800 = 200 and (1 - 0.25) × 600 = 450.
  ExpectVec(InputMapping::PointerFromFinger({0.25f, 0.25f}, {800, 600}), {200, 450}, "finger");
  ExpectVec(InputMapping::PointerFromFinger({1, 1}, {800, 600}), {800, 0}, "finger at the corner");
}

TEST(InputMappingTest, DirectionKeysGiveFullLengthDirections) {
  struct Case {
    bool forward, back, left, right;
    glm::vec2 direction;
  };
  const float d = std::sqrt(0.5f);
  // Opposite keys cancel before the length is set to 1, so forward, back and left together give
  // plain left.
  const Case cases[] = {
      {false, false, false, false, {0, 0}}, {true, false, false, false, {0, 1}}, {false, true, false, false, {0, -1}},
      {false, false, true, false, {-1, 0}}, {false, false, false, true, {1, 0}},  {true, false, false, true, {d, d}},
      {false, true, true, false, {-d, -d}}, {true, true, false, false, {0, 0}},  {true, true, true, false, {-1, 0}},
      {true, true, true, true, {0, 0}},
  };
  for (const Case& c : cases) {
    ExpectVec(InputMapping::KeysDirection(c.forward, c.back, c.left, c.right), c.direction, "keys");
  }
}

TEST(InputMappingTest, StickHasADeadZoneAndPointsForwardWhenPushedUp) {
  const float zone = InputMapping::kStickDeadZone;
  // The cast truncates, so this lands on or just under the zone's edge.
  const auto edge = static_cast<int16_t>(zone * 32767.0f);
  ExpectVec(InputMapping::StickDirection(0, 0), {0, 0}, "centred");
  ExpectVec(InputMapping::StickDirection(edge, 0), {0, 0}, "inside the dead zone");
  // SDL's stick y is negative when pushed up, so the sign has to flip.
  ExpectVec(InputMapping::StickDirection(0, -32768), {0, 1}, "pushed up is forward");
  ExpectVec(InputMapping::StickDirection(32767, 0), {1, 0}, "right");
  ExpectVec(InputMapping::StickDirection(-32768, 32767), {-std::sqrt(0.5f), -std::sqrt(0.5f)}, "corner, cut to 1");
  // Halfway between the zone's edge and full tilt reads half.
  const auto half = static_cast<int16_t>((zone + 0.5f * (1.0f - zone)) * 32767.0f);
  ExpectVec(InputMapping::StickDirection(half, 0), {0.5f, 0}, "rescaled");

  ExpectVec(InputMapping::Steering({0, 0}, {0.3f, 0.4f}), {0.3f, 0.4f}, "stick alone");
  // The stick is dropped, not added, while a key gives a direction; a sum would read {1.3, 0.4}.
  ExpectVec(InputMapping::Steering({1, 0}, {0.3f, 0.4f}), {1, 0}, "keys win");
}

TEST(DesktopStickTest, KeepsDirectionsWithinTheUnitCircle) {
  Statics::ResetAll();
  EXPECT_FALSE(DesktopStick::Held());
  DesktopStick::SetDirection({0.3f, -0.4f});
  ExpectVec(DesktopStick::Direction(), {0.3f, -0.4f}, "short directions stay");
  EXPECT_TRUE(DesktopStick::Held());
  DesktopStick::SetDirection({3.0f, 4.0f});
  ExpectVec(DesktopStick::Direction(), {0.6f, 0.8f}, "cut to length 1");
  // NaN fails every comparison, so a plain length > 1 test would let it through; the finite y is
  // discarded with it.
  DesktopStick::SetDirection({std::numeric_limits<float>::quiet_NaN(), 1.0f});
  ExpectVec(DesktopStick::Direction(), {0, 0}, "NaN");
  // Scaling by the length would give infinity / infinity, which is NaN.
  DesktopStick::SetDirection({std::numeric_limits<float>::infinity(), 0.0f});
  ExpectVec(DesktopStick::Direction(), {0, 0}, "infinite");
  DesktopStick::SetDirection({0.0f, 1.0f});
  Statics::ResetAll();
  EXPECT_FALSE(DesktopStick::Held()) << "a test starts from rest";
}

TEST(WindowSizeTest, ParsesWidthByHeight) {
  struct Case {
    const char* text;
    bool ok;
    int width, height;
  };
  // Both sides must lie in 1 to 16384, and the whole text must match, so spaces or a third number
  // fail.
  const Case cases[] = {
      {"540x960", true, 540, 960}, {"1920X1080", true, 1920, 1080}, {"1x1", true, 1, 1},
      {"16384x16384", true, 16384, 16384}, {"0x100", false, 0, 0}, {"100x16385", false, 0, 0},
      {"100", false, 0, 0}, {"x100", false, 0, 0}, {"100x", false, 0, 0}, {"-5x100", false, 0, 0},
      {"10 x 10", false, 0, 0}, {"10x10x10", false, 0, 0}, {"axb", false, 0, 0}, {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    // -7 is no valid size, so finding it afterwards proves a failed parse left both outputs alone,
    // even for "100x", where the width alone is readable.
    int w = -7, h = -7;
    EXPECT_EQ(sdl::ParseWindowSize(c.text, w, h), c.ok) << c.text;
    EXPECT_EQ(w, c.ok ? c.width : -7) << c.text;
    EXPECT_EQ(h, c.ok ? c.height : -7) << c.text;
  }
}

}  // namespace
}  // namespace clinic::test
