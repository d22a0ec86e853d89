// The cost of a frame of the first world as the game plays it: built as the app builds it
// (a fresh save, seeded), then stepped at 60 frames a second, headless or drawn offscreen.
// Each benchmark iteration plays the same stretch of game from a fresh world (built outside
// the timing), so every run measures the same frames; `frame` is the time of one of them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Autoplay.h"
#include "content/Content.h"
#include "content/Tuning.h"
#include "customers/BehaviourManager.h"
#include "platform/scene/Engine.h"
#include "platform/input/Input.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/Prefs.h"
#include "platform/base/Random.h"
#include "platform/base/Statics.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Window.h"
#include "workers/Worker.h"

namespace clinic {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr uint64_t kSeed = 1;

using Save = std::vector<std::pair<std::string, int>>;

// A save in which every area of world 1 is bought (each price line paid off) and the intro
// has been seen: the whole clinic stands, its four workers hired.
Save EverythingBought() {
  Save save{{"SeenIntro", 1}, {"World_1TutorialKey", 1}};  // who bought it all has done the tutorial
  for (const content::AreaTuning& a : content::kAreas) {
    for (const content::PriceLine& line : a.price) {
      if (!line.kind.empty()) save.emplace_back("World_1" + std::string(a.id) + std::string(line.kind), 0);
    }
  }
  return save;
}

// World 1 as a fresh process starts it: statics and assets as at start-up, an in-memory
// save (empty unless told), the game's seed.
class World1 {
 public:
  explicit World1(bool bot, const Save& save = {}) {
    Statics::ResetAll();
    for (const auto& [key, value] : save) store_->SetInt(key, value);
    Prefs::SetStore(store_.get());
    Random::InitState(kSeed);
    content::RegisterAll();
    engine_ = std::make_unique<Engine>();
    engine_->SetSceneList(content::SceneList());
    if (bot) {
      engine_->Subsystem<Autoplay>().AddWorld1Play();  // as --autoplay plays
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

// The hired workers and the customers (patients and zombies alike) in the scene now.
struct Staffing {
  int workers = 0;
  int customers = 0;
  bool busy() const { return workers >= 4 && customers >= 6; }
};
Staffing Count(Engine& engine) {
  return {static_cast<int>(engine.scene().FindObjectsOfType<Worker>().size()),
          static_cast<int>(engine.scene().FindObjectsOfType<BehaviourManager>().size())};
}

// The fully bought world 1 played headless: at least three game minutes, then on until the
// four workers are at work and six customers or more are in the clinic, for at most twenty
// game minutes in all. The counts when it stopped.
Staffing RunUntilBusy(Engine& engine) {
  constexpr int kLeast = 3 * 60 * 60, kMost = 20 * 60 * 60;
  Staffing now;
  for (int i = 0; i < kMost; ++i) {
    engine.Frame(kFrame);
    if (i < kLeast || i % 60 != 0) continue;
    now = Count(engine);
    if (now.busy()) return now;
  }
  return Count(engine);
}

void ReportStaffing(benchmark::State& state, const Staffing& s) {
  state.counters["workers"] = s.workers;
  state.counters["customers"] = s.customers;
}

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

// Headless frames of the busy clinic: world 1 with every area bought, run (RunUntilBusy,
// not timed) until the cashier, the stocker, the material carrier and the cleaner are at
// work among six customers or more; then `range(0)` frames. With `range(1)` 1 the bot plays
// all along (its goals look the scene over every frame: part of the time is the bot's);
// with 0 the hired staff run the clinic alone. `workers` and `customers` are counted as
// the timed frames begin.
void BM_World1StaffedHeadlessFrames(benchmark::State& state) {
  const int64_t frames = state.range(0);
  const bool bot = state.range(1) != 0;
  Staffing staffing;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<World1>(bot, EverythingBought());
    if (!world->loaded()) {
      state.SkipWithError("no scene World_1");
      return;
    }
    staffing = RunUntilBusy(world->engine());
    if (!staffing.busy()) {
      ReportStaffing(state, staffing);
      state.SkipWithError("the bought clinic did not fill up with its four workers and six customers");
      return;
    }
    state.ResumeTiming();
    for (int64_t i = 0; i < frames; ++i) world->engine().Frame(kFrame);
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["frame"] = PerFrame(frames);
  ReportStaffing(state, staffing);
}
BENCHMARK(BM_World1StaffedHeadlessFrames)
    ->ArgNames({"frames", "bot"})
    ->Args({3600, 0})
    ->Args({3600, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// Frames of world 1 in a 540 × 960 window on SDL's offscreen driver (Mesa's software
// renderer where there is no GPU), as the windowed game plays them: the engine's frame,
// then the drawing, waited for until its pixels are done. 120 frames with the bot walking:
// from the start (`busy` 0), or (`busy` 1) after ten game minutes of the bot running the
// clinic headless, when the areas it buys stand and patients fill the wards and lines; or
// (`busy` 2) the clinic with every area bought, run headless until its four workers are at
// work among six customers or more (as BM_World1StaffedHeadlessFrames; `workers` and
// `customers` are counted as the drawn frames begin). Real time, since the rasterising
// threads do the drawing. (The first drawn frame, which makes the meshes and textures, is
// not timed.)
void BM_World1WindowedFrames(benchmark::State& state) {
  constexpr int64_t kFrames = 120;
  const int64_t busy = state.range(0);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  sdl::Renderer::Stats stats;
  Staffing staffing;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = busy == 2 ? std::make_unique<World1>(true, EverythingBought()) : std::make_unique<World1>(true);
    if (!world->loaded()) {
      state.SkipWithError("no scene World_1");
      return;
    }
    if (busy == 1) {
      for (int i = 0; i < 600 * 60; ++i) world->engine().Frame(kFrame);
    } else if (busy == 2) {
      staffing = RunUntilBusy(world->engine());
      if (!staffing.busy()) {
        ReportStaffing(state, staffing);
        state.SkipWithError("the bought clinic did not fill up with its four workers and six customers");
        return;
      }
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
    if (busy == 2) staffing = Count(world->engine());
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
  if (busy == 2) ReportStaffing(state, staffing);
}
BENCHMARK(BM_World1WindowedFrames)
    ->ArgName("busy")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
}  // namespace clinic
