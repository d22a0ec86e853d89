/*
 * Follows a nurse on her round of patrol points and checks when she walks, pauses, turns and comes
 * to rest as patients enter and leave the ward. The ward's CustomerEvent steers her: true sends
 * her off, false lets her go on to a rest point. The ward has to exist before MakeNurse connects
 * her to it, and tests then step frames and read her public state. A last test covers
 * InterestPoint, which shows or hides a list of objects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "customers/InterestPoint.h"
#include "customers/Nurse.h"
#include "customers/WardFixture.h"
#include "platform/base/Maths.h"

namespace clinic::test {
namespace {

const glm::vec3 kBase{-1.0f, 0.0f, 7.6f};
// Offsets from kBase rather than world positions: the last point lies at z 7.6 - 0.8 = 6.8, on the
// nurse's x of -1.
const std::vector<glm::vec3> kRound{{-3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -0.8f}};

class NurseTest : public WardFixture {
 protected:
  void SetUp() override {
    WardFixture::SetUp();
    Build([&](Scene&) {
      Floor();
      ward = &Ward("WardA", {{-4.0f, 0.0f, 10.0f}, {-1.0f, 0.0f, 10.0f}});
    });
    ward->Unlock(true);
  }

  Nurse& MakeNurse(std::vector<glm::vec3> round, std::vector<int> rests, glm::vec2 pauses = {0.0f, 0.0f}) {
    Nurse* made = nullptr;
    Build([&](Scene&) {
      GameObject& node = Node("Nurse", kBase);
      GameObject& figure = Node("NurseFigure", kBase, &node);
      // The figure starts out facing +x, so a later forward of +z proves that she turned.
      figure.transform().SetForward({1.0f, 0.0f, 0.0f});
      figure.AddComponent<Animator>().SetRuntimeAnimatorController(&Moves());
      made = &node.AddComponent<Nurse>();
      made->MovePoints = std::move(round);
      made->restPoints = std::move(rests);
      made->inBetweanPauseRange = pauses;
      made->moveSpeed = 1.6f;
      made->rotationSpeed = 6.0f;
      made->connectedBed = Ref<SitPointUnlocker>(ward);
      made->Graphics = Ref<Transform>(&figure.transform());
    });
    // One frame lets the new nurse settle before anyone reads her; the round test expects her at
    // her rest point right after this.
    Frames(1);
    return *made;
  }

  // The point of the round the nurse is walking to, -1 when none matches.
  static int Target(const Nurse& n) {
    for (size_t i = 0; i < n.MovePoints.size(); ++i) {
      if (Maths::Distance(n.targetPos, kBase + n.MovePoints[i]) < 1e-4f) return static_cast<int>(i);
    }
    return -1;
  }

  // Frames until `done` holds, writing down each new leg; false after `seconds`.
  template <class F>
  bool Walk(Nurse& n, std::vector<int>& legs, F&& done, double seconds = 30.0) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      if (done()) return true;
      Frames(1);
      // A leg is written down only when the target differs from the last one written, and only
      // while she moves, so a long walk gives one entry.
      if (n.isMoving && (legs.empty() || legs.back() != Target(n))) legs.push_back(Target(n));
      if (!n.rest) {
        EXPECT_TRUE(n.isMoving) << "with no pauses she never stands while patients are there";
      }
    }
    return done();
  }

  static float Flat(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

  SitPointUnlocker* ward = nullptr;
};

struct RoundCase {
  const char* name;
  std::vector<int> rests;
  int startsAt;
  int patientsLeaveOnTheWayTo;  // the leg during which the ward empties
  std::vector<int> legs;
};

class NurseRoundTest : public NurseTest, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(NurseRoundTest, SheWalksHerRoundWhilePatientsAreThereAndStopsAtTheNextRestPoint) {
  const RoundCase& c = GetParam();
  Nurse& nurse = MakeNurse(kRound, c.rests);
  ExpectNear(nurse.transform().position(), kBase + kRound[static_cast<size_t>(c.startsAt)], "starts at her rest point");
  EXPECT_FALSE(nurse.isMoving);
  RunFor(2.0);
  // She turns until within 0.01 of the direction she faces.
  EXPECT_LT(Maths::Distance(nurse.Graphics->forward(), {0.0f, 0.0f, 1.0f}), 0.02f) << "facing the hall";

  ward->CustomerEvent.Invoke(true);
  std::vector<int> legs;
  bool turned = false;
  ASSERT_TRUE(Walk(nurse, legs, [&] {
    // The ward empties on the first leg toward `patientsLeaveOnTheWayTo`.
    if (!turned && nurse.isMoving && Target(nurse) == c.patientsLeaveOnTheWayTo && legs.size() > 1) {
      // Set once, so false is raised a single time. In the first case it comes on the way to point
      // 2, and she still walks on through 2 and 3 to rest at 0.
      turned = true;
      ward->CustomerEvent.Invoke(false);
    }
    return turned && !nurse.isMoving;
  }));
  EXPECT_EQ(legs, c.legs);
  // The bound is about 0.55 + 0.05 = 0.6 on the floor plane, since she may stop short of the exact
  // point.
  EXPECT_LT(Flat(nurse.transform().position(), kBase + kRound[static_cast<size_t>(c.legs.back())]), std::sqrt(0.3f) + 0.05f);
  const glm::vec3 stood = nurse.transform().position();
  RunFor(3.0);
  ExpectNear(nurse.transform().position(), stood, "she stands there");
  EXPECT_FALSE(nurse.anim->GetBool("Walk"));
  EXPECT_LT(Maths::Distance(nurse.Graphics->forward(), {0.0f, 0.0f, 1.0f}), 0.02f) << "facing the hall again";
}

INSTANTIATE_TEST_SUITE_P(Rounds, NurseRoundTest,
                         ::testing::Values(RoundCase{"RestAtTheFirst", {0}, 0, 2, {1, 2, 3, 0}},
                                           RoundCase{"RestAtTheLast", {3}, 3, 1, {0, 1, 2, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NurseTest, SheFacesTheBedsWhilePausingAndWalksOnAtOnceWhenTheLastPatientLeaves) {
  // Equal bounds fix the pause at 0.5 s, so the check 0.2 s into it falls inside.
  Nurse& nurse = MakeNurse(kRound, {3}, {0.5f, 0.5f});
  nurse.transform().SetParent(&ward->transform(), true);
  ward->CustomerEvent.Invoke(true);
  for (int i = 0; i < 600 && nurse.isMoving; ++i) Frames(1);
  ASSERT_FALSE(nurse.isMoving) << "a pause after the first leg";
  RunFor(0.2);
  EXPECT_FALSE(nurse.isMoving);
  EXPECT_EQ(nurse.anim->GetBool("Walk"), false);
  // Her local position is relative to the ward since she became its child, so its negation points
  // from her to the ward's origin.
  const glm::vec3 back = Maths::Normalize(-nurse.transform().localPosition());
  ExpectNear(nurse.faceDirection, back, "facing back toward the ward");
  ward->CustomerEvent.Invoke(false);
  EXPECT_TRUE(nurse.isMoving) << "the pause ends at once";
  // She started at rest point 3 and has done the leg to 0, so 1 is next.
  EXPECT_EQ(Target(nurse), 1);
  int pauses = 0;
  for (int i = 0; i < 1200 && !(nurse.isMoving == false && Target(nurse) == 3); ++i) {
    Frames(1);
    // Adds one for each frame she stands with a target other than 3; a stop on the way to 1 or 2
    // would make the sum non-zero.
    pauses += !nurse.isMoving && Target(nurse) != 3;
  }
  EXPECT_EQ(pauses, 0) << "no more pauses on the way to her rest point";
  EXPECT_EQ(Target(nurse), 3);
  EXPECT_FALSE(nurse.isMoving);
}

struct StandCase {
  const char* name;
  std::vector<glm::vec3> round;
  std::vector<int> rests;
  const char* said;
};

TEST_F(NurseTest, ANurseWithNoRoundOrNowhereToRestStandsStillAndIsReported) {
  const std::vector<StandCase> cases{
      {"NoPoints", {}, {0}, "Nurse: a nurse without patrol points"},
      {"NoRest", kRound, {}, "Nurse: a nurse without a rest point among her patrol points"},
      {"RestOutside", kRound, {7}, "Nurse: a nurse without a rest point among her patrol points"},
  };
  for (const StandCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so the list compared below holds one message and none from the case
    // before.
    ContentError::Capture errors;
    Nurse& nurse = MakeNurse(c.round, c.rests);
    ward->CustomerEvent.Invoke(true);
    RunFor(2.0);
    ward->CustomerEvent.Invoke(false);
    RunFor(0.5);
    ExpectNear(nurse.transform().position(), kBase, "where she was put");
    EXPECT_FALSE(nurse.isMoving);
    EXPECT_EQ(errors.messages(), std::vector<std::string>{c.said});
    // Removed before the next pass, which raises the same ward's event again for a new nurse.
    engine.scene().Destroy(nurse.gameObject());
    Frames(1);
  }
}

TEST_F(NurseTest, AnInterestPointShowsItsObjectsWhenBoughtAndHidesThemOtherwise) {
  InterestPoint* garden = nullptr;
  GameObject *a = nullptr, *b = nullptr;
  Build([&](Scene&) {
    garden = &Node("Garden").AddComponent<InterestPoint>();
    a = &Node("Planter");
    b = &Node("Fountain");
    // The empty third reference must be passed over both when hiding and when showing.
    garden->UnlockObjects = {Ref<GameObject>(a), Ref<GameObject>(b), Ref<GameObject>()};
  });
  Recorder<InterestPoint&> told(garden->UnlockEvent);
  garden->Unlock(false);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  EXPECT_FALSE(garden->isUnlocked());
  EXPECT_EQ(told.count(), 0u) << "hiding raises nothing";
  garden->JustUnlocked();
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  EXPECT_TRUE(garden->isUnlocked());
  EXPECT_EQ(told.count(), 1u);
}

}  // namespace
}  // namespace clinic::test
