/*
 * Checks when and where the generator lays trash packs, and how often the ticker asks for one.
 * Most tests call MakeWorld, which builds the camera, the areas and the generator and lets the
 * start of play pass; they then set the shared `allowed` value, raise `request` and read the
 * result through Live. Whether packs lie there from the start depends on `allowed` before the
 * world is built, so tests that want an empty world switch it on only afterwards. Seeds are fixed
 * wherever chance decides the outcome.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "activities/RandomPosGenerator.h"
#include "activities/TrashFixture.h"
#include "activities/TrashGenerator.h"
#include "activities/TrashRequestTicker.h"
#include "camera/CameraController.h"
#include "camera/CameraFrustumCheck.h"
#include "core/ScriptableBool.h"
#include "core/ScriptableEvent.h"
#include "platform/base/Random.h"

namespace clinic::test {
namespace {

// A camera looking at the origin, seeing ±6 × ±5; a start area in view, two areas west and
// east well out of it and one in it.
class TrashGeneratorTest : public TrashFixture {
 protected:
  void SetUp() override {
    TrashFixture::SetUp();
    request = &AddAsset<ScriptableEvent>("TrashSpawnRequest");
    allowed = &AddAsset<ScriptableBool>("TrashSpawnAllowed");
    allowed->SetInitialValue(true);
    // Packs here carry no label, since only their number and place matter.
    prefab = &MakePackTemplate("Heap3", 3, *litter, false);
  }

  // The box reaches its size to either side of the centre, its second number along z: {2, 1} at x
  // -20 covers x -22 to -18 and z -1 to 1, the bounds ExpectAllOutOfSight checks.
  RandomPosGenerator& Area(const char* name, glm::vec3 at, glm::vec2 box) {
    RandomPosGenerator& g = Node(name, at).AddComponent<RandomPosGenerator>();
    g.boxSize = box;
    return g;
  }

  // Entry n of `throttle` is the number of requests needed while n packs are alive. `onlyInView`
  // leaves the area in the camera's sight as the only one to choose from.
  void MakeWorld(std::vector<int> throttle, bool spawnAtStart, bool onlyInView = false) {
    allowed->SetInitialValue(spawnAtStart);
    Build([&](Scene&) {
      GameObject& rig = Node("CameraRig", {0, 13, -10});
      CameraController& controller = rig.AddComponent<CameraController>();
      controller.FollowSpeed = 0.01f;
      // The camera asks for its target through this function, so a test moves the view just by
      // assigning `look`.
      controller.SetPositionFunc([this] { return look; }, true);
      CameraFrustumCheck& check = rig.AddComponent<CameraFrustumCheck>();
      check.size = {6.0f, 5.0f};
      start = &Area("Start", {0, 0, 1}, {1.0f, 1.0f});
      west = &Area("West", {-20, 0, 0}, {2.0f, 1.0f});
      east = &Area("East", {20, 0, 0}, {2.0f, 1.0f});
      seen = &Area("Seen", {2, 0, 2}, {1.0f, 1.0f});
      generator = &Node("TrashGenerator").AddComponent<TrashGenerator>();
      generator->spawnEvent = request;
      generator->startGenerator = Ref<RandomPosGenerator>(start);
      if (onlyInView) {
        generator->defaultGenerators = {Ref<RandomPosGenerator>(seen)};
      } else {
        generator->defaultGenerators = {Ref<RandomPosGenerator>(west), Ref<RandomPosGenerator>(seen),
                                        Ref<RandomPosGenerator>(east)};
      }
      generator->trashPrefabs = {Ref<TrashPack>(prefab)};
      generator->trashSpawn = allowed;
      generator->trashMinRequestCount = std::move(throttle);
    });
    Frames(3);  // the start of play is over
  }

  // A pack leaves this list when its last piece is collected.
  int Live() const { return static_cast<int>(generator->trashes().size()); }

  // Every live pack lies in the west or east area and out of the camera's sight.
  void ExpectAllOutOfSight() const {
    // An empty list passes without a check, so make sure first that something was laid.
    for (TrashPack* p : generator->trashes()) {
      const glm::vec3 at = p->transform().position();
      EXPECT_FALSE(CameraFrustumCheck::IsInView(at)) << at.x << ", " << at.z;
      const bool inWest = std::abs(at.x + 20) <= 2 && std::abs(at.z) <= 1;
      const bool inEast = std::abs(at.x - 20) <= 2 && std::abs(at.z) <= 1;
      EXPECT_TRUE(inWest || inEast) << at.x << ", " << at.z;
    }
  }

  glm::vec3 look{0.0f};
  ScriptableEvent* request = nullptr;
  ScriptableBool* allowed = nullptr;
  TrashPack* prefab = nullptr;
  RandomPosGenerator *start = nullptr, *west = nullptr, *east = nullptr, *seen = nullptr;
  TrashGenerator* generator = nullptr;
};

// With [1, 3, 5]: none alive, a request lays one; one alive, the third request after it; two
// alive, the fifth; three alive, none. Always out of sight, never in the area in view.
TEST_F(TrashGeneratorTest, RequestsLayPacksOutOfSightThrottledByHowManyAreAlive) {
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    // Each seed needs a world with no packs and no counted requests; the template lives in the
    // registry and is used again.
    engine.scene().Clear();
    Random::InitState(seed);
    MakeWorld({1, 3, 5}, false);
    allowed->SetValue(true);
    ASSERT_EQ(Live(), 0);
    std::vector<int> afterEach;
    // The count starts over with each pack laid, so packs come at request 1, at 1 + 3 = 4 and at 4
    // + 5 = 9. The last five requests find three alive, for which the throttle has no entry.
    for (int i = 0; i < 14; ++i) {
      request->Invoke();
      afterEach.push_back(Live());
    }
    EXPECT_EQ(afterEach, (std::vector<int>{1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3}));
    EXPECT_EQ(generator->spawnRequestCount(), 0) << "requests with the most alive are ignored";
    ExpectAllOutOfSight();
    EXPECT_TRUE(TrashGenerator::hasTrash());
    EXPECT_NE(TrashGenerator::getRandomTrashPack(), nullptr);
  }
}

TEST_F(TrashGeneratorTest, NothingIsLaidWhileTrashMayNotSpawn) {
  // With 1 at every count, a single request that got through would lay a pack, so five without
  // effect show that the switch holds them back.
  MakeWorld({1, 1, 1}, false);
  EXPECT_EQ(Live(), 0) << "no packs at the start of play";
  for (int i = 0; i < 5; ++i) request->Invoke();
  EXPECT_EQ(Live(), 0);
  EXPECT_EQ(generator->spawnRequestCount(), 0) << "held requests do not count either";
  allowed->SetValue(true);
  request->Invoke();
  EXPECT_EQ(Live(), 1);
}

TEST_F(TrashGeneratorTest, OneOrTwoPacksLieInTheStartAreaWhenTrashMaySpawn) {
  std::vector<int> counts;
  for (uint64_t seed = 0; seed < 12; ++seed) {
    engine.scene().Clear();
    Random::InitState(seed);
    MakeWorld({1, 2}, true);
    counts.push_back(Live());
    // The area is centred on z 1 and reaches 1 each way, so x runs from -1 to 1 and z from 0 to 2.
    // That is in full view: the out-of-sight rule is for requests, not for the start of play.
    for (TrashPack* p : generator->trashes()) {
      const glm::vec3 at = p->transform().position();
      EXPECT_LE(std::abs(at.x), 1.0f);
      EXPECT_LE(std::abs(at.z - 1.0f), 1.0f);
    }
  }
  for (int n : counts) EXPECT_TRUE(n == 1 || n == 2) << n;
  // Both outcomes must turn up among the twelve seeds; a generator that laid the same number each
  // time would fail one of these.
  EXPECT_NE(std::count(counts.begin(), counts.end(), 1), 0);
  EXPECT_NE(std::count(counts.begin(), counts.end(), 2), 0);
}

// A request while every area is in view lays nothing but keeps its count: the next request
// once an area is out of sight lays a pack at once.
TEST_F(TrashGeneratorTest, ARequestWhileEveryAreaIsSeenKeepsItsCount) {
  // Two requests would be enough, but the only area is in view. The count therefore runs past the
  // limit to 4, and the fifth request, made once the area is hidden, lays the pack and sets it
  // back to 0.
  MakeWorld({2, 2}, false, true);
  allowed->SetValue(true);
  for (int i = 0; i < 4; ++i) request->Invoke();
  EXPECT_EQ(Live(), 0);
  EXPECT_EQ(generator->spawnRequestCount(), 4);
  // The view now spans x 24 to 36, while the area ends at x 3. One frame lets the camera take up
  // the new place before the request.
  look = {30.0f, 0.0f, 0.0f};
  Frames(1);
  request->Invoke();
  EXPECT_EQ(Live(), 1);
  EXPECT_EQ(generator->spawnRequestCount(), 0);
}

// The last pack cleared brings a request 8 s later, and a pack with it.
TEST_F(TrashGeneratorTest, ClearingTheLastPackAsksForANewOneEightSecondsLater) {
  Vacuum v;
  MakeWorld({1, 4}, false);
  // This second Build adds the vacuum to the world MakeWorld has already set up.
  Build([&](Scene&) { v = MakeVacuum("A"); });
  StepPhysics();
  allowed->SetValue(true);
  request->Invoke();
  ASSERT_EQ(Live(), 1);
  TrashPack* first = generator->trashes()[0];
  // The middle of the three pieces is 0.5 away and the outer two about 0.71, all well inside the
  // reach of 1.5.
  WalkTo(v.carrier, first->transform().position() + glm::vec3(0.5f, 0.0f, -0.5f));
  RunFor(kDelay + kSuck + 0.1);
  ASSERT_EQ(Active(*first), 0);
  EXPECT_EQ(Live(), 0);
  // The carrier is standing in an area where the next pack may land; left there, it could suck
  // that pack up and spoil the count.
  WalkTo(v.carrier, Away());
  // Stops 1 s short of the delay to show that nothing comes early; the 1.2 s after that carries
  // the clock past it.
  RunFor(TrashGenerator::kRefillDelay - 1.0);
  EXPECT_EQ(Live(), 0);
  RunFor(1.2);
  EXPECT_EQ(Live(), 1) << "the delayed request laid one";
  ExpectAllOutOfSight();
}

TEST_F(TrashGeneratorTest, WithoutAGeneratorTheStaticsAnswerNothing) {
  EXPECT_FALSE(TrashGenerator::hasTrash());
  EXPECT_EQ(TrashGenerator::getRandomTrashPack(), nullptr);
  // The area and the template are both valid here, so the null result comes from the lack of a
  // generator alone.
  Build([&](Scene&) { start = &Area("Start", {}, {1, 1}); });
  EXPECT_EQ(TrashGenerator::SpawnTrash(start, prefab), nullptr);
}

TEST_F(TrashGeneratorTest, TheTickerAsksEveryIntervalWhileTrashMaySpawn) {
  TrashRequestTicker* ticker = nullptr;
  allowed->SetInitialValue(true);
  Build([&](Scene&) {
    ticker = &Node("Ticker").AddComponent<TrashRequestTicker>();
    ticker->requestEvent = request;
    ticker->allowed = allowed;
    ticker->interval = 2.0f;
  });
  Recorder<> asked(request->Event);
  // The ticker asks at 2 s and 4 s, which leaves 1 s already counted towards the third.
  RunFor(5.0);
  EXPECT_EQ(asked.count(), 2u);
  allowed->SetValue(false);
  RunFor(10.0);
  EXPECT_EQ(asked.count(), 2u) << "held while trash may not spawn";
  allowed->SetValue(true);
  // 1 s from before the hold plus 1.1 s passes the interval of 2 s; a clock restarted on release
  // would still be short of it.
  RunFor(1.1);
  EXPECT_EQ(asked.count(), 3u) << "the second before the hold counted; the hold did not";
}

TEST_F(TrashGeneratorTest, AuthoringMistakesAreSaidOnce) {
  // Each case gives a name, a function that builds the scene, and the messages expected from it.
  ExpectEachSaidOnce({
      {"a generator with no templates",
       [this] { Build([&](Scene&) { Node("Gen").AddComponent<TrashGenerator>(); }); },
       {"Gen: has no trash pack templates (trashPrefabs)"}},
      {"a ticker with nothing to raise",
       [this] { Build([&](Scene&) { Node("Tick").AddComponent<TrashRequestTicker>(); }); },
       {"Tick: has no event to raise (requestEvent)"}},
  });
}

}  // namespace
}  // namespace clinic::test
