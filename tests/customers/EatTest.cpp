/*
 * Admits patients to wards and steps simulated time to follow one from waiting, through lying down
 * and using up its items, to the start of the next step. A test places its wards inside Build,
 * unlocks them so that their beds go on offer at the guide, and then compares the state of
 * patient, bed, plate and curtain as frames pass. Beds, guide and the list of plates with waste
 * link the patients: a bed taken or a plate emptied for one decides what the next one gets.
 * Several checks follow a call with no frame in between, which shows that the effect happens
 * inside the call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "customers/WardFixture.h"
#include "workers/WorkerData.h"

namespace clinic::test {
namespace {

class EatTest : public WardFixture {
 protected:
  void SetUp() override {
    WardFixture::SetUp();
    Build([&](Scene&) { Floor(); });
  }

  // The ward is unlocked only after Build has returned, so its beds are complete when they are
  // offered. Its numbering starts at 0, and plateCap limits the pieces of waste a bed's plate
  // holds. Tests that need the time before the purchase build their ward themselves.
  SitPointUnlocker& BoughtWard(const std::vector<glm::vec3>& beds, int plateCap = 8) {
    SitPointUnlocker* ward = nullptr;
    Build([&](Scene&) { ward = &Ward("WardA", beds, 0, plateCap); });
    ward->Unlock(true);
    return *ward;
  }

  // Looks at the whole hierarchy, so a bubble counts as hidden when its holder is switched off,
  // even if its own flag is still on.
  bool Bubble(const Behaviour_Eat& p) const { return p.benchUI->activeInHierarchy(); }

  // Compares addresses, because the list is shared by the whole program and may name plates of
  // other beds.
  static bool WasteListed(const ItemHoarder& plate) {
    for (const auto& s : WorkerData::WasteSpawners()) {
      if (s.get() == &plate) return true;
    }
    return false;
  }

  // Searches the whole scene rather than a plate, so a piece dropped outside any plate is counted
  // as well. It recognises pieces by the start of their name: a visual named differently would go
  // uncounted and make the checks for zero meaningless.
  int LyingWaste() {
    int n = 0;
    for (ItemTransfer* v : engine.scene().FindObjectsOfType<ItemTransfer>()) {
      n += v->gameObject().activeInHierarchy() && v->gameObject().name().starts_with("WasteVisual");
    }
    return n;
  }
};

// The ward exists but is not yet bought, so neither patient has a bed to go to. Admitting them
// half a second apart gives the queue a definite order.
TEST_F(EatTest, PatientsWaitWithTheirBubbleUntilABedComesFreeAndTheFirstWaiterTakesIt) {
  SitPointUnlocker* ward = nullptr;
  Build([&](Scene&) { ward = &Ward("WardA", {{6.0f, 0.0f, 6.0f}}); });
  Behaviour_Eat& patient = MakePatient("Patient", 2);
  Behaviour_Eat& first = Admit(patient, {-2.0f, 0.0f, 0.0f});
  RunFor(0.5);
  Behaviour_Eat& second = Admit(patient, {2.0f, 0.0f, 0.0f});
  RunFor(2.0);
  EXPECT_TRUE(first.waiting());
  EXPECT_TRUE(second.waiting());
  EXPECT_TRUE(Bubble(first));
  EXPECT_TRUE(Bubble(second));
  EXPECT_FALSE(first.sitPoint);

  ward->Unlock(true);  // the ward is bought: its bed is offered
  // No frame runs between Unlock and the next checks, so the bed must reach the longest waiter
  // within that call, leaving nothing on offer for the second.
  SitPoint& bed = Bed(*ward, 0);
  EXPECT_EQ(first.sitPoint.get(), &bed) << "the one waiting longest";
  EXPECT_EQ(bed.currentCustomer.get(), &first);
  EXPECT_FALSE(first.waiting());
  EXPECT_TRUE(second.waiting());
  EXPECT_FALSE(guide->HasPoint());
  RunFor(4.0);
  EXPECT_FALSE(Bubble(first)) << "lying down, the bubble goes";
  EXPECT_FALSE(first.benchUI->transform().parent()->gameObject().activeSelf()) << "with its holder";
  EXPECT_TRUE(Bubble(second));
  // By now the patient has had four seconds to walk over and lie down, and its hold point has
  // moved from the hands to the plate.
  ExpectNear(first.foodHoldPoint->position(), bed.PlatePos(), "the carried stack lies on the plate");
  EXPECT_TRUE(first.motor()->Anim->GetBool("Eat"));
}

// A patient lies down only once turned with its back to the bed: never sideways across it.
TEST_F(EatTest, APatientLiesDownOnlyOnceTurnedToTheBed) {
  BoughtWard({{6.0f, 0.0f, 6.0f}});
  Behaviour_Eat& dressed = MakePatient("Patient", 2);
  GameObject& figure = AssetRegistry::Instance().templates().CreateObject("Figure", &dressed.transform());
  // Set on the template before Admit, so that the admitted patient turns this figure.
  dressed.GetComponent<NavmeshMovement>()->Graphic = Ref<Transform>(&figure.transform());
  Behaviour_Eat& patient = Admit(dressed, {6.0f, 0.0f, 0.0f});  // comes from the bed's foot end
  NavmeshMovement& mover = *patient.motor();
  // The negative start value means "not lying yet" and also ends the loop: the first real error
  // stored is zero or more. Without that, 600 frames, or ten seconds, are the limit.
  float errorWhenLying = -1.0f, largestTurn = 0.0f;
  for (int frame = 0; frame < 10 * 60 && errorWhenLying < 0.0f; ++frame) {
    RunFor(1.0 / 60);
    // Turning counts only from the moment a bed is assigned, so the way the patient faced on
    // entering does not matter.
    if (patient.sitPoint) largestTurn = std::max(largestTurn, mover.FacingError());
    // Read in the first frame in which the lying animation is on, before further turning could
    // hide a patient that lay down too early.
    if (mover.Anim->GetBool("Eat")) errorWhenLying = mover.FacingError();
  }
  ASSERT_GE(errorWhenLying, 0.0f) << "the patient lay down";
  EXPECT_LE(errorWhenLying, 8.0f);
  // Keeps the check above from passing for nothing: a patient that arrived already facing the
  // right way would be within 8 degrees without ever turning.
  EXPECT_GT(largestTurn, 90.0f) << "it had to turn round on arrival";
}

// The patient goes inactive while it is still queued. If its place in the queue outlived it, the
// unlock would give the bed to somebody who is gone and the bed would be lost to others.
TEST_F(EatTest, APatientSentHomeWhileWaitingTakesNoBed) {
  SitPointUnlocker* ward = nullptr;
  Build([&](Scene&) { ward = &Ward("WardA", {{6.0f, 0.0f, 6.0f}}); });
  Behaviour_Eat& gone = Admit(MakePatient("Patient", 2));
  RunFor(1.0);
  ASSERT_TRUE(gone.waiting());
  gone.manager()->gameObject().SetActive(false);
  ward->Unlock(true);
  EXPECT_FALSE(gone.sitPoint);
  EXPECT_TRUE(guide->HasPoint()) << "the bed stays free for others";
}

// One speed to test. The length of usedAt is also the number of items expected, so it has to match
// the three items the test gives its patient.
struct RateCase {
  const char* name;
  bool fast;
  std::vector<double> usedAt;  // after lying down
};

class EatRateTest : public EatTest, public ::testing::WithParamInterface<RateCase> {};

// Steps single frames and compares the carried count before and after each, which dates an item to
// within one frame. Times are counted from the sit event, so the length of the walk to the bed has
// no influence.
TEST_P(EatRateTest, ItemsAreUsedUpOnePerIntervalFromTwoSecondsAfterLyingDownAndCheckOutFollows) {
  const RateCase& c = GetParam();
  SitPointUnlocker& ward = BoughtWard({{4.0f, 0.0f, 4.0f}});
  SitPoint& bed = Bed(ward, 0);
  Recorder<> sat(bed.CustomerSitEvent);
  Behaviour_Eat& patient = Admit(MakePatient("Patient", 3, 1.5f));
  // Set on the admitted patient while it is still on its way, so the faster rate holds from its
  // first item.
  if (c.fast) patient.setEatRate(true);
  double t = 0.0, satAt = -1.0, afterAt = -1.0;
  std::vector<double> used;
  // Ends as soon as the next step starts; the limit of 1200 frames turns a stuck patient into a
  // failed check instead of an endless run.
  for (int i = 0; i < 1200 && afterAt < 0.0; ++i) {
    const int before = Carried(patient);
    Frames(1);
    t += kFrame;
    if (satAt < 0.0 && sat.count() == 1) satAt = t;
    // A frame adds one entry however many items vanish in it, so two used up together would make
    // the list too short and fail the size check below.
    if (Carried(patient) < before) used.push_back(t - satAt);
    if (AfterStarted()) afterAt = t;
    // Covers the stretch between 2.1 s and the first item, which both speeds have: the first item
    // goes at 3.5 s or at 2.75 s.
    if (satAt > 0.0 && used.empty() && t - satAt > 2.1) {
      EXPECT_TRUE(patient.heal_ps->isPlaying()) << "healing while items are used up";
    }
  }
  ASSERT_GT(satAt, 0.0);
  // Must stop the test on a mismatch, because the loop below indexes both lists with the same i.
  ASSERT_EQ(used.size(), c.usedAt.size());
  for (size_t i = 0; i < used.size(); ++i) EXPECT_NEAR(used[i], c.usedAt[i], 2 * kFrame) << "item " << i;
  // With the normal rate that is 6.5 + 0.4 = 6.9 s after lying down, with the fast one 4.25 + 0.4
  // = 4.65 s.
  EXPECT_NEAR(afterAt - satAt, c.usedAt.back() + 0.4, 2 * kFrame) << "check-out 0.4 s after the last";
  EXPECT_FALSE(patient.heal_ps->isPlaying());
  EXPECT_FALSE(patient.motor()->Anim->GetBool("Eat"));
  ExpectNear(patient.foodHoldPoint->localPosition(), {0.0f, 1.0f, 0.3f}, "the stack is back in the hands");
  EXPECT_EQ(bed.hoarder->ItemCount(), 3) << "one piece of waste per item";
}

// The times are two seconds plus whole intervals. At 1.5 s an item this gives 2 + 1.5 = 3.5, then
// 5.0 and 6.5; the fast rate halves the interval to 0.75 s, giving 2.75, 3.5 and 4.25.
INSTANTIATE_TEST_SUITE_P(Rates, EatRateTest,
                         ::testing::Values(RateCase{"Normal", false, {3.5, 5.0, 6.5}},
                                           RateCase{"Fast", true, {2.75, 3.5, 4.25}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A pool of one makes the second Admit return the object that Deactive has just put back, so the
// test sees what a patient keeps between visits: the multiplier of 0.5 is not reset.
TEST_F(EatTest, AFastPatientStaysFastOnItsNextVisit) {
  BoughtWard({{3.0f, 0.0f, 3.0f}});
  Behaviour_Eat& patient = MakePatient("Patient", 2, 1.0f);
  patient.manager()->initialPoolSize = 1;
  Behaviour_Eat& first = Admit(patient);
  first.setEatRate(true);
  RunFor(8.0);
  ASSERT_TRUE(AfterStarted());
  first.manager()->Deactive();
  Behaviour_Eat& again = Admit(patient);
  EXPECT_EQ(&again, &first) << "the same pooled patient";
  EXPECT_EQ(again.EatRateMult, 0.5f);
}

TEST_F(EatTest, TheBedIsOfferedAgainOnlyWhenItsPlateIsEmptyAndThenGoesToTheNextWaiter) {
  SitPointUnlocker& ward = BoughtWard({{4.0f, 0.0f, 4.0f}});
  SitPoint& bed = Bed(ward, 0);
  ItemHoarder& plate = *bed.hoarder;
  Behaviour_Eat& patient = MakePatient("Patient", 3, 0.5f);
  Admit(patient);
  RunFor(1.0);
  Behaviour_Eat& next = Admit(patient, {-3.0f, 0.0f, 0.0f});
  // Attached after the bed's first offer, so it counts only offers made once the first patient has
  // used the bed.
  Recorder<> offered(guide->PointAddEvent);
  RunFor(8.0);
  ASSERT_TRUE(AfterStarted());
  EXPECT_EQ(plate.ItemCount(), 3);
  EXPECT_EQ(LyingWaste(), 3);
  EXPECT_TRUE(WasteListed(plate)) << "the cleaners are called";
  EXPECT_EQ(offered.count(), 0u);
  EXPECT_TRUE(next.waiting());
  // The offer and the cleaners' list both depend on the plate being empty, not on a piece being
  // taken: going from 3 to 2 to 1 changes neither, going to 0 changes both at once.
  TakeOne(plate);
  TakeOne(plate);
  EXPECT_EQ(offered.count(), 0u) << "two of three taken change nothing";
  EXPECT_TRUE(WasteListed(plate));
  TakeOne(plate);
  EXPECT_EQ(offered.count(), 1u);
  EXPECT_FALSE(WasteListed(plate));
  EXPECT_EQ(next.sitPoint.get(), &bed) << "the waiting patient takes it";
  EXPECT_FALSE(guide->HasPoint());
}

// A patient without items must skip the queue as well as the bed, or it would hold a bed it has no
// use for. The further five seconds would bring out waste that appears late.
TEST_F(EatTest, WithNothingToUseUpAPatientGoesStraightOnTakingNoBedAndLeavingNoWaste) {
  SitPointUnlocker& ward = BoughtWard({{4.0f, 0.0f, 4.0f}});
  Behaviour_Eat& patient = Admit(MakePatient("Patient", 0));
  RunFor(0.2);
  EXPECT_TRUE(AfterStarted()) << "handed over to the next step";
  EXPECT_FALSE(patient.sitPoint);
  EXPECT_FALSE(patient.waiting());
  EXPECT_FALSE(Bubble(patient));
  EXPECT_TRUE(guide->HasPoint()) << "the bed stays free";
  RunFor(5.0);
  EXPECT_EQ(Bed(ward, 0).hoarder->ItemCount(), 0);
  EXPECT_EQ(LyingWaste(), 0);
}

// Three items meet a plate for two. The third piece is refused, yet the patient must not wait for
// room, or a full plate would block the bed for good.
TEST_F(EatTest, AFullPlateTakesNoMoreWasteAndNoPieceIsLeftLyingAbout) {
  SitPointUnlocker& ward = BoughtWard({{4.0f, 0.0f, 4.0f}}, 2);
  Admit(MakePatient("Patient", 3, 0.5f));
  RunFor(8.0);
  EXPECT_TRUE(AfterStarted()) << "the patient still gets up";
  EXPECT_EQ(Bed(ward, 0).hoarder->ItemCount(), 2);
  EXPECT_EQ(LyingWaste(), 2) << "no third piece outside the plate";
  // Asks for a piece directly: a full plate answers false, and the count after it shows that no
  // visual was created first and left behind.
  EXPECT_FALSE(Bed(ward, 0).SpawnTrash());
  EXPECT_EQ(LyingWaste(), 2);
}

// The curtain follows the number of patients lying in the ward, so the event is expected at the
// change from 0 to 1 and from 1 to 0, but not at 1 to 2 or 2 to 1.
TEST_F(EatTest, TheCurtainClosesWithTheFirstPatientAndOpensWhenTheLastHasLeft) {
  SitPointUnlocker& ward = BoughtWard({{3.0f, 0.0f, 4.0f}, {6.0f, 0.0f, 4.0f}});
  Recorder<bool> told(ward.CustomerEvent);
  Animation& curtain = *ward.curtainAnim;
  Behaviour_Eat& patient = MakePatient("Patient", 1, 1.0f);
  Behaviour_Eat& a = Admit(patient);
  RunFor(1.0);
  Behaviour_Eat& b = Admit(patient);
  // a lies down at about 1.5 s, b at about 3 s; a gets up at about 4.5 s, b at about 6 s.
  for (int i = 0; i < 600 && a.sitPoint->currentCustomer.get() != nullptr && told.count() == 0; ++i) Frames(1);
  // The waits in this test end on a state rather than at a fixed time, so the times noted above
  // need only be roughly right.
  ASSERT_EQ(told.count(), 1u);
  EXPECT_EQ(std::get<0>(told.calls[0]), true);
  EXPECT_TRUE(curtain.IsPlaying("Curtain_Close"));
  EXPECT_FALSE(ward.open);
  while (ward.patientCount < 2 && !AfterStarted()) Frames(1);
  EXPECT_EQ(ward.patientCount, 2) << "both lie there at once";
  EXPECT_EQ(told.count(), 1u) << "the second patient changes nothing";
  while (AfterStarts() < 1) Frames(1);
  EXPECT_EQ(ward.patientCount, 1);
  EXPECT_EQ(told.count(), 1u) << "one is still there";
  EXPECT_FALSE(ward.open);
  while (AfterStarts() < 2) Frames(1);
  ASSERT_EQ(told.count(), 2u);
  EXPECT_EQ(std::get<0>(told.calls[1]), false);
  EXPECT_TRUE(curtain.IsPlaying("Curtain_Open"));
  EXPECT_TRUE(ward.open);
  EXPECT_NE(a.sitPoint.get(), b.sitPoint.get());
}

// The ward with the higher numbers is bought first, so an order by time of purchase would put its
// beds in front and fail. A bed's number is the ward's index plus its place in the ward: 3 + 0, 3
// + 1, 3 + 2.
TEST_F(EatTest, BedsAreNumberedFromTheWardsIndexAndOfferedInThatPlace) {
  SitPointUnlocker *early = nullptr, *late = nullptr;
  Build([&](Scene&) {
    late = &Ward("WardB", {{1, 0, 8}, {3, 0, 8}, {5, 0, 8}}, 3);
    early = &Ward("WardA", {{1, 0, 4}, {3, 0, 4}, {5, 0, 4}}, 0);
  });
  late->Unlock(true);
  early->Unlock(true);
  EXPECT_EQ(Bed(*late, 0).index, 3);
  EXPECT_EQ(Bed(*late, 1).index, 4);
  EXPECT_EQ(Bed(*late, 2).index, 5);
  std::vector<SitPoint*> order;
  for (const auto& s : guide->availableSits) order.push_back(s.get());
  const std::vector<SitPoint*> expected{&Bed(*early, 0), &Bed(*early, 1), &Bed(*early, 2),
                                        &Bed(*late, 0),  &Bed(*late, 1),  &Bed(*late, 2)};
  EXPECT_EQ(order, expected) << "the earlier indexes go in front";
  // Unlocking again must not offer the beds a second time; otherwise the list would grow from six
  // to nine.
  early->Unlock(true);
  EXPECT_EQ(guide->availableSits.size(), 6u) << "a ward is initiated once";
}

TEST_F(EatTest, AWardIsHiddenUntilBoughtAndOffersNothingMeanwhile) {
  SitPointUnlocker* ward = nullptr;
  Build([&](Scene&) { ward = &Ward("WardA", {{1, 0, 4}}); });
  ward->Unlock(false);
  EXPECT_FALSE(ward->content->activeSelf());
  EXPECT_FALSE(guide->HasPoint());
  // Buying during play takes this call instead of Unlock(true), and it has to show the content and
  // offer the bed just the same, without waiting for a frame.
  ward->JustUnlocked();
  EXPECT_TRUE(ward->content->activeSelf());
  EXPECT_TRUE(guide->HasPoint());
}

// Each row has a name, a world to build and the messages expected from it. The first row is a
// correct ward with no messages, which shows that the reports are not raised for every ward.
TEST_F(EatTest, WardsWithoutBedsOrBedsWithoutPlatesAreReportedWhenTheWorldIsBuilt) {
  ExpectEachSaidOnce({
      {"right", [&] { Build([&](Scene&) { Ward("WardA", {{1, 0, 4}}); }); }, {}},
      {"no beds", [&] { Build([&](Scene&) { Ward("EmptyWard", {}); }); }, {"EmptyWard: a ward without beds"}},
      {"no plate",
       [&] {
         // The plate is removed inside Build, so it is already gone when the finished world is
         // checked. Beds count from 0, so the second one is reported as WardABed1.
         Build([&](Scene&) {
           SitPointUnlocker& w = Ward("WardA", {{1, 0, 4}, {3, 0, 4}});
           Bed(w, 1).hoarder = Ref<ItemHoarder>();
         });
       },
       {"WardABed1: a bed without a plate for its waste"}},
      {"empty entry",
       [&] { Build([&](Scene&) { Ward("WardC", {{1, 0, 4}}).points.push_back(Ref<SitPoint>()); }); },
       {"WardC: a ward with an empty bed entry"}},
  });
}

}  // namespace
}  // namespace clinic::test
