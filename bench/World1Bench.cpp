// The cost of a frame of the first world as the game plays it: built as the app builds it
// (a fresh save, seeded), then stepped at 60 frames a second, headless or drawn offscreen.
// Each benchmark iteration plays the same stretch of game from a fresh world (built outside
// the timing), so every run measures the same frames; `frame` is the time of one of them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/Autoplay.h"
#include "content/Content.h"
#include "platform/scene/Engine.h"
#include "platform/input/Input.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/Prefs.h"
#include "platform/base/Random.h"
#include "platform/base/Statics.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Window.h"

namespace clinic {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr uint64_t kSeed = 1;

// World 1 as a fresh process starts it: statics and assets as at start-up, an empty
// in-memory save, the game's seed.
class World1 {
 public:
  explicit World1(bool bot, bool business = false) {
    Statics::ResetAll();
    Prefs::SetStore(store_.get());
    Random::InitState(kSeed);
    content::RegisterAll();
    engine_ = std::make_unique<Engine>();
    engine_->SetSceneList(content::SceneList());
    if (bot) {
      Autoplay& autoplay = engine_->Subsystem<Autoplay>();
      autoplay.AddWorld1Tour();
      autoplay.AddWorld1Economy();
      if (business) autoplay.AddWorld1Business();
    }
    loaded_ = engine_->LoadScene(engine_->SceneIndexOf("World_1"));
  }
  ~World1() {
    engine_.reset();
    Prefs::SetStore(nullptr);
    Statics::ResetAll();
  }
  World1(const World1&) = delete;
  World1& operator=(const World1&) = delete;

  bool loaded() const { return loaded_; }
  Engine& engine() { return *engine_; }

 private:
  std::unique_ptr<PreferenceStore> store_ = PreferenceStore::InMemory();
  std::unique_ptr<Engine> engine_;
  bool loaded_ = false;
};

// Seconds per frame, from the frames of one iteration.
benchmark::Counter PerFrame(int64_t frames) {
  return benchmark::Counter(static_cast<double>(frames),
                            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Headless frames of world 1: after `range(0)` frames from the start (not timed: the
// first frames start every component), `range(1)` frames, with the bot playing when
// `range(2)` is 1, else with nobody touching the screen.
void BM_World1HeadlessFrames(benchmark::State& state) {
  const int64_t warmUp = state.range(0);
  const int64_t frames = state.range(1);
  const bool bot = state.range(2) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<World1>(bot);
    if (!world->loaded()) {
      state.SkipWithError("no scene World_1");
      return;
    }
    for (int64_t i = 0; i < warmUp; ++i) world->engine().Frame(kFrame);
    state.ResumeTiming();
    for (int64_t i = 0; i < frames; ++i) world->engine().Frame(kFrame);
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["frame"] = PerFrame(frames);
}
BENCHMARK(BM_World1HeadlessFrames)
    ->ArgNames({"warmUp", "frames", "bot"})
    ->Args({120, 3600, 0})
    ->Args({120, 18000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Frames of world 1 in a 540 × 960 window on SDL's offscreen driver (Mesa's software
// renderer where there is no GPU), as the windowed game plays them: the engine's frame,
// then the drawing, waited for until its pixels are done. 120 frames with the bot walking:
// from the start (`busy` 0), or (`busy` 1) after ten game minutes of the bot running the
// clinic headless, when the areas it buys stand and patients fill the wards and lines. Real
// time, since the rasterising threads do the drawing. (The first drawn frame, which makes
// the meshes and textures, is not timed.)
void BM_World1WindowedFrames(benchmark::State& state) {
  constexpr int64_t kFrames = 120;
  const bool busy = state.range(0) != 0;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  sdl::Renderer::Stats stats;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<World1>(true, busy);
    if (!world->loaded()) {
      state.SkipWithError("no scene World_1");
      return;
    }
    if (busy) {
      for (int i = 0; i < 600 * 60; ++i) world->engine().Frame(kFrame);
    }
    std::string error;
    sdl::Window::Options options;
    options.width = 540;
    options.height = 960;
    options.gamepads = false;
    options.vsync = false;
    std::unique_ptr<sdl::Window> window = sdl::Window::Open(options, error);
    std::unique_ptr<sdl::Renderer> renderer;
    if (window) renderer = sdl::Renderer::Create(sdl::Renderer::Options{}, error);
    if (!renderer) {
      state.SkipWithError(("no offscreen OpenGL context: " + error).c_str());
      return;
    }
    const glm::ivec2 size = window->drawableSize();
    world->engine().Subsystem<Input>().Resize(size.x, size.y);
    world->engine().Frame(kFrame);
    renderer->Render(world->engine(), size.x, size.y);
    sdl::Renderer::Finish();
    state.ResumeTiming();
    for (int64_t i = 0; i < kFrames; ++i) {
      world->engine().Frame(kFrame);
      renderer->Render(world->engine(), size.x, size.y);
      sdl::Renderer::Finish();
    }
    state.PauseTiming();
    stats = renderer->stats();
    renderer.reset();
    window.reset();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["frame"] = PerFrame(kFrames);
  state.counters["shapes"] = stats.shapes;
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["shadowCasters"] = stats.shadowCasters;
}
BENCHMARK(BM_World1WindowedFrames)
    ->ArgName("busy")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
}  // namespace clinic
