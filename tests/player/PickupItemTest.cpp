/*
 * Checks pickups from the throw to the pool: landing, settling, being collected by a carrier,
 * expiring, and being handed out again. Item pickups end up in a carrier's stack, whereas currency
 * is credited to the wallet whoever touches it. Many tests get the same instance back from the
 * pool and look for anything left over from its previous life, such as a throw, a listener or a
 * pending disappearance. Carriers are placed by setting their position, so each test decides when
 * a trigger can meet them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Inventory.h"
#include "player/CarryFixture.h"
#include "player/PickupItem_Cash.h"
#include "player/PickupItem_Currency.h"
#include "platform/base/Maths.h"

namespace clinic::test {
namespace {

// Item pickups of kind A thrown or laid near the player (capacity 3) and two workers
// (capacity 2), money pickups crediting a wallet.
class PickupItemTest : public CarryFixture {
 protected:
  // The kinds and the wallet come first because the pickup template and the carriers refer to
  // them. The player waits at z = -20 and both workers at x = 20, away from the spots where most
  // pickups land.
  void SetUp() override {
    CarryFixture::SetUp();
    a = &MakeKind("A");
    money = &MakeKind("Money", false);
    money->TakeSpace = false;
    wallet = &AddAsset<Inventory>("Wallet");
    wallet->hasCapacity = false;
    pickupTemplate = &MakePickup(*a);
    Build([&](Scene&) {
      player = MakePlayer("Player", &MakeCapacity(3), nullptr, {0.0f, 0.0f, -20.0f});
      w1 = MakeWorker("W1", &MakeCapacity(2), {20.0f, 0.0f, 0.0f});
      w2 = MakeWorker("W2", &MakeCapacity(2), {20.0f, 0.0f, 0.0f});
    });
    Frames(1);
  }

  // Goes through the Create form with a start and an end, for an amount of 1. The cast gives null
  // if the template returned nothing or another type, which the tests check before they use the
  // result.
  PickupItem_Item* Throw(const glm::vec3& from, const glm::vec3& to, PickupItem::Callback landed = {},
                         const glm::vec3& forward = glm::vec3(0.0f)) {
    return dynamic_cast<PickupItem_Item*>(pickupTemplate->Create(from, to, 1, std::move(landed), forward));
  }
  // The form without a start: the pickup lies at the given place at once, with no throw.
  PickupItem_Item* Lay(const glm::vec3& at) {
    return dynamic_cast<PickupItem_Item*>(pickupTemplate->Create(nullptr, at));
  }
  // Works for any pickup class with a col and a pool size. Both money classes get the same trigger
  // sphere, so the tests compare the behaviour of the classes and not their shapes.
  template <class T>
  T& MoneyTemplate() {
    GameObject& t = AssetRegistry::Instance().CreateTemplate("Money");
    SphereCollider& ball = t.AddComponent<SphereCollider>();
    ball.isTrigger = true;
    T& pickup = t.AddComponent<T>();
    pickup.col = Ref<Collider>(&ball);
    pickup.initialPoolSize = 1;
    return pickup;
  }
  void MoveTo(Carrier& c, const glm::vec3& at) { c.node->transform().SetPosition(at); }
  int Carried(Carrier& c) { return c.container->getItemCount(a); }

  ItemType* a = nullptr;
  ItemType* money = nullptr;
  Inventory* wallet = nullptr;
  PickupItem_Item* pickupTemplate = nullptr;
  Carrier player, w1, w2;
};

TEST_F(PickupItemTest, AThrownPickupIsCollectedOnlyOnceItHasLandedAndSettled) {
  MoveTo(player, {0.0f, 0.0f, 0.0f});  // standing on the landing spot the whole time
  int landings = 0;
  PickupItem_Item* p = Throw({0.0f, 0.0f, 6.0f}, {0.0f, 0.0f, 0.0f}, [&](PickupItem& landed) {
    ++landings;
    ExpectNear(landed.transform().position(), glm::vec3(0.0f), "raised on landing");
    // Landing isn't enough to be collected. A short settle follows, so the pickup is still out of
    // reach when this action runs.
    EXPECT_FALSE(landed.collectable());
  });
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->dropping());
  // The collider is off during the throw, which is why a carrier standing in its path can't set
  // off the trigger.
  EXPECT_FALSE(p->col->enabled());

  int frames = 0;
  // Stops on collected as well, because the player stands right on the pickup and may take it in
  // the very frame in which it becomes collectable.
  while (!p->collectable() && !p->collected() && frames < 120) {
    EXPECT_EQ(Carried(player), 0) << "frame " << frames;
    // Walking through it in the air collects nothing either.
    MoveTo(player, p->transform().position());
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(landings, 1);
  // Landing takes 0.5 s give or take a quarter, the settle 0.15 to 0.25 s more.
  EXPECT_GE(frames, static_cast<int>(0.5f / 1.25f * 60 + 0.15f * 60) - 1);
  // The slowest case: 0.5 / 0.75 s is 40 frames, 0.25 s of settling is 15, and 2 are allowed for
  // rounding, 57 in all. The fastest case above comes to 24 + 9 - 1 = 32.
  EXPECT_LE(frames, static_cast<int>(0.5f / 0.75f * 60 + 0.25f * 60) + 2);
  MoveTo(player, {0.0f, 0.0f, 0.0f});
  RunFor(0.1);
  EXPECT_EQ(Carried(player), 1) << "collected once it could be";
  EXPECT_TRUE(p->collected());
  RunFor(1.0);
  EXPECT_EQ(landings, 1);
  EXPECT_EQ(Carried(player), 1);
  EXPECT_EQ(player.stack->Column().size(), 1u);
}

TEST_F(PickupItemTest, KeepGraphicUpStandsTheFigureFacingTheThrow) {
  pickupTemplate->keepGraphicUp = true;
  PickupItem_Item* p = Throw({0.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, {}, {1.0f, 0.0f, 0.0f});
  ASSERT_NE(p, nullptr);
  // The quickest throw lands after 0.4 s, so at 0.3 s the figure is still in the air.
  RunFor(0.3);
  EXPECT_GT(Maths::Angle(p->graphic->up(), glm::vec3(0.0f, 1.0f, 0.0f)), 1.0f) << "tumbling";
  // By 1.3 s in total even the slowest throw, about 0.92 s with its settle, has come to rest.
  RunFor(1.0);
  ExpectNear(p->graphic->up(), glm::vec3(0.0f, 1.0f, 0.0f));
  ExpectNear(p->graphic->forward(), glm::vec3(1.0f, 0.0f, 0.0f));
}

TEST_F(PickupItemTest, AnUncollectedPickupExpiresItsTimeLimitAfterItBecameCollectable) {
  pickupTemplate->hasTimeLimit = true;
  pickupTemplate->timeLimit = 5.0f;
  PickupItem_Item* p = Throw({0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f});
  ASSERT_NE(p, nullptr);
  int frames = 0;
  while (!p->collectable() && frames < 120) {
    Frames(1);
    ++frames;
  }
  ASSERT_TRUE(p->collectable());
  // The limit of 5 s counts from the moment the pickup became collectable, not from the throw. It
  // must still be there after 4.9 s and gone after 5.1 s.
  RunFor(4.9);
  EXPECT_TRUE(p->gameObject().activeSelf());
  RunFor(0.2);
  EXPECT_FALSE(p->gameObject().activeSelf());
  EXPECT_TRUE(p->inPool());
}

TEST_F(PickupItemTest, CollectingCancelsTheDisappearanceAndTheReusedPickupStays) {
  pickupTemplate->hasTimeLimit = true;
  pickupTemplate->timeLimit = 5.0f;
  PickupItem_Item* p = Throw({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f});
  ASSERT_NE(p, nullptr);
  int frames = 0;
  while (!p->collectable() && frames++ < 120) Frames(1);
  ASSERT_TRUE(p->collectable());
  int picks = 0;
  player.container->ItemPickEvent.Add([&](ItemType*) { ++picks; });
  RunFor(4.8);  // its flight into the stack outlasts the time limit
  MoveTo(player, {0.0f, 0.0f, 2.0f});
  // Brings the time to 5.8 s, past the limit of 5. A disappearance that hadn't been cancelled
  // would strike during the flight into the stack, and picks would stay at 0.
  RunFor(1.0);
  EXPECT_EQ(Carried(player), 1);
  EXPECT_EQ(picks, 1) << "it arrived";
  EXPECT_EQ(player.stack->Column().size(), 1u);
  EXPECT_FALSE(p->gameObject().activeSelf()) << "flown into the stack";

  PickupItem_Item* again = Lay({8.0f, 0.0f, 8.0f});
  ASSERT_EQ(again, p) << "the same instance from the pool";
  RunFor(0.5);
  EXPECT_TRUE(again->gameObject().activeSelf()) << "no disappearance left over from its last life";
  EXPECT_TRUE(again->collectable());
}

TEST_F(PickupItemTest, AFullCarrierLeavesItLyingUntilItComesBackWithRoom) {
  // Fills all three places, so the pickup laid under the player finds no room.
  player.container->AddItem(a);
  player.container->AddItem(a);
  player.container->AddItem(a);
  PickupItem_Item* p = Lay({0.0f, 0.0f, -20.0f});  // right where the player stands
  ASSERT_NE(p, nullptr);
  RunFor(0.5);
  EXPECT_TRUE(p->gameObject().activeSelf());
  EXPECT_TRUE(p->collectable());
  EXPECT_EQ(Carried(player), 3);

  // Taking one out brings the count from 3 to 2. The visual that comes back belongs to the caller,
  // who sends it home to its pool.
  ItemTransfer* out = player.container->GetItem(a);
  ASSERT_NE(out, nullptr);
  out->DeactivateObject();
  // Leaves and comes back, so the attempt with room starts from a fresh entry into the trigger.
  MoveTo(player, {0.0f, 0.0f, -25.0f});
  RunFor(0.1);
  MoveTo(player, {0.0f, 0.0f, -20.0f});
  RunFor(1.0);
  EXPECT_EQ(Carried(player), 3);
  EXPECT_FALSE(p->gameObject().activeSelf());
}

TEST_F(PickupItemTest, APickupIsCreditedOnceWhoeverReachesForIt) {
  PickupItem_Item* p = Lay({5.0f, 0.0f, 5.0f});
  ASSERT_NE(p, nullptr);
  int takes = 0;
  p->PickupEvent.Add([&](PickupItem& taken) {
    EXPECT_EQ(&taken, p);
    ++takes;
  });
  EXPECT_TRUE(p->Pickup(*w1.container));
  // The first call has already claimed the pickup, so the second gets false. Collect, which
  // reports nothing, must also leave the event and the second worker untouched.
  EXPECT_FALSE(p->Pickup(*w2.container));
  p->Collect(*w2.container);
  EXPECT_EQ(takes, 1);
  EXPECT_EQ(Carried(w1), 1);
  EXPECT_EQ(Carried(w2), 0);
  // Long enough for the visual to reach the first worker's stack, after which the pickup is back
  // in its pool.
  RunFor(1.0);
  EXPECT_EQ(Carried(w2), 0);
  EXPECT_TRUE(p->inPool());
}

TEST_F(PickupItemTest, TwoCarriersArrivingInOneStepCreditMoneyOnce) {
  auto& coinTemplate = MoneyTemplate<PickupItem_Currency>();
  coinTemplate.type = money;
  coinTemplate.targetInventory = wallet;
  auto* coin = dynamic_cast<PickupItem_Currency*>(coinTemplate.Create({0.0f, 0.0f, 10.0f}, {10.0f, 0.0f, 10.0f}, 7));
  ASSERT_NE(coin, nullptr);
  RunFor(1.0);
  ASSERT_TRUE(coin->collectable());
  // Both workers are moved before physics runs again, so their entries fall into the same step.
  MoveTo(w1, {10.0f, 0.0f, 10.0f});
  MoveTo(w2, {10.0f, 0.0f, 10.0f});
  RunFor(0.1);
  EXPECT_EQ(wallet->GetAmount(money), 7) << "credited once, to the wallet, though workers touched it";
  EXPECT_EQ(w1.container->ItemCount() + w2.container->ItemCount(), 0);
  EXPECT_TRUE(coin->inPool());

  // Reached for twice in one go (no trigger on it): still once.
  coinTemplate.col = nullptr;
  // The second coin is claimed twice with no frame in between, so there is no chance for it to be
  // switched off first. The wallet goes from 7 to 10; a double credit would make it 13.
  auto* loose = dynamic_cast<PickupItem_Currency*>(coinTemplate.Create({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 3));
  ASSERT_NE(loose, nullptr);
  RunFor(1.0);
  loose->Collect(*w1.container);
  loose->Collect(*w2.container);
  EXPECT_EQ(wallet->GetAmount(money), 10);
}

TEST_F(PickupItemTest, WalkingIntoLooseCashCollectsNothing) {
  auto& noteTemplate = MoneyTemplate<PickupItem_Cash>();
  noteTemplate.ItemType = money;
  // Laid right at the player's starting place, so the two overlap from the beginning.
  PickupItem* note = noteTemplate.Create(nullptr, glm::vec3(0.0f, 0.0f, -20.0f));
  ASSERT_NE(note, nullptr);
  RunFor(0.5);
  EXPECT_TRUE(note->gameObject().activeSelf());
  EXPECT_FALSE(note->collected());
  EXPECT_EQ(wallet->GetAmount(money), 0);
}

TEST_F(PickupItemTest, APickupBackInItsPoolForgetsItsThrowAndListeners) {
  int landings = 0;
  PickupItem_Item* p = Throw({0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, [&](PickupItem&) { ++landings; });
  ASSERT_NE(p, nullptr);
  p->PickupEvent.Add([](PickupItem&) {});
  // Earlier than the quickest landing at 0.4 s, so the throw and its landing action are both still
  // open when the pickup is sent home.
  RunFor(0.2);
  p->Deactive();
  EXPECT_FALSE(p->dropping());
  EXPECT_FALSE(p->PickupEvent.HasListeners());

  PickupItem_Item* again = Lay({-4.0f, 0.0f, 0.0f});
  ASSERT_EQ(again, p);
  EXPECT_FALSE(again->collected());
  // Longer than any throw with its settle. An old throw that had gone on would have moved the
  // pickup and counted a landing by now.
  RunFor(1.0);
  EXPECT_EQ(landings, 0);
  ExpectNear(again->transform().position(), glm::vec3(-4.0f, 0.0f, 0.0f), "the old throw does not carry on");
  EXPECT_TRUE(again->collectable());

  // Switched off by its owner while a disappearance was pending.
  again->gameObject().SetActive(false);
  PickupItem_Item* timedOne = Throw({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
  ASSERT_EQ(timedOne, p);
  timedOne->hasTimeLimit = true;  // read when it has settled
  timedOne->timeLimit = 2.0f;
  RunFor(1.0);
  ASSERT_TRUE(timedOne->collectable());
  // Makes sure that a disappearance really is pending; without it, the check at the end would pass
  // for the wrong reason.
  ASSERT_TRUE(timedOne->IsInvoking("Deactive"));
  timedOne->gameObject().SetActive(false);
  PickupItem_Item* lying = Lay({-4.0f, 0.0f, 0.0f});
  ASSERT_EQ(lying, p);
  // Outlasts the 2 s limit set on the earlier life, so a leftover call would have switched the
  // pickup off by now.
  RunFor(3.0);
  EXPECT_TRUE(lying->gameObject().activeSelf()) << "the old disappearance went with its last life";
}

}  // namespace
}  // namespace clinic::test
