// Costs of the core framework: the object pool and the save event.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/Inventory.h"
#include "core/LevelLoad.h"
#include "core/LoadManager.h"
#include "core/PooledMonobehaviour.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/Prefs.h"
#include "platform/base/Statics.h"

namespace clinic {
namespace {

// Each benchmark builds its own world: it resets the statics and the asset registry, registers its
// templates or assets, runs the timed loop, and clears both again once the engine has gone out of
// scope. The pool benchmark cycles BenchItem instances through Get and SetActive, while the save
// benchmark alternates inventory additions with a pause event.
class BenchItem : public ComponentOf<BenchItem, PooledMonobehaviour> {};

// Taking 1,000 instances from a warm pool and returning them all.
void BM_PoolTakeAndReturn1000(benchmark::State& state) {
  Statics::ResetAll();
  AssetRegistry::Instance().Clear();
  {
    Engine engine;
    GameObject& templ = AssetRegistry::Instance().CreateTemplate("Item");
    auto& item = templ.AddComponent<BenchItem>();
    item.initialPoolSize = 1000;
    // The pool size must be set before this call, and it matches the 1,000 instances held at once
    // in the loop.
    item.PreLoad();
    std::vector<BenchItem*> taken(1000);
    for (auto _ : state) {
      for (auto& t : taken) t = item.Get<BenchItem>();
      // Deactivating the object is what hands it back, so the next iteration can take it again.
      for (auto* t : taken) t->gameObject().SetActive(false);
      benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
  }
  AssetRegistry::Instance().Clear();
  Statics::ResetAll();
}
BENCHMARK(BM_PoolTakeAndReturn1000);

// A save event (the app pauses) that writes 1,000 entries of an inventory through a
// scene's load manager into a file-backed store, commit included.
void BM_PauseSavesInventoryOf1000Kinds(benchmark::State& state) {
  Statics::ResetAll();
  AssetRegistry::Instance().Clear();
  // The process id keeps benchmark processes running at the same time out of each other's
  // directory.
  const auto dir = std::filesystem::temp_directory_path() / ("clinic-bench-save-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    auto store = PreferenceStore::OpenFile(dir / "prefs.db");
    Prefs::SetStore(store.get());
    AssetRegistry& registry = AssetRegistry::Instance();
    for (int i = 0; i < 1000; ++i) {
      ItemType& kind = registry.Add<ItemType>("Kind" + std::to_string(i));
      kind.Name = kind.name();
      kind.TakeSpace = false;
    }
    Inventory& inventory = registry.Add<Inventory>("Bag");
    inventory.save_prefix = "Bag_";
    inventory.hasCapacity = false;
    {
      // This inner scope destroys the engine while the store is still open and set in Prefs.
      Engine engine;
      Scene& scene = engine.scene();
      scene.BeginBuild();
      GameObject& root = scene.CreateObject("LevelLoad");
      root.AddComponent<LevelLoad>();
      root.AddComponent<LoadManager>().tagetScriptables = {&inventory};
      scene.EndBuild();
      // Adding one of each kind before timing leaves the loop to change existing entries, not
      // create them.
      for (ItemType* kind : registry.All<ItemType>()) inventory.TryAdd(kind, 1);
      for (auto _ : state) {
        for (ItemType* kind : registry.All<ItemType>()) inventory.TryAdd(kind, 1);  // every entry changes
        engine.SendPause(true);
      }
      state.SetItemsProcessed(state.iterations() * 1000);
    }
    // Prefs was given a raw pointer, so it is cleared before the owning unique_ptr frees the
    // store.
    Prefs::SetStore(nullptr);
  }
  std::filesystem::remove_all(dir);
  AssetRegistry::Instance().Clear();
  Statics::ResetAll();
}
BENCHMARK(BM_PauseSavesInventoryOf1000Kinds)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace clinic
