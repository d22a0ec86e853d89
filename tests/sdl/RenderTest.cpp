#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <cmath>
#include <utility>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/AssetRegistry.h"
#include "platform/render/Camera.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/CanvasGroup.h"
#include "platform/scene/Engine.h"
#include "platform/interface/EventSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/interface/Image.h"
#include "platform/render/ImageLibrary.h"
#include "platform/input/Input.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/base/Maths.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/interface/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/base/Statics.h"
#include "platform/interface/Text.h"
#include "platform/render/TrailRenderer.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Window.h"
#include "platform/sdl/WindowApp.h"
#include "sdl/PngDecoder.h"

namespace clinic::test {
namespace {

struct Rgb {
  int r, g, b;
  int Sum() const { return r + g + b; }
};

// Draws small scenes into a real GL context with no display (SDL's offscreen driver, Mesa's
// software renderer on CI). Where the machine has no such context the tests say so and skip.
class OffscreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

  void SetUp() override {
    Statics::ResetAll();
    engine_ = std::make_unique<Engine>();
  }

  void TearDown() override {
    renderer_.reset();
    window_.reset();
    engine_.reset();
    Statics::ResetAll();
  }

  Scene& scene() { return engine_->scene(); }
  Engine& engine() { return *engine_; }

  // Opens a width × height offscreen window with its renderer; false (the test skips) when
  // there is no OpenGL 3.3 context to be had.
  bool OpenWindow(int width, int height, std::string& why) {
    sdl::Window::Options options;
    options.width = width;
    options.height = height;
    options.gamepads = false;
    window_ = sdl::Window::Open(options, why);
    if (!window_) return false;
    renderer_ = sdl::Renderer::Create(sdl::Renderer::Options{}, why);
    // With a context, a renderer that cannot be made (a shader that does not compile) is a
    // fault, not a missing feature of the machine.
    if (!renderer_) ADD_FAILURE() << why;
    return renderer_ != nullptr;
  }

  // One engine frame at the window's size, drawn and read back.
  void DrawFrame() {
    const glm::ivec2 size = window_->drawableSize();
    engine_->Subsystem<Input>().Resize(size.x, size.y);
    engine_->Frame(1.0 / 60.0);
    renderer_->Render(*engine_, size.x, size.y);
    sdl::Renderer::ReadPixels(size.x, size.y, pixels_);
    EXPECT_EQ(sdl::Renderer::TakeGlErrors(), 0);
    width_ = size.x;
    height_ = size.y;
  }

  // The pixel at screen position (x, y), origin bottom left as the game counts.
  Rgb Pixel(int x, int y) const {
    const size_t at = (static_cast<size_t>(height_ - 1 - y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return Rgb{pixels_[at], pixels_[at + 1], pixels_[at + 2]};
  }

  GameObject& Shape(const char* name, PrimitiveShape shape, glm::vec3 position, glm::vec3 size, glm::vec4 color) {
    GameObject& o = scene().CreateObject(name);
    o.transform().SetPosition(position);
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.shape = shape;
    r.size = size;
    r.SetColor(color);
    return o;
  }

  void AddCamera(glm::vec3 position, glm::vec3 target) {
    GameObject& camera = scene().CreateObject("Camera");
    camera.transform().SetPosition(position);
    camera.transform().LookAt(target);
    camera.AddComponent<Camera>();
  }

  // A canvas at `order`, scaled 1:1 on a screen whose shorter side is 240 pixels.
  GameObject& AddCanvas(const char* name, int order) {
    GameObject& o = scene().CreateObject(name);
    Canvas& canvas = o.AddComponent<Canvas>();
    canvas.referenceResolution = {240.0f, 240.0f};
    canvas.sortingOrder = order;
    return o;
  }

  // A widget of `size` units whose bottom-left corner is at `corner` (units from the
  // canvas's bottom left).
  GameObject& AddWidget(const char* name, GameObject& parent, glm::vec2 corner, glm::vec2 size) {
    GameObject& o = scene().CreateObject(name, &parent.transform());
    o.AddComponent<RectTransform>().Set({0, 0}, {0, 0}, {0, 0}, corner, size);
    return o;
  }

  Image& AddImage(const char* name, GameObject& parent, glm::vec2 corner, glm::vec2 size, glm::vec4 color) {
    Image& image = AddWidget(name, parent, corner, size).AddComponent<Image>();
    image.color = color;
    return image;
  }

  std::unique_ptr<Engine> engine_;
  std::unique_ptr<sdl::Window> window_;
  std::unique_ptr<sdl::Renderer> renderer_;
  std::vector<uint8_t> pixels_;
  int width_ = 0, height_ = 0;
};

// The whole path the game takes: RunWindowed steps the engine, draws the frame, writes the
// PNG. The picture must agree with the camera's own projection (left is left: the world is
// left-handed), show the sunlit tops of the cubes (faces wound the right way round), and a
// shadow on the floor where the sun is blocked.
TEST_F(OffscreenTest, RunWindowedSavesTheSceneAsTheCameraSeesIt) {
  std::string why;
  if (!OpenWindow(32, 32, why)) GTEST_SKIP() << "no offscreen OpenGL 3.3 context: " << why;
  renderer_.reset();
  window_.reset();

  scene().BeginBuild();
  Shape("Floor", PrimitiveShape::Box, {0, -0.5f, 0}, {20, 1, 20}, {0.8f, 0.8f, 0.8f, 1});
  Shape("Red", PrimitiveShape::Box, {-1.5f, 0.5f, 0}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1});
  Shape("Blue", PrimitiveShape::Box, {1.5f, 0.5f, 0}, {1, 1, 1}, {0.1f, 0.1f, 0.9f, 1});
  AddCamera({0, 6, -8}, {0, 0, 0});
  GameObject& sun = scene().CreateObject("Sun");
  sun.transform().SetRotation(Maths::Euler({40, 90, 0}));  // from the west (-x), 40° up
  sun.AddComponent<Light>();
  scene().EndBuild();

  const auto file = std::filesystem::path(testing::TempDir()) / "offscreen-scene.png";
  std::filesystem::remove(file);
  sdl::WindowOptions options;
  options.width = 320;  // landscape: the view fills the window whatever its shape
  options.height = 240;
  options.frames = 3;
  options.screenshot = file;
  ASSERT_EQ(sdl::RunWindowed(engine(), options), 0);
  EXPECT_TRUE(engine().quitting());

  std::ifstream in(file, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const DecodedPng png = DecodePng(bytes);
  ASSERT_TRUE(png.ok()) << png.error;
  ASSERT_EQ(png.width, 320);
  ASSERT_EQ(png.height, 240);
  ASSERT_EQ(Input::screenWidth(), 320) << "the game saw the window's size";

  const Camera& camera = *Camera::main();
  const auto at = [&](glm::vec3 world) {
    const glm::vec3 s = camera.WorldToScreenPoint(world);
    const uint8_t* p = png.At(static_cast<int>(s.x), png.height - 1 - static_cast<int>(s.y));
    return Rgb{p[0], p[1], p[2]};
  };
  const Rgb redTop = at({-1.5f, 1.0f, 0.0f});
  const Rgb blueTop = at({1.5f, 1.0f, 0.0f});
  EXPECT_GT(redTop.r, 2 * redTop.g);
  EXPECT_GT(redTop.r, 2 * redTop.b);
  EXPECT_GT(blueTop.b, 2 * blueTop.r);
  EXPECT_GT(blueTop.b, 2 * blueTop.g);
  // Sunlit from 40° up: 0.35 ambient + 0.65 × sin 40° ≈ 0.77 of the colour; a face seen
  // from behind would be the cube's inside, at ambient only.
  EXPECT_GT(redTop.r, 140);
  EXPECT_GT(blueTop.b, 140);

  const Rgb shaded = at({-0.4f, 0.0f, 0.0f});  // east of the red cube
  const Rgb open = at({-0.4f, 0.0f, -2.0f});   // in front of it, in the sun
  EXPECT_LT(shaded.Sum() * 4, open.Sum() * 3) << "shadow " << shaded.Sum() << " vs sunlit " << open.Sum();

  const uint8_t* sky = png.At(png.width / 2, 0);
  EXPECT_GT(sky[2], sky[0]) << "sky above the floor";
  std::set<uint32_t> colours;
  for (size_t i = 0; i < png.rgba.size(); i += 4) {
    colours.insert(uint32_t{png.rgba[i]} << 16 | uint32_t{png.rgba[i + 1]} << 8 | png.rgba[i + 2]);
  }
  EXPECT_GT(colours.size(), 20u) << "a scene, not a blank";
}

// Repeated shapes are drawn one call per shape; hidden ones are not drawn at all.
TEST_F(OffscreenTest, ShapesAreBatchedByKindAndHiddenOnesSkipped) {
  std::string why;
  if (!OpenWindow(64, 64, why)) GTEST_SKIP() << "no offscreen OpenGL 3.3 context: " << why;
  scene().BeginBuild();
  for (int i = 0; i < 30; ++i) Shape("Box", PrimitiveShape::Box, {i % 6, 0, i / 6}, {0.5f, 0.5f, 0.5f}, {1, 1, 1, 1});
  for (int i = 0; i < 5; ++i) Shape("Ball", PrimitiveShape::Sphere, {i, 1, 0}, {0.5f, 0.5f, 0.5f}, {1, 0, 0, 1});
  Shape("Capsule", PrimitiveShape::Capsule, {0, 1, 2}, {0.5f, 2, 0.5f}, {0, 1, 0, 1});  // 3 parts
  Shape("Patch", PrimitiveShape::Plane, {0, 0, 0}, {10, 0, 10}, {0, 0, 1, 1})
      .GetComponent<MeshRenderer>()->castShadows = false;
  Shape("Glass", PrimitiveShape::Box, {0, 2, 0}, {1, 1, 1}, {1, 1, 1, 0.5f});  // see-through: no shadow
  Shape("Gone", PrimitiveShape::Box, {0, 0, 0}, {1, 1, 1}, {1, 1, 1, 0});
  Shape("Off", PrimitiveShape::Box, {0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1}).GetComponent<MeshRenderer>()->SetEnabled(false);
  Shape("Inactive", PrimitiveShape::Cone, {0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1}).SetActive(false);
  AddCamera({3, 8, -6}, {3, 0, 2});
  scene().CreateObject("Sun").AddComponent<Light>().transform().SetRotation(Maths::Euler({60, 20, 0}));
  scene().EndBuild();

  DrawFrame();
  const sdl::Renderer::Stats stats = renderer_->stats();
  EXPECT_EQ(stats.shapes, 30 + 5 + 3 + 1 + 1);
  EXPECT_EQ(stats.shadowCasters, 30 + 5 + 3);
  // Shadow map: boxes, cylinders, spheres. View: boxes, cylinders, spheres, planes, then the
  // see-through box.
  EXPECT_EQ(stats.drawCalls, 3 + 5);

  scene().Find("Glass")->SetActive(false);
  DrawFrame();
  EXPECT_EQ(renderer_->stats().shapes, 30 + 5 + 3 + 1);
  EXPECT_EQ(renderer_->stats().drawCalls, 3 + 4);
}

// Lines, trails and particles are drawn over the shapes, each kind in one call.
TEST_F(OffscreenTest, LinesTrailsAndParticlesAreDrawn) {
  std::string why;
  if (!OpenWindow(160, 120, why)) GTEST_SKIP() << "no offscreen OpenGL 3.3 context: " << why;
  scene().BeginBuild();
  Shape("Floor", PrimitiveShape::Box, {0, -0.5f, 0}, {20, 1, 20}, {0.2f, 0.2f, 0.2f, 1});
  LineRenderer& line = scene().CreateObject("Line").AddComponent<LineRenderer>();
  line.color = {1, 0, 1, 1};
  line.SetPositions({{-2, 0.05f, 0}, {0, 0.05f, 0}, {2, 0.05f, 0}});
  GameObject& runner = scene().CreateObject("Runner");
  TrailRenderer& trail = runner.AddComponent<TrailRenderer>();
  trail.time = 10.0f;
  ParticleSystem& puff = scene().CreateObject("Puff").AddComponent<ParticleSystem>();
  puff.loop = true;
  puff.emissionRate = 20.0f;
  AddCamera({0, 5, -5}, {0, 0, 0});
  scene().EndBuild();
  puff.Play();

  for (int i = 0; i < 4; ++i) {
    runner.transform().SetPosition({static_cast<float>(i), 0.1f, 2.0f});
    DrawFrame();
  }
  const sdl::Renderer::Stats stats = renderer_->stats();
  EXPECT_EQ(stats.lineSegments, 2 + 3);
  EXPECT_EQ(stats.particles, 20);
  EXPECT_EQ(stats.drawCalls, 1 + 2) << "the floor, then all lines at once, then all particles";

  const glm::vec3 mid = Camera::main()->WorldToScreenPoint({-1, 0.05f, 0});
  bool magenta = false;
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      const Rgb p = Pixel(static_cast<int>(mid.x) + dx, static_cast<int>(mid.y) + dy);
      magenta = magenta || (p.r > 200 && p.b > 200 && p.g < 80);
    }
  }
  EXPECT_TRUE(magenta) << "the line where the camera puts it";
}

// Canvases stack by sortingOrder, then by when they were enabled; filled images show their
// fill; canvas groups fade whole branches; labels are set once per text.
TEST_F(OffscreenTest, InterfaceDrawsCanvasesInOrderOverTheView) {
  std::string why;
  if (!OpenWindow(320, 240, why)) GTEST_SKIP() << "no offscreen OpenGL 3.3 context: " << why;
  const glm::vec4 red{1, 0, 0, 1}, blue{0, 0, 1, 1}, yellow{1, 1, 0, 1}, green{0, 1, 0, 1};
  scene().BeginBuild();
  GameObject& top = AddCanvas("Top", 5);  // enabled first, yet on top by its order
  AddImage("Red", top, {20, 20}, {40, 40}, red);
  GameObject& back = AddCanvas("Back", 0);
  AddImage("Blue", back, {0, 0}, {160, 240}, blue);
  GameObject& later = AddCanvas("Later", 0);  // same order, enabled later: over Back
  AddImage("Yellow", later, {100, 20}, {40, 40}, yellow);
  Image& bar = AddImage("Bar", later, {200, 200}, {100, 20}, green);
  bar.type = Image::Type::Filled;
  bar.fillMethod = Image::FillMethod::Horizontal;
  bar.SetFillAmount(0.25f);
  GameObject& faded = AddWidget("Faded", later, {0, 0}, {320, 240});
  faded.AddComponent<CanvasGroup>().alpha = 0.0f;
  AddImage("Hidden", faded, {100, 100}, {50, 50}, {1, 0, 1, 1});
  Text& label = AddWidget("Label", later, {170, 60}, {140, 60}).AddComponent<Text>();
  label.text = "Hello";
  label.fontSize = 30;
  label.color = {1, 1, 1, 1};
  scene().EndBuild();

  DrawFrame();
  const Rgb sky = Pixel(300, 10);
  EXPECT_GT(sky.b, sky.r) << "no camera: the sky behind the interface";
  const Rgb r = Pixel(40, 40), b = Pixel(80, 150), y = Pixel(120, 40);
  EXPECT_TRUE(r.r > 200 && r.g < 50 && r.b < 50) << "the high-order canvas on top";
  EXPECT_TRUE(b.b > 200 && b.r < 50) << "the back canvas";
  EXPECT_TRUE(y.r > 200 && y.g > 200 && y.b < 50) << "the later canvas over the earlier one";
  const Rgb filled = Pixel(210, 210), empty = Pixel(260, 210);
  EXPECT_TRUE(filled.g > 200 && filled.r < 50) << "the filled quarter";
  EXPECT_FALSE(empty.g > 200 && empty.r < 50) << "the rest of the bar";
  EXPECT_GT(Pixel(125, 125).b, 200) << "an invisible group draws nothing over the blue";

  int bright = 0;
  for (int py = 60; py < 120; ++py) {
    for (int px = 170; px < 310; ++px) bright += Pixel(px, py).Sum() > 600 ? 1 : 0;
  }
  EXPECT_GT(bright, 20) << "the label's glyphs";
  EXPECT_LT(bright, 140 * 60 / 2) << "glyphs, not a filled box";

  sdl::Renderer::Stats stats = renderer_->stats();
  EXPECT_EQ(stats.canvases, 3);
  EXPECT_EQ(stats.images, 4);  // not the one in the invisible group
  EXPECT_EQ(stats.texts, 1);
  const uint64_t rendered = stats.textRenders;
  label.color = {1, 0.5f, 0, 1};
  DrawFrame();
  EXPECT_EQ(renderer_->stats().textRenders, rendered) << "a colour change reuses the picture";
  label.text = "Hello!";
  DrawFrame();
  EXPECT_EQ(renderer_->stats().textRenders, rendered + 1) << "a new text is set once";
  DrawFrame();
  EXPECT_EQ(renderer_->stats().textRenders, rendered + 1);

  top.GetComponent<Canvas>()->SetEnabled(false);
  DrawFrame();
  EXPECT_EQ(renderer_->stats().canvases, 2);
  const Rgb under = Pixel(40, 40);
  EXPECT_TRUE(under.b > 200 && under.r < 50) << "a disabled canvas is not drawn";
}

// A widget turned about z is drawn turned about its pivot: a flat bar turned a quarter
// stands upright over its pivot; a bar turned on a world panel likewise.
TEST_F(OffscreenTest, TurnedImagesAreDrawnTurnedAboutTheirPivot) {
  std::string why;
  if (!OpenWindow(320, 240, why)) GTEST_SKIP() << "no offscreen OpenGL 3.3 context: " << why;
  scene().BeginBuild();
  GameObject& canvas = AddCanvas("Canvas", 0);
  Image& upright = AddImage("Upright", canvas, {40, 115}, {100, 10}, {1, 0, 0, 1});
  upright.rectTransform()->pivot = {0.5f, 0.5f};
  upright.rectTransform()->anchoredPosition = {90, 120};
  upright.transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  Image& flat = AddImage("Flat", canvas, {200, 115}, {100, 10}, {0, 1, 0, 1});
  flat.rectTransform()->pivot = {0.0f, 0.5f};
  flat.rectTransform()->anchoredPosition = {200, 120};
  flat.transform().SetLocalRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 0, 1)));
  scene().EndBuild();

  DrawFrame();
  const auto red = [&](int x, int y) { const Rgb p = Pixel(x, y); return p.r > 200 && p.g < 60; };
  const auto green = [&](int x, int y) { const Rgb p = Pixel(x, y); return p.g > 200 && p.r < 60; };
  EXPECT_TRUE(red(90, 120) && red(90, 160) && red(90, 80)) << "upright through the pivot";
  EXPECT_FALSE(red(130, 120)) << "no longer lying flat";
  EXPECT_FALSE(red(50, 120));
  // Turned clockwise about its left end: it hangs down from there.
  EXPECT_TRUE(green(200, 110) && green(200, 40)) << "hanging below the pivot";
  EXPECT_FALSE(green(200, 160));
  EXPECT_FALSE(green(260, 120));
}

// Only a widget's turn against its canvas counts: the widgets of a world panel on a node
// turned right round (a label on a figure walking the other way) are drawn as laid out.
TEST_F(OffscreenTest, WidgetsOfATurnedWorldPanelAreNotTurnedWithIt) {
  std::string why;
  if (!OpenWindow(320, 240, why)) GTEST_SKIP() << "no offscreen OpenGL 3.3 context: " << why;
  scene().BeginBuild();
  AddCamera({0, 1.5f, -4}, {0, 1.5f, 0});
  GameObject& label = scene().CreateObject("Label");
  label.transform().SetPosition({0, 1.5f, 0});
  label.transform().SetRotation(Maths::Euler({0, 180, 0}));
  Canvas& canvas = label.AddComponent<Canvas>();
  canvas.renderMode = Canvas::RenderMode::WorldSpace;
  canvas.worldScale = 0.01f;
  canvas.canvasSize = {120, 80};
  GameObject& corner = scene().CreateObject("Corner", &label.transform());
  corner.AddComponent<RectTransform>().Set({0, 0}, {0, 0}, {0, 0}, {60, 40}, {60, 40});  // the top-right quarter
  corner.AddComponent<Image>().color = {1, 0, 1, 1};
  scene().EndBuild();

  DrawFrame();
  const Camera& camera = *Camera::main();
  const auto magenta = [&](glm::vec2 canvasPoint) {
    const glm::vec3 at = camera.WorldToScreenPoint(canvas.CanvasToWorldPoint(canvasPoint, &camera));
    const Rgb c = Pixel(static_cast<int>(at.x), static_cast<int>(at.y));
    return c.r > 220 && c.b > 220 && c.g < 40;
  };
  EXPECT_TRUE(magenta({90, 60})) << "the top-right quarter";
  EXPECT_FALSE(magenta({30, 20})) << "not swung round to the bottom left";
}

// An orthographic camera draws things the same size at any distance.
TEST_F(OffscreenTest, AnOrthographicCameraDrawsNearAndFarAlike) {
  std::string why;
  if (!OpenWindow(200, 100, why)) GTEST_SKIP() << "no offscreen OpenGL 3.3 context: " << why;
  scene().BeginBuild();
  Shape("Near", PrimitiveShape::Box, {-2.5f, 0, 5}, {2, 2, 2}, {1, 0, 0, 1});
  Shape("Far", PrimitiveShape::Box, {2.5f, 0, 40}, {2, 2, 2}, {0, 0, 1, 1});
  GameObject& camera = scene().CreateObject("Camera");
  Camera& view = camera.AddComponent<Camera>();
  view.orthographic = true;
  view.orthographicSize = 2.5f;  // 5 units high, 10 across
  scene().EndBuild();

  DrawFrame();
  // Widths in pixels of each box along the middle row: 2 units of 10 across 200 pixels.
  const auto width = [&](auto&& is) {
    int n = 0;
    for (int x = 0; x < 200; ++x) n += is(Pixel(x, 50)) ? 1 : 0;
    return n;
  };
  const int near = width([](const Rgb& p) { return p.r > 100 && p.b < 60; });
  const int far = width([](const Rgb& p) { return p.b > 100 && p.r < 60 && p.g < 60; });
  EXPECT_NEAR(near, 40, 3);
  EXPECT_NEAR(far, 40, 3);
}

// An outlined label keeps a dark rim around its bright glyphs over a mid-grey ground; the
// same label without one draws nothing dark. A wrapping label breaks to its rectangle's
// width and stands taller than one line.
TEST_F(OffscreenTest, TextsDrawTheirOutlineAndWrapToTheirRectangle) {
  std::string why;
  if (!OpenWindow(320, 240, why)) GTEST_SKIP() << "no offscreen OpenGL 3.3 context: " << why;
  scene().BeginBuild();
  GameObject& canvas = AddCanvas("Canvas", 0);
  AddImage("Ground", canvas, {0, 0}, {320, 240}, {0.5f, 0.5f, 0.5f, 1});
  const auto label = [&](const char* name, glm::vec2 corner, glm::vec2 size, const char* words) -> Text& {
    Text& t = AddWidget(name, canvas, corner, size).AddComponent<Text>();
    t.text = words;
    t.fontSize = 30;
    t.color = {1, 1, 1, 1};
    return t;
  };
  Text& outlined = label("Outlined", {10, 170}, {140, 60}, "Ab8");
  outlined.outlineColor = {0, 0, 0, 1};
  outlined.outlineWidth = 3.0f;
  label("Plain", {170, 170}, {140, 60}, "Ab8");
  Text& wrapped = label("Wrapped", {10, 10}, {100, 150}, "one two three");
  wrapped.wrap = true;
  label("Long", {140, 60}, {180, 50}, "one two three");
  scene().EndBuild();

  DrawFrame();
  const auto count = [&](int x0, int y0, int x1, int y1, auto&& test) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += test(Pixel(x, y)) ? 1 : 0;
    }
    return n;
  };
  const auto dark = [](Rgb p) { return p.Sum() < 120; };
  const auto bright = [](Rgb p) { return p.Sum() > 690; };
  EXPECT_GT(count(10, 170, 150, 230, bright), 20) << "the outlined glyphs themselves";
  EXPECT_GT(count(10, 170, 150, 230, dark), 60) << "the rim";
  EXPECT_GT(count(170, 170, 310, 230, bright), 20);
  EXPECT_EQ(count(170, 170, 310, 230, dark), 0) << "no rim without an outline";
  EXPECT_EQ(renderer_->stats().texts, 4) << "an outlined label counts once";

  // The rows with bright pixels: the wrapped label spans three lines, the long one one.
  const auto rows = [&](int x0, int x1, int y0, int y1) {
    int lowest = y1, highest = y0 - 1;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        if (bright(Pixel(x, y))) {
          lowest = std::min(lowest, y);
          highest = std::max(highest, y);
        }
      }
    }
    return highest - lowest + 1;
  };
  const int tall = rows(0, 115, 0, 165), flat = rows(125, 320, 50, 115);
  EXPECT_GT(flat, 10);
  EXPECT_GT(tall, 2 * flat) << "broken into lines " << tall << " vs " << flat;
  int widest = 0;
  for (int y = 10; y < 160; ++y) {
    for (int x = 0; x < 125; ++x) {  // the long label starts further right
      if (bright(Pixel(x, y))) widest = std::max(widest, x);
    }
  }
  EXPECT_LT(widest, 112) << "no line runs past the rectangle";
}

// ---------------------------------------------------------------- pictures

// A 2 × 2 picture: red top left, green top right, blue bottom left, white bottom right.
void RegisterQuarters(const char* name) {
  const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  ASSERT_TRUE(ImageLibrary::Instance().Set(name, 2, 2, rgba));
}

Sprite& AddSprite(const char* name, const char* image, glm::vec4 tint = glm::vec4(1.0f)) {
  Sprite& sprite = AssetRegistry::Instance().Add<Sprite>(name);
  sprite.image = image;
  sprite.color = tint;
  return sprite;
}

bool Near(Rgb p, int r, int g, int b, int tolerance = 12) {
  return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

std::string Show(Rgb p) { return "(" + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + ")"; }

// Images with a sprite show its picture the right way up, tinted by both colours, and
// only where their fill has reached; an unknown picture is a flat rectangle.
TEST_F(OffscreenTest, TexturedImagesShowTheirPictureCutByTheirFill) {
  std::string why;
  if (!OpenWindow(320, 240, why)) GTEST_SKIP() << "no offscreen OpenGL 3.3 context: " << why;
  RegisterQuarters("quarters");
  Sprite& plain = AddSprite("Plain", "quarters");
  Sprite& tinted = AddSprite("Tinted", "quarters", {1, 1, 0.5f, 1});
  Sprite& unknown = AddSprite("Unknown", "no such picture");
  scene().BeginBuild();
  GameObject& canvas = AddCanvas("Canvas", 0);
  AddImage("Plain", canvas, {10, 10}, {80, 80}, {1, 1, 1, 1}).sprite = Ref<const Sprite>(&plain);
  AddImage("Tinted", canvas, {100, 10}, {80, 80}, {0.5f, 1, 1, 1}).sprite = Ref<const Sprite>(&tinted);
  Image& half = AddImage("Half", canvas, {190, 10}, {80, 80}, {1, 1, 1, 1});
  half.sprite = Ref<const Sprite>(&plain);
  half.type = Image::Type::Filled;
  half.fillMethod = Image::FillMethod::Horizontal;
  half.SetFillAmount(0.5f);
  Image& quarter = AddImage("Quarter", canvas, {10, 100}, {80, 80}, {1, 1, 1, 1});
  quarter.sprite = Ref<const Sprite>(&plain);
  quarter.type = Image::Type::Filled;
  quarter.fillMethod = Image::FillMethod::Radial360;  // from the bottom, clockwise
  quarter.SetFillAmount(0.25f);
  AddImage("Flat", canvas, {100, 100}, {80, 80}, {1, 0.5f, 0, 1}).sprite = Ref<const Sprite>(&unknown);
  scene().EndBuild();

  DrawFrame();
  // Quarter points of an image whose bottom-left corner is at (x, y), 80 pixels a side.
  const auto at = [&](int x, int y, int qx, int qy) { return Pixel(x + 20 + 40 * qx, y + 20 + 40 * qy); };
  EXPECT_TRUE(Near(at(10, 10, 0, 1), 255, 0, 0)) << "top left red " << Show(at(10, 10, 0, 1));
  EXPECT_TRUE(Near(at(10, 10, 1, 1), 0, 255, 0)) << "top right green " << Show(at(10, 10, 1, 1));
  EXPECT_TRUE(Near(at(10, 10, 0, 0), 0, 0, 255)) << "bottom left blue " << Show(at(10, 10, 0, 0));
  EXPECT_TRUE(Near(at(10, 10, 1, 0), 255, 255, 255)) << "bottom right white " << Show(at(10, 10, 1, 0));
  EXPECT_TRUE(Near(at(100, 10, 1, 0), 128, 255, 128)) << "white × both tints " << Show(at(100, 10, 1, 0));
  EXPECT_TRUE(Near(at(100, 10, 0, 1), 128, 0, 0)) << "red × both tints " << Show(at(100, 10, 0, 1));

  const Rgb sky = Pixel(300, 230);
  EXPECT_TRUE(Near(at(190, 10, 0, 1), 255, 0, 0)) << "the filled left half keeps its picture";
  EXPECT_TRUE(Near(at(190, 10, 0, 0), 0, 0, 255));
  EXPECT_TRUE(Near(at(190, 10, 1, 1), sky.r, sky.g, sky.b, 3)) << "the right half is cut " << Show(at(190, 10, 1, 1));
  EXPECT_TRUE(Near(at(10, 100, 0, 0), 0, 0, 255)) << "the first quarter round from the bottom is bottom left";
  for (const auto& [qx, qy] : {std::pair{0, 1}, std::pair{1, 1}, std::pair{1, 0}}) {
    EXPECT_TRUE(Near(at(10, 100, qx, qy), sky.r, sky.g, sky.b, 3)) << "not yet reached: " << qx << "," << qy;
  }
  EXPECT_TRUE(Near(at(100, 100, 0, 1), 255, 128, 0)) << "an unknown picture is flat " << Show(at(100, 100, 0, 1));

  const sdl::Renderer::Stats stats = renderer_->stats();
  EXPECT_EQ(stats.images, 5);
  EXPECT_EQ(stats.drawCalls, 2) << "four with one picture, then the flat one";
  EXPECT_EQ(stats.imageUploads, 1u);

  // A changed picture is sent again, once.
  const std::vector<uint8_t> black(16, 0);
  for (size_t i = 3; i < 16; i += 4) const_cast<uint8_t&>(black[i]) = 255;
  ASSERT_TRUE(ImageLibrary::Instance().Set("quarters", 2, 2, black));
  DrawFrame();
  DrawFrame();
  EXPECT_EQ(renderer_->stats().imageUploads, 2u);
  EXPECT_TRUE(Near(at(10, 10, 1, 1), 0, 0, 0)) << Show(at(10, 10, 1, 1));
}

// A world-space label stands where the camera projects its position, faces the camera,
// is never under the pointer, and is hidden by a wall in front of it.
TEST_F(OffscreenTest, WorldLabelsStandInTheViewBehindWhatIsInFront) {
  std::string why;
  if (!OpenWindow(320, 240, why)) GTEST_SKIP() << "no offscreen OpenGL 3.3 context: " << why;
  scene().BeginBuild();
  Shape("Floor", PrimitiveShape::Box, {0, -0.5f, 0}, {20, 1, 20}, {0.3f, 0.3f, 0.3f, 1});
  AddCamera({2, 3, -6}, {0, 1, 0});
  GameObject& label = scene().CreateObject("Label");
  label.transform().SetPosition({0, 1.5f, 0});
  Canvas& canvas = label.AddComponent<Canvas>();
  canvas.renderMode = Canvas::RenderMode::WorldSpace;
  canvas.worldScale = 0.01f;
  canvas.canvasSize = {120, 80};
  GameObject& panel = scene().CreateObject("Panel", &label.transform());
  panel.AddComponent<RectTransform>().Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  panel.AddComponent<Image>().color = {1, 0, 1, 1};
  Text& text = AddWidget("Text", panel, {0, 0}, {120, 30}).AddComponent<Text>();
  text.text = "Hi";
  text.fontSize = 28;
  GameObject& wall = Shape("Wall", PrimitiveShape::Box, {1.0f, 1.5f, -3}, {0.3f, 3, 0.2f}, {0.1f, 0.8f, 0.1f, 1});
  wall.SetActive(false);
  scene().EndBuild();

  DrawFrame();
  const Camera& camera = *Camera::main();
  const auto screen = [&](glm::vec2 canvasPoint) {
    const glm::vec3 s = camera.WorldToScreenPoint(canvas.CanvasToWorldPoint(canvasPoint, &camera));
    return glm::ivec2(static_cast<int>(s.x), static_cast<int>(s.y));
  };
  const auto magenta = [&](glm::ivec2 p) {
    const Rgb c = Pixel(p.x, p.y);
    return c.r > 220 && c.b > 220 && c.g < 40;
  };
  const glm::ivec2 centre = screen({60, 55});
  const glm::vec3 node = camera.WorldToScreenPoint({0, 1.5f, 0});
  EXPECT_NEAR(centre.x, node.x, 1.0f) << "the panel's centre is its node";
  EXPECT_TRUE(magenta(centre)) << Show(Pixel(centre.x, centre.y));
  EXPECT_TRUE(magenta(screen({8, 72}))) << "top left, square to the view";
  EXPECT_TRUE(magenta(screen({112, 72}))) << "top right";
  EXPECT_FALSE(magenta(screen({140, 40}))) << "beside the panel";
  EXPECT_FALSE(magenta(screen({60, 100}))) << "above the panel";
  int white = 0;
  const glm::ivec2 a = screen({0, 0}), b = screen({120, 30});
  for (int y = std::min(a.y, b.y); y <= std::max(a.y, b.y); ++y) {
    for (int x = std::min(a.x, b.x); x <= std::max(a.x, b.x); ++x) white += Pixel(x, y).Sum() > 690 ? 1 : 0;
  }
  EXPECT_GT(white, 5) << "the label's text on the panel";
  sdl::Renderer::Stats stats = renderer_->stats();
  EXPECT_EQ(stats.worldCanvases, 1);
  EXPECT_EQ(stats.worldWidgets, 2);
  EXPECT_EQ(stats.canvases, 0) << "not drawn over the screen";
  EXPECT_FALSE(EventSystem::IsPointerOverUI(glm::vec2(centre))) << "the pointer passes through";

  wall.SetActive(true);
  DrawFrame();
  const Rgb hidden = Pixel(centre.x, centre.y);
  EXPECT_TRUE(hidden.g > 150 && hidden.r < 80) << "the wall in front " << Show(hidden);
  EXPECT_TRUE(magenta(screen({8, 60}))) << "the left end, beside the wall " << Show(Pixel(screen({8, 60}).x, screen({8, 60}).y));
}

// Particles are soft discs square to the view: about as much of the screen is covered
// looking from the side as from above. A stopped, cleared system draws nothing.
TEST_F(OffscreenTest, ParticlesAreCameraFacingDiscsOneCallForAll) {
  std::string why;
  if (!OpenWindow(200, 200, why)) GTEST_SKIP() << "no offscreen OpenGL 3.3 context: " << why;
  scene().BeginBuild();
  ParticleSystem& puff = scene().CreateObject("Puff").AddComponent<ParticleSystem>();
  puff.loop = true;
  puff.emissionRate = 12.0f;
  puff.startSize = 0.6f;
  puff.startColor = {1, 0, 0, 1};
  ParticleSystem& other = scene().CreateObject("Other").AddComponent<ParticleSystem>();
  other.loop = true;
  other.emissionRate = 4.0f;
  other.startColor = {1, 0, 0, 1};
  other.transform().SetPosition({0.5f, 0, 0.5f});
  GameObject& eye = scene().CreateObject("Camera");
  eye.AddComponent<Camera>();
  scene().EndBuild();
  puff.Play();
  other.Play();

  const glm::vec3 target(0, 0.5f, 0);
  const auto coverage = [&](float elevation) {
    const float e = glm::radians(elevation);
    eye.transform().SetPosition(target + 6.0f * glm::vec3(0, std::sin(e), -std::cos(e)));
    eye.transform().LookAt(target);
    DrawFrame();
    int red = 0;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const Rgb p = Pixel(x, y);
        red += p.r > p.b + 30 ? 1 : 0;
      }
    }
    return red;
  };
  const int side = coverage(0.0f);
  const sdl::Renderer::Stats stats = renderer_->stats();
  EXPECT_EQ(stats.particles, 12 + 4);
  EXPECT_EQ(stats.drawCalls, 1) << "both systems in one instanced call";
  const int above = coverage(80.0f);
  EXPECT_GT(side, 300);
  EXPECT_GT(above, side / 2) << "seen from above they still face the camera: " << above << " vs " << side;
  EXPECT_LT(above, side * 2);

  puff.Stop(true);
  other.Stop(true);
  EXPECT_EQ(coverage(0.0f), 0);
  EXPECT_EQ(renderer_->stats().particles, 0);
  EXPECT_EQ(renderer_->stats().drawCalls, 0);
}

// Sprites take their place among the see-through shapes by distance: behind a glass pane
// they show through it, in front of it they cover it.
TEST_F(OffscreenTest, SpritesAreSortedFarToNearWithSeeThroughShapes) {
  std::string why;
  if (!OpenWindow(160, 120, why)) GTEST_SKIP() << "no offscreen OpenGL 3.3 context: " << why;
  RegisterQuarters("quarters");
  Sprite& picture = AddSprite("Picture", "quarters");
  scene().BeginBuild();
  AddCamera({0, 1, -5}, {0, 1, 0});
  Shape("Glass", PrimitiveShape::Box, {0, 1, -1}, {3, 3, 0.1f}, {1, 0, 0, 0.5f});
  GameObject& sign = scene().CreateObject("Sign");
  sign.transform().SetPosition({0, 1, 0});
  SpriteRenderer& sprite = sign.AddComponent<SpriteRenderer>();
  sprite.sprite = Ref<const Sprite>(&picture);
  sprite.size = {2, 2};
  scene().EndBuild();

  const Camera& camera = *Camera::main();
  const auto greenQuarter = [&] {
    const glm::vec3 s = camera.WorldToScreenPoint(sign.transform().position() + glm::vec3(0.5f, 0.5f, 0));
    return Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
  };
  DrawFrame();
  EXPECT_EQ(renderer_->stats().sprites, 1);
  const Rgb behind = greenQuarter();
  EXPECT_TRUE(Near(behind, 128, 128, 0, 16)) << "glass over the sprite " << Show(behind);
  // Seen from the front the sprite's right is the screen's right: the green quarter is top right.
  sign.transform().SetPosition({0, 1, -2});
  DrawFrame();
  const Rgb before = greenQuarter();
  EXPECT_TRUE(Near(before, 0, 255, 0)) << "the sprite over the glass " << Show(before);

  sprite.faceCamera = true;
  sign.transform().SetRotation(Maths::Euler({0, 70, 0}));  // turned away: a billboard ignores it
  DrawFrame();
  EXPECT_TRUE(Near(greenQuarter(), 0, 255, 0)) << Show(greenQuarter());
}

}  // namespace
}  // namespace clinic::test
