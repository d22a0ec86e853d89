// The cost of a frame full of carrying: 500 item visuals in flight between 40 piles.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ItemType.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/base/Random.h"
#include "platform/base/Statics.h"
#include "player/ItemTransfer.h"
#include "player/Container.h"
#include "production/HoarderFiller.h"
#include "production/ItemHoarder.h"

namespace clinic {
namespace {

// 40 piles on a ring of radius 12, 8 items resting on each, and 500 visuals flying from
// pile to pile: each one lands in its pile's next slot, is taken out again at once and sent
// on to a pile drawn at random. One benchmark iteration is one frame.
void BM_FrameWith500FlightsAnd40Piles(benchmark::State& state) {
  Statics::ResetAll();
  AssetRegistry::Instance().Clear();
  Random::InitState(7);
  {
    Engine engine;
    AssetRegistry& registry = AssetRegistry::Instance();
    ItemType& kind = registry.Add<ItemType>("Bandage");
    kind.Name = "Bandage";
    GameObject& templ = registry.CreateTemplate("Drop_Bandage");
    GameObject& graphic = templ.scene().CreateObject("Graphic", &templ.transform());
    MeshRenderer& look = graphic.AddComponent<MeshRenderer>();
    look.size = {0.4f, 0.26f, 0.3f};
    ItemTransfer& drop = templ.AddComponent<ItemTransfer>();
    drop.initialPoolSize = 900;
    kind.Drop = Ref<ItemTransfer>(&drop);
    drop.PreLoad();

    Scene& scene = engine.scene();
    scene.BeginBuild();
    std::vector<ItemHoarder*> piles;
    for (int i = 0; i < 40; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / 40.0f;
      GameObject& node = scene.CreateObject("Pile" + std::to_string(i));
      node.transform().SetPosition({12.0f * std::cos(a), 0.5f, 12.0f * std::sin(a)});
      ItemHoarder& pile = node.AddComponent<ItemHoarder>();
      pile.type = &kind;
      pile.capacity = ScriptableProperty<int>::Constant(1000);
      pile.cellsCount = {2, 4, 2};
      BoxCollider& zone = node.AddComponent<BoxCollider>();
      zone.isTrigger = true;
      zone.size = {1.6f, 2.0f, 1.6f};
      node.AddComponent<HoarderFiller>();
      piles.push_back(&pile);
    }
    scene.EndBuild();
    engine.Frame(1.0 / 60);
    for (ItemHoarder* pile : piles) {
      for (int k = 0; k < 8; ++k) pile->AddItem(*drop.Create(pile->GetPos(), {0, 0, 1}), false);
    }

    // A flight lands: the pile takes it and hands it straight on to another pile.
    std::function<void(ItemTransfer&, int)> send = [&](ItemTransfer& item, int to) {
      ItemHoarder* pile = piles[static_cast<size_t>(to)];
      const glm::vec3 slot = pile->GetPos();
      item.Goto([slot] { return slot; },
                [&, to](ItemTransfer& landed) {
                  ItemHoarder* target = piles[static_cast<size_t>(to)];
                  target->AddItem(landed, false);
                  if (ItemTransfer* top = target->UseItem()) send(*top, Random::Range(0, 40));
                });
    };
    for (int i = 0; i < 500; ++i) {
      ItemHoarder* from = piles[static_cast<size_t>(i % 40)];
      send(*drop.Create(from->GetPos() + glm::vec3(0, 1, 0), {0, 0, 1}), Random::Range(0, 40));
    }
    for (int i = 0; i < 120; ++i) engine.Frame(1.0 / 60);  // flights of every age

    int flying = 0;
    for (auto _ : state) {
      engine.Frame(1.0 / 60);
      benchmark::ClobberMemory();
    }
    for (const ItemTransfer* t : scene.FindObjectsOfType<ItemTransfer>()) flying += t->flying() ? 1 : 0;
    state.counters["flying"] = flying;
  }
  AssetRegistry::Instance().Clear();
  Statics::ResetAll();
}
BENCHMARK(BM_FrameWith500FlightsAnd40Piles)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace clinic
