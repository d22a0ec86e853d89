/*
 * Puts customers made from templates in front of a check-out desk and checks how they pay, leave,
 * tip and show their bubbles. The fixture listens at two ends: the desk's stack reports the value
 * of each landed note, and the customer's finish callback reports when it starts to pay. Tests
 * then advance simulated time and compare both records with the desk's counter and cash. The desk
 * calls nobody until a receptionist is activated or the player steps in, so a test must staff it
 * before it expects money.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customers/DeskFixture.h"
#include "economy/CashLedger.h"
#include "platform/time/Time.h"

namespace clinic::test {
namespace {

class CheckOutTest : public DeskFixture {
 protected:
  // The listener is added after Build, once the desk exists, and reads the top of the stack during
  // the event, so notes keeps landing order even when later notes cover the first.
  void SetUp() override {
    DeskFixture::SetUp();
    Build([&](Scene&) {
      Desks();
      bedStack = &Stack("BedStack", {-3.0f, 0.0f, 8.0f});
      bed = &Node("Bed", {-3.0f, 0.0f, 9.0f}).AddComponent<SitPoint>();
      bed->BedStack = Ref<CashStack>(bedStack);
    });
    checkout->Stack->OnStackAdd.Add([this] { notes.push_back(checkout->Stack->Top()->Value()); });
  }

  // A customer near the head of the check-out line, its bill set.
  BehaviourManager& Customer(Behaviour_CheckOut& t, int price, glm::vec3 at = {6.5f, 0.0f, 0.0f}) {
    // There is no check-in callback, because these visits begin at the check-out. The finish
    // callback comes as paying starts, so the size of finishTimes tells how many customers have
    // begun to pay.
    BehaviourManager* m = t.manager()->Create(at, nullptr, [this](BehaviourManager&) {
      finishTimes.push_back(Time::timeAsDouble());
    });
    EXPECT_NE(m, nullptr);
    // The bill goes on the new instance right after Create, before time moves on and its first
    // step can run.
    Bill(*m, price, useBed ? bed : nullptr);
    return *m;
  }

  CashStack* bedStack = nullptr;
  SitPoint* bed = nullptr;
  // Read when a customer is billed, so changing it affects later customers and not those already
  // in line.
  bool useBed = true;
  std::vector<int> notes;  // values landed on the desk's stack, in order
  std::vector<double> finishTimes;
};

// One bill and the notes it should become. A price of 10 with multiplier 1.7 makes 17, thrown as
// 5, 5, 5 and a last note of 2.
struct PayCase {
  const char* name;
  int price;
  float multiplier;
  std::vector<int> notes;
};

class PayTest : public CheckOutTest, public ::testing::WithParamInterface<PayCase> {};

TEST_P(PayTest, TheBillIsThrownInNotesOntoTheDesksStackAndTheCustomerLeaves) {
  const PayCase& c = GetParam();
  Behaviour_CheckOut& t = CheckOutTemplate("Payer", 0.2f);
  checkout->ActivateReceptionist();
  BehaviourManager& m = Customer(t, c.price);
  // Set on the spawned customer and not on the template, before any time passes, so it is in force
  // when the payment is worked out.
  m.GetComponent<Behaviour_CheckOut>()->SetCashMultiplier(c.multiplier);
  ASSERT_TRUE(Until([&] { return checkout->currentNum == 1; }, 10.0)) << "the line advanced";
  // The number finishes 0.2 s after the last throw while a note flies for 0.3 s, so the last note
  // may still be in the air here.
  RunFor(0.5);
  EXPECT_EQ(notes, c.notes);
  // Summed from the expected notes and not from the price, so a bill of -8 is held to a total of
  // 0.
  int total = 0;
  for (int n : c.notes) total += n;
  EXPECT_EQ(checkout->Stack->CashAmount(), total);
  EXPECT_EQ(CashLedger::patientCash(), total) << "the takings know every note";
  EXPECT_EQ(CashLedger::patientsPaid(), total > 0 ? 1 : 0) << "one who paid nothing is not counted as served";
  EXPECT_EQ(finishTimes.size(), 1u);
  EXPECT_FLOAT_EQ(m.GetComponent<Behaviour_CheckOut>()->cashMultiplier, 1.0f) << "good for one payment";
  ASSERT_TRUE(Until([&] { return !m.gameObject().activeSelf(); }, 15.0)) << "walked out and went home";
  EXPECT_LT(Flat(m.transform().position(), guide->ExitPos()), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Bills, PayTest,
                         ::testing::Values(PayCase{"TwelveInFivesAndTwo", 12, 1.0f, {5, 5, 2}},
                                           PayCase{"TutorialBonusOfTen", 10, 1.7f, {5, 5, 5, 2}},
                                           PayCase{"NothingPicked", 0, 1.0f, {}},
                                           PayCase{"NothingPickedWithBonus", 0, 1.7f, {}},
                                           PayCase{"NegativePriceIsNothing", -8, 1.0f, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckOutTest, TheDeskStaysBlockedUntilTheLastNotePlusTheDropRate) {
  Behaviour_CheckOut& t = CheckOutTemplate("Payer", 0.5f);
  checkout->ActivateReceptionist();
  std::vector<double> callTimes;
  // Added before the customers exist, so the first call is counted too.
  checkout->NumberReceptionFinished.Add([&](int) { callTimes.push_back(Time::timeAsDouble()); });
  Customer(t, 12);
  Customer(t, 5, {7.5f, 0.0f, 1.0f});
  ASSERT_TRUE(Until([&] { return checkout->Stack->CashAmount() == 12; }, 10.0));
  ASSERT_EQ(finishTimes.size(), 1u) << "the second one still waits: inside till it pays";
  // The last note was thrown kNoteFlight ago; the number finishes 0.5 s after that throw.
  EXPECT_TRUE(checkout->isBlocked);
  // The wait above ended as the last note landed, 0.3 s after its throw. This reaches about 0.45
  // s, just short of the 0.5 s drop rate.
  RunFor(0.15);
  EXPECT_TRUE(checkout->isBlocked);
  EXPECT_EQ(checkout->currentNum, 0);
  EXPECT_EQ(callTimes.size(), 1u);
  // Now about 0.55 s after the last throw, so the number has finished.
  RunFor(0.1);
  EXPECT_EQ(checkout->currentNum, 1);
  ASSERT_TRUE(Until([&] { return callTimes.size() == 2; }, 2.0));
  ASSERT_TRUE(Until([&] { return checkout->Stack->CashAmount() == 17; }, 10.0)) << "the second one pays";
}

TEST_F(CheckOutTest, ACustomerInPlacePaysWhenCalledAndOneCalledWhileWalkingPaysOnArrival) {
  Behaviour_CheckOut& t = CheckOutTemplate("Payer", 0.2f);
  BehaviourManager& waiter = Customer(t, 5);
  // The desk has neither receptionist nor player yet, so the customer can reach its place without
  // being called.
  ASSERT_TRUE(Until([&] { return !waiter.GetComponent<Behaviour_CheckOut>()->ismoving; }, 10.0));
  RunFor(1.0);
  EXPECT_TRUE(finishTimes.empty()) << "in place, but nobody at the desk calls";
  checkout->OnPlayerEnter(true);
  Frames(1);
  EXPECT_EQ(finishTimes.size(), 1u) << "starts paying the moment it is called";
  // A bill of 5 is a single note: the longest wait before the throw, its flight, and a small
  // margin.
  RunFor(Behaviour_CheckOut::kMaxDropDelay + kNoteFlight + 0.05);
  EXPECT_EQ(checkout->Stack->CashAmount(), 5);
  ASSERT_TRUE(Until([&] { return checkout->currentNum == 1; }, 2.0));

  // The player is still at the desk, so this customer is called while it has a long way to walk.
  BehaviourManager& walker = Customer(t, 10, {12.0f, 0.0f, 10.0f});
  RunFor(0.3);
  EXPECT_TRUE(walker.GetComponent<Behaviour_CheckOut>()->isRecepted) << "called at once";
  EXPECT_TRUE(walker.GetComponent<Behaviour_CheckOut>()->ismoving);
  RunFor(1.0);
  EXPECT_EQ(finishTimes.size(), 1u) << "still walking: not paying yet";
  EXPECT_EQ(checkout->Stack->CashAmount(), 5);
  ASSERT_TRUE(Until([&] { return checkout->Stack->CashAmount() == 15; }, 15.0));
  EXPECT_LT(Flat(walker.transform().position(), checkout->standPoints[0]), 1.0f) << "paid from its place";
}

TEST_F(CheckOutTest, TipsLandOnTheBedsStackByChanceAndNeverWithoutABed) {
  struct Case {
    const char* name;
    int chance;
    bool withBed;
    int bedCash;  // after three customers
  };
  const Case cases[] = {{"never", 0, true, 0}, {"always", 100, true, 3 * kNoteValue}, {"no bed", 100, false, 0}};
  checkout->ActivateReceptionist();
  int paid = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    useBed = c.withBed;
    // Neither stack is emptied between cases, so tips are measured as a difference and paid keeps
    // growing: 12, 24, then 36.
    const int before = bedStack->CashAmount();
    Behaviour_CheckOut& t = CheckOutTemplate(std::string("Tipper_") + c.name, 0.1f, c.chance);
    for (int i = 0; i < 3; ++i) {
      Customer(t, 4, {6.5f + 0.5f * i, 0.0f, 0.5f * i});
      paid += 4;
    }
    ASSERT_TRUE(Until([&] { return checkout->Stack->CashAmount() == paid && checkout->currentNum == checkout->maxNum; }, 20.0));
    // Gives tips still in flight time to land before the bed's stack is read.
    RunFor(0.5);
    EXPECT_EQ(bedStack->CashAmount() - before, c.bedCash);
  }
}

TEST_F(CheckOutTest, TheHealingEmojiShowsFirstThenThePaymentBubble) {
  Emoji& happy = EmojiTemplate("Happy", 0.5f);
  Emoji& spare = EmojiTemplate("Spare", 0.5f);
  struct Case {
    const char* name;
    std::vector<Emoji*> templates;
  };
  const Case cases[] = {{"one", {&happy}}, {"two: the spare is never shown", {&happy, &spare}}, {"none", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Behaviour_CheckOut& t = CheckOutTemplate(std::string("Healed_") + c.name);
    GameObject& holder = AssetRegistry::Instance().templates().CreateObject("BubbleHolder", &t.transform());
    GameObject& bubble = AssetRegistry::Instance().templates().CreateObject("Bubble", &holder.transform());
    t.Cashier_UI = Ref<GameObject>(&bubble);
    GameObject& point = AssetRegistry::Instance().templates().CreateObject("EmojiPoint", &t.transform());
    t.emojiPoint = Ref<Transform>(&point.transform());
    for (Emoji* e : c.templates) t.healEmojies.push_back(Ref<Emoji>(e));
    BehaviourManager& m = Customer(t, 5, {2.0f, 0.0f, 2.0f});  // the desk is not staffed: it waits
    Behaviour_CheckOut& out = *m.GetComponent<Behaviour_CheckOut>();
    // Taken from the spawned customer, because its own bubble is the one that shows, not the
    // template's.
    GameObject& shownBubble = *out.Cashier_UI.get();
    // The visit's first step starts after 0.1 s, so the emoji has just appeared. It stays for 0.5
    // s and then needs kEmojiClose to shut, which the later waits step through.
    RunFor(0.15);
    Transform& at = *out.emojiPoint.get();
    if (c.templates.empty()) {
      EXPECT_TRUE(shownBubble.activeInHierarchy()) << "no emoji: the bubble at once";
      // With nobody at the desk this customer would never pay and leave, so it is switched off
      // before the next case.
      m.gameObject().SetActive(false);
      continue;
    }
    EXPECT_FALSE(shownBubble.activeInHierarchy());
    ASSERT_EQ(at.childCount(), 1);
    EXPECT_TRUE(at.GetChild(0)->gameObject().name().starts_with("Happy")) << "the first template";
    RunFor(0.5);
    EXPECT_FALSE(shownBubble.activeInHierarchy()) << "closing";
    RunFor(kEmojiClose + 0.05);
    EXPECT_TRUE(shownBubble.activeInHierarchy()) << "the emoji ended: the bubble shows";
    EXPECT_TRUE(shownBubble.transform().parent()->gameObject().activeSelf());
    m.gameObject().SetActive(false);
    Frames(1);
  }
}

}  // namespace
}  // namespace clinic::test
