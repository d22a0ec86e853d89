// A crowded clinic: 200 or 1000 of the game's own customers walking the whole visit on a
// large floor — spawned near the door, queued at the one check-in desk, shopping at
// shelves, lying in beds, queued and paying at the one (staffed) check-out desk, leaving —
// against the bare crowd of the same size on the same floor, walkers going to random
// points. Both run the headless game's frame (1/60 s) per iteration, after the scene has
// settled.
//
// The bench plays the clinic's staff: the shelves are kept full (piles refilled in place,
// as a factory would), the beds' waste is cleared every frame, and a customer who leaves
// is replaced at once by a new one from the spawner, so the population stays at N. The
// check-in desk calls every 0.1 s and the customer stands there 0.1 s; picking, treatment
// and payment are quicker than in the game, so that the two desks, not the rates, bound
// the flow.
//
// Or the staff are the game's own hired workers, made from their templates by worker
// spawners: a cashier takes the check-out desk; stockers carry the products from three
// machines' product piles to the shelves; material carriers carry gauze, herbs and vials
// from three source piles to the machines, which make the products; cleaners take the
// waste from the beds' plates to a trash can. The bench then only refills the source piles
// in place (as the truck, the garden and the rail would).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "activities/TrashCan.h"
#include "content/Content.h"
#include "core/ItemType.h"
#include "core/ScriptableBool.h"
#include "core/ScriptableFloat.h"
#include "customers/BehaviourManager.h"
#include "customers/Behaviour_CheckIn.h"
#include "customers/Behaviour_CheckOut.h"
#include "customers/Behaviour_Eat.h"
#include "customers/Behaviour_GetItem.h"
#include "customers/CustomerData.h"
#include "customers/CustomerGuider.h"
#include "customers/CustomerSpawner.h"
#include "customers/Reception.h"
#include "customers/Reception_CheckIn.h"
#include "customers/SitPoint.h"
#include "customers/SitPointUnlocker.h"
#include "economy/CashStack.h"
#include "platform/physics/BoxCollider.h"
#include "platform/base/Random.h"
#include "platform/base/Statics.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavMeshWorld.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/Prefs.h"
#include "player/ItemTransfer.h"
#include "player/PickupItem_Cash.h"
#include "production/Factory.h"
#include "production/HoarderEmptier.h"
#include "production/HoarderFiller.h"
#include "production/ItemHoarder.h"
#include "production/ItemShelf.h"
#include "production/PointHolder.h"
#include "staff/WorkerSpawner.h"
#include "staff/WorkerSpawner_Reception.h"
#include "workers/NavmeshMovement.h"
#include "workers/Worker.h"
#include "workers/WorkerData.h"

namespace clinic {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr uint64_t kSeed = 11;
constexpr int kSpawnPerFrame = 10;      // how fast the bench fills the clinic at the start
constexpr double kSettleSeconds = 150.0;  // before measuring: the first customers have done the visit
constexpr int kMeasuredFrames = 1200;    // 20 s of game
// The customers' walk, as the game's customer template has it.
constexpr float kRadius = 0.35f, kSpeed = 2.8f, kAcceleration = 10.0f, kStop = 0.15f;

GameObject& Node(Scene& scene, const std::string& name, const glm::vec3& at, float yaw = 0.0f,
                 GameObject* parent = nullptr) {
  GameObject& o = scene.CreateObject(name, parent ? &parent->transform() : nullptr);
  o.transform().SetPosition(at);
  o.transform().SetRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f)));
  return o;
}

void Obstacle(Scene& scene, const glm::vec3& at, const glm::vec3& size) {
  GameObject& o = Node(scene, "Furniture", at + glm::vec3(0.0f, 0.5f, 0.0f));
  NavMeshSource& s = o.AddComponent<NavMeshSource>();
  s.kind = NavMeshSource::Kind::Obstacle;
  s.size = size;
}

// Where things stand on a floor of `side` × `side` centred on the origin. The door and
// the check-in desk in one corner, the shelves in the middle, the wards along the far
// side, the check-out desk and the exit in the other near corner.
struct Layout {
  explicit Layout(float side) : h(0.5f * side) {}
  float h;  // half the side
  glm::vec3 spawner() const { return {-0.4f * h, 0.0f, -0.9f * h}; }
  glm::vec3 checkInDesk() const { return {-0.8f * h, 0.0f, -0.8f * h}; }
  // The check-in line runs north from the desk: its places 0, 1, 4 and 9 units out (a
  // straight line without a lead: the places bunch up at the desk), where everybody past
  // the fourth waits.
  glm::vec3 checkInLineEnd() const { return checkInDesk() + glm::vec3(0.0f, 0.0f, 17.0f); }
  glm::vec3 checkOutDesk() const { return {0.8f * h, 0.0f, -0.4f * h}; }
  glm::vec3 checkOutLineEnd() const { return checkOutDesk() + glm::vec3(0.0f, 0.0f, 9.0f); }
  glm::vec3 exit() const { return {0.9f * h, 0.0f, -0.9f * h}; }
  // A grid of shelves over the middle.
  glm::vec3 shelf(int i, int perRow) const {
    const float pitch = 0.9f * h / static_cast<float>(perRow);
    return {-0.3f * h + pitch * static_cast<float>(i % perRow), 0.0f, -0.5f * h + pitch * static_cast<float>(i / perRow)};
  }
  // Wards of ten beds in rows along the far side.
  glm::vec3 bed(int ward, int bed, int wardsPerRow) const {
    const float wardWidth = 1.6f * h / static_cast<float>(wardsPerRow);
    const float x0 = -0.8f * h + wardWidth * static_cast<float>(ward % wardsPerRow);
    const float z0 = 0.5f * h + 6.0f * static_cast<float>(ward / wardsPerRow);
    return {x0 + 1.8f * static_cast<float>(bed % 5), 0.0f, z0 + 3.0f * static_cast<float>(bed / 5)};
  }
  // With hired workers. The three machines in a column on the west side, north of the
  // check-in crowd, each with its source pile further west; the trash can between the
  // shelves and the wards.
  glm::vec3 machine(int line) const { return {-0.7f * h, 0.0f, 0.04f * h + 0.16f * h * static_cast<float>(line)}; }
  glm::vec3 source(int line) const { return machine(line) + glm::vec3(-0.2f * h, 0.0f, 0.0f); }
  glm::vec3 trashCan() const { return {0.0f, 0.0f, 0.38f * h}; }
  // Where each kind of worker is made and rests: stockers west of the shelves, carriers
  // between the sources and the machines, cleaners south of the wards, the cashier beside
  // the check-out desk.
  glm::vec3 stockerRest(int i) const { return {-0.45f * h, 0.0f, -0.2f * h + 1.5f * static_cast<float>(i)}; }
  glm::vec3 carrierRest(int i) const { return {-0.82f * h, 0.0f, -0.08f * h + 1.5f * static_cast<float>(i)}; }
  glm::vec3 cleanerRest(int i) const { return {-0.76f * h + 5.0f * static_cast<float>(i), 0.0f, 0.45f * h}; }
  glm::vec3 cashierRest() const { return checkOutDesk() + glm::vec3(3.0f, 0.0f, -3.0f); }
};

// The hired staff: one cashier for the one check-out desk, the rest split evenly between
// stockers, material carriers and cleaners (the odd ones stock).
struct Staff {
  explicit Staff(int workers)
      : cashiers(workers > 0 ? 1 : 0),
        carriers((workers - cashiers) / 3),
        cleaners((workers - cashiers) / 3),
        stockers(workers - cashiers - carriers - cleaners) {}
  int cashiers, carriers, cleaners, stockers;
};

// The floor with the obstacles of the clinic: the two desks and a counter under every
// shelf (and, with hired workers, the machines and the trash can). The bare crowd walks
// the same floor.
void BuildFloor(Scene& scene, float side, int shelves, bool staffed = false) {
  const Layout at(side);
  GameObject& floor = Node(scene, "Floor", {0.0f, -0.1f, 0.0f});
  floor.AddComponent<NavMeshSource>().size = {side, 0.2f, side};
  Obstacle(scene, at.checkInDesk() + glm::vec3(0.0f, 0.0f, -1.2f), {2.4f, 1.0f, 0.8f});
  Obstacle(scene, at.checkOutDesk() + glm::vec3(0.0f, 0.0f, -1.2f), {2.4f, 1.0f, 0.8f});
  const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(shelves))));
  for (int i = 0; i < shelves; ++i) Obstacle(scene, at.shelf(i, perRow), {1.6f, 1.0f, 0.8f});
  if (!staffed) return;
  for (int line = 0; line < 3; ++line) Obstacle(scene, at.machine(line), {1.6f, 1.0f, 1.2f});
  Obstacle(scene, at.trashCan(), {0.8f, 1.0f, 0.8f});
}

// The trigger beside a pile in which a carrier is served: the pile's cells and its worker
// stand point, with a margin, two units high from the floor.
void ServeZone(ItemHoarder& pile) {
  BoxCollider& zone = pile.gameObject().AddComponent<BoxCollider>();
  zone.isTrigger = true;
  const glm::vec3 to = pile.workerLocalPos;
  const float height = pile.transform().position().y;
  const glm::vec2 cells{pile.size.x * static_cast<float>(pile.cellsCount.x),
                        pile.size.z * static_cast<float>(pile.cellsCount.z)};
  zone.center = {to.x * 0.5f, 1.0f - height, to.z * 0.5f};
  zone.size = {std::abs(to.x) + cells.x + 0.8f, 2.0f, std::abs(to.z) + cells.y + 0.8f};
}

int ShelvesFor(int customers) { return std::max(12, customers / 40); }
int WardsFor(int customers) { return std::max(6, customers / 80); }

// The game's registry and a fresh in-memory save, as the app starts.
class GameAssets {
 public:
  GameAssets() {
    Statics::ResetAll();
    AssetRegistry::Instance().Clear();
    Prefs::SetStore(store_.get());
    Random::InitState(kSeed);
    content::RegisterAll();
  }
  ~GameAssets() {
    engine.reset();
    AssetRegistry::Instance().Clear();
    Prefs::SetStore(nullptr);
    Statics::ResetAll();
  }
  GameAssets(const GameAssets&) = delete;
  GameAssets& operator=(const GameAssets&) = delete;

  std::unique_ptr<Engine> engine;

 private:
  std::unique_ptr<PreferenceStore> store_ = PreferenceStore::InMemory();
};

// The clinic of `customers` customers on a floor of `side` × `side`, staffed by the bench
// or by `workers` hired workers.
class CrowdedClinic {
 public:
  CrowdedClinic(int customers, float side, int workers = 0)
      : customers_(customers), side_(side), staff_(workers) {
    AssetRegistry& r = AssetRegistry::Instance();
    customer_ = r.FindTemplate("Customer")->GetComponent<BehaviourManager>();
    GameObject& t = customer_->gameObject();
    t.GetComponent<Behaviour_GetItem>()->pickRate = 0.2f;
    t.GetComponent<Behaviour_Eat>()->EatRate = 0.3f;
    t.GetComponent<Behaviour_CheckOut>()->cashDropRate = 0.03f;
    customer_->initialPoolSize = 64;
    data_ = r.Find<CustomerData>("CustomerData");
    data_->maxCustomerCountData = {customers};
    data_->customerMaxFoodData = {4};
    kinds_ = {r.Find<ItemType>("Bandage"), r.Find<ItemType>("Pill"), r.Find<ItemType>("Syrup")};
    waste_ = r.Find<ItemType>("Waste");
    note_ = r.FindTemplate("CashNote")->GetComponent<PickupItem_Cash>();
    noSpawning_ = &r.Add<ScriptableBool>("BenchNoSpawning");  // false: the bench spawns
    currency_ = r.Find<Inventory>("CurrencyInventory");

    assets_.engine = std::make_unique<Engine>();
    engine().SetSceneList({{"Clinic", [this](Scene& scene) { Build(scene); }}});
    engine().LoadScene(0);
    if (!staffed()) checkOut_->ActivateReceptionist();
    for (SitPointUnlocker* ward : wards_) ward->Unlock(true);
    for (ItemShelf* shelf : shelves_) {
      shelf->Unlock(true);
      ItemShelf::OfferToCustomers(*shelf);
    }
    Restock();
    for (Factory* machine : machines_) machine->Unlock(true);
    for (ItemHoarder* source : sources_) source->Initiate();
    Supply();
    for (WorkerSpawner* hire : hires_) hire->Unlock(true);
  }

  bool staffed() const { return staff_.cashiers > 0; }

  Engine& engine() { return *assets_.engine; }

  // Brings the clinic to N customers (at most kSpawnPerFrame new ones a frame), refills
  // the shelves and clears the beds: the staff's part, once a frame.
  void Tend() {
    for (size_t i = 0; i < alive_.size();) {
      if (alive_[i]->gameObject().activeSelf()) {
        ++i;
        continue;
      }
      alive_[i] = alive_.back();
      alive_.pop_back();
      ++finished;
    }
    for (int n = 0; static_cast<int>(alive_.size()) < customers_ && n < kSpawnPerFrame; ++n) {
      BehaviourManager* c = spawner_->SpawnCustomer();
      if (!c) break;
      alive_.push_back(c);
    }
    if (staffed()) {
      Supply();
      return;
    }
    Restock();
    for (ItemHoarder* plate : plates_) {
      while (ItemTransfer* waste = plate->UseItem()) waste->gameObject().SetActive(false);
    }
  }

  void Frame() {
    engine().Frame(kFrame);
    Tend();
  }

  long finished = 0;

  void Report(benchmark::State& state) {
    int walking = 0, checkIn = 0, shopping = 0, inBed = 0, checkOut = 0;
    for (BehaviourManager* c : alive_) {
      const NavMeshAgent* a = c->motor() ? c->motor()->agent() : nullptr;
      if (a) {
        const glm::vec3 v = a->velocity();
        walking += v.x * v.x + v.z * v.z > 0.25f ? 1 : 0;  // faster than 0.5 units/s
      }
      const Behaviour* step = c->current();
      checkIn += dynamic_cast<const Behaviour_CheckIn*>(step) ? 1 : 0;
      shopping += dynamic_cast<const Behaviour_GetItem*>(step) ? 1 : 0;
      inBed += dynamic_cast<const Behaviour_Eat*>(step) ? 1 : 0;
      checkOut += dynamic_cast<const Behaviour_CheckOut*>(step) ? 1 : 0;
    }
    state.counters["alive"] = static_cast<double>(alive_.size());
    state.counters["walking"] = walking;
    state.counters["at_checkin"] = checkIn;
    state.counters["shopping"] = shopping;
    state.counters["in_bed"] = inBed;
    state.counters["at_checkout"] = checkOut;
    state.counters["agents"] = engine().Subsystem<NavMeshWorld>().agentCount();
    if (!staffed()) return;
    const std::vector<Worker*> workers = engine().scene().FindObjectsOfType<Worker>();
    int workersWalking = 0;
    for (const Worker* w : workers) {
      const NavMeshAgent* a = w->motor() ? w->motor()->agent() : nullptr;
      if (!a) continue;
      const glm::vec3 v = a->velocity();
      workersWalking += v.x * v.x + v.z * v.z > 0.25f ? 1 : 0;
    }
    int onShelves = 0;
    for (const ItemShelf* shelf : shelves_) onShelves += shelf->hoarder->ItemCount();
    state.counters["workers"] = static_cast<double>(workers.size());
    state.counters["workers_walking"] = workersWalking;
    state.counters["on_shelves"] = onShelves;
    state.counters["waste_plates"] = static_cast<double>(WorkerData::WasteSpawners().size());
  }

 private:
  static void Fill(ItemHoarder& pile) {
    while (pile.HasSpace()) {
      ItemTransfer* item = pile.type->Drop->Create(pile.GetPos(), glm::vec3(0.0f, 0.0f, 1.0f));
      if (!item || !pile.AddItem(*item, false)) break;
    }
  }
  void Restock() {
    for (ItemShelf* shelf : shelves_) Fill(*shelf->hoarder);
  }
  // The source piles, refilled in place.
  void Supply() {
    for (ItemHoarder* source : sources_) Fill(*source);
  }

  ItemHoarder& Pile(Scene& scene, const std::string& name, const glm::vec3& at, GameObject* parent, ItemType* kind,
                    HoarderType registry, int capacity) {
    ItemHoarder& pile = Node(scene, name, at, 0.0f, parent).AddComponent<ItemHoarder>();
    pile.type = kind;
    pile.capacity = ScriptableProperty<int>::Constant(capacity);
    pile.cellsCount = {2, 2, 2};
    pile.size = {0.45f, 0.3f, 0.45f};
    pile.hoarderType = registry;
    pile.workerLocalPos = {0.0f, -at.y, -1.3f};
    return pile;
  }

  // The machines with their source piles, the trash can and the workers' spawners.
  void BuildStaff(Scene& scene) {
    const Layout at(side_);
    AssetRegistry& r = AssetRegistry::Instance();
    struct Line {
      const char* material;
      int perItem;
      const char* duration;
    };
    // The products' lines in the order of kinds_, with world 1's rates.
    static constexpr Line kLines[] = {
        {"Gauze", 1, "BandageDuration"}, {"Herb", 1, "PillDuration"}, {"Vial", 2, "SyrupDuration"}};
    for (int line = 0; line < 3; ++line) {
      const Line& l = kLines[line];
      ItemType* material = r.Find<ItemType>(l.material);
      GameObject& node = Node(scene, std::string("Machine") + l.material, at.machine(line));
      Factory& machine = node.AddComponent<Factory>();
      machine.resourcePerItem = l.perItem;
      machine.produceDuration = ScriptableProperty<float>::Shared(*r.Find<ScriptableFloat>(l.duration));
      GameObject& point = Node(scene, "ProducePoint", at.machine(line) + glm::vec3(0.0f, 1.05f, 0.0f), 0.0f, &node);
      machine.producePoint = Ref<Transform>(&point.transform());
      ItemHoarder& input = Pile(scene, "Material", at.machine(line) + glm::vec3(-2.5f, 0.55f, 0.0f), &node, material,
                                HoarderType::Factory, 8);
      ServeZone(input);
      input.gameObject().AddComponent<HoarderFiller>();
      ItemHoarder& output = Pile(scene, "Product", at.machine(line) + glm::vec3(2.5f, 0.55f, 0.0f), &node,
                                 kinds_[static_cast<size_t>(line)], HoarderType::Provider, 8);
      ServeZone(output);
      output.gameObject().AddComponent<HoarderEmptier>();
      machine.material_hoarder = Ref<ItemHoarder>(&input);
      machine.product_hoarder = Ref<ItemHoarder>(&output);
      machines_.push_back(&machine);
      ItemHoarder& source = Pile(scene, std::string("Source") + l.material,
                                 at.source(line) + glm::vec3(0.0f, 0.45f, 0.0f), nullptr, material,
                                 HoarderType::Provider, 8);
      ServeZone(source);
      source.gameObject().AddComponent<HoarderEmptier>();
      sources_.push_back(&source);
    }

    GameObject& bin = Node(scene, "TrashCan", at.trashCan());
    BoxCollider& binZone = bin.AddComponent<BoxCollider>();
    binZone.isTrigger = true;
    binZone.center = {0.0f, 1.0f, 0.9f};
    binZone.size = {2.2f, 2.0f, 2.2f};
    TrashCan& can = bin.AddComponent<TrashCan>();
    for (const char* kind : {"Waste", "Gauze", "Herb", "Vial", "Bandage", "Pill", "Syrup"}) {
      can.recycleTypes.push_back(r.Find<ItemType>(kind));
    }
    GameObject& mouth = Node(scene, "Mouth", at.trashCan() + glm::vec3(0.0f, 1.1f, 0.0f), 0.0f, &bin);
    can.collectPoint = Ref<Transform>(&mouth.transform());
    can.workerStandPos = {0.0f, 0.0f, 1.0f};

    auto hire = [&](const char* kind, const glm::vec3& rest) {
      WorkerSpawner& s = Node(scene, std::string(kind) + "Spawner", rest).AddComponent<WorkerSpawner>();
      s.workerPrefab = Ref<Worker>(r.FindTemplate(kind)->GetComponent<Worker>());
      hires_.push_back(&s);
    };
    for (int i = 0; i < staff_.cashiers; ++i) {
      WorkerSpawner_Reception& s =
          Node(scene, "CashierSpawner", at.cashierRest()).AddComponent<WorkerSpawner_Reception>();
      s.workerPrefab = Ref<Worker>(r.FindTemplate("Cashier")->GetComponent<Worker>());
      s.targetReception = Ref<Reception>(checkOut_);
      hires_.push_back(&s);
    }
    for (int i = 0; i < staff_.stockers; ++i) hire("Stocker", at.stockerRest(i));
    for (int i = 0; i < staff_.carriers; ++i) hire("MaterialCarrier", at.carrierRest(i));
    for (int i = 0; i < staff_.cleaners; ++i) hire("Cleaner", at.cleanerRest(i));
  }

  CashStack& Stack(Scene& scene, const std::string& name, const glm::vec3& at, GameObject* parent) {
    CashStack& stack = Node(scene, name, at, 0.0f, parent).AddComponent<CashStack>();
    stack.cellsCount = {3, 4, 2};
    stack.cashPrefab = Ref<PickupItem_Cash>(note_);
    stack.currencyInventory = currency_;
    return stack;
  }

  void Build(Scene& scene) {
    const Layout at(side_);
    const int shelves = ShelvesFor(customers_);
    BuildFloor(scene, side_, shelves, staffed());

    GameObject& guideNode = Node(scene, "Guide", glm::vec3(0.0f));
    CustomerGuider& guide = guideNode.AddComponent<CustomerGuider>();
    guide.exitPoint = Ref<Transform>(&Node(scene, "Exit", at.exit()).transform());

    GameObject& in = Node(scene, "CheckInDesk", at.checkInDesk());
    checkIn_ = &in.AddComponent<Reception_CheckIn>();
    checkIn_->receptionPoint = Ref<Transform>(&Node(scene, "CheckInPoint", at.checkInDesk(), 0.0f, &in).transform());
    checkIn_->standPoint =
        Ref<Transform>(&Node(scene, "CheckInStand", at.checkInDesk() + glm::vec3(1.5f, 0.0f, 0.0f), 0.0f, &in).transform());
    checkIn_->startDistance = 1.0f;
    checkIn_->curveAmount = 0.0f;
    checkIn_->lineEndX = at.checkInLineEnd().x;
    checkIn_->lineEndZ = at.checkInLineEnd().z;
    checkIn_->receptRate = 0.1f;
    checkIn_->CustomerWaitDuration = 0.1f;

    GameObject& out = Node(scene, "CheckOutDesk", at.checkOutDesk());
    checkOut_ = &out.AddComponent<Reception>();
    checkOut_->receptionPoint = Ref<Transform>(&Node(scene, "CheckOutPoint", at.checkOutDesk(), 0.0f, &out).transform());
    checkOut_->workerStandPoint =
        Ref<Transform>(&Node(scene, "Cashier", at.checkOutDesk() + glm::vec3(0.0f, 0.0f, -2.0f), 0.0f, &out).transform());
    checkOut_->startDistance = 1.0f;
    checkOut_->curveAmount = 4.0f;
    checkOut_->lineEndX = at.checkOutLineEnd().x;
    checkOut_->lineEndZ = at.checkOutLineEnd().z;
    checkOut_->Stack = Ref<CashStack>(&Stack(scene, "CheckOutStack", at.checkOutDesk() + glm::vec3(2.0f, 0.0f, -1.0f), &out));
    guide.reception_CheckIn = InterfaceRef<IReception>(checkIn_);
    guide.reception_Checkout = InterfaceRef<IReception>(checkOut_);

    // Shelves of the three products, each with four places to stand in front of it.
    const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(shelves))));
    for (int i = 0; i < shelves; ++i) {
      const glm::vec3 p = at.shelf(i, perRow);
      GameObject& node = Node(scene, "Shelf" + std::to_string(i), p);
      ItemHoarder& pile = Node(scene, "Pile", p + glm::vec3(0.0f, 1.0f, 0.0f), 0.0f, &node).AddComponent<ItemHoarder>();
      pile.type = kinds_[static_cast<size_t>(i) % kinds_.size()];
      pile.capacity = ScriptableProperty<int>::Constant(12);
      pile.cellsCount = {3, 2, 2};
      pile.hoarderType = HoarderType::Shelf;
      PointHolder& stands = Node(scene, "Stands", p + glm::vec3(0.0f, 0.0f, -1.0f), 0.0f, &node).AddComponent<PointHolder>();
      stands.localposes = {{-0.9f, 0.0f, 0.0f}, {-0.3f, 0.0f, -0.2f}, {0.3f, 0.0f, -0.2f}, {0.9f, 0.0f, 0.0f}};
      ItemShelf& shelf = node.AddComponent<ItemShelf>();
      shelf.customerStandPoint = Ref<PointHolder>(&stands);
      shelves_.push_back(&shelf);
      if (staffed()) {
        // Stocked from behind: the customers stand in front.
        pile.workerLocalPos = {0.0f, -1.0f, 1.3f};
        ServeZone(pile);
        pile.gameObject().AddComponent<HoarderFiller>();
      }
    }

    // Wards of ten beds, each bed with its waste plate and its cash stack for tips.
    const int wards = WardsFor(customers_);
    const int wardsPerRow = std::min(wards, 6);
    for (int w = 0; w < wards; ++w) {
      GameObject& ward = Node(scene, "Ward" + std::to_string(w), at.bed(w, 0, wardsPerRow));
      SitPointUnlocker& unlocker = ward.AddComponent<SitPointUnlocker>();
      unlocker.sitIndex = w * 10;
      GameObject& body = Node(scene, "Body", at.bed(w, 0, wardsPerRow), 0.0f, &ward);
      unlocker.content = Ref<GameObject>(&body);
      for (int b = 0; b < 10; ++b) {
        const glm::vec3 p = at.bed(w, b, wardsPerRow);
        GameObject& bed = Node(scene, "Bed" + std::to_string(b), p, 0.0f, &body);
        SitPoint& seat = bed.AddComponent<SitPoint>();
        seat.Mirrored = b % 2 == 1;
        ItemHoarder& plate = Node(scene, "Plate", p + glm::vec3(0.6f, 0.6f, 0.0f), 0.0f, &bed).AddComponent<ItemHoarder>();
        plate.type = waste_;
        plate.capacity = ScriptableProperty<int>::Constant(8);
        plate.cellsCount = {2, 2, 2};
        plate.hoarderType = HoarderType::Provider;
        seat.hoarder = Ref<ItemHoarder>(&plate);
        if (staffed()) {
          plate.workerLocalPos = {0.0f, -0.6f, -1.2f};
          ServeZone(plate);
          plate.gameObject().AddComponent<HoarderEmptier>();
        }
        seat.BedStack = Ref<CashStack>(&Stack(scene, "BedStack", p + glm::vec3(0.0f, 0.0f, -1.2f), &bed));
        unlocker.points.push_back(Ref<SitPoint>(&seat));
        plates_.push_back(&plate);
      }
      wards_.push_back(&unlocker);
    }

    spawner_ = &Node(scene, "Spawner", at.spawner()).AddComponent<CustomerSpawner>();
    spawner_->customer_prefab = Ref<BehaviourManager>(customer_);
    spawner_->data = data_;
    spawner_->canSpawn = noSpawning_;
    spawner_->spawnRange = 4.0f;
    if (staffed()) BuildStaff(scene);
  }

  GameAssets assets_;  // first: made before the rest, gone after it
  int customers_;
  float side_;
  Staff staff_;
  BehaviourManager* customer_ = nullptr;
  CustomerData* data_ = nullptr;
  std::vector<ItemType*> kinds_;
  ItemType* waste_ = nullptr;
  PickupItem_Cash* note_ = nullptr;
  ScriptableBool* noSpawning_ = nullptr;
  Inventory* currency_ = nullptr;
  Reception_CheckIn* checkIn_ = nullptr;
  Reception* checkOut_ = nullptr;
  CustomerSpawner* spawner_ = nullptr;
  std::vector<ItemShelf*> shelves_;
  std::vector<SitPointUnlocker*> wards_;
  std::vector<ItemHoarder*> plates_;
  std::vector<BehaviourManager*> alive_;
  std::vector<Factory*> machines_;
  std::vector<ItemHoarder*> sources_;
  std::vector<WorkerSpawner*> hires_;
};

// Customers who did the whole visit and left during the measured frames, and how many a
// second of game: none means the visit has stalled somewhere.
void Throughput(benchmark::State& state, long finished) {
  state.counters["finished"] = static_cast<double>(finished);
  state.counters["finished_per_s"] =
      static_cast<double>(finished) / (static_cast<double>(state.iterations()) * kFrame);
}

// The whole visit, N customers: one headless frame per iteration. Counters: customers
// alive, walking (faster than 0.5 units/s), in each step of the visit at the end, and the
// visits finished during the measured frames. The check-in line has four places; everybody
// past them waits at the last one, so most of the N stand crowded there (its line is
// authored long, the last place 10 units out from the first, so that the crowd leaves the
// desk free): the flow is bounded by the called customer working its way out of that
// crowd, a few visits a minute.
void BM_CustomerCrowd(benchmark::State& state) {
  const int customers = static_cast<int>(state.range(0));
  const float side = static_cast<float>(state.range(1));
  CrowdedClinic clinic(customers, side);
  for (int i = 0; i < static_cast<int>(kSettleSeconds / kFrame); ++i) clinic.Frame();
  clinic.finished = 0;
  for (auto _ : state) clinic.Frame();
  clinic.Report(state);
  Throughput(state, clinic.finished);
}
BENCHMARK(BM_CustomerCrowd)
    ->ArgNames({"customers", "side"})
    ->Args({200, 100})
    ->Args({1000, 100})
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

// The same crowd with `range(2)` hired workers at work among the customers instead of the
// bench (see the top). More counters: the workers, how many of them walk, the items on the
// shelves and the plates waiting for a cleaner, at the end.
void BM_CustomerCrowdWithStaff(benchmark::State& state) {
  const int customers = static_cast<int>(state.range(0));
  const float side = static_cast<float>(state.range(1));
  CrowdedClinic clinic(customers, side, static_cast<int>(state.range(2)));
  for (int i = 0; i < static_cast<int>(kSettleSeconds / kFrame); ++i) clinic.Frame();
  clinic.finished = 0;
  for (auto _ : state) clinic.Frame();
  clinic.Report(state);
  Throughput(state, clinic.finished);
}
BENCHMARK(BM_CustomerCrowdWithStaff)
    ->ArgNames({"customers", "side", "workers"})
    ->Args({1000, 100, 50})
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

// A walker of the bare crowd: on arrival, off to a random point of the mesh.
class RandomWalker : public ComponentOf<RandomWalker> {
 public:
  static inline long trips = 0;
  void FixedUpdate() override {
    NavMeshAgent* agent = GetComponent<NavMeshAgent>();
    if (agent->pathPending() || agent->remainingDistance() > agent->stoppingDistance) return;
    if (auto p = NavMesh::RandomPoint()) trips += agent->SetDestination(*p) ? 1 : 0;
  }
};

// The bare crowd on the clinic's floor: N agents walking as the customers do, to random
// points; the same frame per iteration, after the same settling time.
void BM_CustomerCrowdBareNavigation(benchmark::State& state) {
  const int agents = static_cast<int>(state.range(0));
  const float side = static_cast<float>(state.range(1));
  GameAssets assets;
  assets.engine = std::make_unique<Engine>();
  Engine& engine = *assets.engine;
  engine.SetSceneList({{"Floor", [&](Scene& scene) { BuildFloor(scene, side, ShelvesFor(agents)); }}});
  engine.LoadScene(0);
  Random::InitState(kSeed + 1);
  for (int i = 0; i < agents; ++i) {
    GameObject& o = engine.scene().CreateObject("Walker");
    o.transform().SetPosition(*NavMesh::RandomPoint());
    NavMeshAgent& a = o.AddComponent<NavMeshAgent>();
    a.radius = kRadius;
    a.speed = kSpeed;
    a.acceleration = kAcceleration;
    a.stoppingDistance = kStop;
    a.updateRotation = false;
    o.AddComponent<RandomWalker>();
  }
  for (int i = 0; i < static_cast<int>(kSettleSeconds / kFrame); ++i) engine.Frame(kFrame);
  RandomWalker::trips = 0;
  for (auto _ : state) engine.Frame(kFrame);
  int walking = 0;
  for (NavMeshAgent* a : engine.scene().FindObjectsOfType<NavMeshAgent>()) {
    const glm::vec3 v = a->velocity();
    walking += v.x * v.x + v.z * v.z > 0.25f ? 1 : 0;
  }
  state.counters["agents"] = engine.Subsystem<NavMeshWorld>().agentCount();
  state.counters["walking"] = walking;
  state.counters["trips_per_s"] =
      static_cast<double>(RandomWalker::trips) / (static_cast<double>(state.iterations()) * kFrame);
}
BENCHMARK(BM_CustomerCrowdBareNavigation)
    ->ArgNames({"agents", "side"})
    ->Args({200, 100})
    ->Args({1000, 100})
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace clinic
