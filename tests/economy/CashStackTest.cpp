/*
 * Checks how a cash stack takes notes, pays them into the currency inventory and keeps its amount
 * through saves and restarts. AddStack builds the stack, Lay or Catch puts notes on it, and
 * Collect starts a payout by handing the player's collider to the trigger callback. The payout
 * goes on over later frames, so a test must let time pass before it reads the end state. A
 * listener added in SetUp turns changes of the currency into credits and creditTimes, from which
 * the tests read the order and pace of the payout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "economy/CashStack.h"
#include "economy/EconomyFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/input/InputScript.h"
#include "platform/time/Time.h"

namespace clinic::test {
namespace {

constexpr float kDepleteRate = 0.1f;

class CashStackTest : public EconomyFixture {
 protected:
  void SetUp() override {
    EconomyFixture::SetUp();
    // The event hands over the new total, so a credit is the difference from the last one: totals
    // of 5, 9 and 12 are recorded as 5, 4 and 3.
    currency->InventoryUpdateEvent().Add([this](ItemType* kind, int amount) {
      if (kind == cash) {
        credits.push_back(amount - lastMoney);
        creditTimes.push_back(Time::timeAsDouble());
      }
      lastMoney = amount;
    });
  }

  // Within a Build: a stack with a trigger zone, saved under "World_1" + key.
  CashStack& AddStack(Scene& s, const std::string& key, const glm::ivec3& cells,
                      const glm::vec3& position = glm::vec3(0.0f)) {
    GameObject& node = s.CreateObject(key);
    node.transform().SetPosition(position);
    BoxCollider& zone = node.AddComponent<BoxCollider>();
    zone.isTrigger = true;
    zone.size = {2.0f, 1.0f, 2.0f};
    CashStack& stack = node.AddComponent<CashStack>();
    stack.cellsCount = cells;
    stack.size = {0.5f, 0.1f, 0.3f};
    stack.depleteRate = kDepleteRate;
    stack.cashPrefab = note;
    stack.currencyInventory = currency;
    stack.col = &zone;
    stack.cashKey = &AddKey(node, key, false);
    return stack;
  }

  // A payer throws a note of `value` onto the stack's next slot; it is added at once.
  PickupItem_Cash& Lay(CashStack& stack, int value) {
    // GetPos reserves the slot the note flies to, and AddCash then counts the note without waiting
    // for the landing, unlike Catch, where the amount grows only when the note lands.
    auto* n = dynamic_cast<PickupItem_Cash*>(note->Create({0, 1, -2}, stack.GetPos(), value));
    EXPECT_NE(n, nullptr);
    stack.AddCash(*n);
    return *n;
  }

  void Collect(CashStack& stack) { stack.OnTriggerEnter(BodyOf(*player)); }

  static bool Home(const PickupItem_Cash& n) { return !n.gameObject().activeSelf(); }

  Container* player = nullptr;
  std::vector<int> credits;  // each addition to the currency, in order
  std::vector<double> creditTimes;
  int lastMoney = 0;
};

// Values 1 to 5 on four cells: 1 + 2 + 3 + 4 = 10 are shown and 5 is stored. As no two values are
// alike, the credits show which note was paid when.
TEST_F(CashStackTest, NotesBeyondTheGridAreCountedAndPaidOutFirstThenTheShownOnesTopFirst) {
  CashStack* stack = nullptr;
  Build([&](Scene& s) {
    player = &AddCarrier(s, "Player", {0, 0, 0});
    stack = &AddStack(s, "Stack_Desk", {2, 1, 2});
  });
  Frames(1);
  test::Recorder<> added(stack->OnStackAdd);
  test::Recorder<> emptied(stack->OnStackDeplete);
  std::vector<PickupItem_Cash*> laid;
  for (int value = 1; value <= 5; ++value) laid.push_back(&Lay(*stack, value));

  EXPECT_EQ(stack->ShownCount(), 4);
  EXPECT_EQ(stack->CashAmount(), 15) << "shown and stored together";
  EXPECT_EQ(stack->StoredAmount(), 5);
  EXPECT_TRUE(Home(*laid[4])) << "the fifth is not shown";
  EXPECT_TRUE(stack->hasSpace()) << "without a capacity there is always room";
  stack->hasCapacity = true;
  EXPECT_FALSE(stack->hasSpace());
  EXPECT_EQ(added.count(), 5u);
  // The resting places must be read before collecting, because the reported origins are compared
  // with them below.
  RunFor(0.5);  // the notes come to rest
  std::vector<glm::vec3> lay;
  for (int i = 0; i < 4; ++i) lay.push_back(laid[static_cast<size_t>(i)]->transform().position());

  test::Recorder<glm::vec3, int> collected(stack->OnCashCollected);
  Collect(*stack);
  EXPECT_EQ(credits, (std::vector<int>{5, 4})) << "the stored value, then the top note, at once";
  RunFor(1.0);
  EXPECT_EQ(credits, (std::vector<int>{5, 4, 3, 2, 1}));
  // Each credit is told with where it came from: the stored value from the stack's middle,
  // each note from where it lay.
  ASSERT_EQ(collected.count(), 5u);
  ExpectNear(std::get<0>(collected.calls[0]), stack->CenterPoint(), "the stored value");
  EXPECT_EQ(std::get<1>(collected.calls[0]), 5);
  // Call 1 is the top note, lay[3] worth 4, and call 4 the first one laid, lay[0] worth 1.
  for (int i = 1; i < 5; ++i) {
    ExpectNear(std::get<0>(collected.calls[static_cast<size_t>(i)]), lay[static_cast<size_t>(4 - i)]);
    EXPECT_EQ(std::get<1>(collected.calls[static_cast<size_t>(i)]), 5 - i);
  }
  EXPECT_EQ(Money(), 15);
  EXPECT_EQ(stack->CashAmount(), 0);
  EXPECT_EQ(stack->ShownCount(), 0);
  EXPECT_EQ(stack->PosIndex(), 0);
  EXPECT_EQ(emptied.count(), 1u);
  for (PickupItem_Cash* n : laid) EXPECT_TRUE(Home(*n));
}

TEST_F(CashStackTest, GetPosReservesSlotsInGridOrderAndStaysOnTheLastOneUntilNotesAreTaken) {
  const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  const glm::vec3 at{4.0f, 0.0f, -2.0f};
  CashStack* stack = nullptr;
  Build([&](Scene& s) {
    player = &AddCarrier(s, "Player", {0, 0, 0});
    stack = &AddStack(s, "Stack_Bed", {2, 1, 2}, at);
    stack->transform().SetRotation(turned);
  });
  Frames(1);
  // The expected grid has the same turn but sits at the origin, so the stack's position is added
  // to each slot.
  const GridSpace grid(glm::vec3(0.0f), {2, 1, 2}, {0.5f, 0.1f, 0.3f}, turned, 0.0f);
  // Six reservations for four cells: the index stops at 3, and slot 3 is handed out again.
  const std::vector<int> expectedSlots{0, 1, 2, 3, 3, 3};
  for (size_t i = 0; i < expectedSlots.size(); ++i) {
    ExpectNear(stack->GetPos(), at + grid.GetPos(expectedSlots[i]), "reservation " + std::to_string(i));
  }
  EXPECT_EQ(stack->PosIndex(), 3);
  // Half of 2 × 0.5 on x and half of 2 × 0.3 on negative z; the stack's 90 degree turn does not
  // enter.
  ExpectNear(stack->CenterPoint(), at + glm::vec3(0.5f, 0.0f, -0.3f), "along the world axes");

  // These notes are added without GetPos, as the six calls above have already moved the index to
  // its end.
  for (int i = 0; i < 4; ++i) stack->AddCash(*dynamic_cast<PickupItem_Cash*>(note->Create(at, at, 5)));
  Collect(*stack);
  Frames(7);  // the first note at once, the second one wait later
  ASSERT_EQ(credits.size(), 2u);
  EXPECT_EQ(stack->PosIndex(), 1) << "each collected note gives one slot back";
  ExpectNear(stack->GetPos(), at + grid.GetPos(1));
}

TEST_F(CashStackTest, ACaughtNoteHeldItsSlotWhileInTheAirAndLiesThereOnceLanded) {
  CashStack* stack = nullptr;
  Build([&](Scene& s) { stack = &AddStack(s, "Stack_Desk", {2, 1, 2}, {1, 0, 1}); });
  Frames(1);
  const glm::vec3 slot = stack->transform().position() + stack->Space().GetPos(0);
  PickupItem_Cash* thrown = stack->Catch(*note, 7, {0, 1, -3});
  ASSERT_NE(thrown, nullptr);
  EXPECT_EQ(stack->PosIndex(), 1) << "the next payer aims at the next slot";
  EXPECT_EQ(stack->CashAmount(), 0);
  RunFor(kNoteFlight + 0.1);
  EXPECT_EQ(stack->CashAmount(), 7);
  EXPECT_EQ(stack->Top(), thrown);
  ExpectNear(thrown->transform().position(), slot, "lies where it landed");
}

TEST_F(CashStackTest, ANoteCaughtByAStackThatWentMeanwhileGoesBackToItsPool) {
  CashStack* stack = nullptr;
  Build([&](Scene& s) { stack = &AddStack(s, "Stack_Bed", {2, 1, 2}, {1, 0, 1}); });
  Frames(1);
  PickupItem_Cash* thrown = stack->Catch(*note, 5, {0, 1, -3});
  ASSERT_NE(thrown, nullptr);
  // The stack goes while its note is in the air; from here on only the note may be looked at.
  engine.scene().Destroy(stack->gameObject());
  RunFor(kNoteFlight + 0.1);
  EXPECT_TRUE(thrown->inPool()) << "not left lying where the stack was";
}

// One payout speed to check: wait is the expected time in seconds between two credits.
struct PaceCase {
  int notes;
  float depleteRate;
  double wait;
};

// The waits in the table fit depleteRate × (1 - notes / 600), with the factor held at 0.5 from 300
// notes on: 150 notes at 0.2 give 0.2 × 0.75 = 0.15, and 600 notes pay no faster than 300.
TEST_F(CashStackTest, BigStacksAreCollectedFasterUpToTwiceTheSpeed) {
  const std::vector<PaceCase> cases{
      {30, 0.1f, 0.095}, {150, 0.1f, 0.075}, {300, 0.1f, 0.05}, {600, 0.1f, 0.05}, {150, 0.2f, 0.15}};
  for (const PaceCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.notes) + " notes at " + std::to_string(c.depleteRate));
    engine.scene().Clear();
    store().DeleteAll();  // each case is a fresh game: the last one's stack was saved
    credits.clear();
    creditTimes.clear();
    CashStack* stack = nullptr;
    Build([&](Scene& s) {
      player = &AddCarrier(s, "Player", {0, 0, 0});
      // 10 × 6 × 10 = 600 cells show even the largest case in full; stored notes would be paid as
      // one credit and hide the pace.
      stack = &AddStack(s, "Stack_Big", {10, 6, 10});
      stack->depleteRate = c.depleteRate;
    });
    engine.Frame(0.001);
    for (int i = 0; i < c.notes; ++i) Lay(*stack, 1);
    Collect(*stack);
    // Four credits give three gaps; the slowest case needs about 3 × 0.15 = 0.45 s, well within
    // the limit of 1 s.
    for (int ms = 0; ms < 1000 && creditTimes.size() < 4; ++ms) engine.Frame(0.001);
    ASSERT_EQ(creditTimes.size(), 4u);
    for (size_t i = 1; i < creditTimes.size(); ++i) {
      const double gap = creditTimes[i] - creditTimes[i - 1];
      // A credit falls on the first frame at or after its wait, so a gap may be late by one frame
      // but not early.
      EXPECT_GE(gap, c.wait - 1e-6);
      EXPECT_LE(gap, c.wait + 0.0011) << "to within one 1 ms frame";
    }
  }
}

// A saved amount and the stack it must come back as, split by the note template's value into shown
// notes and a stored rest.
struct RestoreCase {
  int saved;
  int noteValue;
  int shown;
  int stored;
  std::vector<int> credits;  // in the order a collection pays them out
};

// 25 with notes of 10 becomes 10, 10 and 5, and the 5 lies on top and is paid first; 100 fills the
// four cells with 40 and stores 60.
TEST_F(CashStackTest, ASavedAmountComesBackWhole) {
  const std::vector<RestoreCase> cases{
      {25, 10, 3, 0, {5, 10, 10}},  // the rest below one note as one smaller note
      {20, 10, 2, 0, {10, 10}},
      {3, 10, 1, 0, {3}},
      {100, 10, 4, 60, {60, 10, 10, 10, 10}},  // beyond the grid: stored
      {0, 10, 0, 0, {}},
  };
  for (const RestoreCase& c : cases) {
    SCOPED_TRACE("saved " + std::to_string(c.saved));
    engine.scene().Clear();
    // lastMoney is not reset, so the first credit of a case is measured from the total the last
    // case left.
    credits.clear();
    store().SetInt("World_1Stack_Desk", c.saved);
    note->CashValue = c.noteValue;
    CashStack* stack = nullptr;
    Build([&](Scene& s) {
      player = &AddCarrier(s, "Player", {0, 0, 0});
      stack = &AddStack(s, "Stack_Desk", {2, 1, 2});
    });
    Frames(1);
    EXPECT_EQ(stack->CashAmount(), c.saved);
    EXPECT_EQ(stack->ShownCount(), c.shown);
    EXPECT_EQ(stack->StoredAmount(), c.stored);
    EXPECT_EQ(store().GetInt("World_1Stack_Desk", -1), c.saved) << "kept until the next save writes it";
    Collect(*stack);
    RunFor(1.0);
    EXPECT_EQ(credits, c.credits);
  }
}

// Launch after launch on one store.
class CashStackSaveTest : public CashStackTest {
 protected:
  // The first call only builds the scene; each later one restarts the process first. player and
  // stack are set anew, so pointers taken during an earlier launch must not be used afterwards.
  void Launch() {
    if (started_) RestartProcess(kLaunchTime);
    started_ = true;
    Build([&](Scene& s) {
      AddLevelLoad(s);
      player = &AddCarrier(s, "Player", {0, 0, 0});
      stack = &AddStack(s, "Stack_Desk", {2, 2, 2});
    });
  }
  // The default of -1 tells a key that was never written from a saved 0.
  int Saved() { return store().GetInt("World_1Stack_Desk", -1); }

  CashStack* stack = nullptr;

 private:
  bool started_ = false;
};

TEST_F(CashStackSaveTest, EverySaveWritesTheAmountAndNoLaunchLosesIt) {
  Launch();
  Frames(1);
  Lay(*stack, 5);
  Lay(*stack, 5);
  Lay(*stack, 7);
  Frames(1);
  EXPECT_EQ(Saved(), 17) << "written at the end of the frame";
  SaveGame();
  EXPECT_EQ(Saved(), 17);

  Launch();
  Frames(1);
  EXPECT_EQ(stack->CashAmount(), 17);
  // The game ends before the next save (a crash, a kill): the amount is still there.
  Launch();
  Frames(1);
  EXPECT_EQ(stack->CashAmount(), 17);

  Launch();
  Lay(*stack, 5);  // a note lands before the first frame
  SaveGame();
  EXPECT_EQ(Saved(), 22) << "a save before the saved notes are laid out keeps them";
  Frames(1);
  EXPECT_EQ(stack->CashAmount(), 22);

  Collect(*stack);
  RunFor(2.0);
  EXPECT_EQ(Money(), 22);
  SaveGame();
  // The zero has to be written, or the next launch would bring back the 22 that were already paid
  // out.
  EXPECT_EQ(Saved(), 0);
  Launch();
  Frames(1);
  EXPECT_EQ(stack->CashAmount(), 0);
  EXPECT_EQ(stack->ShownCount(), 0);
}

TEST_F(CashStackTest, OnlyThePlayersCarrierCollectsAndOnlyOneCollectionRunsAtATime) {
  CashStack* stack = nullptr;
  Container* worker = nullptr;
  Collider* untagged = nullptr;
  Build([&](Scene& s) {
    player = &AddCarrier(s, "Player", {0, 0, 0});
    worker = &AddCarrier(s, "Worker", {0, 0, 0}, false);
    // The hand hangs under the player's carrier but has no tag of its own, so being part of the
    // player is not enough to collect.
    GameObject& hand = s.CreateObject("Hand", &player->transform());
    untagged = &hand.AddComponent<SphereCollider>();
    stack = &AddStack(s, "Stack_Desk", {2, 1, 2});
  });
  Frames(1);
  test::Recorder<> emptied(stack->OnStackDeplete);
  stack->OnTriggerEnter(BodyOf(*player));
  EXPECT_TRUE(credits.empty()) << "an empty stack starts nothing";
  EXPECT_EQ(emptied.count(), 0u);

  for (int i = 0; i < 3; ++i) Lay(*stack, 5);
  stack->OnTriggerEnter(BodyOf(*worker));
  stack->OnTriggerStay(*untagged);
  EXPECT_TRUE(credits.empty()) << "workers and untagged bodies collect nothing";

  stack->OnTriggerEnter(BodyOf(*player));
  // Ten more trigger calls during the payout must not start a second one, which would pay further
  // notes at once.
  for (int i = 0; i < 5; ++i) {
    stack->OnTriggerStay(BodyOf(*player));
    stack->OnTriggerEnter(BodyOf(*player));
  }
  EXPECT_EQ(credits, std::vector<int>{5}) << "one collection, one note at once";
  // The 9 becomes the top note and is paid next, before the two older fives.
  Lay(*stack, 9);  // lands during the collection
  stack->OnTriggerExit(BodyOf(*player));
  RunFor(1.0);
  EXPECT_EQ(credits, (std::vector<int>{5, 9, 5, 5})) << "leaving does not stop it; the newcomer goes too";
  EXPECT_EQ(emptied.count(), 1u);
  EXPECT_FALSE(stack->collecting());

  stack->ActivateCollider(false);
  EXPECT_FALSE(stack->col->enabled());
  stack->ActivateCollider(true);
  EXPECT_TRUE(stack->col->enabled());
}

TEST_F(CashStackTest, KeyCDropsANoteOfOneOnEveryStack) {
  CashStack* desk = nullptr;
  CashStack* bed = nullptr;
  Build([&](Scene& s) {
    desk = &AddStack(s, "Stack_Desk", {2, 1, 2});
    bed = &AddStack(s, "Stack_Bed", {2, 1, 2}, {5, 0, 0});
  });
  Frames(1);
  // The tap takes effect in the next frame; the five frames further down show that it is not
  // repeated.
  engine.Subsystem<InputScript>().TapKey(Key::C);
  Frames(1);
  EXPECT_EQ(desk->CashAmount(), 1);
  EXPECT_EQ(bed->CashAmount(), 1);
  EXPECT_EQ(desk->ShownCount(), 1);
  EXPECT_EQ(desk->PosIndex(), 1);
  Frames(5);
  EXPECT_EQ(desk->CashAmount(), 1) << "once per key press";
}

}  // namespace
}  // namespace clinic::test
