/*
 * Flies collected icons across the canvas, pays out cash notes whose icons travel to a money
 * counter, and fills a bag to open, pulse and close its full notice. An icon comes from its
 * template's pool through Create, reports its amount on arrival and returns to the pool hidden. In
 * the cash tests money changes hands first and the counter's number follows when the icon lands.
 * In the notice tests a change of the bag reaches InventoryMaxNotif, which drives the
 * AnimationPlayer that shows or hides the notice. Frames run after each build before the test acts
 * on the scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/Inventory.h"
#include "economy/CashStack.h"
#include "platform/animation/Animation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Scene.h"
#include "ui/AnimationPlayer.h"
#include "ui/CashCollectIcons.h"
#include "ui/HudFixture.h"
#include "ui/InventoryMaxNotif.h"

namespace clinic::test {
namespace {

// BuildCanvas must come before Launch, which parents the icon to the canvas. Each arrival appends
// its amount to arrivals, so the list shows a missing callback as well as a repeated one.
class CollectibleTest : public HudFixture {
 protected:
  void BuildCanvas() {
    Build([&](Scene& s) {
      GameObject& canvasNode = s.CreateObject("Canvas");
      canvas = &canvasNode.AddComponent<Canvas>();
      helper = &canvasNode.AddComponent<UICollectibleHelper>();
    });
    Frames(1);
  }
  // The callback holds this fixture, so an icon must not arrive after the test object is gone.
  Collectible* Launch(Collectible& prefab, glm::vec3 from, glm::vec3 to, float startDelay, float delay) {
    return prefab.Create(&canvas->transform(), from, to, 7, [this](int a) { arrivals.push_back(a); }, startDelay,
                         delay);
  }
  std::vector<int> arrivals;
};

// How long flights take: the move time plus the delay, after the start delay; no time at
// all arrives inside the launch. Arrival is checked to within two frames of the time.
TEST_F(CollectibleTest, AnIconArrivesAtItsEndAfterItsFlightTime) {
  struct Case {
    const char* what;
    float moveTime, startDelay, delay;
    double seconds;  // from the launch to the arrival; negative: inside the launch
  };
  const std::vector<Case> cases = {
      {"the move time", 0.5f, 0.0f, 0.0f, 0.5},
      {"the move time and the delay", 0.5f, 0.0f, 0.2f, 0.7},
      {"after the start delay", 0.5f, 0.3f, 0.0f, 0.8},
      {"no time: at once", 0.0f, 0.0f, 0.0f, -1.0},
      {"no time after a start delay", 0.0f, 0.3f, 0.0f, 0.3},
  };
  BuildCanvas();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    arrivals.clear();
    // Each case gets a template with its own name and move time, so the Waiting and Made counts
    // below cover just this case's icon.
    Collectible& prefab = MakeIconTemplate(std::string("Icon") + k.what, k.moveTime);
    Collectible* icon = Launch(prefab, {100, 200, 0}, {500, 1800, 0}, k.startDelay, k.delay);
    ASSERT_NE(icon, nullptr);
    if (k.seconds >= 0.0) {
      EXPECT_EQ(icon->Icon->enabled(), k.startDelay <= 0.0f) << "hidden while it waits";
      if (k.startDelay > 0.0f) {
        // With a start delay of 0.3 s and 0.8 s in total, this stops two frames before 0.3 s, and
        // the next 0.5 s ends two frames before 0.8 s. The four frames further down then run two
        // frames past the arrival.
        RunFor(k.startDelay - 2 * kFrame);
        ExpectNear(icon->Position(), {100, 200, 0}, "it has not moved yet");
        EXPECT_FALSE(icon->Icon->enabled());
        RunFor(k.seconds - k.startDelay);
      } else {
        RunFor(k.seconds - 2 * kFrame);
      }
      EXPECT_TRUE(arrivals.empty());
      EXPECT_TRUE(icon->gameObject().activeSelf());
      Frames(4);
    }
    // The icon can still be read after landing, because going home deactivates it rather than
    // destroying it. With no flight time at all, it has already landed when Launch returns.
    EXPECT_EQ(arrivals, std::vector<int>{7});
    ExpectNear(icon->Position(), {500, 1800, 0});
    EXPECT_NEAR(icon->transform().localScale().x, 0.6f, 1e-5f);
    EXPECT_FALSE(icon->gameObject().activeSelf());
    EXPECT_EQ(Waiting(prefab), static_cast<size_t>(Made(prefab))) << "home again";
    // The extra frames would let a second callback show up.
    Frames(5);
    EXPECT_EQ(arrivals.size(), 1u) << "it arrives once";
  }
}

TEST_F(CollectibleTest, TheCurveBendsSidewaysWithinItsRangeAndCurveValuesBeyondTheEndsHoldThere) {
  BuildCanvas();
  // The bend is random, so one launch could stay in range by luck. The path runs straight up from
  // 0 to 1000, which puts the middle at y = 500 and leaves the bend visible in x alone.
  for (int i = 0; i < 20; ++i) {
    Collectible* icon = Launch(*iconPrefab, {0, 0, 0}, {0, 1000, 0}, 0, 0);
    const glm::vec3 mid = icon->MidPos();
    EXPECT_NEAR(mid.y, 500.0f, 1e-3f);
    EXPECT_LE(std::abs(mid.x), 150.0f);
  }
  Collectible& overshoot = MakeIconTemplate("Overshoot", 0.5f);
  // The curve's value is -1 + 3t: below 0 for the first third of the flight and above 1 for the
  // last third. Position and scale both use the held value, so the scale reads 1 at the start and
  // 0.6 at the end, not beyond either.
  overshoot.MoveCurve = AnimationCurve::Linear(0.0f, -1.0f, 1.0f, 2.0f);
  Collectible* icon = Launch(overshoot, {0, 0, 0}, {0, 1000, 0}, 0, 0);
  Frames(1);
  ExpectNear(icon->Position(), {0, 0, 0}, "below 0: at the start");
  EXPECT_NEAR(icon->transform().localScale().x, 1.0f, 1e-5f);
  Frames(26);
  ExpectNear(icon->Position(), {0, 1000, 0}, "above 1: at the end");
  EXPECT_NEAR(icon->transform().localScale().x, 0.6f, 1e-5f);
}

TEST_F(CollectibleTest, IconBendsLeaveTheGameRandomDrawsAlone) {
  BuildCanvas();
  Random::InitState(42);
  // The first draw after seeding is the reference. Seeding again and launching before the draw
  // must give the same number, which fails if the bend takes its value from this generator.
  const float expected = Random::Range(0.0f, 1.0f);
  Random::InitState(42);
  Launch(*iconPrefab, {0, 0, 0}, {0, 1000, 0}, 0, 0);
  EXPECT_EQ(Random::Range(0.0f, 1.0f), expected);
}

// Notes collected from a stack: the money is the player's at once, and each note's icon
// flies from the note to the counter, which counts it when the icon arrives.
class CashIconsTest : public HudFixture {};

TEST_F(CashIconsTest, TheCounterCountsEachNoteWhenItsIconReachesIt) {
  struct Case {
    const char* what;
    float moveTime;
  };
  for (const Case& k : std::vector<Case>{{"flying", 0.5f}, {"no flight time", 0.0f}}) {
    SCOPED_TRACE(k.what);
    engine.scene().Clear();
    // Pools are static and outlive the scene, so they are reset for each case as well.
    ObjectPool::ResetStatics();
    Collectible& prefab = MakeIconTemplate(std::string("NoteIcon") + k.what, k.moveTime);
    auto& counter = AddAsset<ScriptableTransform>(std::string("CashCounter") + k.what);
    // Spends whatever the previous case left, so each case starts from exactly 10. The three notes
    // of 5 then bring it to 25.
    if (currency->GetAmount(cash) > 0) currency->Use(cash, currency->GetAmount(cash));
    GiveMoney(10);
    CashStack* stack = nullptr;
    Container* player = nullptr;
    Inventory_UI* hud = nullptr;
    Build([&](Scene& s) {
      hud = &AddHud(s, *currency, *slotPrefab);
      // The HUD and the stack's icons share this one asset, which gives the icons the HUD's
      // counter as their destination.
      hud->cashCollectPoint = &counter;
      hud->collectKind = cash;
      player = &AddCarrier(s, "Player", {0, 0, 0});
      stack = &AddCashStack(s);
      GameObject& node = stack->gameObject();
      CashCollectIcons& icons = node.AddComponent<CashCollectIcons>();
      icons.cashUICollectible = &prefab;
      icons.cashCollectPoint = &counter;
    });
    Frames(2);
    InventorySlot* slot = hud->SlotOf(cash);
    ASSERT_NE(slot, nullptr);
    for (int i = 0; i < 3; ++i) {
      auto* n = dynamic_cast<PickupItem_Cash*>(note->Create({0, 1, -2}, stack->GetPos(), kNoteValue));
      stack->AddCash(*n);
    }
    // The trigger is called directly instead of walking the player in, and the first note is paid
    // within this call: 10 + 5 = 15.
    stack->OnTriggerEnter(BodyOf(*player));
    EXPECT_EQ(Money(), 15) << "the first note is the player's at once";
    if (k.moveTime > 0.0f) {
      EXPECT_EQ(NumberOn(*slot), "10") << "its icon is still on the way";
      Frames(30);
      // 15 rather than 25: the first icon has landed, and the other notes are not counted yet.
      EXPECT_EQ(NumberOn(*slot), "15");
    } else {
      // With no flight time the arrival happens inside the launch, so the number is right as soon
      // as the trigger call returns.
      EXPECT_EQ(NumberOn(*slot), "15");
    }
    RunFor(1.0);
    EXPECT_EQ(Money(), 25);
    EXPECT_EQ(NumberOn(*slot), "25");
    // Nothing stays held back once the number shown and the money agree at 25.
    EXPECT_EQ(slot->Held(), 0);
    EXPECT_EQ(Waiting(prefab), static_cast<size_t>(Made(prefab))) << "every icon is home";
  }
}

TEST_F(CashIconsTest, WithoutACounterNotesAreCollectedAndNothingFlies) {
  CashStack* stack = nullptr;
  Container* player = nullptr;
  Build([&](Scene& s) {
    player = &AddCarrier(s, "Player", {0, 0, 0});
    GameObject& node = s.CreateObject("Stack");
    BoxCollider& zone = node.AddComponent<BoxCollider>();
    zone.isTrigger = true;
    stack = &node.AddComponent<CashStack>();
    stack->cashPrefab = note;
    stack->currencyInventory = currency;
    stack->col = &zone;
    stack->cashKey = &AddKey(node, "Stack", false);
    // The icons get a template but no collect point. The note must still pay its value, and Made
    // staying at 0 shows that no icon was created, not merely that none is in flight.
    node.AddComponent<CashCollectIcons>().cashUICollectible = iconPrefab;
  });
  Frames(1);
  auto* n = dynamic_cast<PickupItem_Cash*>(note->Create({0, 1, -2}, stack->GetPos(), kNoteValue));
  stack->AddCash(*n);
  stack->OnTriggerEnter(BodyOf(*player));
  RunFor(0.5);
  EXPECT_EQ(Money(), kNoteValue);
  EXPECT_EQ(Made(*iconPrefab), 0);
}

// The notice of a full inventory, on a bag of 2.
class FullNoticeTest : public HudFixture {
 protected:
  // The base set-up runs first, and the bag is ready before a notice takes it as its target.
  void SetUp() override {
    HudFixture::SetUp();
    bag = &AddAsset<Inventory>("PlayerBag");
    bag->hasCapacity = true;
    bag->SetCapacity(2);
  }
  // Within a Build: a notice whose clips are "Full" (the opening), "Full_Close" (ending
  // with "Deactive") and "Full_Notif".
  InventoryMaxNotif& AddNotice(Scene& s) {
    GameObject& notice = s.CreateObject("FullNotice");
    Animation& anim = notice.AddComponent<Animation>();
    AnimationClip open("Full", 0.2f);
    AnimationClip close("Full_Close", 0.2f);
    // This event at the very end of the clip is what hides the notice; without it a closed notice
    // would stay active.
    close.AddEvent(0.2f, "Deactive");
    AnimationClip pulse("Full_Notif", 0.3f);
    anim.clips = {open, close, pulse};
    player = &notice.AddComponent<AnimationPlayer>();
    player->Prefix = "Full";
    player->Anim = &anim;
    notice.SetActive(false);  // authored hidden
    // The watcher sits on an object of its own, so it is active while the notice is hidden.
    GameObject& watcher = s.CreateObject("FullWatch");
    InventoryMaxNotif& n = watcher.AddComponent<InventoryMaxNotif>();
    n.target = bag;
    n.anim = player;
    return n;
  }
  Inventory* bag = nullptr;
  AnimationPlayer* player = nullptr;
};

TEST_F(FullNoticeTest, TheNoticeShowsWhileTheBagIsFullFromCreationOn) {
  // Filled before the watcher exists, so no change of the bag can tell it; it has to look at the
  // bag when it is created.
  bag->TryAdd(vial, 2);
  InventoryMaxNotif* n = nullptr;
  Build([&](Scene& s) { n = &AddNotice(s); });
  Frames(1);
  EXPECT_TRUE(n->isMaxed());
  EXPECT_TRUE(player->IsActive()) << "full at creation";
  // The bag now holds 2 of 3, but a new capacity is not a change of its contents, so the notice
  // stays up.
  bag->SetCapacity(3);
  Frames(30);
  EXPECT_TRUE(player->IsActive()) << "more room hides it only at the next change";
  bag->Use(vial, 1);
  // Long enough for the 0.2 s close clip to reach its event.
  Frames(30);
  EXPECT_FALSE(n->isMaxed());
  EXPECT_FALSE(player->IsActive()) << "the close clip ended and hid it";
  // 1 + 2 = 3 meets the new capacity, and the notice is back within the call, without a frame.
  bag->TryAdd(vial, 2);
  EXPECT_TRUE(player->IsActive());
}

TEST_F(FullNoticeTest, ARefusedAdditionPulsesTheNoticeAndAReopenOutlivesTheCloseClip) {
  InventoryMaxNotif* n = nullptr;
  Build([&](Scene& s) { n = &AddNotice(s); });
  Frames(1);
  EXPECT_FALSE(player->IsActive()) << "an empty bag shows no notice";
  bag->TryAdd(vial, 2);
  ASSERT_TRUE(player->IsActive());
  // 2 + 1 exceeds the capacity of 2: the addition is refused, yet the refusal still reaches the
  // notice and plays the pulse.
  EXPECT_FALSE(bag->TryAdd(vial, 1));
  EXPECT_TRUE(player->Anim->IsPlaying("Full_Notif"));

  // Closing, then showing again before the close clip ends: it stays up.
  player->Activate(false);
  Frames(6);
  player->Activate(true);
  // Runs past the moment the interrupted close clip would have ended.
  Frames(30);
  EXPECT_TRUE(player->IsActive());
  // Deactive hides the notice only if it is still closing, and the reopening ended that.
  // ForceDeactive below hides it whatever its state.
  player->Deactive();  // a close clip ending late
  EXPECT_TRUE(player->IsActive());
  player->ForceDeactive();
  EXPECT_FALSE(player->IsActive());
  (void)n;
}

}  // namespace
}  // namespace clinic::test
