// Costs of drawing a frame with the window backend, in a real GL context with no display
// (SDL's offscreen driver; Mesa's software renderer where there is no GPU).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/AssetRegistry.h"
#include "platform/render/Camera.h"
#include "platform/interface/Canvas.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/interface/Image.h"
#include "platform/render/ImageLibrary.h"
#include "platform/input/Input.h"
#include "platform/render/Light.h"
#include "platform/base/Maths.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/interface/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/base/Statics.h"
#include "platform/interface/Text.h"
#include "platform/sdl/DrawList.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Window.h"

namespace clinic {
namespace {

// A 540 × 960 window over a clinic-sized floor with `shapes` shapes on a grid, a quarter of
// them characters (capsule and head), the rest boxes, spheres and cylinders; sun and shadows.
struct RenderRig {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<sdl::Window> window;
  std::unique_ptr<sdl::Renderer> renderer;
  std::string error;

  // Without `gl` the scene is built but no window is opened.
  explicit RenderRig(int shapes, bool gl = true) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Statics::ResetAll();
    engine = std::make_unique<Engine>();
    if (gl) {
      sdl::Window::Options options;
      options.gamepads = false;
      options.vsync = false;
      window = sdl::Window::Open(options, error);
      if (window) renderer = sdl::Renderer::Create(sdl::Renderer::Options{}, error);
      if (!renderer) return;
    }
    Scene& scene = engine->scene();
    scene.BeginBuild();
    const auto add = [&](PrimitiveShape shape, glm::vec3 at, glm::vec3 size, glm::vec4 colour, GameObject* parent) {
      GameObject& o = scene.CreateObject("Shape", parent ? &parent->transform() : nullptr);
      o.transform().SetPosition(at);
      MeshRenderer& r = o.AddComponent<MeshRenderer>();
      r.shape = shape;
      r.size = size;
      r.SetColor(colour);
      return &o;
    };
    add(PrimitiveShape::Box, {0, -0.5f, 0}, {40, 1, 40}, {0.85f, 0.82f, 0.75f, 1}, nullptr);
    const PrimitiveShape kinds[] = {PrimitiveShape::Box, PrimitiveShape::Sphere, PrimitiveShape::Cylinder};
    for (int i = 1; i < shapes;) {
      const glm::vec3 at(static_cast<float>(i % 20) * 1.6f - 16.0f, 0.0f, static_cast<float>(i / 20) * 1.6f - 12.0f);
      if (i % 4 == 0 && i + 1 < shapes) {
        GameObject* body = add(PrimitiveShape::Capsule, at + glm::vec3(0, 0.7f, 0), {0.7f, 1.2f, 0.5f}, {0.9f, 0.4f, 0.2f, 1}, nullptr);
        add(PrimitiveShape::Sphere, at + glm::vec3(0, 1.55f, 0), {0.5f, 0.5f, 0.5f}, {0.95f, 0.8f, 0.65f, 1}, body);
        i += 2;
      } else {
        add(kinds[i % 3], at + glm::vec3(0, 0.5f, 0), {1, 1, 1}, {0.3f, 0.5f, 0.8f, 1}, nullptr);
        i += 1;
      }
    }
    GameObject& camera = scene.CreateObject("Camera");
    camera.transform().SetPosition({0, 14, -18});
    camera.transform().LookAt(glm::vec3(0, 0, 0));
    camera.AddComponent<Camera>().fieldOfView = 40.0f;
    GameObject& sun = scene.CreateObject("Sun");
    sun.transform().SetRotation(Maths::Euler({50, -30, 0}));
    sun.AddComponent<Light>();
    scene.EndBuild();
    if (window) {
      const glm::ivec2 size = window->drawableSize();
      engine->Subsystem<Input>().Resize(size.x, size.y);
    }
    engine->Frame(1.0 / 60.0);
  }
  ~RenderRig() {
    renderer.reset();
    window.reset();
    engine.reset();
    Statics::ResetAll();
  }
};

// The renderer's own work for the shapes, without GL: collecting every MeshRenderer,
// building the instance data, sorting and batching (the GPU upload and draw calls follow).
void BM_DrawListBuild(benchmark::State& state) {
  RenderRig rig(static_cast<int>(state.range(0)), false);
  sdl::DrawList list;
  for (auto _ : state) {
    list.Build(glm::vec3(0, 14, -18));
    benchmark::DoNotOptimize(list.instances().data());
  }
  state.counters["instances"] = static_cast<double>(list.instances().size());
  state.counters["batches"] = static_cast<double>(list.batches().size());
}
BENCHMARK(BM_DrawListBuild)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

// What the renderer's own code and the driver's command setup cost on the calling thread:
// collecting, sorting and uploading the instances, the draw calls.
void BM_RenderSubmit(benchmark::State& state) {
  RenderRig rig(static_cast<int>(state.range(0)));
  if (!rig.renderer) {
    state.SkipWithError(("no offscreen OpenGL context: " + rig.error).c_str());
    return;
  }
  const glm::ivec2 size = rig.window->drawableSize();
  for (auto _ : state) {
    rig.renderer->Render(*rig.engine, size.x, size.y);
    state.PauseTiming();
    sdl::Renderer::Finish();  // the pixels themselves are not this benchmark's business
    state.ResumeTiming();
  }
  state.counters["shapes"] = rig.renderer->stats().shapes;
  state.counters["drawCalls"] = rig.renderer->stats().drawCalls;
}
BENCHMARK(BM_RenderSubmit)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same view with the flat pictures of play on top: 40 sprites, 12 world-space labels
// (a panel and a line of text each) and 16 particle systems, all sorted far to near among
// themselves.
void BM_RenderSubmitPictures(benchmark::State& state) {
  RenderRig rig(300);
  if (!rig.renderer) {
    state.SkipWithError(("no offscreen OpenGL context: " + rig.error).c_str());
    return;
  }
  std::vector<uint8_t> rgba(32 * 32 * 4, 255);
  ImageLibrary::Instance().Set("bench", 32, 32, rgba);
  Sprite& sprite = AssetRegistry::Instance().Add<Sprite>("Bench");
  sprite.image = "bench";
  Scene& scene = rig.engine->scene();
  for (int i = 0; i < 40; ++i) {
    GameObject& o = scene.CreateObject("Sprite");
    o.transform().SetPosition({static_cast<float>(i % 10) * 3.0f - 14.0f, 2.2f, static_cast<float>(i / 10) * 4.0f - 8.0f});
    SpriteRenderer& r = o.AddComponent<SpriteRenderer>();
    r.sprite = Ref<const Sprite>(&sprite);
    r.faceCamera = true;
    r.size = {0.6f, 0.6f};
  }
  for (int i = 0; i < 12; ++i) {
    GameObject& o = scene.CreateObject("Label");
    o.transform().SetPosition({static_cast<float>(i % 6) * 5.0f - 12.0f, 2.8f, static_cast<float>(i / 6) * 6.0f - 4.0f});
    Canvas& canvas = o.AddComponent<Canvas>();
    canvas.renderMode = Canvas::RenderMode::WorldSpace;
    GameObject& panel = scene.CreateObject("Panel", &o.transform());
    panel.AddComponent<RectTransform>().Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    panel.AddComponent<Image>().sprite = Ref<const Sprite>(&sprite);
    GameObject& words = scene.CreateObject("Text", &panel.transform());
    words.AddComponent<RectTransform>().Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    words.AddComponent<Text>().text = "3/8";
  }
  for (int i = 0; i < 16; ++i) {
    GameObject& o = scene.CreateObject("Puff");
    o.transform().SetPosition({static_cast<float>(i % 8) * 4.0f - 14.0f, 0.5f, static_cast<float>(i / 8) * 8.0f - 6.0f});
    ParticleSystem& ps = o.AddComponent<ParticleSystem>();
    ps.loop = true;
    ps.emissionRate = 20.0f;
    ps.startSize = 0.4f;
    ps.Play();
  }
  rig.engine->Frame(1.0 / 60.0);
  const glm::ivec2 size = rig.window->drawableSize();
  for (auto _ : state) {
    rig.renderer->Render(*rig.engine, size.x, size.y);
    state.PauseTiming();
    sdl::Renderer::Finish();
    state.ResumeTiming();
  }
  const sdl::Renderer::Stats stats = rig.renderer->stats();
  state.counters["particles"] = stats.particles;
  state.counters["sprites"] = stats.sprites;
  state.counters["worldWidgets"] = stats.worldWidgets;
  state.counters["drawCalls"] = stats.drawCalls;
}
BENCHMARK(BM_RenderSubmitPictures)->Unit(benchmark::kMicrosecond);

// A whole frame until its pixels are done (with Mesa's software renderer: the rasterising
// threads' time shows as real time, not as this thread's CPU time).
void BM_RenderFrameFinished(benchmark::State& state) {
  RenderRig rig(static_cast<int>(state.range(0)));
  if (!rig.renderer) {
    state.SkipWithError(("no offscreen OpenGL context: " + rig.error).c_str());
    return;
  }
  const glm::ivec2 size = rig.window->drawableSize();
  for (auto _ : state) {
    rig.renderer->Render(*rig.engine, size.x, size.y);
    sdl::Renderer::Finish();
  }
}
BENCHMARK(BM_RenderFrameFinished)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace clinic
