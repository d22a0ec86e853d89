// The bot through the first play's tutorial, as a newcomer plays it: it reads what the
// screen shows — the bouncing arrow and the line over the step's point, the hint arrows on
// the buttons to tap, its own bag and the counts on the piles — and goes where it is
// shown when it can do something there. When the shown place wants something it has not
// got (the shelf wants bandages and the hands hold gauze), or nothing is shown, it does the
// clinic's chores instead, as a player would, until the tutorial shows the next thing.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "app/Autoplay.h"
#include "content/World1Places.h"
#include "activities/TrashCan.h"
#include "core/Inventory.h"
#include "core/ItemType.h"
#include "customers/Reception.h"
#include "economy/CashStack.h"
#include "economy/ShopButton.h"
#include "economy/UnlockableArea.h"
#include "platform/interface/RectTransform.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "player/Container.h"
#include "production/HoarderEmptier.h"
#include "production/HoarderFiller.h"
#include "production/ItemHoarder.h"
#include "tutorial/TutorialManager.h"
#include "ui/ShoppingPanel.h"

namespace clinic {
namespace {

namespace places = content::places;

constexpr uint64_t kLookFrames = 15;  // the screen is looked over four times a second
constexpr uint64_t kTapFrames = 12;   // between two taps
constexpr float kNear = 1.6f;         // a place this close to the shown point is the one shown
constexpr double kShopPatience = 25.0;  // an upgrade too dear is looked at again after this
constexpr double kShopIdle = 1.5;       // an open shop with nothing to tap is closed after this

glm::vec3 Flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

// A place of the clinic the guidance can point at: where the thing is, where to stand for
// it, and what it is.
struct Place {
  enum class Kind { Pile, Pad, Trash, Stand };
  Kind kind;
  glm::vec3 at;
  glm::vec3 stand;
  std::string name;  // the pile's or the pad's object
};

std::vector<Place> Places(Autoplay& bot) {
  std::vector<Place> out;
  for (const places::PilePlace* p : {&places::kGauzePile, &places::kBandageMaterial, &places::kBandageProduct,
                                     &places::kBandageShelf, &places::kPillMaterial, &places::kPillProduct,
                                     &places::kPillShelf, &places::kVialPile, &places::kSyrupMaterial,
                                     &places::kSyrupShelf}) {
    out.push_back({Place::Kind::Pile, p->pile, p->stand, std::string(p->name)});
  }
  for (size_t i = 0; i < places::kBeds.size(); ++i) {
    out.push_back({Place::Kind::Pile, places::kBeds[i] + places::kPlateOffset,
                   places::kBeds[i] + places::kPlateStandOffset, "Plate" + std::to_string(i)});
  }
  for (const auto& area : UnlockableArea::All()) {
    if (!area || !area->content || !area->content->activeInHierarchy()) continue;
    const glm::vec3 pad = area->content->transform().position();
    out.push_back({Place::Kind::Pad, area->transform().position(), pad, area->gameObject().name()});
  }
  // The trash can and the check-out desk, each at the spot where one stands to use it.
  Scene& scene = bot.engine().scene();
  if (GameObject* o = scene.Find("TrashCan"); const TrashCan* can = o ? o->GetComponent<TrashCan>() : nullptr) {
    out.push_back({Place::Kind::Trash, Flat(can->StandPos()), Flat(can->StandPos()), "TrashCan"});
  }
  if (GameObject* o = scene.Find("CheckOutDesk"); const Reception* desk = o ? o->GetComponent<Reception>() : nullptr) {
    out.push_back({Place::Kind::Stand, Flat(desk->WorkerStandPos()), Flat(desk->WorkerStandPos()), "CheckOutDesk"});
  }
  for (const auto& stack : CashStack::All()) {
    if (!stack || !stack->isActiveAndEnabled()) continue;
    const glm::vec3 mat = Flat(stack->CenterPoint());
    out.push_back({Place::Kind::Stand, mat, mat, stack->gameObject().name()});
  }
  return out;
}

class FollowTutorialGoal : public Autoplay::Goal {
 public:
  FollowTutorialGoal() : chores_(Autoplay::RunClinic({}, false)) {}
  std::string_view name() const override { return doing_; }

  bool Update(Autoplay& bot) override {
    TutorialManager* manager = TutorialManager::Instance.get();
    if (!manager || !manager->isActiveAndEnabled()) return true;  // no tutorial, or it is done
    const uint64_t frame = Time::frameCount();
    if (frame >= nextLook_) {
      nextLook_ = frame + kLookFrames;
      Look(bot, *manager);
    }
    if (tap_) {
      if (frame >= nextTap_) {
        nextTap_ = frame + kTapFrames;
        bot.Tap(*tap_);
        tap_.reset();
      }
      return false;
    }
    // The shop open with nothing shown in it to tap: done with it, it is closed (after a
    // moment, in case the next hint is on its way).
    if (const ShoppingPanel* shop = ShoppingPanel::Instance.get(); shop && shop->IsActive()) {
      if (shopIdleSince_ < 0.0) shopIdleSince_ = Time::timeAsDouble();
      if (Time::timeAsDouble() - shopIdleSince_ > kShopIdle && frame >= nextTap_) {
        if (const auto close = TapPoint(bot, "CloseBtn")) {
          bot.Tap(*close);
          nextTap_ = frame + kTapFrames;
        }
      }
      doing_ = "look over the shop";
      return false;
    }
    shopIdleSince_ = -1.0;
    if (go_) {
      doing_ = "follow the tutorial to " + go_->name;
      bot.StandAt(go_->stand, go_->kind == Place::Kind::Pad ? 0.25f : 0.3f);
      choring_ = false;
      return false;
    }
    doing_ = "do the chores while the tutorial waits";
    if (!choring_) {
      chores_ = Autoplay::RunClinic({}, false);
      choring_ = true;
    }
    chores_->Update(bot);
    return false;
  }

 private:
  // What the screen shows now: a hint on a button to tap, or the guide to a place.
  void Look(Autoplay& bot, TutorialManager& manager) {
    tap_.reset();
    go_.reset();
    if (const auto hint = HintToTap(bot)) {
      tap_ = hint;
      return;
    }
    glm::vec3 shown;
    if (!Shown(manager, shown)) return;
    const std::vector<Place> places = Places(bot);
    const Place* best = nullptr;
    float bestDistance = kNear;
    for (const Place& p : places) {
      const float d = glm::length(Flat(p.at - shown));
      if (d < bestDistance) {
        bestDistance = d;
        best = &p;
      }
    }
    if (!best) {
      go_ = Place{Place::Kind::Stand, shown, Flat(shown), "the arrow"};
      return;
    }
    if (CanDoAt(bot, *best)) go_ = *best;
  }

  // The point the arrow bounces over or the line leads to; false when neither shows.
  static bool Shown(TutorialManager& manager, glm::vec3& at) {
    if (GameObject* arrow = manager.AreaObjectArrow.get(); arrow && arrow->activeInHierarchy()) {
      const Transform* marker = arrow->transform().parent();
      at = marker ? marker->position() : arrow->transform().position();
      return true;
    }
    if (LineRenderer* line = manager.ArrowLine.get(); line && line->isActiveAndEnabled()) {
      at = line->GetWorldPosition(0);
      return true;
    }
    return false;
  }

  // Whether standing at `p` does something now, by what the bot holds and sees there.
  static bool CanDoAt(Autoplay& bot, const Place& p) {
    Container* bag = bot.Carrier();
    if (!bag) return false;
    switch (p.kind) {
      case Place::Kind::Pad:
        return true;
      case Place::Kind::Stand: {
        // The desk while somebody wants to pay; a cash mat while cash lies on it.
        GameObject* o = bot.engine().scene().Find(p.name);
        if (const CashStack* stack = o ? o->GetComponent<CashStack>() : nullptr) return stack->CashAmount() > 0;
        return bot.PatientsWaitingToPay() > 0;
      }
      case Place::Kind::Trash: {
        const AssetRegistry& r = AssetRegistry::Instance();
        for (const char* kind : {"Waste", "Litter"}) {
          if (ItemType* t = r.Find<ItemType>(kind); t && bag->getItemCount(t) > 0) return true;
        }
        return false;
      }
      case Place::Kind::Pile: {
        GameObject* o = bot.engine().scene().Find(p.name);
        const ItemHoarder* pile = o ? o->GetComponent<ItemHoarder>() : nullptr;
        if (!pile || !pile->type) return false;
        // A pile that fills from the hands (a shelf, a machine's tray) wants its kind; one
        // that empties into them (a truck's pile, a machine's output, a plate) gives.
        if (pile->GetComponent<HoarderFiller>()) return bag->getItemCount(pile->type) > 0 && pile->HasSpace();
        if (pile->GetComponent<HoarderEmptier>()) return pile->ItemCount() > 0 && bag->HasStoreSpace();
        return false;
      }
    }
    return false;
  }

  // A hint arrow bouncing on a button: where to tap. A hint on an upgrade the money does
  // not pay for yet closes the shop instead, and the shop is left shut for a while.
  std::optional<glm::vec2> HintToTap(Autoplay& bot) {
    if (hints_.empty()) {
      for (GameObject* o : bot.engine().scene().AllObjects(true)) {
        if (o->name() == "TutorialHand") hints_.push_back(Ref<GameObject>(o));
      }
    }
    const ShoppingPanel* shop = ShoppingPanel::Instance.get();
    const bool shopOpen = shop && shop->IsActive();
    for (const Ref<GameObject>& ref : hints_) {
      GameObject* hint = ref.get();
      if (!hint || !hint->activeInHierarchy()) continue;
      const Transform* parent = hint->transform().parent();
      GameObject* button = parent ? &parent->gameObject() : nullptr;
      if (!button) continue;
      const bool inShop = shop && button->transform().IsChildOf(shop->transform());
      if (inShop != shopOpen) continue;  // with the shop open only its own buttons count
      if (const ShopButton* row = RowOf(*button)) {
        if (!Affordable(*row)) {
          tooDearSince_ = Time::timeAsDouble();
          return TapPoint(bot, "CloseBtn");
        }
      } else if (!inShop && Time::timeAsDouble() - tooDearSince_ < kShopPatience) {
        continue;  // the shop button: not before there may be money for what it sells
      }
      if (const auto p = TapPoint(*button)) return p;
    }
    return std::nullopt;
  }

  // The shop row a buy button belongs to, or nullptr.
  static const ShopButton* RowOf(const GameObject& button) {
    const ShoppingPanel* shop = ShoppingPanel::Instance.get();
    if (!shop) return nullptr;
    for (const Ref<ShopButton>& b : shop->AllButtons) {
      const ShopButton* row = b.get();
      if (row && row->BuyBtn && &row->BuyBtn->gameObject() == &button) return row;
    }
    return nullptr;
  }
  static bool Affordable(const ShopButton& row) {
    const AssetRegistry& r = AssetRegistry::Instance();
    const Inventory* currency = r.Find<Inventory>("CurrencyInventory");
    const ItemType* cash = r.Find<ItemType>("Cash");
    return currency && cash && row.NextLevelCost() <= currency->GetAmount(cash);
  }
  static std::optional<glm::vec2> TapPoint(const GameObject& o) {
    const RectTransform* rect = o.GetComponent<RectTransform>();
    if (!rect || !o.activeInHierarchy()) return std::nullopt;
    return rect->screenRect().center();
  }
  static std::optional<glm::vec2> TapPoint(Autoplay& bot, const char* name) {
    GameObject* o = bot.engine().scene().Find(name);
    return o ? TapPoint(*o) : std::nullopt;
  }

  std::unique_ptr<Autoplay::Goal> chores_;
  bool choring_ = false;
  std::vector<Ref<GameObject>> hints_;
  std::optional<glm::vec2> tap_;
  std::optional<Place> go_;
  uint64_t nextLook_ = 0;
  uint64_t nextTap_ = 0;
  double tooDearSince_ = -1e9;
  double shopIdleSince_ = -1.0;  // the shop has been open with no hint in it since
  std::string doing_ = "follow the tutorial";
};

}  // namespace

std::unique_ptr<Autoplay::Goal> Autoplay::FollowTutorial() { return std::make_unique<FollowTutorialGoal>(); }

}  // namespace clinic
