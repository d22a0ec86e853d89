/*
 * Tests the two desks customers queue at, check-in and check-out, through the numbers they hand
 * out. GetNumber gives a customer the next number; the desk calls one by raising
 * NumberReceptionFinished and stays blocked until ReceptionFinished gets that number, which moves
 * currentNum on and raises UpdatePositionEvent for those in line. Check-out calls while staffed;
 * check-in calls at a rate and while there is room inside. Tests call Desks within Build, then
 * record these events and step frames to see which calls come and when.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customers/DeskFixture.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/time/Time.h"

namespace clinic::test {
namespace {

class ReceptionTest : public DeskFixture {
 protected:
  // Within a Build after Desks(): the check-out desk's cashier zone, 2 across.
  void CashierZone() {
    GameObject& zoneNode = Node("CashierZone", {6.0f, 0.0f, -4.0f});
    BoxCollider& box = zoneNode.AddComponent<BoxCollider>();
    box.isTrigger = true;
    // Edges of 2 around x 6 reach from 5 to 7, so the player at 6 and the worker at 6.5 are inside
    // together.
    box.size = {2.0f, 2.0f, 2.0f};
    InteractZone& zone = zoneNode.AddComponent<InteractZone>();
    zone.col = Ref<Collider>(&box);
    checkout->playerZone = Ref<InteractZone>(&zone);
  }
};

TEST_F(ReceptionTest, TheLineIsAQuadraticCurveWhoseLastPlaceStopsShortOfItsEnd) {
  Reception_CheckIn* example = nullptr;
  Build([&](Scene&) {
    Desks();
    example = &Node("Example").AddComponent<Reception_CheckIn>();
    example->receptionPoint = Ref<Transform>(&Point("ExamplePoint", {0.0f, 0.0f, 0.0f}));
    example->standPoint = Ref<Transform>(&Point("ExampleStand", {0.0f, 0.0f, -1.0f}));
    example->startDistance = 1.0f;
    example->curveAmount = 2.0f;
    example->lineEndX = 4.0f;
    example->lineEndZ = 6.0f;
  });
  Frames(1);
  // The curve runs from (0, 0, 1), startDistance before the reception point, by a control point
  // curveAmount further on at (0, 0, 3) to (4, 0, 6). Place i of 4 is taken at t = i / 4: at t =
  // 0.25, z is 0.5625 * 1 + 0.375 * 3 + 0.0625 * 6 = 2.0625. As t ends at 0.75, no place lies on
  // the end point.
  const std::vector<glm::vec3> expected{{0.0f, 0.0f, 1.0f}, {0.25f, 0.0f, 2.0625f}, {1.0f, 0.0f, 3.25f}, {2.25f, 0.0f, 4.5625f}};
  ASSERT_EQ(example->standPoints.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) ExpectNear(example->standPoints[i], expected[i], "place " + std::to_string(i));

  // The plain desk has seven places; a turned reception point turns the lead straight.
  ASSERT_EQ(checkout->standPoints.size(), 7u);
  ExpectNear(checkout->standPoints[0], {6.0f, 0.0f, -1.0f});
  ExpectNear(checkout->standPoints[6], Reception::LinePoints({6, 0, -1}, {0, 0, 1}, 2.0f, {10, 0, 8}, 7)[6]);
  const glm::quat facingX = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  const auto turned = Reception::LinePoints({0, 0, 0}, facingX * glm::vec3(0, 0, 1), 2.0f, {4, 0, 6}, 4);
  // The control point is now (2, 0, 0), so at t = 0.25 x is 0.375 * 2 + 0.0625 * 4 = 1 and z is
  // 0.0625 * 6 = 0.375.
  ExpectNear(turned[1], {1.0f, 0.0f, 0.375f}, "the lead runs along +x");
}

TEST_F(ReceptionTest, NumbersAreHandedOutInTurnAndTheLineAdvancesOnlyForTheNumberBeingServed) {
  Build([&](Scene&) { Desks(); });
  Frames(1);
  Recorder<> entered(checkout->CustomerEnterEvent);
  Recorder<> advanced(checkout->UpdatePositionEvent);
  EXPECT_EQ(checkout->GetNumber(), 0);
  EXPECT_EQ(checkout->GetNumber(), 1);
  EXPECT_EQ(checkout->GetNumber(), 2);
  EXPECT_EQ(entered.count(), 3u);
  const auto& place = checkout->standPoints;
  ExpectNear(checkout->GetPosition(0), place[0]);
  // The place is the number minus currentNum, here 2 - 0; once 0 is finished the same number gives
  // 2 - 1.
  ExpectNear(checkout->GetPosition(2), place[2], "the third holder at the third place");

  checkout->ReceptionFinished(0);
  EXPECT_EQ(checkout->currentNum, 1);
  EXPECT_EQ(advanced.count(), 1u);
  ExpectNear(checkout->GetPosition(1), place[0], "moved up to the desk");
  ExpectNear(checkout->GetPosition(2), place[1]);

  // 5 has not been handed out and 0 is already done; neither may move currentNum or raise the
  // event again.
  checkout->ReceptionFinished(5);
  checkout->ReceptionFinished(0);
  EXPECT_EQ(checkout->currentNum, 1) << "only the number being served finishes";
  EXPECT_EQ(advanced.count(), 1u);

  // A number beyond the last place waits at the last place.
  ExpectNear(checkout->GetPosition(1 + 7), place[6]);
  ExpectNear(checkout->GetPosition(1 + 40), place[6]);
  while (checkout->hasSpace()) checkout->GetNumber();
  // maxNum is the next number to hand out. With currentNum at 1 the loop stops once it is 8, the
  // numbers 1 to 7 filling the line.
  EXPECT_EQ(checkout->maxNum - checkout->currentNum, 7) << "seven places";
}

TEST_F(ReceptionTest, WaitingCustomersStandAtTheirPlacesAndMoveUpAsTheLineAdvances) {
  Build([&](Scene&) { Desks(); });
  checkIn->receptRate = 100.0f;  // one call only
  BehaviourManager& t = CheckInTemplate("Patient");
  std::vector<BehaviourManager*> line;
  // The checks below count on numbers being taken in order of creation: line[1] holds 1 and
  // line[2] holds 2.
  for (int i = 0; i < 3; ++i) line.push_back(t.Create({-3.0f + i, 0.0f, 2.0f}, nullptr, nullptr));
  RunFor(0.25);
  EXPECT_EQ(checkIn->maxNum, 3);
  EXPECT_TRUE(checkIn->isBlocked) << "the first number was called at once";
  RunFor(0.2);
  const auto& place = checkIn->standPoints;
  ASSERT_TRUE(Until([&] {
    return Flat(line[1]->transform().position(), place[1]) < 0.3f && Flat(line[2]->transform().position(), place[2]) < 0.3f;
  })) << "the others wait at the second and third places";
  EXPECT_EQ(checkIn->currentNum, 0) << "the first one is still at the desk";
  ASSERT_TRUE(Until([&] { return checkIn->currentNum == 1; }));
  EXPECT_EQ(journal, (std::vector<std::string>{"Patient.start"})) << "the first one checked in and went on";
  ASSERT_TRUE(Until([&] {
    return Flat(line[1]->transform().position(), place[0]) < 0.3f && Flat(line[2]->transform().position(), place[1]) < 0.3f;
  })) << "both moved up one place";
  // The desk is free and a customer stands at the first place, yet 3 s is far below the receptRate
  // of 100, so no second call follows.
  RunFor(3.0);
  EXPECT_FALSE(checkIn->isBlocked);
  EXPECT_EQ(checkIn->currentNum, 1) << "the rate holds the next call back";
}

TEST_F(ReceptionTest, TheCheckOutDeskCallsOnlyWhileStaffedAndAReceptionistStaysForGood) {
  ProductionFixture::Carrier player;
  Build([&](Scene&) {
    Desks();
    CashierZone();
    player = MakeCarrier("Player", true);
  });
  std::vector<int> calls;
  checkout->NumberReceptionFinished.Add([&](int n) { calls.push_back(n); });
  for (int i = 0; i < 3; ++i) checkout->GetNumber();
  RunFor(1.0);
  EXPECT_TRUE(calls.empty()) << "nobody at the desk";

  WalkTo(player, {6.0f, 0.0f, -4.0f});
  Frames(1);
  EXPECT_EQ(calls, (std::vector<int>{0}));
  Frames(10);
  EXPECT_EQ(calls.size(), 1u) << "one number at a time";
  checkout->ReceptionFinished(0);
  Frames(1);
  EXPECT_EQ(calls, (std::vector<int>{0, 1}));

  // The player has to go before 1 is finished; with the desk still staffed, finishing it would let
  // number 2 be called.
  WalkTo(player, Away());
  checkout->ReceptionFinished(1);  // the one already called still finishes
  RunFor(1.0);
  EXPECT_EQ(calls, (std::vector<int>{0, 1})) << "the player left: no more calls";

  checkout->ActivateReceptionist();
  Frames(1);
  EXPECT_EQ(calls, (std::vector<int>{0, 1, 2}));
  WalkTo(player, {6.0f, 0.0f, -4.0f});
  WalkTo(player, Away());
  EXPECT_TRUE(checkout->staffed()) << "the receptionist stays when the player leaves";
  checkout->ReceptionFinished(2);
  // Numbers 0 to 2 are used up, so a fourth is needed to show that the desk still calls.
  checkout->GetNumber();
  Frames(1);
  EXPECT_EQ(calls, (std::vector<int>{0, 1, 2, 3}));
}

// A worker walking through the cashier zone while the player serves there: its leaving
// does not unstaff the desk under the player.
TEST_F(ReceptionTest, TheCheckOutDeskStaysStaffedUntilTheLastCarrierLeavesItsZone) {
  ProductionFixture::Carrier player, worker;
  Build([&](Scene&) {
    Desks();
    CashierZone();
    player = MakeCarrier("Player", true);
    worker = MakeCarrier("Worker", false);
  });
  RunFor(0.1);
  WalkTo(player, {6.0f, 0.0f, -4.0f});
  WalkTo(worker, {6.5f, 0.0f, -4.0f});
  EXPECT_TRUE(checkout->staffed());
  WalkTo(worker, Away());
  EXPECT_TRUE(checkout->staffed()) << "the player is still there";
  WalkTo(player, Away());
  EXPECT_FALSE(checkout->staffed());
  WalkTo(worker, {6.5f, 0.0f, -4.0f});
  EXPECT_TRUE(checkout->staffed()) << "any carrier in the zone staffs the desk";
  // A carrier switched off inside the zone does not walk out of it, so a plain count of entries
  // and exits would stay one too high and keep the desk staffed.
  worker.node->SetActive(false);  // gone without stepping out
  WalkTo(player, {6.0f, 0.0f, -4.0f});
  WalkTo(player, Away());
  EXPECT_FALSE(checkout->staffed()) << "one gone does not keep the desk staffed";
}

TEST_F(ReceptionTest, ADeskNeverCallsANumberNobodyHoldsAndIsNotBlockedByACallThatWentToNobody) {
  Build([&](Scene&) { Desks(); });
  checkout->ActivateReceptionist();
  std::vector<int> calls;
  checkout->NumberReceptionFinished.Add([&](int n) { calls.push_back(n); });  // like a tutorial step
  RunFor(1.0);
  EXPECT_TRUE(calls.empty()) << "an idle desk calls nobody, listeners or not";
  EXPECT_FALSE(checkout->IsCustomerStanding());

  // maxNum is still 0 here, so number 0 goes out with no holder. currentNum does not move, which
  // is why the first GetNumber below is called as 0 a second time.
  checkout->SendCustomer();  // a call made by hand with nobody there
  EXPECT_EQ(calls, (std::vector<int>{0}));
  Frames(2);
  EXPECT_FALSE(checkout->isBlocked) << "nobody can finish that call";

  // Whoever takes the number later is called for it.
  checkout->GetNumber();
  Frames(1);
  EXPECT_EQ(calls, (std::vector<int>{0, 0}));
  EXPECT_TRUE(checkout->isBlocked);

  // A holder that is done within the call leaves the desk free.
  calls.clear();
  // The first listener goes, or each number would be written down twice.
  checkout->NumberReceptionFinished.Clear();
  checkout->NumberReceptionFinished.Add([&](int n) {
    calls.push_back(n);
    // Finishes the number while the desk is still raising the event. A desk that marked itself
    // blocked only afterwards would wait for a number already done.
    checkout->ReceptionFinished(n);
  });
  checkout->ReceptionFinished(0);
  checkout->GetNumber();
  checkout->GetNumber();
  Frames(2);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  EXPECT_FALSE(checkout->isBlocked);
}

TEST_F(ReceptionTest, TheCheckInDeskCallsAtItsRateAndOnlyWhileFewerThanTheMostAreInside) {
  data->maxCustomerCountData = {2};
  Build([&](Scene&) { Desks(); });
  checkIn->receptRate = 2.0f;
  checkIn->CustomerWaitDuration = 0.2f;
  spawner->customer_prefab = Ref<BehaviourManager>(&CheckInTemplate("Patient"));
  spawner->transform().SetPosition({-6.0f, 0.0f, 0.5f});  // customers come in at the line
  Frames(3);
  std::vector<double> callTimes;
  checkIn->NumberReceptionFinished.Add([&](int) { callTimes.push_back(Time::timeAsDouble()); });
  std::vector<double> takeTimes;
  checkIn->CustomerEnterEvent.Add([&] { takeTimes.push_back(Time::timeAsDouble()); });
  for (int i = 0; i < 3; ++i) spawner->SpawnCustomer();
  RunFor(0.2);
  ASSERT_EQ(callTimes.size(), 1u);
  EXPECT_LE(callTimes[0] - takeTimes[0], kFrame + 1e-9) << "the first call comes at the desk's next step";
  // Three have been spawned, but currentCustomers counts only those called in.
  EXPECT_EQ(spawner->currentCustomers.size(), 1u) << "called in: inside";

  ASSERT_TRUE(Until([&] { return callTimes.size() == 2; }, 10.0));
  EXPECT_GE(callTimes[1] - callTimes[0], 2.0 - 1e-6) << "at least receptRate apart";
  EXPECT_LT(callTimes[1] - callTimes[0], 2.0 + 2 * kFrame) << "the walk and the wait took less than the rate";
  EXPECT_EQ(spawner->currentCustomers.size(), 2u);

  // Three times the receptRate, so it can only be the limit of two that holds the third back.
  RunFor(6.0);
  EXPECT_EQ(callTimes.size(), 2u) << "two inside: the third waits, rate or not";
  EXPECT_FALSE(checkIn->isBlocked);
  EXPECT_TRUE(checkIn->IsCustomerStanding());

  // Takes the first customer off the count. The rate has long run out by then, so the third is
  // called in the next frame.
  spawner->currentCustomers.front()->CallFinishEvent();  // one starts paying
  Frames(1);
  EXPECT_EQ(callTimes.size(), 3u) << "called once somebody left";
}

TEST_F(ReceptionTest, TheClerkWritesShortlyAfterEachCall) {
  AnimatorController& clerkMoves = AddAsset<AnimatorController>("Clerk");
  clerkMoves.AddParameter("Write", AnimatorController::ParameterType::Trigger);
  // With one state and no transition nothing here uses up the trigger, so GetBool can still read
  // it later.
  clerkMoves.AddLayer("Base").AddState("Idle", 1.0f);
  Animator* clerk = nullptr;
  Build([&](Scene&) {
    Desks();
    clerk = &Node("ClerkModel").AddComponent<Animator>();
    clerk->SetRuntimeAnimatorController(&clerkMoves);
    checkIn->anim = Ref<Animator>(clerk);
  });
  Frames(1);
  checkIn->GetNumber();
  // This listener never finishes the number, so the desk stays blocked for the check below.
  checkIn->NumberReceptionFinished.Add([](int) {});
  Frames(1);
  ASSERT_TRUE(checkIn->isBlocked);
  // Stops 0.05 s short of the delay; the further 0.1 s ends 0.05 s past it, so the trigger must
  // fire in between.
  RunFor(Reception_CheckIn::kWriteDelay - 0.05);
  EXPECT_FALSE(clerk->GetBool("Write"));
  RunFor(0.1);
  EXPECT_TRUE(clerk->GetBool("Write"));
}

TEST_F(ReceptionTest, AWalkLongerThanTheRateDelaysTheNextCallUntilTheCheckInIsDone) {
  Build([&](Scene&) { Desks(); });
  checkIn->receptRate = 0.5f;
  checkIn->CustomerWaitDuration = 1.0f;
  BehaviourManager& t = CheckInTemplate("Patient");
  std::vector<double> callTimes;
  checkIn->NumberReceptionFinished.Add([&](int) { callTimes.push_back(Time::timeAsDouble()); });
  std::vector<double> doneTimes;
  checkIn->UpdatePositionEvent.Add([&] { doneTimes.push_back(Time::timeAsDouble()); });
  t.Create({-2.0f, 0.0f, 6.0f}, nullptr, nullptr);  // far from the desk
  t.Create({-2.5f, 0.0f, 6.0f}, nullptr, nullptr);
  ASSERT_TRUE(Until([&] { return callTimes.size() == 2; }, 15.0));
  ASSERT_EQ(doneTimes.size(), 1u);
  // One second is CustomerWaitDuration, the other a lower bound for the walk. The receptRate of
  // 0.5 s is over well before, so the blocked desk is what delays the call.
  EXPECT_GE(callTimes[1] - callTimes[0], 1.0 + 1.0) << "walked to the desk and stood there first";
  EXPECT_NEAR(callTimes[1], doneTimes[0], 2 * kFrame) << "called as soon as the first was done";
}

TEST_F(ReceptionTest, AFullCheckInLineStopsTheSpawnerUntilTheDeskHasFinishedANumber) {
  data->maxCustomerCountData = {0, 5};  // nobody may go in at level 0
  Build([&](Scene&) { Desks(); });
  spawner->customer_prefab = Ref<BehaviourManager>(&CheckInTemplate("Patient"));
  spawner->canSpawn->SetValue(true);
  RunFor(10.5);
  EXPECT_EQ(Active("Patient"), 4) << "four places, four customers";
  EXPECT_FALSE(checkIn->hasSpace());
  EXPECT_EQ(checkIn->currentNum, 0);
  // Level 1 selects the 5 in the list, so the desk may call. The finished number frees a place,
  // and the spawner adds a fifth customer while the first is still active.
  data->level->SetValue(1);
  ASSERT_TRUE(Until([&] { return checkIn->currentNum == 1; }, 5.0));
  RunFor(1.1);
  EXPECT_EQ(Active("Patient"), 5) << "the next check spawns again";
}

TEST_F(ReceptionTest, DesksWithoutTheirPlacesAreReportedWhenTheWorldIsBuilt) {
  // The reports come with the build and the frames after it, so the capture has to exist before.
  ContentError::Capture capture;
  Reception* bare = nullptr;
  Reception_CheckIn* bareCheckIn = nullptr;
  Build([&](Scene&) {
    Desks();
    bare = &Node("BareDesk", {2.0f, 0.0f, 2.0f}).AddComponent<Reception>();
    bareCheckIn = &Node("BareCheckIn", {-2.0f, 0.0f, 2.0f}).AddComponent<Reception_CheckIn>();
  });
  Frames(2);
  const std::vector<std::string> expected{
      "BareDesk: a desk without a reception point (the line starts at the desk itself)",
      "BareDesk: a check-out desk without a cash stack for the payments",
      "BareCheckIn: a desk without a reception point (the line starts at the desk itself)",
      "BareCheckIn: a check-in desk without a stand point (customers check in at the line's head)",
  };
  EXPECT_EQ(capture.messages(), expected);
  // Still usable: the line starts at the desk itself.
  EXPECT_EQ(bare->GetNumber(), 0);
  ExpectNear(bare->GetPosition(0), glm::vec3(2.0f, 0.0f, 2.5f));
  ExpectNear(bareCheckIn->StandPos(), glm::vec3(-2.0f, 0.0f, 2.0f));
}

}  // namespace
}  // namespace clinic::test
