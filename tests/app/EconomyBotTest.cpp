// The bot's first purchases in world 1: it buys the bandage lab, carries gauze from the
// truck's pile to the bandage table, stocks the shelf with what the table makes, collects
// the check-out desk's cash and buys ward A; then it runs the clinic on what the patients
// pay — and every unit of money stays accounted for, at every frame.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "AppTestSupport.h"

#include "app/Autoplay.h"
#include "app/PlayReport.h"
#include "content/Tuning.h"
#include "content/World1Places.h"
#include "core/Inventory.h"
#include "core/ItemType.h"
#include "customers/Reception.h"
#include "economy/CashLedger.h"
#include "economy/CashStack.h"
#include "economy/ShopButton.h"
#include "economy/UnlockableArea.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/Prefs.h"
#include "ui/ShoppingPanel.h"
#include "player/PickupItem_Cash.h"
#include "production/ItemHoarder.h"

namespace clinic {
namespace {

using Save = std::vector<std::pair<std::string, int>>;

class World : public apptest::FreshWorld {
 public:
  explicit World(const Save& save, uint64_t seed = 1) : FreshWorld(seed, save) {}

  // Every int the store holds now, as the save of a later launch.
  Save Saved() const {
    Save out;
    for (const PreferenceStore::Entry& e : store_->Entries()) {
      if (const long long* v = std::get_if<long long>(&e.value)) out.emplace_back(e.key, static_cast<int>(*v));
    }
    return out;
  }
  ItemHoarder* Pile(const char* name) const {
    GameObject* o = engine_->scene().Find(name);
    return o ? o->GetComponent<ItemHoarder>() : nullptr;
  }
  UnlockableArea* Area(const char* name) const {
    GameObject* o = engine_->scene().Find(name);
    return o ? o->GetComponent<UnlockableArea>() : nullptr;
  }
};

int Cash() {
  const AssetRegistry& r = AssetRegistry::Instance();
  return r.Find<Inventory>("CurrencyInventory")->GetAmount(r.Find<ItemType>("Cash"));
}

// Where the money is: in the currency, on the stacks, in notes thrown toward a stack, paid
// into an area, or spent in the shop. What came in from outside (patients' bills and tips, donations) is
// the ledger's.
struct Ledger {
  long long currency = 0, stacks = 0, flying = 0, paid = 0, shop = 0, cameIn = 0;
  long long total() const { return currency + stacks + flying + paid + shop; }
};

Ledger Count(Engine& engine) {
  const ItemType* cash = AssetRegistry::Instance().Find<ItemType>("Cash");
  Ledger l;
  l.currency = Cash();
  for (const auto& s : CashStack::All()) l.stacks += s->CashAmount();
  for (PickupItem_Cash* note : engine.scene().FindObjectsOfType<PickupItem_Cash>()) {
    const bool landed = std::any_of(CashStack::All().begin(), CashStack::All().end(),
                                    [note](const auto& s) { return s->Holds(*note); });
    if (note->dropping() && !landed) l.flying += note->Value();
  }
  for (const auto& a : UnlockableArea::All()) l.paid += a->TotalPrice(cash) - a->LeftAmount(cash);
  if (const ShoppingPanel* panel = ShoppingPanel::Instance.get()) {
    for (const Ref<ShopButton>& b : panel->AllButtons) {  // the bot pays for its levels in cash
      const ShopButton* button = b.get();
      for (int level = 1; button && level <= button->Level() && level < static_cast<int>(button->Costs.size()); ++level) {
        l.shop += button->Costs[static_cast<size_t>(level)];
      }
    }
  }
  l.cameIn = CashLedger::cashIn();
  return l;
}

void ExpectAllAccounted(Engine& engine, long long keyMoney, uint64_t frame) {
  const Ledger l = Count(engine);
  ASSERT_EQ(l.total(), content::kStartingCash + l.cameIn + keyMoney)
      << "frame " << frame << ": currency " << l.currency << ", stacks " << l.stacks << ", flying " << l.flying
      << ", paid " << l.paid << ", shop " << l.shop << ", came in " << l.cameIn;
  ASSERT_GE(l.currency, 0);
}

constexpr uint64_t kFiveMinutes = 300 * 60;

TEST(EconomyBotTest, TheFirstPurchasesHappenAndNoMoneyIsEverLostOrMade) {
  Save saved;
  std::vector<int> stacks;
  long long cash = 0;
  {
    World w({{"SeenIntro", 0}});
    Autoplay& bot = w.engine().Subsystem<Autoplay>();
    bot.AddGoal(Autoplay::StartGame());
    bot.AddWorld1Economy();
    w.Load();
    InputScript& keys = w.engine().Subsystem<InputScript>();

    long long keyMoney = 0;  // each press of C lays one unit on every stack
    bool pressed = false;
    for (uint64_t frame = 0; frame < kFiveMinutes && !bot.done(); ++frame) {
      // Fill the stacks with the development key while the bot stocks the shelf.
      const Autoplay::Goal* goal = bot.currentGoal();
      if (!pressed && goal && goal->name() == "give to BandageShelf_Pile") {
        for (uint64_t i = 0; i < 6; ++i) keys.TapKey(keys.NextFrame() + 2 * i, Key::C);
        pressed = true;
      }
      w.engine().Frame(1.0 / 60);
      if (Input::GetKeyDown(Key::C)) {
        for (const auto& s : CashStack::All()) keyMoney += s->isActiveAndEnabled() ? 1 : 0;
      }
      ASSERT_NO_FATAL_FAILURE(ExpectAllAccounted(w.engine(), keyMoney, frame));
    }
    ASSERT_TRUE(pressed);
    EXPECT_EQ(keyMoney, 6) << "six presses on the one stack in the clinic: the wards' stacks come with the wards";
    ASSERT_TRUE(bot.done()) << "stuck at: " << (bot.currentGoal() ? bot.currentGoal()->name() : "");
    EXPECT_EQ(Count(w.engine()).paid, 20 + 30);
    EXPECT_EQ(w.Area("Area_BandageTable")->state(), UnlockAreaState::Finished);
    EXPECT_EQ(w.Area("Area_WardA")->state(), UnlockAreaState::Finished);

    // Let the notes in the air land, so that all the money is somewhere that is saved.
    for (int i = 0; i < 120; ++i) w.engine().Frame(1.0 / 60);
    cash = Cash();
    for (const auto& s : CashStack::All()) stacks.push_back(s->CashAmount());
    w.engine().Quit();
    w.engine().Frame(1.0 / 60);
    saved = w.Saved();
  }

  // The next launch: both areas are bought still, the money and every stack's cash too.
  World later(saved);
  later.Load();
  for (int i = 0; i < 3; ++i) later.engine().Frame(1.0 / 60);
  EXPECT_EQ(later.Area("Area_BandageTable")->state(), UnlockAreaState::Finished);
  EXPECT_EQ(later.Area("Area_WardA")->state(), UnlockAreaState::Finished);
  EXPECT_EQ(later.Area("Area_PillLab")->state(), UnlockAreaState::InProgress);
  EXPECT_EQ(Cash(), cash);
  std::vector<int> restored;
  for (const auto& s : CashStack::All()) restored.push_back(s->CashAmount());
  EXPECT_EQ(restored, stacks);
}

// Ten minutes of the clinic at work: patients come, shop, lie in bed and pay; the bot keeps
// the shelf stocked, serves at the desk, clears the plates and buys what the takings pay
// for. No unit of money appears or vanishes on the way, at any frame.
TEST(EconomyBotTest, ThePatientsPayForTheClinicAndEveryUnitIsAccountedFor) {
  World w({{"SeenIntro", 0}}, 7);
  Autoplay& bot = w.engine().Subsystem<Autoplay>();
  bot.AddGoal(Autoplay::StartGame());
  bot.AddWorld1Economy();
  bot.AddWorld1Business();
  w.Load();
  constexpr uint64_t kTenMinutes = 600 * 60;
  for (uint64_t frame = 0; frame < kTenMinutes; ++frame) {
    w.engine().Frame(1.0 / 60);
    ASSERT_NO_FATAL_FAILURE(ExpectAllAccounted(w.engine(), 0, frame));
  }
  EXPECT_GE(CashLedger::patientsPaid(), 8);
  EXPECT_GT(CashLedger::patientCash(), 50) << "more than the starting cash came in";
  int bought = 0;
  for (const auto& a : UnlockableArea::All()) bought += a->state() == UnlockAreaState::Finished ? 1 : 0;
  EXPECT_GE(bought, 3) << "the takings paid for an area the starting cash could not";
}

// Runs frames until the bot has started play (at most twenty seconds); false if it never did.
bool PlayStarted(World& w, const Autoplay& bot) {
  const auto starting = [&] { return bot.currentGoal() && bot.currentGoal()->name() == "start the game"; };
  for (int i = 0; i < 20 * 60 && starting(); ++i) w.engine().Frame(1.0 / 60);
  return !starting();
}

// The shop comes back by itself after an upgrade's moment at its machine, after the bot's
// trip to it has ended: a bot that finds the shop open closes it, through its close button,
// and goes back to work instead of standing behind the panel for good.
TEST(EconomyBotTest, AShopFoundOpenIsClosedBeforeTheBotWalksOn) {
  World w({{"SeenIntro", 1}, {"World_1Area_BandageTableCash", 0}, {"World_1Area_WardACash", 0}});
  Autoplay& bot = w.engine().Subsystem<Autoplay>();
  bot.AddGoal(Autoplay::StartGame());
  bot.AddWorld1Business();
  w.Load();
  ASSERT_TRUE(PlayStarted(w, bot));
  for (int i = 0; i < 60; ++i) w.engine().Frame(1.0 / 60);
  ShoppingPanel* panel = ShoppingPanel::Instance.get();
  ASSERT_NE(panel, nullptr);
  panel->Open_btn();
  ASSERT_TRUE(panel->IsActive());
  const glm::vec3 start = w.PlayerPosition();
  for (int i = 0; i < 10 * 60 && panel->IsActive(); ++i) w.engine().Frame(1.0 / 60);
  EXPECT_FALSE(panel->IsActive()) << "the bot left the shop open";
  for (int i = 0; i < 10 * 60; ++i) w.engine().Frame(1.0 / 60);
  EXPECT_GT(glm::length(w.PlayerPosition() - start), 1.0f) << "the bot went back to work";
}

// Once a cashier is hired the patients pay at the desk without the player: the bot stands
// in the cashier zone only to collect the takings, and the patients still pay.
TEST(EconomyBotTest, WithACashierHiredTheBotLeavesTheDeskToHer) {
  World w({{"SeenIntro", 1},
           {"World_1Area_BandageTableCash", 0},
           {"World_1Area_WardACash", 0},
           {"World_1Area_CashierCash", 0}});
  Autoplay& bot = w.engine().Subsystem<Autoplay>();
  bot.AddGoal(Autoplay::StartGame());
  bot.AddWorld1Business();
  w.Load();
  ASSERT_TRUE(PlayStarted(w, bot));
  const int paidBefore = CashLedger::patientsPaid();
  GameObject* zone = w.engine().scene().Find("CashierZone");
  ASSERT_NE(zone, nullptr);
  const Collider* box = zone->GetComponent<Collider>();
  ASSERT_NE(box, nullptr);
  // It never serves at the desk, and it is in the cashier zone only to collect the takings
  // (or to shop right after), or passing through.
  constexpr int kFrames = 4 * 60 * 60;
  int serves = 0;
  int inZone = 0;
  for (int i = 0; i < kFrames; ++i) {
    w.engine().Frame(1.0 / 60);
    const glm::vec3 at = w.PlayerPosition() + glm::vec3(0.0f, 0.5f, 0.0f);
    const std::string_view goal = bot.currentGoal() ? bot.currentGoal()->name() : "";
    serves += goal == "serve at the check-out desk" ? 1 : 0;
    const bool excused = goal == "collect Stack_Checkout" || goal == "buy an upgrade in the shop";
    inZone += box->bounds().Contains(at) && !excused ? 1 : 0;
  }
  GameObject* desk = w.engine().scene().Find("CheckOutDesk");
  ASSERT_NE(desk, nullptr);
  ASSERT_NE(desk->GetComponent<Reception>(), nullptr);
  EXPECT_TRUE(desk->GetComponent<Reception>()->hasReceptionist);
  EXPECT_EQ(serves, 0) << "frames the bot served at the desk";
  EXPECT_LT(inZone, kFrames / 20) << "frames the bot spent in the cashier zone without collecting";
  EXPECT_GE(CashLedger::patientsPaid() - paidBefore, 3) << "the cashier served the patients";
}

}  // namespace
}  // namespace clinic
