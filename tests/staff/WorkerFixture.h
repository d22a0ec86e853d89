#pragma once

#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "activities/TrashCan.h"
#include "customers/DeskFixture.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/AssetRegistry.h"
#include "player/CarrierPack_Bag.h"
#include "production/HoarderEmptier.h"
#include "production/HoarderFiller.h"
#include "production/HoarderType.h"
#include "staff/WorkerSpawner.h"
#include "workers/AITask.h"
#include "workers/NavmeshMovement.h"
#include "workers/Worker.h"
#include "workers/WorkerData.h"

namespace clinic::test {

// The desk fixture's floor and desks, plus what hired workers serve: piles with their
// carrier zones (a worker stands a unit in front of each, −z), a trash can at (0, 0, −10)
// whose stand point is (0, 0, −9), and worker templates built task by task.
class WorkerFixture : public DeskFixture {
 protected:
  void SetUp() override {
    DeskFixture::SetUp();
    gauze = &MakeKind("Gauze");
    pill = &MakeKind("Pill");
    waste = &MakeKind("Waste");
  }

  // A pile of `kind` with a carrier zone that fills it (`fill`) or empties it; call inside
  // Build, then Join it to its registry.
  ItemHoarder& ServedPile(const std::string& name, ItemType& kind, int capacity, const glm::vec3& at,
                          HoarderType registry, bool fill) {
    ItemHoarder& pile = Pile(name, kind, capacity, at);
    pile.hoarderType = registry;
    pile.workerLocalPos = {0.0f, 0.0f, -1.0f};
    AddTrigger(pile);
    if (fill) {
      pile.gameObject().AddComponent<HoarderFiller>().fillRate = 0.15f;
    } else {
      pile.gameObject().AddComponent<HoarderEmptier>().emptyRate = 0.15f;
    }
    return pile;
  }

  // Call inside Build.
  TrashCan& Bin() {
    GameObject& node = Node("TrashCan", {0.0f, 0.0f, -10.0f});
    BoxCollider& zone = node.AddComponent<BoxCollider>();
    zone.isTrigger = true;
    zone.center = {0.0f, 1.0f, 1.0f};
    zone.size = {2.0f, 2.0f, 2.0f};
    GameObject& mouth = Node("Mouth", {0.0f, 1.0f, -10.0f}, &node);
    TrashCan& can = node.AddComponent<TrashCan>();
    can.recycleTypes = {waste, gauze, pill};
    can.collectPoint = Ref<Transform>(&mouth.transform());
    can.workerStandPos = {0.0f, 0.0f, 1.0f};
    return can;
  }

  // A worker template: agent, mover, a bag of `capacity`, worker data; add its tasks with
  // Task, in priority order.
  Worker& WorkerTemplate(const std::string& name, int capacity = 3) {
    GameObject& t = AssetRegistry::Instance().CreateTemplate(name);
    t.SetTag("Container");
    t.AddComponent<SphereCollider>().radius = 0.4f;
    NavMeshAgent& agent = t.AddComponent<NavMeshAgent>();
    agent.radius = 0.3f;
    agent.speed = 4.0f;
    agent.acceleration = 30.0f;
    agent.stoppingDistance = 0.1f;
    NavmeshMovement& mover = t.AddComponent<NavmeshMovement>();
    mover.speed = ScriptableProperty<float>::Constant(4.0f);
    GameObject& figure = AssetRegistry::Instance().templates().CreateObject("Figure", &t.transform());
    mover.Graphic = Ref<Transform>(&figure.transform());
    GameObject& packNode = AssetRegistry::Instance().templates().CreateObject("Pack", &t.transform());
    packNode.transform().SetLocalPosition({0.0f, 1.0f, -0.3f});
    Container& bag = t.AddComponent<Container>();
    bag.capacity = &MakeShared(name + "Capacity", capacity);
    bag.pack = Ref<CarrierPack>(&packNode.AddComponent<CarrierPack_Bag>());
    t.AddComponent<WorkerData>();
    return t.AddComponent<Worker>();
  }

  template <class T>
  T& Task(Worker& w) {
    T& task = w.gameObject().AddComponent<T>();
    w.Tasks.push_back(Ref<AITask>(&task));
    return task;
  }

  // A spawner at `at` hiring from the template; `author` sets its other fields.
  template <class S = WorkerSpawner>
  S& Hire(Worker& prefab, const glm::vec3& at, const std::function<void(S&)>& author = {}) {
    S* spawner = nullptr;
    Build([&](Scene&) {
      spawner = &Node("Spawner", at).AddComponent<S>();
      spawner->workerPrefab = Ref<Worker>(&prefab);
      if (author) author(*spawner);
    });
    return *spawner;
  }
  Worker& Hired(WorkerSpawner& spawner) {
    spawner.Unlock(true);
    Worker* w = spawner.WorkerRef.get();
    EXPECT_NE(w, nullptr);
    return *w;
  }

  template <class T>
  static bool Runs(const Worker& w) {
    return dynamic_cast<const T*>(w.CurrentTask.get()) != nullptr;
  }
  static int Bag(const Worker& w, const ItemType& kind) { return w.container()->inventory()->GetAmount(&kind); }

  ItemType* gauze = nullptr;
  ItemType* pill = nullptr;
  ItemType* waste = nullptr;
};

}  // namespace clinic::test
