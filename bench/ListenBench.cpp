// What listening through the component costs over a bare member subscription: an event
// raised to 100 listeners, and 100 listeners subscribing and leaving with their objects.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/base/Event.h"
#include "platform/base/Statics.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace clinic {
namespace {

// Each raise passes 1, so after n raises `heard` is n in each listener; the addition is kept tiny
// so that delivering the event dominates the time.
class Counter : public ComponentOf<Counter> {
 public:
  int heard = 0;
  void Hear(int v) { heard += v; }
};

constexpr int kListeners = 100;

void BM_EventInvokeBareMembers100(benchmark::State& state) {
  // Runs before the engine is built, so process statics left by an earlier benchmark don't carry
  // over into this one.
  Statics::ResetAll();
  Engine engine;
  Event<int> event;
  std::vector<Counter*> counters;
  for (int i = 0; i < kListeners; ++i) {
    counters.push_back(&engine.scene().CreateObject("c").AddComponent<Counter>());
    event.Add(counters.back(), &Counter::Hear);
  }
  // One iteration is one raise to all 100 listeners, so the reported time is per raise, not per
  // listener.
  for (auto _ : state) event.Invoke(1);
  benchmark::DoNotOptimize(counters.front()->heard);
  event.Clear();
}
BENCHMARK(BM_EventInvokeBareMembers100);

void BM_EventInvokeListened100(benchmark::State& state) {
  Statics::ResetAll();
  Engine engine;
  Event<int> event;
  std::vector<Counter*> counters;
  for (int i = 0; i < kListeners; ++i) {
    counters.push_back(&engine.scene().CreateObject("c").AddComponent<Counter>());
    counters.back()->Listen(event, &Counter::Hear);
  }
  for (auto _ : state) event.Invoke(1);
  benchmark::DoNotOptimize(counters.front()->heard);
}
BENCHMARK(BM_EventInvokeListened100);

// Creating and clearing the objects is timed too. BM_AddRemoveAndDestroy100 does the same work
// with explicit Add and Remove, so compare the two rather than reading either as the cost of
// subscribing alone.
void BM_ListenAndDestroy100(benchmark::State& state) {
  Statics::ResetAll();
  Engine engine;
  Event<int> event;
  Scene& scene = engine.scene();
  for (auto _ : state) {
    for (int i = 0; i < kListeners; ++i) scene.CreateObject("c").AddComponent<Counter>().Listen(event, &Counter::Hear);
    scene.Clear();
  }
  benchmark::DoNotOptimize(event.ListenerCount());
}
BENCHMARK(BM_ListenAndDestroy100);

void BM_AddRemoveAndDestroy100(benchmark::State& state) {
  Statics::ResetAll();
  Engine engine;
  Event<int> event;
  Scene& scene = engine.scene();
  std::vector<Counter*> counters;
  for (auto _ : state) {
    // Drops last round's pointers, whose objects went with scene.Clear(); the vector keeps its
    // capacity, so later rounds don't pay for its growth.
    counters.clear();
    for (int i = 0; i < kListeners; ++i) {
      counters.push_back(&scene.CreateObject("c").AddComponent<Counter>());
      event.Add(counters.back(), &Counter::Hear);
    }
    // Has to come before scene.Clear(), while the pointers in `counters` still refer to live
    // components.
    for (Counter* c : counters) event.Remove(c, &Counter::Hear);  // what each OnDestroy did by hand
    scene.Clear();
  }
  benchmark::DoNotOptimize(event.ListenerCount());
}
BENCHMARK(BM_AddRemoveAndDestroy100);

}  // namespace
}  // namespace clinic
