// World 1's first play: what the tutorial holds back from the first frame, what it shows
// once play starts, and what a relaunch half way through finds.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "AppTestSupport.h"
#include "core/ScriptableBool.h"
#include "core/ItemType.h"
#include "core/ScriptableEvent.h"
#include "core/ScriptableTransform.h"
#include "economy/UnlockableArea.h"
#include "platform/input/Input.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/Text.h"
#include "platform/physics/Collider.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/scene/GameObject.h"
#include "production/HoarderTruckFill.h"
#include "production/ItemHoarder.h"
#include "tutorial/TutorialManager.h"

namespace clinic {
namespace {

using Save = std::vector<std::pair<std::string, int>>;

class TutorialWorld : public apptest::FreshWorld {
 public:
  explicit TutorialWorld(Save save) : FreshWorld(1, With(std::move(save))) {
    Load();
    Seconds(0.1f);
  }
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60.0f); ++i) engine_->Frame(1.0 / 60);
  }
  void StartPlay() {
    AssetRegistry::Instance().Find<ScriptableEvent>("GameStart")->Invoke();
    Seconds(1.5f);
  }
  GameObject* Find(const char* name) const {
    for (GameObject* o : engine_->scene().AllObjects(true)) {
      if (o->name() == name) return o;
    }
    return nullptr;
  }
  UnlockAreaState Area(const char* id) const {
    GameObject* o = Find(id);
    const UnlockableArea* a = o ? o->GetComponent<UnlockableArea>() : nullptr;
    EXPECT_NE(a, nullptr) << id;
    return a ? a->state() : UnlockAreaState::Finished;
  }
  bool Shared(const char* name) const { return AssetRegistry::Instance().Find<ScriptableBool>(name)->Value(); }
  bool ZoneOn(const char* pile) const {
    GameObject* o = Find(pile);
    const Collider* zone = o ? o->GetComponent<Collider>() : nullptr;
    EXPECT_NE(zone, nullptr) << pile;
    return zone && zone->enabled();
  }
  // The card's text while it shows, else empty.
  std::string Card() const {
    GameObject* card = Find("TutorialCard");
    if (!card || !card->activeInHierarchy()) return {};
    const Transform* text = card->transform().Find("Description");
    return text ? text->gameObject().GetComponent<Text>()->text : std::string();
  }
  bool ArrowShown() const {
    GameObject* arrow = Find("TutorialArrow");
    return arrow && arrow->activeInHierarchy();
  }

 private:
  static Save With(Save save) {
    save.insert(save.begin(), {{"SeenIntro", 1}, {std::string(apptest::kTutorialDone), 0}});
    return save;
  }
};

// A first launch: before play starts the tutorial holds every area, the truck, the
// customers, the litter and the shop back; once it starts the bandage table's pad opens
// (the starting cash pays for it) with the card, the line and the arrow on it.
TEST(World1TutorialTest, AFirstLaunchHoldsTheWorldBackAndOpensOnlyTheBandageTable) {
  TutorialWorld world({});
  for (const char* id : {"Area_BandageTable", "Area_WardA", "Area_PillLab", "Area_Cashier"}) {
    EXPECT_NE(world.Area(id), UnlockAreaState::InProgress) << id << " before play";
  }
  GameObject* truck = world.Find("TruckLine");
  ASSERT_NE(truck, nullptr);
  EXPECT_TRUE(truck->GetComponent<HoarderTruckFill>()->locked());
  EXPECT_FALSE(world.Shared("CustomerSpawnAllowed"));
  EXPECT_FALSE(world.Shared("TrashSpawnAllowed"));
  EXPECT_FALSE(world.ZoneOn("GauzePile"));
  EXPECT_FALSE(world.ZoneOn("Plate0"));
  EXPECT_FALSE(world.Find("ShopOpenButton")->activeSelf());
  EXPECT_EQ(world.Card(), "");
  EXPECT_FALSE(world.ArrowShown());

  world.StartPlay();
  EXPECT_EQ(world.Area("Area_BandageTable"), UnlockAreaState::InProgress);
  for (const char* id : {"Area_WardA", "Area_PillLab", "Area_Cashier"}) {
    EXPECT_NE(world.Area(id), UnlockAreaState::InProgress) << id << " after the start";
  }
  EXPECT_EQ(world.Card(), "Build the bandage table");
  EXPECT_TRUE(world.ArrowShown());
  EXPECT_EQ(TutorialManager::Instance->CurrentStepIndex(), 0);
}

// A relaunch with nine steps done (the patients' steps among them): the tenth step ("Get
// more gauze") is current again; what the done steps held is free (the truck, the
// patients), what the later steps hold stays held (the pill lab, the cashier, the shop,
// bed A0's plate, the litter).
TEST(World1TutorialTest, ARelaunchAtStepNineResumesThereWithLaterPartsStillHeld) {
  TutorialWorld world({{"World_1StepKey", 9}, {"World_1Area_BandageTableCash", 0}, {"World_1Area_WardACash", 0}});
  EXPECT_TRUE(world.Shared("CustomerSpawnAllowed")) << "released at the first frame: its step is done";
  EXPECT_FALSE(world.Find("TruckLine")->GetComponent<HoarderTruckFill>()->locked());
  world.StartPlay();
  ASSERT_NE(TutorialManager::Instance.get(), nullptr);
  EXPECT_EQ(TutorialManager::Instance->CurrentStepIndex(), 9);
  EXPECT_EQ(world.Card(), "Get more gauze");
  EXPECT_TRUE(world.ZoneOn("GauzePile")) << "the current step serves its pile";
  EXPECT_FALSE(world.ZoneOn("Plate0"));
  EXPECT_FALSE(world.Shared("TrashSpawnAllowed"));
  EXPECT_FALSE(world.Find("ShopOpenButton")->activeSelf());
  EXPECT_EQ(world.Area("Area_BandageTable"), UnlockAreaState::Finished);
  EXPECT_EQ(world.Area("Area_WardA"), UnlockAreaState::Finished);
  for (const char* id : {"Area_PillLab", "Area_Cashier", "Area_Stocker", "Area_WardB"}) {
    EXPECT_NE(world.Area(id), UnlockAreaState::InProgress) << id << " is held for later";
  }
}

// A tutorial done at an earlier launch holds nothing: the first areas are on sale from the
// start and the shop's button shows.
TEST(World1TutorialTest, ADoneTutorialHoldsNothing) {
  TutorialWorld world({{std::string(apptest::kTutorialDone), 1}});
  world.StartPlay();
  EXPECT_EQ(world.Area("Area_BandageTable"), UnlockAreaState::InProgress);
  EXPECT_EQ(world.Area("Area_PillLab"), UnlockAreaState::InProgress);
  EXPECT_TRUE(world.Shared("CustomerSpawnAllowed"));
  EXPECT_TRUE(world.Shared("TrashSpawnAllowed"));
  EXPECT_TRUE(world.Find("ShopOpenButton")->activeSelf());
  EXPECT_EQ(world.Card(), "");
}

// After the tutorial the player's own line leads to a pad the money pays for.
TEST(World1TutorialTest, AfterTheTutorialThePlayersLineLeadsToAnAffordablePad) {
  TutorialWorld world({{std::string(apptest::kTutorialDone), 1}, {"Currency_Cash", 40}});
  world.StartPlay();
  const ScriptableTransform* target = AssetRegistry::Instance().Find<ScriptableTransform>("PlayerLineTarget");
  ASSERT_NE(target, nullptr);
  ASSERT_NE(target->transform(), nullptr) << "no line with 40 in hand and a 20 pad open";
  const UnlockableArea* area = target->transform()->gameObject().GetComponent<UnlockableArea>();
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->state(), UnlockAreaState::InProgress);
  EXPECT_LE(area->LeftAmount(AssetRegistry::Instance().Find<ItemType>("Cash")), 40);
  const LineRenderer* line = world.Find("Player")->GetComponent<LineRenderer>();
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->enabled());
}

// The card shows on the screen, tall or wide, clear of the level badge and of the middle
// of the screen, where a finger goes down to steer (a card there would take the touch and
// the player could not walk).
TEST(World1TutorialTest, TheCardLeavesTheMiddleOfTheScreenToTheThumb) {
  TutorialWorld world({});
  world.StartPlay();
  GameObject* card = world.Find("TutorialCard");
  GameObject* badge = world.Find("LevelBadge");
  ASSERT_NE(card, nullptr);
  ASSERT_NE(badge, nullptr);
  ASSERT_TRUE(card->activeInHierarchy());
  for (const glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(1280, 720), glm::ivec2(1080, 1920)}) {
    SCOPED_TRACE(std::to_string(screen.x) + " x " + std::to_string(screen.y));
    Input::SetScreenSize(screen.x, screen.y);
    world.Seconds(0.05f);
    const RectTransform::Rect r = card->GetComponent<RectTransform>()->screenRect();
    const RectTransform::Rect b = badge->GetComponent<RectTransform>()->screenRect();
    EXPECT_FALSE(r.Contains(0.5f * glm::vec2(screen))) << "the card covers the steering point";
    EXPECT_GE(r.min.x, 0.0f);
    EXPECT_GE(r.min.y, 0.0f);
    EXPECT_LE(r.max.x, static_cast<float>(screen.x));
    EXPECT_LE(r.max.y, static_cast<float>(screen.y));
    const bool apart = r.max.x <= b.min.x || b.max.x <= r.min.x || r.max.y <= b.min.y || b.max.y <= r.min.y;
    EXPECT_TRUE(apart) << "the card lies over the level badge";
  }
}

}  // namespace
}  // namespace clinic
