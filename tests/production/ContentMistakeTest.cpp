/*
 * Builds small scenes around one production component at a time and compares what gets reported
 * with a table of expected messages. Each row pairs a label with a call to one of the fixture's
 * helpers and the messages it should give; the call is stored as a lambda and runs later, when
 * ExpectEachSaidOnce works through the table. Garden, Rail and Truck build their object and then
 * unlock it, while Serving only builds. The helpers share the item kind and pickup template that
 * SetUp makes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <type_traits>
#include <string>
#include <vector>

#include "platform/base/ContentError.h"
#include "production/HoarderEmptier.h"
#include "production/HoarderFiller.h"
#include "production/HoarderRailFill.h"
#include "production/HoarderTruckFill.h"
#include "production/PickupItemSpawner.h"
#include "production/ProductionFixture.h"

namespace clinic::test {
namespace {


// Sources and serving zones authored with a missing template or a step of zero or less:
// each is said once with the object's name; the same thing authored right says nothing.
class ProductionContentMistakeTest : public ProductionFixture {
 protected:
  // The base SetUp runs first, since MakeKind relies on the fixture it prepares. The pickup lives
  // on a registered template rather than a scene object, and it takes its type from the kind made
  // just before.
  void SetUp() override {
    ProductionFixture::SetUp();
    herb = &MakeKind("Herb");
    GameObject& t = AssetRegistry::Instance().CreateTemplate("HerbPickup");
    herbPickup = &t.AddComponent<PickupItem_Item>();
    herbPickup->type = herb;
  }

  // A null `pickup` is how the missing template is authored. The single spawn point is there in
  // each case, so a report can come only from the pickup or the rate.
  void Garden(PickupItem_Item* pickup, float rate) {
    PickupItemSpawner* made = nullptr;
    Build([&](Scene&) {
      made = &Node("HerbGarden", {}).AddComponent<PickupItemSpawner>();
      made->targetItem = Ref<PickupItem_Item>(pickup);
      made->SpawnRate = rate;
      made->SpawnPoints.push_back(Ref<Transform>(&Node("Point", {1, 0, 0}, &made->gameObject()).transform()));
    });
    // Unlocking waits until Build has returned: `made` is set inside the lambda, and by now the
    // fields under test hold their values.
    made->Unlock(true);
  }

  // The cases vary one argument and keep the other good: Rail(0, 1.5) has a bad rate and Rail(2,
  // 0) a bad belt speed, so each expects a single message.
  void Rail(float rate, float speed) {
    HoarderRailFill* made = nullptr;
    Build([&](Scene&) {
      made = &Node("Conveyor", {}).AddComponent<HoarderRailFill>();
      made->hoarder = Ref<ItemHoarder>(&Pile("VialPile", *herb, 3, {4, 0, 0}));
      made->SpawnRate = rate;
      made->railSpeed = speed;
      made->railEndPoint = Ref<Transform>(&Node("End", {3, 0, 0}, &made->gameObject()).transform());
    });
    made->Unlock(true);
  }

  // Unlike in Rail, no field is pointed at the pile here; it is only parented under the stop.
  // `away` is wrapped as a constant property, so no shared asset is needed.
  void Truck(float dropRate, float away) {
    HoarderTruckFill* made = nullptr;
    Build([&](Scene&) {
      GameObject& stop = Node("TruckLine", {});
      made = &stop.AddComponent<HoarderTruckFill>();
      Pile("GauzePile", *herb, 4, {}, &stop);
      made->dropRate = dropRate;
      made->truckDuration = ScriptableProperty<float>::Constant(away);
    });
    made->Unlock(true);
  }

  // The zone goes on the pile's own object, which is why the expected messages name
  // BandageShelf_Pile.
  template <class Zone>
  void Serving(float rate) {
    Build([&](Scene&) {
      ItemHoarder& pile = Pile("BandageShelf_Pile", *herb, 4);
      Zone& zone = pile.gameObject().AddComponent<Zone>();
      // With a plain `if`, both assignments would have to compile for both zone types. Anything
      // but HoarderFiller takes the else branch, so a further zone type needs an `emptyRate` or a
      // branch of its own.
      if constexpr (std::is_same_v<Zone, HoarderFiller>) {
        zone.fillRate = rate;
      } else {
        zone.emptyRate = rate;
      }
    });
  }

  ItemType* herb = nullptr;
  PickupItem_Item* herbPickup = nullptr;
};

TEST_F(ProductionContentMistakeTest, EachIsSaidOnceWithTheObjectsName) {
  const std::vector<ContentMistake> cases = {
      {"a garden growing herbs every 3 s", [this] { Garden(herbPickup, 3.0f); }, {}},
      {"a garden with no pickup template", [this] { Garden(nullptr, 3.0f); },
       {"HerbGarden: has no pickup template (targetItem)"}},
      {"a garden growing again at once", [this] { Garden(herbPickup, 0.0f); },
       {"HerbGarden: SpawnRate must be > 0 (seconds to grow again)"}},
      {"a conveyor bringing a vial every 2 s", [this] { Rail(2.0f, 1.5f); }, {}},
      {"a conveyor with a rate of zero", [this] { Rail(0.0f, 1.5f); },
       {"Conveyor: SpawnRate must be > 0 (seconds an item)"}},
      {"a conveyor with a negative rate", [this] { Rail(-2.0f, 1.5f); },
       {"Conveyor: SpawnRate must be > 0 (seconds an item)"}},
      {"a belt standing still", [this] { Rail(2.0f, 0.0f); },
       {"Conveyor: railSpeed must be > 0 (units a second)"}},
      {"a truck unloading every 0.2 s", [this] { Truck(0.2f, 18.0f); }, {}},
      {"a truck unloading with no pause", [this] { Truck(0.0f, 18.0f); },
       {"TruckLine: dropRate must be > 0 (seconds an item)"}},
      {"a truck that never stays away", [this] { Truck(0.2f, 0.0f); },
       {"TruckLine: truckDuration must be > 0 (seconds between two trucks)"}},
      {"a filler serving every 0.15 s", [this] { Serving<HoarderFiller>(0.15f); }, {}},
      {"a filler serving with no pause", [this] { Serving<HoarderFiller>(0.0f); },
       {"BandageShelf_Pile: the serving rate must be > 0 (seconds an item)"}},
      {"an emptier serving every 0.15 s", [this] { Serving<HoarderEmptier>(0.15f); }, {}},
      {"an emptier with a negative rate", [this] { Serving<HoarderEmptier>(-0.15f); },
       {"BandageShelf_Pile: the serving rate must be > 0 (seconds an item)"}},
  };
  ExpectEachSaidOnce(cases);
}

}  // namespace
}  // namespace clinic::test
