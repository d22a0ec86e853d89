/*
 * Feeds wrongly authored areas, payment zones, stacks and donation boxes to the economy and checks
 * the messages they raise. Each helper builds one object from the settings given to it: areas and
 * stacks then run for a frame, boxes are unlocked after theirs, and a zone is only built, as the
 * case itself calls Initiate. A table pairs each mistake with its exact text, next to well-made
 * objects that must raise none. A last test checks that an area with an empty price also stays
 * shut.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "economy/AutoCashGenerator.h"
#include "economy/CashStack.h"
#include "economy/EconomyFixture.h"
#include "economy/ResourceCollector.h"
#include "economy/UnlockableArea.h"
#include "platform/base/ContentError.h"

namespace clinic::test {
namespace {


// Mistakes in the authored economy, each said once with the object's name, and the same
// thing authored right, which says nothing.
class EconomyContentMistakeTest : public EconomyFixture {
 protected:
  // An area "Area_Ward" selling a thing for `price`, with its payment zone, one frame in.
  UnlockableArea& Area(std::vector<UnlockResource> price) {
    UnlockableArea* made = nullptr;
    Build([&](Scene& s) {
      AddLevelLoad(s);
      GameObject& root = s.CreateObject("Area_Ward");
      GameObject& content = s.CreateObject("Pad", &root.transform());
      ResourceCollector& zone = content.AddComponent<ResourceCollector>();
      zone.customInventory = currency;
      // The price is the only setting that varies; sold thing, content and key are in place, so
      // that a message points to the price alone.
      made = &root.AddComponent<UnlockableArea>();
      made->targetBehaviour = &s.CreateObject("Ward").AddComponent<SoldThing>();
      made->content = &content;
      made->resource = std::move(price);
      AddKey(root, "Area_Ward", true);
    });
    Frames(1);
    return *made;
  }

  // No frame is run here: the cases hand over the price through Initiate, and the rate is already
  // set by then.
  ResourceCollector& Zone(float rate) {
    ResourceCollector* made = nullptr;
    Build([&](Scene& s) {
      made = &s.CreateObject("Pad").AddComponent<ResourceCollector>();
      made->cashSpawnRate = rate;
      made->customInventory = currency;
    });
    return *made;
  }

  CashStack& Stack(PickupItem_Cash* prefab, float rate) {
    CashStack* made = nullptr;
    Build([&](Scene& s) {
      made = &s.CreateObject("Stack_Checkout").AddComponent<CashStack>();
      made->cellsCount = {2, 2, 2};
      made->cashPrefab = prefab;
      made->currencyInventory = currency;
      made->depleteRate = rate;
    });
    Frames(1);
    return *made;
  }

  // The stack gets the good note even when prefab is null, so a message about a missing template
  // comes from the box alone.
  AutoCashGenerator& Generator(PickupItem_Cash* prefab, float rate) {
    AutoCashGenerator* made = nullptr;
    Build([&](Scene& s) {
      CashStack& stack = s.CreateObject("Stack_Donation").AddComponent<CashStack>();
      stack.cellsCount = {2, 2, 2};
      stack.cashPrefab = note;
      stack.currencyInventory = currency;
      made = &s.CreateObject("DonationBox").AddComponent<AutoCashGenerator>();
      made->cash = prefab;
      made->stack = &stack;
      made->spawnRate = ScriptableProperty<float>::Constant(rate);
    });
    Frames(1);
    made->Unlock(true);
    return *made;
  }
};

TEST_F(EconomyContentMistakeTest, EachIsSaidOnceWithTheObjectsName) {
  const std::vector<ContentMistake> cases = {
      {"a price of cash and wood", [this] { Area({{cash, 100}, {wood, 10}}); }, {}},
      {"no price at all", [this] { Area({}); },
       {"Area_Ward: has an empty price: the area would never open"}},
      {"a price line of no kind", [this] { Area({{nullptr, 100}}); },
       {"Area_Ward: has an empty price: the area would never open"}},
      {"a second line of no kind", [this] { Area({{cash, 100}, {nullptr, 5}}); },
       {"Area_Ward: price line 2 names no item kind"}},
      {"a line that costs nothing", [this] { Area({{cash, 0}}); },
       {"Area_Ward: price line 1 (Cash) costs 0: every line must cost something"}},
      {"a line that pays the buyer", [this] { Area({{wood, 3}, {cash, -5}}); },
       {"Area_Ward: price line 2 (Cash) costs -5: every line must cost something"}},
      {"one kind twice", [this] { Area({{cash, 100}, {cash, 20}}); },
       {"Area_Ward: price line 2 lists Cash a second time"}},
      {"a zone paying every 0.05 s", [this] { Zone(0.05f).Initiate(cash, 10, {}); }, {}},
      {"a zone given nothing to collect", [this] { Zone(0.05f).Initiate({}, {}); },
       {"Pad: was given an empty price to collect"}},
      {"a zone paying with no pause", [this] { Zone(0.0f).Initiate(cash, 10, {}); },
       {"Pad: cashSpawnRate must be > 0 (seconds between payment steps)"}},
      {"a stack with its note", [this] { Stack(note, 0.1f); }, {}},
      {"a stack with no note template", [this] { Stack(nullptr, 0.1f); },
       {"Stack_Checkout: has no cash note template (cashPrefab)"}},
      {"a stack emptied with no pause", [this] { Stack(note, 0.0f); },
       {"Stack_Checkout: depleteRate must be > 0 (seconds between notes)"}},
      {"a donation box with its note", [this] { Generator(note, 5.0f); }, {}},
      {"a donation box with no note template", [this] { Generator(nullptr, 5.0f); },
       {"DonationBox: has no cash note template (cash)"}},
      {"a donation box throwing every frame", [this] { Generator(note, 0.0f); },
       {"DonationBox: spawnRate must be > 0 (seconds a note)"}},
      {"a donation box with a negative rate", [this] { Generator(note, -1.0f); },
       {"DonationBox: spawnRate must be > 0 (seconds a note)"}},
  };
  // The table holds only lambdas, so nothing is built until this call goes through the cases.
  ExpectEachSaidOnce(cases);
}

// What an empty price does besides being said: the area never opens, so nothing can be
// bought for nothing.
TEST_F(EconomyContentMistakeTest, AnAreaWithAnEmptyPriceNeverOpens) {
  // Capturing starts before the area is built, so that a message raised while building is counted
  // too.
  ContentError::Capture errors;
  UnlockableArea& area = Area({});
  // Opening is asked for directly: the area must stay locked, its pad hidden, and the price must
  // not be reported a second time.
  area.ActivateArea();
  Frames(5);
  EXPECT_EQ(area.state(), UnlockAreaState::Locked);
  EXPECT_FALSE(area.content->activeSelf());
  EXPECT_EQ(errors.messages().size(), 1u);
}

}  // namespace
}  // namespace clinic::test
