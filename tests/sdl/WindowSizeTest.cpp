#include <gtest/gtest.h>

#include <glm/vec2.hpp>

#include "platform/sdl/Window.h"

namespace clinic::sdl {
namespace {

TEST(WindowSizeTest, TheDefaultWindowIsTheLargestPortraitThatFitsTheDisplay) {
  struct Case {
    glm::ivec2 display, window;
  };
  const Case cases[] = {
      {{1920, 1040}, {522, 928}},     // a desktop less its task bar: the height decides
      {{1920, 1080}, {540, 960}},
      {{2560, 1400}, {702, 1248}},
      {{1366, 728}, {360, 640}},
      {{1080, 1860}, {936, 1664}},    // a portrait screen
      {{1080, 2400}, {972, 1728}},    // a tall phone-like one: the width decides
      {{600, 2000}, {540, 960}},      // narrow and tall
      {{3840, 2120}, {1071, 1904}},
      {{7680, 4320}, {1080, 1920}},   // never larger than 1080 × 1920
      {{800, 480}, {270, 480}},       // never smaller than 270 × 480, even past the screen
      {{0, 0}, {270, 480}},
      {{-5, 900}, {270, 480}},
  };
  for (const Case& c : cases) {
    const glm::ivec2 size = Window::DefaultSize(c.display);
    EXPECT_EQ(size, c.window) << c.display.x << "x" << c.display.y;
    EXPECT_EQ(size.x * 16, size.y * 9) << "exactly 9:16 for " << c.display.x << "x" << c.display.y;
    if (size.x > 270) {
      EXPECT_LE(size.x, c.display.x * 0.9) << c.display.x << "x" << c.display.y;
      EXPECT_LE(size.y, c.display.y * 0.9) << c.display.x << "x" << c.display.y;
    }
  }
}

}  // namespace
}  // namespace clinic::sdl
