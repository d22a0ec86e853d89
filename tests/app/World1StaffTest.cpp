// World 1's hired staff as authored: each staff area hires a worker of its own look, and
// with nobody playing they keep the clinic going: the cashier staffs the check-out desk,
// the material carrier feeds the machines, the stocker fills the shelves, the cleaner
// clears the beds.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AppTestSupport.h"

#include "activities/TrashCan.h"
#include "core/Inventory.h"
#include "core/ItemType.h"
#include "core/ScriptableFloat.h"
#include "core/ScriptableInt.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/AssetRegistry.h"
#include "customers/Reception.h"
#include "platform/scene/GameObject.h"
#include "player/CarrierPack_Stack.h"
#include "platform/physics/BoxCollider.h"
#include "player/Container.h"
#include "production/HoarderEmptier.h"
#include "production/HoarderFiller.h"
#include "production/ItemHoarder.h"
#include "staff/WorkerSpawner.h"
#include "workers/NavmeshMovement.h"
#include "workers/Worker.h"
#include "workers/WorkerData.h"

namespace clinic {
namespace {

using Save = std::vector<std::pair<std::string, int>>;

Save Bought(std::initializer_list<const char*> ids) {
  Save save{{"SeenIntro", 0}};
  for (const char* id : ids) save.emplace_back(std::string("World_1") + id + "Cash", 0);
  return save;
}

// Every production line, ward and staff area bought in an earlier run.
Save Staffed() {
  Save save = Bought({"Area_BandageTable", "Area_WardA", "Area_PillLab", "Area_Cashier", "Area_Stocker", "Area_WardB",
                      "Area_SyrupLine", "Area_Cleaner", "Area_Carrier", "Area_WardC"});
  save.emplace_back("World_1Area_WardCWood", 0);
  return save;
}

class Staff : public apptest::FreshWorld {
 public:
  explicit Staff(const Save& save) : FreshWorld(1, save) {
    Load();
    Run(0.1);
  }
  template <class T>
  T* Get(const char* name) const {
    GameObject* o = engine_->scene().Find(name);
    return o ? o->GetComponent<T>() : nullptr;
  }
  Worker* Hired(const char* spawner) const {
    const WorkerSpawner* s = Get<WorkerSpawner>(spawner);
    return s ? s->WorkerRef.get() : nullptr;
  }
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine_->Frame(1.0 / 60);
  }
};

TEST(World1StaffTest, NobodyIsHiredBeforeTheirAreaIsBought) {
  Staff world(Bought({"Area_BandageTable"}));
  for (const char* s : {"CashierSpawner", "StockerSpawner", "MaterialCarrierSpawner", "CleanerSpawner"}) {
    EXPECT_EQ(world.Hired(s), nullptr) << s;
  }
  const Reception* desk = world.Get<Reception>("CheckOutDesk");
  ASSERT_NE(desk, nullptr);
  world.Run(10.0);
  EXPECT_FALSE(desk->hasReceptionist);
}

TEST(World1StaffTest, EachStaffAreaHiresItsOwnWorkerWithACarriedStack) {
  Staff world(Staffed());
  std::set<const Worker*> workers;
  for (const char* s : {"CashierSpawner", "StockerSpawner", "MaterialCarrierSpawner", "CleanerSpawner"}) {
    SCOPED_TRACE(s);
    const Worker* w = world.Hired(s);
    ASSERT_NE(w, nullptr);
    workers.insert(w);
    EXPECT_TRUE(w->gameObject().CompareTag("Container")) << "the zones know it as a carrier";
    ASSERT_NE(w->container(), nullptr);
    EXPECT_NE(dynamic_cast<const CarrierPack_Stack*>(w->container()->pack.get()), nullptr) << "its load shows";
    EXPECT_FALSE(w->Tasks.empty());
  }
  EXPECT_EQ(workers.size(), 4u);
}

TEST(World1StaffTest, WithNobodyPlayingTheStaffKeepTheClinicGoing) {
  Staff world(Staffed());
  const Reception* desk = world.Get<Reception>("CheckOutDesk");
  const ItemHoarder* bandageShelf = world.Get<ItemHoarder>("BandageShelf_Pile");
  const ItemHoarder* pillShelf = world.Get<ItemHoarder>("PillShelf_Pile");
  ASSERT_NE(desk, nullptr);
  ASSERT_NE(bandageShelf, nullptr);
  ASSERT_NE(pillShelf, nullptr);
  const int bandages = bandageShelf->ItemCount(), pills = pillShelf->ItemCount();
  world.Run(20.0);
  EXPECT_TRUE(desk->hasReceptionist) << "the cashier took the desk";
  const Worker* cashier = world.Hired("CashierSpawner");
  ASSERT_NE(cashier, nullptr);
  const glm::vec3 at = cashier->transform().position(), stand = desk->WorkerStandPos();
  EXPECT_LT(std::hypot(at.x - stand.x, at.z - stand.z), 1e-3f);
  world.Run(160.0);
  EXPECT_GT(bandageShelf->ItemCount() + pillShelf->ItemCount(), bandages + pills)
      << "gauze and herbs carried to the machines, products carried to the shelves";
}

// The shop's staff upgrades reach every hired worker at once.
TEST(World1StaffTest, WorkersWalkAndCarryAsTheShopsStaffLevelsSay) {
  Staff world(Staffed());
  ScriptableFloat* speed = AssetRegistry::Instance().Find<ScriptableFloat>("WorkerMoveSpeed");
  ScriptableInt* carry = AssetRegistry::Instance().Find<ScriptableInt>("WorkerCarryCapacity");
  ASSERT_NE(speed, nullptr);
  ASSERT_NE(carry, nullptr);
  world.Run(1.0);
  speed->SetValue(4.4f);
  carry->SetValue(5);
  world.Run(0.1);
  for (const char* s : {"CashierSpawner", "StockerSpawner", "MaterialCarrierSpawner", "CleanerSpawner"}) {
    SCOPED_TRACE(s);
    const Worker* w = world.Hired(s);
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->motor()->agent()->speed, 4.4f);
    EXPECT_EQ(w->container()->inventory()->Maxcapacity(), 5);
  }
}

// Whatever a worker may end up carrying, the trash can takes: otherwise a worker emptying
// its hand there would stand with it for good.
TEST(World1StaffTest, TheTrashCanTakesEveryKindAWorkerCanCarry) {
  Staff world(Staffed());
  const TrashCan* can = world.Get<TrashCan>("TrashCan");
  ASSERT_NE(can, nullptr);
  const std::set<const ItemType*> taken(can->recycleTypes.begin(), can->recycleTypes.end());
  std::set<const ItemType*> carried;
  for (const auto& s : WorkerData::ActiveShelves()) carried.insert(s->Type());
  for (const auto& s : WorkerData::ActiveFactories()) carried.insert(s->Type());
  world.Run(120.0);  // patients leave waste on the plates
  for (const auto& s : WorkerData::WasteSpawners()) carried.insert(s->Type());
  EXPECT_FALSE(carried.empty());
  for (const ItemType* kind : carried) EXPECT_TRUE(taken.count(kind)) << kind->Name;
}

// A worker is handed items, or gives them, only inside a pile's serving zone: a pile whose
// worker stand point lay outside it would keep a stocker standing at it with its load for
// good (a shelf's workers stand behind it, away from the customers' side).
TEST(World1StaffTest, WorkersStandInsideTheZoneOfEveryPileTheyServe) {
  Staff world(Staffed());
  int served = 0;
  for (const ItemHoarder* pile : world.engine().scene().FindObjectsOfType<ItemHoarder>(true)) {
    const GameObject& node = pile->gameObject();
    if (pile->ignoreWorker || (!node.GetComponent<HoarderFiller>() && !node.GetComponent<HoarderEmptier>())) continue;
    SCOPED_TRACE(node.name());
    const BoxCollider* zone = node.GetComponent<BoxCollider>();
    ASSERT_NE(zone, nullptr);
    ASSERT_TRUE(zone->isTrigger);
    ASSERT_EQ(pile->Stands().size(), 1u);
    glm::vec3 stand = pile->Stands()[0];
    stand.y = 1.0f;  // the middle of a worker's body
    EXPECT_TRUE(zone->bounds().Contains(stand));
    ++served;
  }
  EXPECT_GE(served, 10) << "the lines' piles, the shelves and the plates";
}

}  // namespace
}  // namespace clinic
