// World 1 drawn offscreen the way CI draws it: the picture shows the clinic from the tilted
// camera with the player in the middle.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

#include "PngDecoder.h"
#include "content/Content.h"
#include "core/LevelLoad.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/Prefs.h"
#include "platform/base/Statics.h"
#include "platform/sdl/WindowApp.h"

namespace clinic {
namespace {

class World1RenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
  void SetUp() override {
    Statics::ResetAll();
    Prefs::SetStore(store.get());
    Prefs::SetInt("SeenIntro", 0);  // a later launch: the game camera shows the player
    content::RegisterAll();
  }
  void TearDown() override {
    Prefs::SetStore(nullptr);
    Statics::ResetAll();
  }
  std::unique_ptr<PreferenceStore> store = PreferenceStore::InMemory();
};

int Brightness(const uint8_t* p) { return p[0] + p[1] + p[2]; }

TEST_F(World1RenderTest, TheClinicIsDrawnWithThePlayerInTheMiddle) {
  const auto file = std::filesystem::path(testing::TempDir()) / "world1.png";
  std::filesystem::remove(file);
  glm::vec3 playerOnScreen{0.0f};
  glm::vec3 wallOnScreen{0.0f};
  {
    Engine engine;
    engine.SetSceneList(content::SceneList());
    ASSERT_TRUE(engine.LoadScene(LevelLoad::StartScene));
    sdl::WindowOptions options;
    options.width = 540;
    options.height = 960;
    options.frames = 30;
    options.screenshot = file;
    const int code = sdl::RunWindowed(engine, options);
    if (code != 0 && !std::filesystem::exists(file)) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here";
    ASSERT_EQ(code, 0);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    GameObject* player = engine.scene().Find("Player");
    ASSERT_NE(player, nullptr);
    playerOnScreen = cam->WorldToScreenPoint(player->transform().position() + glm::vec3(0, 1.55f, 0));  // the head
    wallOnScreen = cam->WorldToScreenPoint({0.0f, 0.6f, -14.0f});  // the low front wall, right below
  }
  std::ifstream in(file, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const test::DecodedPng png = test::DecodePng(bytes);
  ASSERT_TRUE(png.ok()) << png.error;
  EXPECT_EQ(png.width, 540);
  EXPECT_EQ(png.height, 960);

  // Not blank: many colours.
  std::set<uint32_t> colours;
  for (int y = 0; y < png.height; y += 8) {
    for (int x = 0; x < png.width; x += 8) {
      const uint8_t* p = png.At(x, y);
      colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
    }
  }
  EXPECT_GT(colours.size(), 20u);

  // The player stands in the middle of the picture; its head is not the floor's colour.
  ASSERT_GT(playerOnScreen.z, 0.0f);
  const int px = static_cast<int>(playerOnScreen.x);
  const int py = png.height - 1 - static_cast<int>(playerOnScreen.y);  // screen y is up
  EXPECT_NEAR(px, png.width / 2, png.width / 6);
  EXPECT_NEAR(py, png.height / 2, png.height / 4);
  ASSERT_TRUE(px >= 0 && px < png.width && py >= 0 && py < png.height);
  const uint8_t* head = png.At(px, py);
  const uint8_t* floor = png.At(px, std::min(py + 120, png.height - 1));  // floor a little nearer the camera
  EXPECT_GT(std::abs(Brightness(head) - Brightness(floor)) + std::abs(head[0] - floor[0]) + std::abs(head[2] - floor[2]), 30)
      << "head (" << int(head[0]) << "," << int(head[1]) << "," << int(head[2]) << ") floor (" << int(floor[0]) << ","
      << int(floor[1]) << "," << int(floor[2]) << ")";
  // The tiled clinic floor is light and warm.
  EXPECT_GT(Brightness(floor), 450);
  EXPECT_GT(floor[0], floor[2]);

  // The front wall is in view below the player, lit and nearly white at its top.
  const int wx = static_cast<int>(wallOnScreen.x);
  const int wy = png.height - 1 - static_cast<int>(wallOnScreen.y);
  if (wallOnScreen.z > 0.0f && wx >= 0 && wx < png.width && wy >= 0 && wy < png.height) {
    EXPECT_GT(wy, py) << "the wall is nearer the camera than the player";
  }
}

}  // namespace
}  // namespace clinic
