// World 1's stocking and money side as authored: the areas open in their order, each one
// switches on what it sells, and the piles, sources and stacks stand ready.
#include <algorithm>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "AppTestSupport.h"

#include "content/Assets.h"
#include "ui/InventorySlot_UI.h"
#include "ui/Inventory_UI.h"
#include "content/Tuning.h"
#include "core/ItemType.h"
#include "economy/CashStack.h"
#include "economy/LevelCheck.h"
#include "economy/ResourceCollector.h"
#include "economy/UnlockableArea.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/interface/Image.h"
#include "platform/interface/Text.h"
#include "player/CharacterMotor.h"
#include "player/ItemTransfer.h"
#include "production/Factory.h"
#include "production/HoarderTruckFill.h"
#include "production/ItemHoarder.h"
#include "production/ItemShelf.h"
#include "production/PickupItemSpawner.h"
#include "platform/base/ContentError.h"
#include "workers/WorkerData.h"

namespace clinic {
namespace {

using Save = std::vector<std::pair<std::string, int>>;

// A world started from a given save, with lookups by name for the tests. One must be gone before
// the next is built, which is why tests that need two put the first in its own scope.
class Stock : public apptest::FreshWorld {
 public:
  explicit Stock(const Save& save) : FreshWorld(0, save) {
    Load();
    // Three frames let the loaded scene start up before anything is checked.
    for (int i = 0; i < 3; ++i) engine_->Frame(1.0 / 60);
  }
  // Gives null both when no object of that name is found and when the object lacks the component.
  template <class T>
  T* Get(const char* name) const {
    GameObject* o = engine_->scene().Find(name);
    return o ? o->GetComponent<T>() : nullptr;
  }
  // Names the areas that can be paid for now, in the order of UnlockableArea::All(); areas already
  // bought or still waiting for another are left out.
  std::vector<std::string> Open() const {
    std::vector<std::string> open;
    for (const auto& a : UnlockableArea::All()) {
      if (a->state() == UnlockAreaState::InProgress) open.push_back(a->gameObject().name());
    }
    return open;
  }
};

// A save in which these areas are bought.
Save Bought(std::initializer_list<const char*> ids) {
  // The saved number is what is left to pay, so 0 means bought: "Area_WardA" becomes the key
  // "World_1Area_WardACash". Only cash is covered; an area that also costs wood needs its wood key
  // added by the caller.
  Save save{{"SeenIntro", 0}};
  for (const char* id : ids) save.emplace_back(std::string("World_1") + id + "Cash", 0);
  return save;
}

TEST(World1StockTest, AreasOpenInTheirOrderAsTheirDependenciesAreBought) {
  struct Case {
    const char* what;
    Save save;
    std::vector<std::string> open;
  };
  // The saves need not follow the order of play. The last one has the cashier but not the bandage
  // table, which therefore stays open; Area_Plants, open in the third case, is missing there
  // because the donation box is not bought.
  const Case cases[] = {
      {"a fresh game: the four areas of the tutorial",
       Bought({}),
       {"Area_BandageTable", "Area_WardA", "Area_PillLab", "Area_Cashier"}},
      {"the cashier hired: the fifth group",
       Bought({"Area_BandageTable", "Area_WardA", "Area_PillLab", "Area_Cashier"}),
       {"Area_Stocker", "Area_WardB", "Area_Donation", "Area_Waiting1"}},
      {"ward B and the donation box too",
       Bought({"Area_BandageTable", "Area_WardA", "Area_PillLab", "Area_Cashier", "Area_WardB", "Area_Donation"}),
       {"Area_Stocker", "Area_Waiting1", "Area_SyrupLine", "Area_Cleaner", "Area_Plants", "Area_BackYard"}},
      {"the second waiting room needs the first and ward C",
       Bought({"Area_Cashier", "Area_WardB", "Area_SyrupLine", "Area_Waiting1"}),
       {"Area_BandageTable", "Area_WardA", "Area_PillLab", "Area_Stocker", "Area_Donation", "Area_Cleaner",
        "Area_BackYard", "Area_Carrier", "Area_WardC"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stock world(c.save);
    // Compares the order as well as the names, so the expected lists follow the order in which the
    // areas are listed.
    EXPECT_EQ(world.Open(), c.open);
  }
}

TEST(World1StockTest, BuyingTheBandageLabSwitchesOnItsShelfAndTableAndTheTruckBringsGauze) {
  {
    Stock closed(Bought({}));
    EXPECT_EQ(closed.Get<ItemShelf>("BandageShelf")->content->activeSelf(), false);
    EXPECT_FALSE(closed.Get<Factory>("BandageTable")->initiated());
    EXPECT_EQ(
        closed.Get<UnlockableArea>("Area_BandageTable")->LeftAmount(AssetRegistry::Instance().Find<ItemType>("Cash")),
        20);
    // The truck is a source of its own: it serves from the start.
    const ItemHoarder* gauze = closed.Get<ItemHoarder>("GauzePile");
    ASSERT_NE(gauze, nullptr);
    EXPECT_EQ(gauze->ItemCount(), 8) << "filled at start";
    // The truck's pile must also be registered as the source of its kind, since workers' data is
    // asked for a provider by item type.
    EXPECT_EQ(WorkerData::Provider(gauze->type), gauze);
  }  // one world at a time: each starts from fresh statics

  Stock bought(Bought({"Area_BandageTable"}));
  EXPECT_TRUE(bought.Get<ItemShelf>("BandageShelf")->content->activeSelf());
  EXPECT_TRUE(bought.Get<Factory>("BandageTable")->initiated());
  EXPECT_TRUE(bought.Get<ItemShelf>("BandageShelf")->initiated());
  EXPECT_EQ(bought.Get<UnlockableArea>("Area_BandageTable")->collectArea()->gameObject().activeSelf(), false)
      << "the pad is gone";
  // Exactly one of each: the areas not bought must not register their shelves or factories.
  EXPECT_EQ(WorkerData::ActiveShelves().size(), 1u);
  EXPECT_EQ(WorkerData::ActiveFactories().size(), 1u);
}

TEST(World1StockTest, TheConveyorAndItsPileAppearWithTheSyrupLine) {
  {
    Stock closed(Bought({}));
    // Before the purchase the lookup by name yields no pile at all, unlike the bandage shelf,
    // whose object is found with its content switched off.
    EXPECT_EQ(closed.Get<ItemHoarder>("VialPile"), nullptr) << "hidden until bought";
  }
  Stock bought(Bought({"Area_SyrupLine"}));
  const ItemHoarder* vials = bought.Get<ItemHoarder>("VialPile");
  ASSERT_NE(vials, nullptr);
  EXPECT_EQ(vials->ItemCount(), 6) << "filled at once";
  EXPECT_TRUE(bought.Get<Factory>("SyrupMixer")->initiated());
  EXPECT_TRUE(bought.Get<ItemShelf>("SyrupShelf_Pile")->initiated());
}

TEST(World1StockTest, ThePillLabLaysHerbsInTheGardenAndEveryStackHasItsKey) {
  Save save = Bought({"Area_PillLab", "Area_Cashier", "Area_WardA", "Area_WardB", "Area_SyrupLine", "Area_WardC",
                      "Area_Donation"});
  // Ward C costs wood as well as cash, and Bought clears only the cash. Without this key the ward
  // would stay unbought and its two beds' stacks would be missing below.
  save.emplace_back("World_1Area_WardCWood", 0);
  Stock world(save);
  const PickupItemSpawner* garden = world.Get<PickupItemSpawner>("HerbGarden");
  ASSERT_NE(garden, nullptr);
  EXPECT_EQ(garden->readyCount(), 3) << "HerbSpots starts at 3 of the 6 spots";
  EXPECT_TRUE(world.Get<Factory>("PillPress")->initiated());
  // The bandage area is not in the save, so its table must stay idle although later areas are
  // bought.
  EXPECT_FALSE(world.Get<Factory>("BandageTable")->initiated());

  std::vector<std::string> keys;
  for (const auto& s : CashStack::All()) keys.push_back(s->Key());
  // Sorted so that the order in which stacks register does not matter; the expected list must be
  // kept in sorted order too.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"World_1Stack_BedA0", "World_1Stack_BedA1", "World_1Stack_BedA2",
                                            "World_1Stack_BedB0", "World_1Stack_BedB1", "World_1Stack_BedB2",
                                            "World_1Stack_BedC0", "World_1Stack_BedC1", "World_1Stack_Checkout",
                                            "World_1Stack_Donation"}))
      << "the wards' stacks come with their wards";
}

// A designer changes an area's numbers in its row of the tuning: every area of the world is
// built from the row with its id, pad, price and all.
TEST(World1StockTest, EveryAreaIsBuiltFromTheTuningRowOfItsId) {
  Stock world(Bought({}));
  std::vector<std::string> built;
  for (const auto& a : UnlockableArea::All()) built.push_back(a->gameObject().name());
  std::vector<std::string> rows;
  for (const content::AreaTuning& row : content::kAreas) rows.emplace_back(row.id);
  // Order counts here: the areas must be listed in the same order as the rows of kAreas.
  EXPECT_EQ(built, rows) << "one area per row, each row once";

  for (const content::AreaTuning& row : content::kAreas) {
    SCOPED_TRACE(std::string(row.id));
    // The id is copied into a string to get a terminated C string; the temporary lives until the
    // end of this statement, long enough for the lookup.
    const UnlockableArea* area = world.Get<UnlockableArea>(std::string(row.id).c_str());
    ASSERT_NE(area, nullptr);
    std::vector<std::pair<std::string, int>> price, authored;
    for (const UnlockResource& r : area->Price()) price.emplace_back(r.type->Name, r.Count);
    // A row's unused price lines have an empty kind and are dropped, so a cash-only area compares
    // as a single pair.
    for (const content::PriceLine& line : row.price) {
      if (!line.kind.empty()) authored.emplace_back(line.kind, line.count);
    }
    EXPECT_EQ(price, authored);
    const glm::vec3 pad = area->transform().position();
    EXPECT_EQ(pad, row.pad);
    const LevelCheck* check = area->GetComponent<LevelCheck>();
    // An area without a LevelCheck counts as requiring level 0, which must be what its row says.
    EXPECT_EQ(check ? check->requiredLevel : 0, row.requiredLevel);
  }
}

TEST(World1StockTest, AnAreaIdWithNoRowIsAContentError) {
  // Has to exist before the faulty lookup, since it collects the messages compared below.
  ContentError::Capture errors;
  const content::AreaTuning row = content::AreaNumbers("Area_WardD");
  // The row handed back still carries the id asked for, though it has no price.
  EXPECT_EQ(row.id, "Area_WardD");
  EXPECT_TRUE(row.price[0].kind.empty() && row.price[1].kind.empty()) << "no price: such an area never opens";
  EXPECT_EQ(errors.messages(),
            std::vector<std::string>{"Area_WardD: has no row in the area tuning (kAreas in Tuning.h)"});
  EXPECT_EQ(content::AreaNumbers("Area_WardC").price[1].count, 10);
  // Still one message: looking up an area that has a row reports nothing.
  EXPECT_EQ(errors.messages().size(), 1u);
}

TEST(World1StockDeathTest, ATemplateTheWorldAsksForThatIsNotRegisteredStopsTheBuildWithItsName) {
  // The statement runs in a child process that is expected to die, and its error output is matched
  // against this text, so the test run itself goes on.
  EXPECT_DEATH(content::NamedTemplate("Drop_Nothing"),
               "content error: Drop_Nothing: no asset or template of this name is registered");
}

// The player is put on a spot around the ward A pad (after standing well away from it) and
// pays there exactly when its feet are on the pad as drawn.
TEST(World1StockTest, ThePlayerPaysWhereverItStandsOnThePadAsDrawnAndNowhereElse) {
  struct Spot {
    const char* where;
    glm::vec2 offset;  // x and z from the pad's centre
  };
  const float r = content::kPadRadius;
  // The diagonal spot lies on the round pad: 0.6 r on both axes is about 0.85 r from the centre.
  const Spot onPad[] = {{"the centre", {0.0f, 0.0f}},
                        {"the near half", {0.0f, -0.6f * r}},
                        {"the near rim", {0.0f, -0.9f * r}},
                        {"the far half", {0.0f, 0.6f * r}},
                        {"the left side", {-0.9f * r, 0.0f}},
                        {"near and to the right", {0.6f * r, -0.6f * r}}};
  // The diagonal spot tells a circle from a square: 0.85 r on each axis would be inside a square
  // of half-width r, but it is about 1.2 r from the centre.
  const Spot offPad[] = {{"just in front", {0.0f, -1.12f * r}},
                         {"just behind", {0.0f, 1.12f * r}},
                         {"off the near right edge", {0.85f * r, -0.85f * r}},
                         {"a step to the right", {1.3f * r, 0.0f}}};
  // Ward A is one of the areas open in a fresh game, so its pad can be paid on.
  Stock world(Bought({}));
  const ResourceCollector* pad = world.Get<UnlockableArea>("Area_WardA")->collectArea();
  ASSERT_NE(pad, nullptr);
  const glm::vec3 centre = pad->transform().position();
  Transform& player = world.Get<CharacterMotor>("Player")->transform();
  // Moves the player 4 units away first and checks that the pad has let go of it, so a result
  // cannot be left over from the previous spot. Each move is followed by three frames, which give
  // the pad time to notice the player arriving or leaving.
  auto standAt = [&](glm::vec2 offset) {
    player.SetPosition(centre + glm::vec3(0.0f, 0.0f, -4.0f));
    for (int i = 0; i < 3; ++i) world.engine().Frame(1.0 / 60);
    EXPECT_EQ(pad->currentContainer(), nullptr) << "well away first";
    player.SetPosition(centre + glm::vec3(offset.x, 0.0f, offset.y));
    for (int i = 0; i < 3; ++i) world.engine().Frame(1.0 / 60);
    return pad->currentContainer() != nullptr;
  };
  for (const Spot& s : onPad) EXPECT_TRUE(standAt(s.offset)) << "on " << s.where;
  for (const Spot& s : offPad) EXPECT_FALSE(standAt(s.offset)) << s.where;
}

// Ward C is priced in cash and wood: its board shows what is left of each beside that kind's
// own icon, never their sum.
TEST(World1StockTest, APadPricedInTwoKindsShowsEachKindLeftWithItsOwnIcon) {
  struct Case {
    const char* what;
    Save extra;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"nothing paid yet", {}, {"200", "10"}},
      {"partly paid in an earlier session", {{"World_1Area_WardCCash", 150}, {"World_1Area_WardCWood", 4}}, {"150", "4"}},
      {"the cash nearly paid, the wood not", {{"World_1Area_WardCCash", 1}, {"World_1Area_WardCWood", 10}}, {"1", "10"}},
      {"the cash paid, the wood not", {{"World_1Area_WardCCash", 0}, {"World_1Area_WardCWood", 7}}, {"ticked", "7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // These purchases are what opens ward C. Its own keys come from the case: with none, the full
    // price of 200 cash and 10 wood is left.
    Save save = Bought({"Area_Cashier", "Area_WardB", "Area_SyrupLine", "Area_Waiting1"});
    save.insert(save.end(), c.extra.begin(), c.extra.end());
    Stock world(save);
    const UnlockableArea* wardC = world.Get<UnlockableArea>("Area_WardC");
    ASSERT_NE(wardC, nullptr);
    // The board is read only while the area is open for payment; another state would make the
    // numbers below meaningless.
    ASSERT_EQ(wardC->state(), UnlockAreaState::InProgress);
    const auto* display = wardC->gameObject().GetComponentInChildren<Inventory_UI>();
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(display->Slots().size(), 2u);
    std::vector<std::string> shown;
    for (size_t i = 0; i < display->Slots().size(); ++i) {
      const auto& [type, ref] = display->Slots()[i];
      // Slots are expected in the order of the price, cash first and wood second.
      const char* kind = i == 0 ? "Cash" : "Wood";
      ASSERT_NE(type, nullptr);
      EXPECT_EQ(type->Name, kind);
      const auto* slot = dynamic_cast<const InventorySlot_UI*>(ref.get());
      ASSERT_NE(slot, nullptr);
      ASSERT_NE(slot->num_txt.get(), nullptr);
      const GameObject* tick = slot->check_go.get();
      ASSERT_NE(tick, nullptr);
      // A kind that is paid off is recorded as "ticked" whatever its number says, so 0 cash and 7
      // wood left gives {"ticked", "7"}.
      shown.push_back(tick->activeSelf() ? "ticked" : slot->num_txt->text);
      const Image* icon = slot->icon_img.get();
      ASSERT_NE(icon, nullptr) << kind;
      ASSERT_NE(type->Icon, nullptr) << kind;
      // Compares the sprite itself with the item type's icon, so two slots sharing one picture
      // would fail unless both kinds had that same icon.
      EXPECT_EQ(icon->sprite.get(), type->Icon) << kind << " shows its own icon";
      EXPECT_TRUE(slot->gameObject().activeInHierarchy()) << kind;
    }
    EXPECT_EQ(shown, c.shown);
  }
}

}  // namespace
}  // namespace clinic
