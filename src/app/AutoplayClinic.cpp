// The bot running the clinic once it is open: it looks at what a player sees (the piles'
// counts, the patients' bubbles, the notes on the stacks, the pads and their prices) and
// does the most urgent chore next, one chore at a time.

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "app/Autoplay.h"
#include "content/World1Places.h"
#include "core/Inventory.h"
#include "core/ItemType.h"
#include "customers/BehaviourManager.h"
#include "customers/Reception.h"
#include "economy/CashStack.h"
#include "economy/ShopButton.h"
#include "economy/ResourceCollector.h"
#include "economy/UnlockableArea.h"
#include "platform/interface/RectTransform.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "player/Container.h"
#include "player/PickupItem_Item.h"
#include "production/ItemHoarder.h"
#include "ui/ShoppingPanel.h"

namespace clinic {
namespace {

namespace places = content::places;

constexpr int kUntilFull = std::numeric_limits<int>::max();
constexpr float kServeSeconds = 1.5f;     // the cashier zone is left once nobody has waited this long
constexpr float kChoreTimeout = 40.0f;    // a chore that takes longer is given up and chosen again
constexpr int kShelfLow = 4;              // restock the shelf at this count or below
constexpr int kMaterialLow = 4;           // feed the machine at this count or below

// Where the player stands to be served at the trash can, and behind the check-out desk, in
// the cashier zone but off its stack (the stack's own stand is in the zone too).
constexpr glm::vec3 kTrashStand{3.0f, 0.0f, -9.9f};
constexpr glm::vec3 kCashierStand{8.6f, 0.0f, -11.0f};
constexpr glm::vec3 kTakingsWait{12.4f, 0.0f, -12.0f};  // just east of the cashier zone
// A take while running the clinic ends once the pile is empty: the hired staff take from
// the same piles, and what is not there now is better fetched on a later trip.
constexpr bool kNotWaiting = true;
constexpr int kCollectAt = 20;
constexpr float kGardenReach = 4.0f;  // herbs this close to the garden's middle grow in it
glm::vec3 Flat(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }  // the check-out stack is collected once it holds this much

ItemHoarder* FindPile(Autoplay& bot, std::string_view name) {
  GameObject* o = bot.engine().scene().Find(std::string(name));
  return o && o->activeInHierarchy() ? o->GetComponent<ItemHoarder>() : nullptr;
}

int Count(const ItemHoarder* pile) { return pile ? pile->ItemCount() : 0; }

// Patients who want to pay: the cash bubble over their head is up. Counted afresh four
// times a second, as a glance over the screen would (a count every frame walks the whole
// scene and costs more than the game's own frame once the clinic is busy).
class PayGlance {
 public:
  int WaitingToPay(Autoplay& bot) {
    constexpr uint64_t kGlanceFrames = 15;
    const uint64_t now = Time::frameCount();
    if (glanced_ && now - at_ < kGlanceFrames) return count_;
    count_ = bot.PatientsWaitingToPay();
    glanced_ = true;
    at_ = now;
    return count_;
  }

 private:
  bool glanced_ = false;
  uint64_t at_ = 0;
  int count_ = 0;
};

// The shop's upgrades the bot buys, in the order it wants them, one level at a time: the
// rows that make it carry more and walk faster, then the same for the hired staff. Each
// row is found on its tab.
struct ShopWish {
  std::string_view row;  // the store key of its level
  std::string_view tab;  // the button of the tab it is on
};
constexpr ShopWish kShopWishes[] = {{"PlayerCarry", "PlayerTab"},  {"PlayerSpeed", "PlayerTab"},
                                    {"WorkerSpeed", "StaffTab"},   {"WorkerCarry", "StaffTab"}};
constexpr uint64_t kTapFrames = 12;  // frames between two taps on the shop

// The shop's row that sells the upgrade saved under `key` (the rows stay hidden while the
// shop is shut, so they are looked up through the shop rather than in the scene).
const ShopButton* ShopRow(std::string_view key) {
  const ShoppingPanel* panel = ShoppingPanel::Instance.get();
  if (!panel) return nullptr;
  for (const Ref<ShopButton>& b : panel->AllButtons) {
    if (const ShopButton* button = b.get(); button && button->SaveKey() == key) return button;
  }
  return nullptr;
}

// Opens the shop from its corner button, buys the next level of one row with the price its
// button shows, and closes the shop again: taps on the screen, as a finger would.
class ShopGoal : public Autoplay::Goal {
 public:
  explicit ShopGoal(const ShopWish& wish) : row_(wish.row), tab_(wish.tab) {}
  // Only closes the shop (it comes back by itself after an upgrade's moment at the machine).
  ShopGoal() : stage_(Stage::Close) {}
  std::string_view name() const override { return "buy an upgrade in the shop"; }

  bool Update(Autoplay& bot) override {
    ShoppingPanel* panel = ShoppingPanel::Instance.get();
    if (!panel || ++frames_ > kMostFrames) return true;
    const uint64_t frame = Time::frameCount();
    if (frame < nextTap_) return false;
    nextTap_ = frame + kTapFrames;
    switch (stage_) {
      case Stage::Open:
        if (panel->IsActive()) {
          stage_ = Stage::Tab;
          return false;
        }
        return !TapOn(bot, "ShopOpenButton");
      case Stage::Tab:
        stage_ = Stage::Buy;
        return !TapOn(bot, tab_);
      case Stage::Buy: {
        const ShopButton* button = ShopRow(row_);
        stage_ = Stage::Close;
        if (!button || !button->BuyBtn) return false;
        bot.TapOn(button->BuyBtn->gameObject());
        return false;
      }
      case Stage::Close:
        if (!panel->IsActive()) return true;
        TapOn(bot, "CloseBtn");
        return false;
    }
    return true;
  }

 private:
  enum class Stage { Open, Tab, Buy, Close };
  static constexpr int kMostFrames = 12 * static_cast<int>(kTapFrames);  // a dozen taps' time, then it gives up

  static bool TapOn(Autoplay& bot, const std::string& name) {
    GameObject* o = bot.engine().scene().Find(name);
    return o && bot.TapOn(*o);
  }

  std::string row_;
  std::string tab_;
  Stage stage_ = Stage::Open;
  uint64_t nextTap_ = 0;
  int frames_ = 0;
};

// A hired cashier staffs the check-out desk for good.
bool CashierAtDesk(Autoplay& bot) {
  GameObject* o = bot.engine().scene().Find("CheckOutDesk");
  const Reception* desk = o ? o->GetComponent<Reception>() : nullptr;
  return desk && desk->hasReceptionist;
}

// The area `id` is bought (for a staff area: its worker is hired).
bool Bought(Autoplay& bot, std::string_view id) {
  GameObject* o = bot.engine().scene().Find(id);
  const UnlockableArea* area = o ? o->GetComponent<UnlockableArea>() : nullptr;
  return area && area->state() == UnlockAreaState::Finished;
}

class RunClinicGoal : public Autoplay::Goal {
 public:
  RunClinicGoal(std::vector<std::string> wishlist, bool shop) : wishlist_(std::move(wishlist)), shop_(shop) {}
  std::string_view name() const override { return chore_ ? chore_->name() : std::string_view("run the clinic"); }

  bool Update(Autoplay& bot) override {
    const double now = Time::timeAsDouble();
    // A shop open outside a trip to it (it comes back by itself after an upgrade's moment at
    // its machine) is closed before anything else: the panel covers the screen.
    if (const ShoppingPanel* shop = ShoppingPanel::Instance.get();
        shop && shop->IsActive() && !dynamic_cast<ShopGoal*>(chore_.get())) {
      chore_ = std::make_unique<ShopGoal>();
      choreStart_ = now;
    }
    if (chore_ && (chore_->Update(bot) || now - choreStart_ > kChoreTimeout)) {
      chore_.reset();
      // A plate that gave nothing is left alone for a while (it may be held back).
      if (plateChore_ >= 0 && HeldWaste(bot) <= wasteAtStart_) quietUntil_[plateChore_] = now + kQuietPlate;
      plateChore_ = -1;
    }
    if (!chore_) {
      chore_ = Choose(bot);
      choreStart_ = now;
      if (chore_ && chore_->Update(bot)) chore_.reset();
    }
    return false;  // the clinic runs for as long as the bot plays
  }

 private:
  // Stands at the check-out desk's stack, serving and collecting, until no patient has
  // wanted to pay for a moment.
  class Serve : public Autoplay::Goal {
   public:
    explicit Serve(PayGlance& glance) : glance_(glance) {}
    std::string_view name() const override { return "serve at the check-out desk"; }
    bool Update(Autoplay& bot) override {
      const bool there = bot.StandAt(kCashierStand, 0.35f);
      if (glance_.WaitingToPay(bot) > 0) {
        idleSince_ = Time::timeAsDouble();
        return false;
      }
      return there && Time::timeAsDouble() - idleSince_ > kServeSeconds;
    }

   private:
    PayGlance& glance_;
    double idleSince_ = Time::timeAsDouble();
  };

  // Waits beside the check-out desk's cashier zone for the takings, leaving the desk to the
  // hired cashier.
  class AwaitTakings : public Autoplay::Goal {
   public:
    std::string_view name() const override { return "wait for the takings"; }
    bool Update(Autoplay& bot) override {
      return bot.StandAt(kTakingsWait, 0.35f) && Time::timeAsDouble() - since_ > kServeSeconds;
    }

   private:
    double since_ = Time::timeAsDouble();
  };

  // Goes to the trash can and stays until the carrier holds none of what it came to throw
  // away: the waste and the litter (what the vacuum took on the way), or with `everything`
  // whatever the hands hold (full hands with nothing that has a place to go: its shelf or
  // tray is full; the can takes every kind).
  class Dump : public Autoplay::Goal {
   public:
    explicit Dump(bool everything = false) : everything_(everything) {}
    std::string_view name() const override { return everything_ ? "throw away what has no place" : "empty the waste"; }
    bool Update(Autoplay& bot) override {
      Container* carrier = bot.Carrier();
      const int held = Held(carrier);
      if (held <= 0) return true;
      const double now = Time::timeAsDouble();
      if (held != lastHeld_) {
        lastHeld_ = held;
        since_ = now;
      }
      // Standing at the can while it takes nothing for a while: it is not taking now.
      return bot.StandAt(kTrashStand) && now - since_ > kBinPatience;
    }

   private:
    int Held(Container* carrier) const {
      if (!carrier) return 0;
      if (everything_) return carrier->ItemCount();
      int held = 0;
      for (const char* kind : {"Waste", "Litter"}) {
        ItemType* type = AssetRegistry::Instance().Find<ItemType>(kind);
        held += type ? carrier->getItemCount(type) : 0;
      }
      return held;
    }

    static constexpr double kBinPatience = 4.0;
    bool everything_;
    int lastHeld_ = -1;
    double since_ = 0.0;
  };

  // Walks the herb garden's spots where herbs stand, picking them up on the way, until the
  // hands are full or no herb is left to pick.
  class Harvest : public Autoplay::Goal {
   public:
    std::string_view name() const override { return "pick herbs in the garden"; }
    bool Update(Autoplay& bot) override {
      Container* carrier = bot.Carrier();
      if (!carrier || !carrier->HasStoreSpace()) return true;
      const Transform* herb = NearestHerb(bot);
      if (!herb) return true;
      bot.StandAt(herb->position(), 0.2f);
      return false;
    }

   private:
    static const Transform* NearestHerb(Autoplay& bot) {
      const Transform* player = bot.Player();
      if (!player) return nullptr;
      const Transform* best = nullptr;
      float bestDistance = std::numeric_limits<float>::max();
      for (PickupItem_Item* herb : GardenHerbs(bot)) {
        const float d = glm::length(herb->transform().position() - player->position());
        if (d < bestDistance) {
          bestDistance = d;
          best = &herb->transform();
        }
      }
      return best;
    }
  };

  // Herbs standing ripe in the garden, as seen.
  static std::vector<PickupItem_Item*> GardenHerbs(Autoplay& bot) {
    std::vector<PickupItem_Item*> out;
    if (!FindPile(bot, places::kPillMaterial.name)) return out;  // no pill lab yet
    for (PickupItem_Item* item : bot.engine().scene().FindObjectsOfType<PickupItem_Item>()) {
      if (!item->collectable()) continue;
      if (glm::length(Flat(item->transform().position() - places::kHerbGarden)) < kGardenReach) out.push_back(item);
    }
    return out;
  }
  static int RipeHerbs(Autoplay& bot) { return static_cast<int>(GardenHerbs(bot).size()); }

  std::unique_ptr<Autoplay::Goal> Choose(Autoplay& bot) {
    Container* carrier = bot.Carrier();
    if (!carrier) return nullptr;
    auto held = [&](const char* kind) {
      ItemType* type = AssetRegistry::Instance().Find<ItemType>(kind);
      return type ? carrier->getItemCount(type) : 0;
    };
    ItemHoarder* gauze = FindPile(bot, places::kGauzePile.name);
    ItemHoarder* material = FindPile(bot, places::kBandageMaterial.name);
    ItemHoarder* product = FindPile(bot, places::kBandageProduct.name);
    ItemHoarder* shelf = FindPile(bot, places::kBandageShelf.name);
    ItemHoarder* vials = FindPile(bot, places::kVialPile.name);
    ItemHoarder* mixer = FindPile(bot, places::kSyrupMaterial.name);
    ItemHoarder* press = FindPile(bot, places::kPillMaterial.name);
    ItemHoarder* pills = FindPile(bot, places::kPillProduct.name);
    ItemHoarder* pillShelf = FindPile(bot, places::kPillShelf.name);
    // Hired hands take over: the stocker fills the shelves, the material carrier feeds the
    // machines, and the player spends the time elsewhere.
    const bool stocker = Bought(bot, "Area_Stocker");
    const bool feeder = Bought(bot, "Area_Carrier");

    // Whatever is in the hands goes where it belongs first.
    if (held("Waste") > 0) return std::make_unique<Dump>();
    if (held("Gauze") > 0 && material && material->HasSpace()) {
      return Autoplay::GiveTo(std::string(places::kBandageMaterial.name), places::kBandageMaterial.stand);
    }
    if (held("Bandage") > 0 && shelf && shelf->HasSpace()) {
      return Autoplay::GiveTo(std::string(places::kBandageShelf.name), places::kBandageShelf.stand);
    }
    if (held("Vial") > 0 && mixer && mixer->HasSpace()) {
      return Autoplay::GiveTo(std::string(places::kSyrupMaterial.name), places::kSyrupMaterial.stand);
    }
    if (held("Herb") > 0 && press && press->HasSpace()) {
      return Autoplay::GiveTo(std::string(places::kPillMaterial.name), places::kPillMaterial.stand);
    }
    if (held("Pill") > 0 && pillShelf && pillShelf->HasSpace()) {
      return Autoplay::GiveTo(std::string(places::kPillShelf.name), places::kPillShelf.stand);
    }
    // Litter the vacuum picked up takes room in the hands: it goes once what belongs
    // elsewhere is delivered (the bin would take that too).
    if (held("Litter") > 0) return std::make_unique<Dump>();
    if (!carrier->HasStoreSpace()) return std::make_unique<Dump>(true);
    if (auto buy = Purchase(bot)) return buy;
    if (shop_) {
      if (auto upgrade = Shopping(bot)) return upgrade;
    }
    const int takings = CheckoutTakings(bot);
    if (takings >= kCollectAt) return Autoplay::CollectCash("Stack_Checkout", places::kCheckoutStackStand);
    // A hired cashier serves the line: the player need not stand at the desk for it.
    if (glance_.WaitingToPay(bot) > 0 && !CashierAtDesk(bot)) return std::make_unique<Serve>(glance_);
    if (shelf && Count(shelf) <= kShelfLow && Count(product) >= 2) {
      return Autoplay::TakeFrom(std::string(places::kBandageProduct.name), places::kBandageProduct.stand,
                                std::min(Count(product), shelf->Max() - Count(shelf)), kNotWaiting);
    }
    if (pillShelf && Count(pillShelf) <= kShelfLow && Count(pills) >= 1) {
      return Autoplay::TakeFrom(std::string(places::kPillProduct.name), places::kPillProduct.stand,
                                std::min(Count(pills), pillShelf->Max() - Count(pillShelf)), kNotWaiting);
    }
    if (auto plate = DirtyPlate(bot)) return plate;
    // Feeding a machine: of those low on material whose output still has room, the one
    // whose shelf is emptiest (the patients wait at that shelf first).
    if (!feeder) {
      ItemHoarder* syrupShelf = FindPile(bot, places::kSyrupShelf.name);
      std::unique_ptr<Autoplay::Goal> feed;
      int emptiest = std::numeric_limits<int>::max();
      const auto consider = [&](bool wanted, const ItemHoarder* onShelf, auto make) {
        if (!wanted || Count(onShelf) >= emptiest) return;
        emptiest = Count(onShelf);
        feed = make();
      };
      consider(material && Count(material) <= kMaterialLow && Count(gauze) > 0 && product && product->HasSpace(), shelf,
               [&] {
                 return Autoplay::TakeFrom(std::string(places::kGauzePile.name), places::kGauzePile.stand,
                                           material->Max() - Count(material), kNotWaiting);
               });
      consider(press && Count(press) <= kMaterialLow && RipeHerbs(bot) > 0 && pills && pills->HasSpace(), pillShelf,
               [] { return std::unique_ptr<Autoplay::Goal>(std::make_unique<Harvest>()); });
      consider(mixer && Count(mixer) <= kMaterialLow && Count(vials) > 0 && syrupShelf && syrupShelf->HasSpace(),
               syrupShelf, [&] {
                 return Autoplay::TakeFrom(std::string(places::kVialPile.name), places::kVialPile.stand,
                                           mixer->Max() - Count(mixer), kNotWaiting);
               });
      if (feed) return feed;
    }
    if (!stocker && shelf && shelf->HasSpace() && Count(product) > 0) {
      return Autoplay::TakeFrom(std::string(places::kBandageProduct.name), places::kBandageProduct.stand, kUntilFull,
                                kNotWaiting);
    }
    // Nothing urgent: collect what lies at the desk, or wait there for the next payment.
    if (takings > 0) return Autoplay::CollectCash("Stack_Checkout", places::kCheckoutStackStand);
    if (CashierAtDesk(bot)) return std::make_unique<AwaitTakings>();
    return std::make_unique<Serve>(glance_);
  }

  // The cash the notes on the check-out stack add up to.
  static int CheckoutTakings(Autoplay& bot) {
    GameObject* o = bot.engine().scene().Find("Stack_Checkout");
    const CashStack* stack = o ? o->GetComponent<CashStack>() : nullptr;
    return stack ? stack->CashAmount() : 0;
  }

  // The first area of the wish list whose pad is open and that the cash in hand pays for
  // in full.
  std::unique_ptr<Autoplay::Goal> Purchase(Autoplay& bot) {
    const Inventory* currency = AssetRegistry::Instance().Find<Inventory>("CurrencyInventory");
    const ItemType* cash = AssetRegistry::Instance().Find<ItemType>("Cash");
    if (!currency || !cash) return nullptr;
    for (const std::string& id : wishlist_) {
      GameObject* o = bot.engine().scene().Find(id);
      UnlockableArea* area = o ? o->GetComponent<UnlockableArea>() : nullptr;
      if (!area || area->state() != UnlockAreaState::InProgress) continue;
      if (area->LeftAmount(cash) <= currency->GetAmount(cash)) return Autoplay::BuyArea(id);
      return nullptr;  // save up for it before anything later in the list
    }
    return nullptr;
  }

  // The first upgrade the bot wants whose next level the cash pays for while still keeping
  // half of what the next area on the wish list asks: an upgrade that makes every trip
  // quicker is worth a short delay to the next area, not a long one.
  std::unique_ptr<Autoplay::Goal> Shopping(Autoplay& bot) {
    const Inventory* currency = AssetRegistry::Instance().Find<Inventory>("CurrencyInventory");
    const ItemType* cash = AssetRegistry::Instance().Find<ItemType>("Cash");
    if (!currency || !cash) return nullptr;
    long long reserve = 0;
    for (const std::string& id : wishlist_) {
      GameObject* o = bot.engine().scene().Find(id);
      UnlockableArea* area = o ? o->GetComponent<UnlockableArea>() : nullptr;
      if (!area || area->state() != UnlockAreaState::InProgress) continue;
      reserve = area->LeftAmount(cash);
      break;
    }
    const long long spare = currency->GetAmount(cash) - reserve / 2;
    for (const ShopWish& wish : kShopWishes) {
      const ShopButton* button = ShopRow(wish.row);
      if (!button || button->IsMaxed() || !button->IsAvailable()) continue;
      const int price = button->NextLevelCost();
      if (price > 0 && price <= spare) return std::make_unique<ShopGoal>(wish);
    }
    return nullptr;
  }

  // A bed's plate with waste on it: emptied into the hands.
  // The plates are looked over from the one after the last cleared, round the wards, so a
  // plate that gives nothing (held back for a later lesson) does not keep the bot from the
  // others.
  std::unique_ptr<Autoplay::Goal> DirtyPlate(Autoplay& bot) {
    const size_t beds = places::kBeds.size();
    const double now = Time::timeAsDouble();
    for (size_t k = 0; k < beds; ++k) {
      const size_t i = (nextPlate_ + k) % beds;
      const std::string name = "Plate" + std::to_string(i);
      if (now < quietUntil_[i] || Count(FindPile(bot, name)) <= 0) continue;
      nextPlate_ = (i + 1) % beds;
      plateChore_ = static_cast<int>(i);
      wasteAtStart_ = HeldWaste(bot);
      return Autoplay::TakeFrom(name, places::kBeds[i] + places::kPlateStandOffset, kUntilFull, true);
    }
    return nullptr;
  }
  static int HeldWaste(Autoplay& bot) {
    Container* carrier = bot.Carrier();
    ItemType* waste = AssetRegistry::Instance().Find<ItemType>("Waste");
    return carrier && waste ? carrier->getItemCount(waste) : 0;
  }

  std::vector<std::string> wishlist_;
  bool shop_ = true;
  static constexpr double kQuietPlate = 30.0;
  size_t nextPlate_ = 0;
  int plateChore_ = -1;  // the plate the running chore clears, or -1
  int wasteAtStart_ = 0;
  std::array<double, places::kBeds.size()> quietUntil_{};
  PayGlance glance_;
  std::unique_ptr<Autoplay::Goal> chore_;
  double choreStart_ = 0.0;
};

}  // namespace

std::unique_ptr<Autoplay::Goal> Autoplay::RunClinic(std::vector<std::string> wishlist, bool shop) {
  return std::make_unique<RunClinicGoal>(std::move(wishlist), shop);
}

}  // namespace clinic
