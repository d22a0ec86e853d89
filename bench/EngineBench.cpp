#include <benchmark/benchmark.h>

#include <memory>

#include "platform/scene/AssetRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/base/Event.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Routine.h"
#include "platform/base/Statics.h"

namespace clinic {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class Counter : public ComponentOf<Counter> {
 public:
  long* total = nullptr;
  void Update() override { ++*total; }
};

class Plain : public ComponentOf<Plain> {
 public:
  int value = 0;
};

struct Receiver {
  long hits = 0;
  void On(int v) { hits += v; }
};

// A fresh engine with the process statics reset, torn down the same way.
struct BenchEngine {
  BenchEngine() {
    Statics::ResetAll();
    AssetRegistry::Instance().Clear();
    engine = std::make_unique<Engine>();
  }
  ~BenchEngine() {
    engine.reset();
    AssetRegistry::Instance().Clear();
    Statics::ResetAll();
  }
  Scene& scene() { return engine->scene(); }
  std::unique_ptr<Engine> engine;
};

// One frame of a scene with 10,000 running components, each with a trivial Update.
void BM_EngineFrame10kUpdates(benchmark::State& state) {
  BenchEngine bench;
  long total = 0;
  for (int i = 0; i < 1000; ++i) {
    GameObject& o = bench.scene().CreateObject("Bed");
    for (int k = 0; k < 10; ++k) o.AddComponent<Counter>().total = &total;
  }
  bench.engine->Frame(kFrame);  // every component starts
  for (auto _ : state) bench.engine->Frame(kFrame);
  benchmark::DoNotOptimize(total);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_EngineFrame10kUpdates)->Unit(benchmark::kMicrosecond);

void BM_EventInvoke100Listeners(benchmark::State& state) {
  Event<int> event;
  std::vector<Receiver> receivers(100);
  for (Receiver& r : receivers) event.Add(&r, &Receiver::On);
  for (auto _ : state) event.Invoke(1);
  benchmark::DoNotOptimize(receivers.data());
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_EventInvoke100Listeners);

Routine Immediate(long* runs) {
  ++*runs;
  co_return;
}

Routine OneWait(long* runs) {
  co_await NextFrame{};
  ++*runs;
}

// StartRoutine of a routine that finishes in its first part: frame allocation, scheduling,
// running, finishing.
void BM_RoutineStartAndFinish(benchmark::State& state) {
  BenchEngine bench;
  Plain& owner = bench.scene().CreateObject("Owner").AddComponent<Plain>();
  long runs = 0;
  for (auto _ : state) owner.StartRoutine(Immediate(&runs));
  benchmark::DoNotOptimize(runs);
}
BENCHMARK(BM_RoutineStartAndFinish);

// 100 routines started, each resumed once by the next frame and finished there.
void BM_Routine100ThroughOneFrame(benchmark::State& state) {
  BenchEngine bench;
  Plain& owner = bench.scene().CreateObject("Owner").AddComponent<Plain>();
  long runs = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) owner.StartRoutine(OneWait(&runs));
    bench.engine->Frame(kFrame);
  }
  benchmark::DoNotOptimize(runs);
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Routine100ThroughOneFrame)->Unit(benchmark::kMicrosecond);

// Instantiate of a template of 5 objects with 3 components each, Awake and OnEnable
// included. Outside the timing, each batch of copies gets its first frame and is cleared.
void BM_Instantiate5Objects3Components(benchmark::State& state) {
  BenchEngine bench;
  AssetRegistry& assets = AssetRegistry::Instance();
  GameObject& root = assets.CreateTemplate("Trolley");
  Transform* parent = &root.transform();
  GameObject* objects[5] = {&root};
  for (int i = 1; i < 5; ++i) {
    objects[i] = &assets.templates().CreateObject("Part", i % 2 == 0 ? parent : &objects[i - 1]->transform());
  }
  long total = 0;
  for (GameObject* o : objects) {
    o->AddComponent<Counter>().total = &total;
    o->AddComponent<Plain>().value = 3;
    o->AddComponent<Counter>().total = &total;
  }
  int made = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(&bench.scene().Instantiate(root));
    if (++made == 100) {
      state.PauseTiming();
      bench.engine->Frame(kFrame);
      bench.scene().Clear();
      made = 0;
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Instantiate5Objects3Components)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace clinic
