// The cost of saving what a busy clinic changes in one frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Inventory.h"
#include "core/ItemType.h"
#include "core/LevelLoad.h"
#include "core/SaveKey_Manual.h"
#include "economy/CashStack.h"
#include "economy/ResourceCollector.h"
#include "economy/UnlockableArea.h"
#include "platform/base/Statics.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/Prefs.h"
#include "player/PickupItem_Cash.h"

namespace clinic {
namespace {

// Twenty item kinds that take no space, registered as Kind0 to Kind19.
std::vector<ItemType*> TwentyKinds(AssetRegistry& registry) {
  std::vector<ItemType*> kinds;
  for (int i = 0; i < 20; ++i) {
    ItemType& kind = registry.Add<ItemType>("Kind" + std::to_string(i));
    kind.Name = kind.name();
    kind.TakeSpace = false;
    kinds.push_back(&kind);
  }
  return kinds;
}

// One frame of a busy clinic: 200 changes of the currency and the bag (over 20 kinds), a
// note landing on each of 20 cash stacks and a payment step on each of 20 areas; then what
// changed is written and committed to a file-backed store, as at the end of every frame.
void BM_FrameSaveBusyClinic(benchmark::State& state) {
  Statics::ResetAll();
  AssetRegistry::Instance().Clear();
  const auto dir = std::filesystem::temp_directory_path() / ("clinic-bench-frame-save-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    auto store = PreferenceStore::OpenFile(dir / "prefs.db");
    Prefs::SetStore(store.get());
    AssetRegistry& registry = AssetRegistry::Instance();
    const std::vector<ItemType*> kinds = TwentyKinds(registry);
    Inventory& currency = registry.Add<Inventory>("Currency");
    currency.save_prefix = "Currency_";
    currency.hasCapacity = false;
    currency.Load();
    GameObject& noteTemplate = registry.CreateTemplate("Note");
    PickupItem_Cash& note = noteTemplate.AddComponent<PickupItem_Cash>();
    note.ItemType = kinds[0];
    note.CashValue = 5;
    note.initialPoolSize = 4;
    {
      Engine engine;
      Scene& scene = engine.scene();
      std::vector<CashStack*> stacks;
      std::vector<ResourceCollector*> zones;
      scene.BeginBuild();
      scene.CreateObject("LevelLoad").AddComponent<LevelLoad>();
      for (int i = 0; i < 20; ++i) {
        GameObject& node = scene.CreateObject("Stack" + std::to_string(i));
        CashStack& stack = node.AddComponent<CashStack>();
        stack.cellsCount = {1, 1, 1};  // full after one note: the rest is counted, the notes go home
        stack.cashPrefab = &note;
        stack.currencyInventory = &currency;
        SaveKey_Manual& key = node.AddComponent<SaveKey_Manual>();
        key.CustomKey = node.name();
        stack.cashKey = &key;
        stacks.push_back(&stack);

        GameObject& root = scene.CreateObject("Area" + std::to_string(i));
        GameObject& content = scene.CreateObject("Content", &root.transform());
        ResourceCollector& zone = scene.CreateObject("Zone", &content.transform()).AddComponent<ResourceCollector>();
        UnlockableArea& area = root.AddComponent<UnlockableArea>();
        area.content = &content;
        area.resource = {{kinds[0], 1000000}};
        SaveKey_Manual& areaKey = root.AddComponent<SaveKey_Manual>();
        areaKey.useWorldLevel = true;
        areaKey.CustomKey = root.name();
        zones.push_back(&zone);
      }
      scene.EndBuild();
      engine.Frame(1.0 / 60.0);
      for (CashStack* stack : stacks) {
        if (auto* n = dynamic_cast<PickupItem_Cash*>(note.Create({0, 0, 0}, stack->GetPos(), 5))) stack->AddCash(*n);
      }
      Prefs::Commit();

      int round = 0;
      for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (int i = 0; i < 100; ++i) {
          currency.TryAdd(kinds[static_cast<size_t>(i % 20)], 3);
          currency.Use(kinds[static_cast<size_t>(i % 20)], 1);
        }
        for (CashStack* stack : stacks) {
          if (auto* n = dynamic_cast<PickupItem_Cash*>(note.Create({0, 0, 0}, stack->GetPos(), 5))) stack->AddCash(*n);
        }
        // A payment step: the zone has less left and says so.
        for (ResourceCollector* zone : zones) {
          zone->Initiate(kinds[0], 1000000 - round, [] {});
          zone->InventoryUpdateEvent().Invoke(kinds[0], 1000000 - round);
        }
        state.ResumeTiming();
        Prefs::Commit();
      }
      state.SetItemsProcessed(state.iterations() * 240);
    }
    Prefs::SetStore(nullptr);
  }
  std::filesystem::remove_all(dir);
  AssetRegistry::Instance().Clear();
  Statics::ResetAll();
}
BENCHMARK(BM_FrameSaveBusyClinic)->Unit(benchmark::kMicrosecond);

// The frame's 200 inventory changes alone, in an inventory that is never saved (0) and in
// one that keeps its amounts saved (1): what marking the changed kinds costs the gameplay.
void BM_Inventory200Changes(benchmark::State& state) {
  Statics::ResetAll();
  AssetRegistry::Instance().Clear();
  {
    AssetRegistry& registry = AssetRegistry::Instance();
    const std::vector<ItemType*> kinds = TwentyKinds(registry);
    Inventory& inventory = registry.Add<Inventory>("Bag");
    inventory.save_prefix = "Bag_";
    inventory.hasCapacity = false;
    if (state.range(0) == 1) inventory.Load();
    for (auto _ : state) {
      for (int i = 0; i < 100; ++i) {
        inventory.TryAdd(kinds[static_cast<size_t>(i % 20)], 3);
        inventory.Use(kinds[static_cast<size_t>(i % 20)], 1);
      }
      state.PauseTiming();
      Prefs::Commit();  // the in-memory store: the queue empties for the next frame
      state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 200);
  }
  AssetRegistry::Instance().Clear();
  Statics::ResetAll();
}
BENCHMARK(BM_Inventory200Changes)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace clinic
