/*
 * Hires a cashier from a template, lets it walk to the check-out desk and checks that the desk
 * counts as staffed, that customers pay there, and that the worker gives up when the desk goes
 * away. Hiring goes through the spawner's Unlock, which creates the worker and raises the shared
 * bought flag; the worker then picks its reception task after a short delay. Simulated time is
 * advanced by frames, so waits are upper limits in game seconds.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "core/ScriptableBool.h"
#include "economy/CashLedger.h"
#include "staff/AITask_Reception.h"
#include "staff/WorkerSpawner_Reception.h"
#include "staff/WorkerFixture.h"

namespace clinic::test {
namespace {

// The check-out desk of the desk fixture, its worker point at (6, 0, −4), and a cashier
// hired at (0, 0, 0).
class CashierTest : public WorkerFixture {
 protected:
  // The desks are built and given two frames before the spawner is made, because the spawner's
  // author callback needs checkout to point at a real desk. The task goes onto the template before
  // hiring, so the hired copy carries it.
  void SetUp() override {
    WorkerFixture::SetUp();
    Build([&](Scene&) { Desks(); });
    Frames(2);
    prefab = &WorkerTemplate("Cashier");
    Task<AITask_Reception>(*prefab);
    hired = &AddAsset<ScriptableBool>("CashierHired");
    spawner = &Hire<WorkerSpawner_Reception>(*prefab, {0.0f, 0.0f, 0.0f}, [&](WorkerSpawner_Reception& s) {
      s.targetReception = Ref<Reception>(checkout);
      s.shopUnlockBool = hired;
    });
  }

  // The tolerance is tight on purpose: merely stopping within the agent's stopping distance of 0.1
  // would not pass, only being placed on the point does.
  bool AtDesk(const Worker& w) const { return Flat(w.transform().position(), checkout->WorkerStandPos()) < 1e-4f; }

  Worker* prefab = nullptr;
  WorkerSpawner_Reception* spawner = nullptr;
  ScriptableBool* hired = nullptr;
};

TEST_F(CashierTest, HiringMakesOneWorkerOnceAndSetsTheShopFlag) {
  // Unlocking with false must leave both the worker reference and the flag untouched; only the
  // later unlock with true hires.
  spawner->Unlock(false);
  EXPECT_FALSE(spawner->WorkerRef.get()) << "not bought: nobody is hired";
  EXPECT_FALSE(hired->Value());
  Worker& w = Hired(*spawner);
  EXPECT_TRUE(hired->Value());
  EXPECT_LT(Flat(w.transform().position(), {0.0f, 0.0f, 0.0f}), 1e-4f) << "made at the spawner";
  EXPECT_EQ(w.AIdata()->TargetReception.get(), checkout);
  spawner->Unlock(true);
  EXPECT_EQ(spawner->WorkerRef.get(), &w) << "a second unlock hires nobody new";
}

TEST_F(CashierTest, TheCashierSnapsOntoTheDeskFacingForwardAndStaffsItForGood) {
  Worker& w = Hired(*spawner);
  EXPECT_FALSE(checkout->staffed());
  RunFor(0.4);
  EXPECT_FALSE(w.CurrentTask.get()) << "the first task check comes half a second after hiring";
  ASSERT_TRUE(Until([&] { return checkout->staffed(); }, 15.0)) << "the cashier reached the desk";
  EXPECT_TRUE(AtDesk(w)) << "exactly on the worker point";
  const glm::quat figure = w.motor()->Graphic->localRotation();
  // A quaternion and its negative are the same rotation, so no turn shows as w near 1 or near -1;
  // the absolute value accepts both.
  EXPECT_NEAR(std::abs(figure.w), 1.0f, 1e-5f) << "facing world forward";
  // The cashier stays: the desk is staffed without the player, and nobody wanders off.
  RunFor(10.0);
  EXPECT_TRUE(checkout->staffed());
  EXPECT_TRUE(checkout->hasReceptionist);
  EXPECT_TRUE(AtDesk(w));
  EXPECT_TRUE(Runs<AITask_Reception>(w));
}

TEST_F(CashierTest, CustomersPayAtTheStaffedDeskWhileTheCashierStaysThere) {
  Behaviour_CheckOut& t = CheckOutTemplate("Payer", 0.2f);
  Worker& w = Hired(*spawner);
  ASSERT_TRUE(Until([&] { return checkout->staffed(); }, 15.0));
  for (int i = 0; i < 3; ++i) {
    // The three customers start a unit apart, at x 6.5, 7.5 and 8.5, so they do not spawn inside
    // each other.
    BehaviourManager* m = t.manager()->Create({6.5f + static_cast<float>(i), 0.0f, 0.0f}, nullptr, nullptr);
    ASSERT_NE(m, nullptr);
    Bill(*m, 7);
  }
  ASSERT_TRUE(Until([&] { return checkout->currentNum == 3; }, 30.0)) << "all three were called and paid";
  RunFor(1.0);
  EXPECT_EQ(CashLedger::patientsPaid(), 3);
  // Three bills of 7 each leave 21 on the desk's stack.
  EXPECT_EQ(checkout->Stack->CashAmount(), 21);
  EXPECT_TRUE(AtDesk(w)) << "the cashier never left the desk";
}

// The desk the cashier is to staff goes away before it arrives: the worker stops instead of
// walking on to it, and nothing is staffed.
struct DeadDeskCase {
  const char* name;
  // A plain function pointer is enough, since the lambdas passed below capture nothing.
  void (*kill)(Scene&, Reception&);
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second Test base
// beside the fixture's.
class CashierDeadDeskTest : public CashierTest, public ::testing::WithParamInterface<DeadDeskCase> {};

TEST_P(CashierDeadDeskTest, TheCashierDropsTheChoreAndStopsShortOfTheDesk) {
  Worker& w = Hired(*spawner);
  ASSERT_TRUE(Until([&] { return w.motor()->movingInPath(); }, 2.0)) << "on its way";
  // At a speed of 4 the worker covers at most about 1.2 units here, out of roughly 7.2 to the
  // desk, so it is still well short when the desk goes.
  RunFor(0.3);
  GetParam().kill(engine.scene(), *checkout);
  Frames(2);
  EXPECT_FALSE(w.CurrentTask.get()) << "no chore left";
  EXPECT_TRUE(Until([&] { return !w.motor()->movingInPath(); }, 0.5)) << "it stopped";
  const glm::vec3 stopped = w.transform().position();
  RunFor(5.0);
  EXPECT_LT(Flat(w.transform().position(), stopped), 0.3f) << "and stays stopped";
  // The desk's position is written out because checkout may have been destroyed by now and must
  // not be read.
  EXPECT_GT(Flat(w.transform().position(), {6.0f, 0.0f, -4.0f}), 1.0f) << "short of the desk";
}

// The desk is lost in three ways: its object destroyed, its object switched off, or only the
// Reception component disabled. The worker must treat them alike.
INSTANTIATE_TEST_SUITE_P(
    Desks, CashierDeadDeskTest,
    ::testing::Values(DeadDeskCase{"Destroyed", [](Scene& s, Reception& d) { s.Destroy(d.gameObject()); }},
                      DeadDeskCase{"SwitchedOff", [](Scene&, Reception& d) { d.gameObject().SetActive(false); }},
                      DeadDeskCase{"Disabled", [](Scene&, Reception& d) { d.SetEnabled(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CashierTest, ADeskSpawnerWithoutItsDeskOrTemplateIsReported) {
  ExpectEachSaidOnce({
      {"no desk",
       [&] {
         // The template is set here, so only the absent desk is reported; the next case leaves out
         // both and expects the template message first.
         Build([&](Scene&) { Node("Hire").AddComponent<WorkerSpawner_Reception>().workerPrefab = Ref<Worker>(prefab); });
       },
       {"Hire: a desk worker spawner without the desk to staff"}},
      {"neither",
       [&] { Build([&](Scene&) { Node("Hire").AddComponent<WorkerSpawner_Reception>(); }); },
       {"Hire: a worker spawner without a worker template", "Hire: a desk worker spawner without the desk to staff"}},
  });
}

}  // namespace
}  // namespace clinic::test
