#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/CoreFixture.h"
#include "customers/Behaviour_GetItem.h"
#include "production/ProductionFixture.h"
#include "core/Inventory.h"
#include "player/PickupItem_Cash.h"
#include "core/ScriptableBool.h"
#include "core/ScriptableInt.h"
#include "customers/Behaviour.h"
#include "customers/BehaviourManager.h"
#include "customers/CustomerData.h"
#include "customers/CustomerGuider.h"
#include "customers/CustomerSpawner.h"
#include "customers/IReception.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "production/ItemShelf.h"
#include "production/PointHolder.h"
#include "workers/NavmeshMovement.h"

namespace clinic::test {

// A step of a test customer's visit that writes down when it starts and completes either
// inside its own start, after a delay, or when its walk to a point arrives. It can raise
// the customer's check-in or finish callback as it starts.
class Step_Test : public ComponentOf<Step_Test, Behaviour> {
 public:
  enum class Ends { AtOnce, Later, OnArrival };

  std::string label;
  Ends ends = Ends::AtOnce;
  float duration = 0.5f;
  glm::vec3 walkTo{0.0f};
  bool raisesCheckIn = false;
  bool raisesFinish = false;

  static inline std::vector<std::string>* journal = nullptr;

  void StartTask() override {
    Write("start");
    if (raisesCheckIn) manager()->CallCheckInEvent();
    if (raisesFinish) manager()->CallFinishEvent();
    switch (ends) {
      case Ends::AtOnce: Done(); break;
      case Ends::Later: Invoke("Done", duration); break;
      case Ends::OnArrival: motor()->Move(walkTo, [this] { Done(); }); break;
    }
  }
  void Done() {
    Write("done");
    FinishTask();
  }

  static void DeclareMethods(MethodTable& m) { m.Add<&Step_Test::Done>("Done"); }

 private:
  void Write(const std::string& what) {
    if (journal) journal->push_back(label + "." + what);
  }
};

// A check-in desk whose line is full or not, as the test says.
class TestDesk : public ComponentOf<TestDesk>, public IReception {
 public:
  bool space = true;
  bool hasSpace() const override { return space; }
};

// A 30 × 30 floor with a nav-mesh, a customer guide with a desk and an exit, and customer
// templates built of test steps.
class CustomerFixture : public ProductionFixture {
 protected:
  void SetUp() override {
    ProductionFixture::SetUp();
    Step_Test::journal = &journal;
  }
  void TearDown() override {
    Step_Test::journal = nullptr;
    ProductionFixture::TearDown();
  }

  struct StepPlan {
    std::string label;
    Step_Test::Ends ends = Step_Test::Ends::AtOnce;
    bool raisesCheckIn = false;
    bool raisesFinish = false;
    glm::vec3 walkTo{0.0f};
  };

  // A customer template: a mover on an agent, the given steps, and the manager.
  BehaviourManager& MakeTemplate(const std::string& name, const std::vector<StepPlan>& steps) {
    GameObject& t = AssetRegistry::Instance().CreateTemplate(name);
    NavMeshAgent& agent = t.AddComponent<NavMeshAgent>();
    agent.radius = 0.3f;
    agent.speed = 3.0f;
    agent.acceleration = 20.0f;
    agent.stoppingDistance = 0.1f;
    NavmeshMovement& mover = t.AddComponent<NavmeshMovement>();
    mover.speed = ScriptableProperty<float>::Constant(3.0f);
    BehaviourManager& manager = t.AddComponent<BehaviourManager>();
    manager.initialPoolSize = 2;
    for (const StepPlan& plan : steps) {
      Step_Test& step = t.AddComponent<Step_Test>();
      step.label = plan.label;
      step.ends = plan.ends;
      step.raisesCheckIn = plan.raisesCheckIn;
      step.raisesFinish = plan.raisesFinish;
      step.walkTo = plan.walkTo;
      manager.behaviours.push_back(Ref<Behaviour>(&step));
    }
    return manager;
  }

  CustomerData& MakeData(std::vector<int> inside, std::vector<int> food, int level = 0) {
    CustomerData& d = AddAsset<CustomerData>("CustomerData");
    d.maxCustomerCountData = std::move(inside);
    d.customerMaxFoodData = std::move(food);
    d.level = &AddAsset<ScriptableInt>("CustomerLevel");
    d.level->SetInitialValue(level);
    return d;
  }

  // The floor, the guide with its check-in desk and exit; call inside Build.
  void Floor() {
    Node("Floor", {0.0f, -0.1f, 0.0f}).AddComponent<NavMeshSource>().size = {30.0f, 0.2f, 30.0f};
    desk = &Node("CheckIn", {0.0f, 0.0f, 5.0f}).AddComponent<TestDesk>();
    guide = &Node("Guide").AddComponent<CustomerGuider>();
    guide->exitPoint = Ref<Transform>(&Node("Exit", {-10.0f, 0.0f, -10.0f}).transform());
    guide->reception_CheckIn = InterfaceRef<IReception>(desk);
  }

  // A bought shelf of `kind` on a pile of 8 at `at`, holding `count` items; call after
  // Build, the shelf is offered to customers as a factory would.
  ItemShelf& StockedShelf(const std::string& name, ItemType& kind, const glm::vec3& at, int count) {
    ItemShelf* shelf = nullptr;
    Build([&](Scene&) {
      ItemHoarder& pile = Pile(name, kind, 8, at);
      shelf = &pile.gameObject().AddComponent<ItemShelf>();
      StandPoints(*shelf);
    });
    shelf->Unlock(true);
    Stock(*shelf->hoarder, count);
    ItemShelf::OfferToCustomers(*shelf);
    return *shelf;
  }

  // A shopper template: the shopping step, then a long step that writes "after.start".
  Behaviour_GetItem& MakeShopper(const std::string& name, CustomerData& data, bool vip, float pickRate) {
    BehaviourManager& manager = MakeTemplate(name, {});
    GameObject& t = manager.gameObject();
    Behaviour_GetItem& shop = t.AddComponent<Behaviour_GetItem>();
    shop.data = &data;
    shop.isVIP = vip;
    shop.pickRate = pickRate;
    GameObject& stack = AssetRegistry::Instance().templates().CreateObject("Stack", &t.transform());
    stack.transform().SetLocalPosition({0.0f, 1.0f, 0.3f});
    shop.stackPoint = Ref<Transform>(&stack.transform());
    Step_Test& after = t.AddComponent<Step_Test>();
    after.label = "after";
    after.ends = Step_Test::Ends::Later;
    after.duration = 100.0f;
    manager.behaviours = {Ref<Behaviour>(&shop), Ref<Behaviour>(&after)};
    return shop;
  }

  // A bare shelf at `at`; call inside Build.
  ItemShelf& Shelf(const std::string& name, const glm::vec3& at) {
    return StandPoints(Node(name, at).AddComponent<ItemShelf>());
  }

  // Customers stand a unit in front of `shelf` (−z); call inside Build.
  ItemShelf& StandPoints(ItemShelf& shelf) {
    PointHolder& points = shelf.gameObject().AddComponent<PointHolder>();
    points.localposes = {{0.0f, 0.0f, -1.0f}};
    shelf.customerStandPoint = Ref<PointHolder>(&points);
    return shelf;
  }

  // A spawner at (5, 0, -5) whose spawn checks come every second, with no zombie timer
  // unless one is given.
  CustomerSpawner& Spawner(BehaviourManager& customer, CustomerData& data, BehaviourManager* zombie = nullptr) {
    CustomerSpawner& s = Node("Spawner", kSpawnerAt).AddComponent<CustomerSpawner>();
    s.customer_prefab = Ref<BehaviourManager>(&customer);
    if (zombie) s.Zombie_prefab = Ref<BehaviourManager>(zombie);
    s.data = &data;
    s.spawnDelayRange = {1.0f, 1.0f};
    s.bearSpawnDelayRange = {3.0f, 3.0f};
    return s;
  }

  // The currency, its cash kind and the cash note template "CashNote" (worth kNoteValue, a
  // flight of kNoteFlight seconds), for the steps that pay; call in SetUp.
  void MakeCash() {
    currency = &AddAsset<Inventory>("Currency");
    currency->hasCapacity = false;
    cashKind = &AddAsset<ItemType>("Cash");
    cashKind->Name = "Cash";
    GameObject& t = AssetRegistry::Instance().CreateTemplate("CashNote");
    note = &t.AddComponent<PickupItem_Cash>();
    note->ItemType = cashKind;
    note->CashValue = kNoteValue;
    note->dropCurve = AnimationCurve::Linear(0.0f, 0.0f, kNoteFlight, 1.0f);
    note->heightCurve = AnimationCurve::Constant(0.0f, kNoteFlight, 0.0f);
    note->rotationSpeedCurve = AnimationCurve::Constant(0.0f, kNoteFlight, 0.0f);
    note->initialPoolSize = 8;
  }
  static constexpr int kNoteValue = 5;
  static constexpr float kNoteFlight = 0.3f;
  Inventory* currency = nullptr;
  ItemType* cashKind = nullptr;
  PickupItem_Cash* note = nullptr;

  // The live customers of a template: active instances in the scene.
  int Active(const std::string& name) {
    int n = 0;
    for (BehaviourManager* m : engine.scene().FindObjectsOfType<BehaviourManager>()) {
      n += m->gameObject().name().starts_with(name) ? 1 : 0;
    }
    return n;
  }

  static constexpr glm::vec3 kSpawnerAt{5.0f, 0.0f, -5.0f};
  std::vector<std::string> journal;
  TestDesk* desk = nullptr;
  CustomerGuider* guide = nullptr;
};

}  // namespace clinic::test
