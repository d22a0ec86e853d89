/*
 * Exercises how carriers take in, hold and hand over items, with a player that shows a column of
 * visuals and a worker whose bag swallows them. The inventory count and the visuals are separate
 * states: PickItem counts an item at once, while its visual flies and joins the column on landing,
 * and GetItem lowers the count and returns a visual. The tests check that the two agree again
 * after refusals, early takes, loaded saves and destroyed carriers. BuildBoth or a test's own
 * Build must run before the carriers are used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/CarryFixture.h"
#include "player/InputManager.h"
#include "player/InputProvider.h"
#include "platform/base/Maths.h"

namespace clinic::test {
namespace {

// A player carrying up to three items and a worker carrying up to two, with two kinds of
// item (A 0.3 high, B 0.5 high) and a kind that has no visual.
class CarryTest : public CarryFixture {
 protected:
  void SetUp() override {
    CarryFixture::SetUp();
    a = &MakeKind("A");
    b = &MakeKind("B");
    // Changed on the template before any visual is made from it. ColumnKinds tells B from A by
    // this height.
    b->Drop->height = 0.5f;
    // Made without a visual, so its Drop stays unset and Loose must not be called with it.
    bare = &MakeKind("Dust", false);
    playerCapacity = &MakeCapacity(3);
    workerCapacity = &MakeCapacity(2);
  }

  // Builds both carriers into the scene. With no inventory passed, the player's container starts
  // without an assigned one, as the worker's does.
  void BuildBoth(Inventory* playerInventory = nullptr) {
    Build([&](Scene&) {
      player = MakePlayer("Player", playerCapacity, playerInventory);
      worker = MakeWorker("Worker", workerCapacity, {10.0f, 0.0f, 0.0f});
    });
    // Some pack state is settled in the first frame. The loaded-inventory test depends on this, as
    // it checks the column directly after the call.
    Frames(1);
  }

  // Valid only once a build has filled in player; until then its pointers are null. The same holds
  // for stack() and Hold().
  Container& carrier() { return *player.container; }
  CarrierPack_Stack& stack() { return *player.stack; }
  bool Hold() const { return player.animator->GetBool("Hold"); }

  // A loose visual of the kind lying at `at`.
  ItemTransfer& Loose(ItemType& kind, const glm::vec3& at) {
    ItemTransfer* v = kind.Drop->Create(at, glm::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_NE(v, nullptr);
    return *v;
  }

  // Hands the player visuals of these kinds one after another, each landing first.
  void Carry(const std::vector<ItemType*>& kinds) {
    // Waiting for each landing makes the column's order match the list: {a, b, a} gives A, B, A
    // from the bottom up. Without the wait, several visuals would be in the air together.
    for (ItemType* kind : kinds) {
      ItemTransfer& v = Loose(*kind, {3.0f, 0.0f, 0.0f});
      // A failed ASSERT leaves just this helper, and the calling test goes on.
      ASSERT_TRUE(carrier().PickItem(v, kind));
      FramesUntilLanded(v);
    }
  }

  // Lists the column from the bottom up. The exact comparison with 0.5f is sound because SetUp
  // stores that same value, which a float represents exactly.
  std::vector<std::string> ColumnKinds() {
    std::vector<std::string> out;
    for (ItemTransfer* v : stack().Column()) out.push_back(v->height == 0.5f ? "B" : "A");
    return out;
  }

  ItemType* a = nullptr;
  ItemType* b = nullptr;
  ItemType* bare = nullptr;
  // The containers hold pointers to these assets, so a SetValue during a test reaches the carrier
  // that uses it.
  ScriptableInt* playerCapacity = nullptr;
  ScriptableInt* workerCapacity = nullptr;
  // Filled again by each build. The pointers inside refer to objects in the scene and must not be
  // used after it is cleared.
  Carrier player;
  Carrier worker;
};

// Follows one visual from the pick to its place in the column, separating what changes at once
// (the count) from what waits for the landing (the column, the event and the pose).
TEST_F(CarryTest, AVisualCountsAtOnceAndJoinsTheColumnWhenItArrives) {
  BuildBoth();
  // Stores the column's size at each event, so comparing it with {1} proves two things: the event
  // came once, and the visual was already in the column.
  std::vector<size_t> columnAtEvent;
  carrier().ItemPickEvent.Add([&](ItemType* kind) {
    EXPECT_EQ(kind, a);
    columnAtEvent.push_back(stack().Column().size());
  });
  ItemTransfer& v = Loose(*a, {4.0f, 0.0f, 0.0f});

  ASSERT_TRUE(carrier().PickItem(v, a));
  EXPECT_EQ(carrier().getItemCount(a), 1) << "counted at once";
  EXPECT_EQ(carrier().ItemCount(), 1);
  EXPECT_TRUE(v.flying());
  EXPECT_TRUE(stack().Column().empty());
  Frames(1);
  EXPECT_FALSE(Hold()) << "the pose waits for the visual";

  // The carrier walks away during the flight; the visual follows it.
  int frames = 0;
  // The frame limit turns a flight that never ends into a failed check rather than an endless
  // loop.
  while (v.flying() && frames < 100) {
    player.node->transform().Translate({0.0f, 0.0f, 0.1f}, true);
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(columnAtEvent, std::vector<size_t>{1}) << "the event comes once, after the visual is in place";
  ASSERT_EQ(stack().Column().size(), 1u);
  EXPECT_EQ(stack().Column()[0], &v);
  // As the first visual in the column it sits at the pack's own origin, so its local position is
  // zero.
  EXPECT_EQ(v.transform().parent(), &stack().transform());
  ExpectNear(v.transform().localPosition(), glm::vec3(0.0f));
  ExpectNear(v.transform().position(), stack().transform().position());
  EXPECT_FLOAT_EQ(stack().currentHeight(), kItemHeight);
  // MakePlayer puts the pack node one unit above the carrier, and the sum uses the carrier's
  // position after its walk.
  ExpectNear(carrier().BasePos(), player.node->transform().position() + glm::vec3(0.0f, 1.0f, 0.0f));
  // The pose is checked one frame after the landing, leaving the animator parameter time to follow
  // the column.
  Frames(1);
  EXPECT_TRUE(Hold());
}

// The pickup itself never joins the column. It is counted at once and flies in, then deactivates,
// and a visual of its kind stands in the column instead.
TEST_F(CarryTest, AGroundPickupFliesInAndBecomesAVisualOfItsKind) {
  PickupItem_Item& pickupTemplate = MakePickup(*a);
  BuildBoth();
  auto* pickup = dynamic_cast<PickupItem_Item*>(pickupTemplate.Create(nullptr, glm::vec3(2.0f, 0.0f, 2.0f)));
  ASSERT_NE(pickup, nullptr);
  int picks = 0;
  carrier().ItemPickEvent.Add([&](ItemType* kind) {
    EXPECT_EQ(kind, a);
    EXPECT_EQ(stack().Column().size(), 1u) << "in place before the event";
    ++picks;
  });

  ASSERT_TRUE(carrier().PickItem(*pickup));
  EXPECT_EQ(carrier().getItemCount(a), 1);
  EXPECT_TRUE(stack().Column().empty());
  // Lets the throw finish, so the checks below see the final state rather than the flight.
  RunFor(1.0);
  EXPECT_EQ(picks, 1);
  EXPECT_FALSE(pickup->gameObject().activeSelf()) << "the pickup went home";
  ASSERT_EQ(stack().Column().size(), 1u);
  EXPECT_EQ(stack().VisualCount(a), 1);
  EXPECT_TRUE(Hold());
}

TEST_F(CarryTest, AFullCarrierRefusesAndNothingFlies) {
  PickupItem_Item& pickupTemplate = MakePickup(*b);
  BuildBoth();
  // Two A and one B reach the capacity of three, so the attempts below must be refused.
  Carry({a, a, b});
  int refusals = 0;
  carrier().inventory()->MaxCapacityEvent.Add([&] { ++refusals; });

  ItemTransfer& v = Loose(*a, {3.0f, 0.0f, 0.0f});
  EXPECT_FALSE(carrier().PickItem(v, a));
  EXPECT_FALSE(v.flying());
  auto* pickup = dynamic_cast<PickupItem_Item*>(pickupTemplate.Create(nullptr, glm::vec3(2.0f, 0.0f, 2.0f)));
  ASSERT_NE(pickup, nullptr);
  EXPECT_FALSE(carrier().PickItem(*pickup));
  EXPECT_FALSE(pickup->Pickup(carrier()));
  // Three calls are refused above but two events are expected, so at least one of those calls is
  // turned down without raising MaxCapacityEvent.
  EXPECT_EQ(refusals, 2) << "each refusal tells the inventory's listeners";
  EXPECT_FALSE(carrier().CanPick(a));
  RunFor(1.0);
  // A refused visual and pickup must stay where they lay, and the pickup must still be available
  // to another carrier.
  ExpectNear(v.position(), glm::vec3(3.0f, 0.0f, 0.0f));
  ExpectNear(pickup->position(), glm::vec3(2.0f, 0.0f, 2.0f));
  EXPECT_TRUE(pickup->collectable());
  EXPECT_EQ(carrier().ItemCount(), 3);
  EXPECT_EQ(stack().Column().size(), 3u);
}

// The takes use numbers because the kinds are created in SetUp and have no fixed address to put in
// a table. The expected remainder is listed from the bottom up.
struct TakeCase {
  const char* name;
  std::vector<int> takes;  // 0: A, 1: B
  std::vector<std::string> left;
};

TEST_F(CarryTest, TakingAKindTakesItsLatestVisualAndTheOnesAboveDrop) {
  const TakeCase cases[] = {
      {"top A, then B", {0, 1}, {"A"}},
      {"B from the middle", {1}, {"A", "A"}},
      {"both A", {0, 0}, {"B"}},
  };
  BuildBoth();
  for (const TakeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Carry({a, b, a});
    // The snapshot is {A, B, A}, from the bottom. Taking an A leaves one A visual, so before[2] is
    // expected; taking another leaves none, so before[0] is. The B is before[1] throughout.
    const std::vector<ItemTransfer*> before = stack().Column();
    for (int take : c.takes) {
      ItemType* kind = take == 0 ? a : b;
      const int held = carrier().getItemCount(kind);
      ItemTransfer* out = carrier().GetItem(kind);
      ASSERT_NE(out, nullptr);
      EXPECT_EQ(carrier().getItemCount(kind), held - 1);
      EXPECT_EQ(out->transform().parent(), nullptr) << "detached from the pack";
      // The latest of its kind: the top A, or the B.
      EXPECT_EQ(out, take == 0 ? (stack().VisualCount(a) == 1 ? before[2] : before[0]) : before[1]);
      out->DeactivateObject();
    }
    EXPECT_EQ(ColumnKinds(), c.left);
    // Rebuilds the expected offsets from the visuals that are left. With the B taken from the
    // middle, the upper A drops from 0.8 to 0.3, and the total height goes from 1.1 to 0.6.
    float h = 0.0f;
    for (ItemTransfer* v : stack().Column()) {
      ExpectNear(v->transform().localPosition(), glm::vec3(0.0f, h, 0.0f));
      h += v->height;
    }
    EXPECT_FLOAT_EQ(stack().currentHeight(), h);
    ExpectNear(stack().GetStorePos(), glm::vec3(0.0f, h, 0.0f));
    // Empty the carrier for the next case.
    while (ItemTransfer* v = carrier().GetItem(a)) v->DeactivateObject();
    while (ItemTransfer* v = carrier().GetItem(b)) v->DeactivateObject();
    // The column must be empty before the next case, or its Carry would run into the capacity of
    // three and start from a different stack.
    EXPECT_TRUE(stack().Column().empty());
    Frames(1);
    EXPECT_FALSE(Hold());
  }
}

TEST_F(CarryTest, ATakenVisualGetsItsNormalPoseBack) {
  // Set on the template before any visual is created from it.
  a->Drop->hasAlternateRot = true;
  a->Drop->alternateRot = {0.0f, 0.0f, 90.0f};
  BuildBoth();
  Carry({a});
  // The graphic child takes the alternate rotation, so the pose is checked there and not on the
  // visual's own transform. The pointer is kept because the visual leaves the column before the
  // second check.
  Transform* graphic = stack().Column()[0]->transform().GetChild(0);
  ExpectNear(graphic->localRotation(), Maths::Euler({0.0f, 0.0f, 90.0f}), "carried on its side");
  ItemTransfer* out = carrier().GetItem(a);
  ASSERT_NE(out, nullptr);
  ExpectNear(graphic->localRotation(), glm::identity<glm::quat>());
}

// An item can be counted without ever having been shown. GetItem must then supply a visual of the
// right kind and leave the visuals of other kinds alone.
TEST_F(CarryTest, CountedItemsWithoutAVisualStillComeOutWithOne) {
  BuildBoth();
  Carry({b});
  carrier().AddItem(a);  // vacuumed: counted, never shown
  EXPECT_EQ(carrier().getItemCount(a), 1);
  EXPECT_EQ(stack().VisualCount(a), 0);

  ItemTransfer* out = carrier().GetItem(a);
  ASSERT_NE(out, nullptr);
  EXPECT_TRUE(out->gameObject().activeSelf());
  EXPECT_EQ(out->transform().parent(), nullptr);
  // The column holds one B of height 0.5, so the new visual starts half a unit above the pack.
  ExpectNear(out->position(), stack().transform().position() + glm::vec3(0.0f, 0.5f, 0.0f), "from the top of the column");
  EXPECT_EQ(carrier().getItemCount(a), 0);
  EXPECT_EQ(carrier().GetItem(a), nullptr) << "nothing left to take";
  EXPECT_EQ(stack().Column().size(), 1u) << "the B stays";
}

// The flags combine freely: worker selects the carrier, packless removes its pack after the build,
// and bareKind selects the kind that has no visual.
struct NoVisualCase {
  const char* name;
  bool worker;    // the worker's bag rather than the player's stack
  bool packless;  // the carrier has no pack at all
  bool bareKind;  // the kind has no Drop visual
};

// Nothing can leave without a visual to carry it: the item stays counted, and the carrier
// still holds it for a later taker.
TEST_F(CarryTest, WhenNoVisualCanLeaveTheItemStaysCounted) {
  const NoVisualCase cases[] = {
      {"player's stack, kind without a visual", false, false, true},
      {"worker's bag, kind without a visual", true, false, true},
      {"player without a pack", false, true, false},
      {"worker without a pack", true, true, false},
  };
  for (const NoVisualCase& c : cases) {
    SCOPED_TRACE(c.name);
    BuildBoth();
    Carrier& who = c.worker ? worker : player;
    Container& carrying = *who.container;
    // Replaced after the build, so the container has already started with its pack and loses it
    // later.
    if (c.packless) carrying.pack = Ref<CarrierPack>();
    ItemType* kind = c.bareKind ? bare : a;
    carrying.AddItem(kind);
    // The second item brings the worker to its capacity of two, and it lets the test show that one
    // blocked kind does not block another.
    carrying.AddItem(b);
    ASSERT_EQ(carrying.getItemCount(kind), 1);

    EXPECT_EQ(carrying.GetItem(kind), nullptr) << "nothing to hand over";
    EXPECT_EQ(carrying.GetItem(kind), nullptr) << "asking again changes nothing";
    EXPECT_EQ(carrying.getItemCount(kind), 1) << "not used up";
    EXPECT_EQ(carrying.ItemCount(), 2);
    EXPECT_TRUE(carrying.inventory()->Has(kind, 1));
    // Without a pack, B could not come out either, so this check is limited to carriers that have
    // one.
    if (!c.packless) {
      EXPECT_NE(carrying.GetItem(b), nullptr) << "a kind with a visual still comes out";
      EXPECT_EQ(carrying.getItemCount(b), 0);
    }
    // The next round builds both carriers again, so the present ones must be gone first.
    engine.scene().Clear();
  }
}

// The count is the authority here. The item leaves with another visual while the first is still
// flying, so on arrival the count is zero and the column has no place for it.
TEST_F(CarryTest, AVisualArrivingForAnItemAlreadyTakenGoesHome) {
  BuildBoth();
  ItemTransfer& flying = Loose(*a, {5.0f, 0.0f, 0.0f});
  ASSERT_TRUE(carrier().PickItem(flying, a));
  // A few frames start the flight without finishing it, which is the state this test needs.
  Frames(3);
  ItemTransfer* taken = carrier().GetItem(a);  // a shelf takes it while it is in the air
  ASSERT_NE(taken, nullptr);
  EXPECT_NE(taken, &flying);
  EXPECT_EQ(carrier().getItemCount(a), 0);

  FramesUntilLanded(flying);
  EXPECT_TRUE(flying.inPool()) << "not needed: the column holds what is counted";
  EXPECT_TRUE(stack().Column().empty());
  Frames(1);
  EXPECT_FALSE(Hold());
  EXPECT_TRUE(taken->gameObject().activeSelf());
}

TEST_F(CarryTest, TheColumnIsRebuiltFromALoadedInventoryAtTheFirstFrame) {
  Inventory& bagOfPlayer = AddAsset<Inventory>("PlayerInventory");
  // The prefix is joined with the kind's name to form the keys, so A is stored under "Carry_A".
  bagOfPlayer.save_prefix = "Carry_";
  store().SetInt("Carry_A", 2);
  store().SetInt("Carry_B", 1);
  // Must run before the build, because the column is made from the counts found at the first
  // frame.
  bagOfPlayer.Load();
  BuildBoth(&bagOfPlayer);

  EXPECT_EQ(stack().VisualCount(a), 2);
  EXPECT_EQ(stack().VisualCount(b), 1);
  EXPECT_EQ(stack().Column().size(), 3u);
  // Two A at 0.3 and one B at 0.5 give a height of 1.1.
  EXPECT_FLOAT_EQ(stack().currentHeight(), 2 * kItemHeight + 0.5f);
  Frames(1);
  EXPECT_TRUE(Hold());
  EXPECT_TRUE(player.notice->activeSelf()) << "three of three: full from the start";

  ItemTransfer* out = carrier().GetItem(b);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(stack().Column().size(), 2u);
}

// Picking items changes the shared inventory asset itself, so destroying the carrier has to undo
// the changes and remove its listeners.
TEST_F(CarryTest, AnAuthoredInventoryGoesBackToWhatWasAuthoredWithItsCarrier) {
  Inventory& authored = AddAsset<Inventory>("PlayerInventory");
  // The inventory is empty when it is marked, so going back to the authored state means a count of
  // 0.
  AssetRegistry::Instance().MarkAuthored(authored);
  BuildBoth(&authored);
  Carry({a, b});
  EXPECT_EQ(authored.currentCount(), 2);
  engine.scene().DestroyImmediate(*player.node);
  EXPECT_EQ(authored.currentCount(), 0) << "only what was saved survives";
  EXPECT_EQ(authored.GetAmount(a), 0);
  EXPECT_FALSE(authored.InventoryUpdateEvent().HasListeners());
  // The worker listens to its own capacity, so any listener left here would belong to the
  // destroyed player.
  EXPECT_EQ(playerCapacity->ValueChangeEvent.ListenerCount(), 0u);
}

// The notice is judged when the count changes, not when the capacity does. It comes on at three of
// three, stays on when the limit rises to five, and goes off with the fourth item.
TEST_F(CarryTest, TheSharedCapacityPassesThroughAndTheNoticeFollowsTheCount) {
  BuildBoth();
  EXPECT_EQ(carrier().inventory()->Maxcapacity(), 3);
  Carry({a, a});
  EXPECT_FALSE(player.notice->activeSelf());

  ItemTransfer& last = Loose(*b, {3.0f, 0.0f, 0.0f});
  ASSERT_TRUE(carrier().PickItem(last, b));
  EXPECT_TRUE(player.notice->activeSelf()) << "full as soon as the third is counted";
  ExpectNear(player.notice->transform().localPosition(), glm::vec3(0.0f, 2 * kItemHeight + 2.0f, 0.0f),
             "two units above the column as it was");
  FramesUntilLanded(last);

  int capacityEvents = 0;
  // Added after the carrier has filled up, so the counter sees just the event caused by the new
  // capacity.
  carrier().inventory()->MaxCapacityEvent.Add([&] { ++capacityEvents; });
  playerCapacity->SetValue(5);
  EXPECT_EQ(carrier().inventory()->Maxcapacity(), 5);
  EXPECT_EQ(capacityEvents, 1);
  EXPECT_TRUE(carrier().HasStoreSpace());
  EXPECT_TRUE(player.notice->activeSelf()) << "the notice waits for the next count change";
  Carry({a});
  EXPECT_FALSE(player.notice->activeSelf());

  // A limit below the four items now held is accepted and simply leaves no space.
  playerCapacity->SetValue(1);
  EXPECT_FALSE(carrier().HasStoreSpace());
  EXPECT_EQ(worker.container->inventory()->Maxcapacity(), 2) << "each carrier follows its own capacity";
}

// Builds its own scene rather than calling BuildBoth, because the input provider has to be
// assigned to the player's container while the scene is being built.
TEST_F(CarryTest, OnlyThePlayersContainerReportsTheFinger) {
  GameObject& joystickTemplate = AssetRegistry::Instance().CreateTemplate("Joystick");
  joystickTemplate.AddComponent<InputManager>();
  InputProvider& input = AddAsset<InputProvider>("InputProvider");
  input._prefab = Ref<InputManager>(joystickTemplate.GetComponent<InputManager>());
  Build([&](Scene&) {
    player = MakePlayer("Player", playerCapacity);
    player.container->inputprovider = Ref<InputProvider>(&input);
    worker = MakeWorker("Worker", workerCapacity);
  });
  Frames(1);
  std::vector<bool> playerDeplete, workerDeplete;
  carrier().DepleteEvent.Add([&](bool ready) { playerDeplete.push_back(ready); });
  worker.container->DepleteEvent.Add([&](bool ready) { workerDeplete.push_back(ready); });
  InputManager* joystick = input.Manager(false);
  ASSERT_NE(joystick, nullptr);

  // The reported value is the reverse of the touch: finger down gives false, finger up gives true.
  joystick->OnTouchEvent.Invoke(true);
  joystick->OnTouchEvent.Invoke(false);
  EXPECT_EQ(playerDeplete, (std::vector<bool>{false, true})) << "lifting the finger: ready to pay";
  EXPECT_TRUE(workerDeplete.empty());

  engine.scene().DestroyImmediate(*player.node);
  joystick->OnTouchEvent.Invoke(true);  // nobody left listening
  // The joystick outlives the player, so the container must unsubscribe when destroyed or the
  // event would still call into it.
  EXPECT_EQ(joystick->OnTouchEvent.ListenerCount(), 0u);
}

// A bag keeps no column. An arriving visual returns to its pool while the item stays counted, and
// GetItem later brings out a visual placed at the bag.
TEST_F(CarryTest, AWorkersBagSwallowsWhatArrivesAndGivesFreshVisuals) {
  BuildBoth();
  Container& w = *worker.container;
  Animation* swallow = worker.bag->anim.get();
  ItemTransfer& v = Loose(*a, {12.0f, 0.0f, 0.0f});
  ASSERT_TRUE(w.PickItem(v, a));
  FramesUntilLanded(v);
  EXPECT_TRUE(v.inPool()) << "swallowed";
  EXPECT_TRUE(swallow->isPlaying());
  ASSERT_TRUE(w.PickItem(Loose(*b, {12.0f, 0.0f, 0.0f}), b));
  // The B is still in the air, yet it already fills the second place because counting happens at
  // the pick.
  EXPECT_FALSE(w.CanPick(a)) << "two of two";
  RunFor(1.0);

  std::vector<ItemTransfer*> out;
  for (ItemType* kind : {a, b}) {
    ItemTransfer* fresh = w.GetItem(kind);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->gameObject().activeSelf());
    ExpectNear(fresh->position(), swallow->transform().position(), "appears at the bag");
    out.push_back(fresh);
  }
  // Both visuals are out together, so they must be distinct objects.
  EXPECT_NE(out[0], out[1]);
  EXPECT_EQ(w.ItemCount(), 0);
  EXPECT_EQ(w.GetItem(a), nullptr);

  // The bag component sits on the carrier while the animation has a node of its own, so the bag
  // has to switch that node itself.
  worker.bag->SetEnabled(false);
  EXPECT_FALSE(swallow->gameObject().activeSelf());
  worker.bag->SetEnabled(true);
  EXPECT_TRUE(swallow->gameObject().activeSelf());
}

// The worker is built without an inventory asset and must get one of its own, while the player
// keeps the asset it was given.
TEST_F(CarryTest, WorkersGetRunTimeInventoriesAndAFilterThatAcceptsAll) {
  BuildBoth(&AddAsset<Inventory>("PlayerInventory"));
  Container& w = *worker.container;
  ASSERT_NE(w.inventory(), nullptr);
  EXPECT_TRUE(w.runtimeMade());
  EXPECT_FALSE(carrier().runtimeMade());
  EXPECT_NE(w.inventory(), carrier().inventory());
  EXPECT_TRUE(w.CanPick(a));
  // The worker carries nothing and has room for two, so the refusal of A can come just from this
  // condition.
  w.PickExtraCondition = [this](ItemType* kind) { return kind == b; };
  EXPECT_FALSE(w.CanPick(a));
  EXPECT_TRUE(w.CanPick(b));
}

// A visual and a ground pickup are both on their way when their target is destroyed. Each must
// still finish: the visual back in its pool, the pickup inactive.
TEST_F(CarryTest, ACarrierGoneMidFlightLeavesNoVisualBehind) {
  PickupItem_Item& pickupTemplate = MakePickup(*a);
  BuildBoth();
  ItemTransfer& v = Loose(*a, {3.0f, 0.0f, 0.0f});
  ASSERT_TRUE(worker.container->PickItem(v, a));
  auto* pickup = dynamic_cast<PickupItem_Item*>(pickupTemplate.Create(nullptr, glm::vec3(8.0f, 0.0f, 0.0f)));
  ASSERT_NE(pickup, nullptr);
  ASSERT_TRUE(pickup->Pickup(*worker.container));
  // Short enough that both are still flying when the worker is destroyed.
  Frames(2);
  engine.scene().DestroyImmediate(*worker.node);
  RunFor(1.0);
  EXPECT_TRUE(v.inPool());
  EXPECT_FALSE(pickup->gameObject().activeSelf());
}

}  // namespace
}  // namespace clinic::test
