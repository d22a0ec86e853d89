// The bot's first purchases in world 1: it buys the bandage lab, carries gauze from the
// truck's pile to the bandage table, stocks the shelf with what the table makes, collects
// the check-out desk's cash and buys ward A — and every unit of money stays accounted for.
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
#include "economy/AutoCashGenerator.h"
#include "economy/CashStack.h"
#include "economy/UnlockableArea.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/Prefs.h"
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

// Where the money is: in the currency, on the stacks, thrown toward a stack, or paid into
// an area.
struct Ledger {
  long long currency = 0, stacks = 0, flying = 0, paid = 0, minted = 0;
  long long total() const { return currency + stacks + flying + paid; }
};

Ledger Count(Engine& engine) {
  const ItemType* cash = AssetRegistry::Instance().Find<ItemType>("Cash");
  Ledger l;
  l.currency = Cash();
  for (const auto& s : CashStack::All()) l.stacks += s->CashAmount();
  for (AutoCashGenerator* g : engine.scene().FindObjectsOfType<AutoCashGenerator>(true)) {
    l.flying += g->InFlight();
    l.minted += g->ThrownTotal();
  }
  for (const auto& a : UnlockableArea::All()) l.paid += a->TotalPrice(cash) - a->LeftAmount(cash);
  return l;
}

constexpr uint64_t kFiveMinutes = 300 * 60;

TEST(EconomyBotTest, TheFirstPurchasesHappenAndNoMoneyIsEverLostOrMade) {
  Save saved;
  std::vector<int> stacks;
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
      const Ledger l = Count(w.engine());
      ASSERT_EQ(l.total(), content::kStartingCash + l.minted + keyMoney)
          << "frame " << frame << ": currency " << l.currency << ", stacks " << l.stacks << ", flying " << l.flying
          << ", paid " << l.paid;
      ASSERT_GE(l.currency, 0);
    }
    ASSERT_TRUE(pressed);
    EXPECT_GT(keyMoney, 6);
    ASSERT_TRUE(bot.done()) << "stuck at: " << (bot.currentGoal() ? bot.currentGoal()->name() : "");
    const Ledger end = Count(w.engine());
    EXPECT_EQ(end.total(), content::kStartingCash + keyMoney + end.minted);
    EXPECT_EQ(end.paid, 20 + 30);

    EXPECT_EQ(w.Area("Area_BandageTable")->state(), UnlockAreaState::Finished);
    EXPECT_EQ(w.Area("Area_WardA")->state(), UnlockAreaState::Finished);
    const ItemHoarder* shelf = w.Pile(content::places::kBandageShelf.name.data());
    ASSERT_NE(shelf, nullptr);
    EXPECT_GE(shelf->ItemCount(), 4) << "stocked with what the table made";
    const GameObject* checkout = w.engine().scene().Find("Stack_Checkout");
    ASSERT_NE(checkout, nullptr);
    EXPECT_EQ(checkout->GetComponent<CashStack>()->CashAmount(), 0) << "collected";
    EXPECT_EQ(Cash(), content::kStartingCash - 50 + 6) << "the check-out stack's six units";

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
  EXPECT_EQ(Cash(), content::kStartingCash - 50 + 6);
  std::vector<int> restored;
  for (const auto& s : CashStack::All()) restored.push_back(s->CashAmount());
  EXPECT_EQ(restored, stacks);
}

}  // namespace
}  // namespace clinic
