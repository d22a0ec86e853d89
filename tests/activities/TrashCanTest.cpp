#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "activities/TrashCan.h"
#include "platform/base/ContentError.h"
#include "production/ProductionFixture.h"
#include "workers/WorkerData.h"

namespace clinic::test {
namespace {

constexpr float kRate = 0.25f;
constexpr glm::vec3 kBin{3.0f, 0.0f, -11.0f};
constexpr glm::vec3 kMouth{3.0f, 1.0f, -11.0f};

// A bin accepting Waste, then Litter, with a 2 × 2 × 2 trigger and its mouth 1 unit up; a
// player A, a second player B and a worker W far away.
class TrashCanTest : public ProductionFixture {
 protected:
  void SetUp() override {
    ProductionFixture::SetUp();
    waste = &MakeKind("Waste");
    litter = &MakeKind("Litter");
  }

  TrashCan& MakeBin() {
    Build([&](Scene&) {
      GameObject& node = Node("TrashCan", kBin);
      BoxCollider& box = node.AddComponent<BoxCollider>();
      box.isTrigger = true;
      box.size = {2.0f, 2.0f, 2.0f};
      bin = &node.AddComponent<TrashCan>();
      bin->recycleRate = kRate;
      bin->recycleTypes = {waste, litter};
      bin->collectPoint = Ref<Transform>(&Node("Mouth", kMouth, &node).transform());
      bin->workerStandPos = {0.0f, 0.0f, 1.0f};
      a = MakeCarrier("A", true);
      b = MakeCarrier("B", true);
      w = MakeCarrier("W", false);
    });
    StepPhysics();  // the shapes' first step: moves count from here on
    bin->TrashDispenceEvent.Add([this] { dispensed.push_back(Time::time()); });
    return *bin;
  }

  // Frames for `seconds`, noting the time of every item of `kind` that leaves the carrier.
  std::vector<float> Watch(const Carrier& c, const ItemType& kind, double seconds) {
    std::vector<float> left;
    int held = Carried(c, kind);
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      Frames(1);
      for (int now = Carried(c, kind); held > now; --held) left.push_back(Time::time());
    }
    return left;
  }

  // A wait of `seconds` ends in the first frame at or after it.
  static void ExpectAbout(float gap, float seconds) {
    EXPECT_GE(gap, seconds - 1e-4f);
    EXPECT_LE(gap, seconds + kFrame + 1e-4f);
  }

  // The top visual of a player's stack.
  static ItemTransfer* Top(const Carrier& c) {
    auto* stack = dynamic_cast<CarrierPack_Stack*>(c.container->pack.get());
    return stack && !stack->Column().empty() ? stack->Column().back() : nullptr;
  }

  // Frames until the visual is back in its pool; its last place while it was out.
  glm::vec3 LastPlaceBeforeHome(const ItemTransfer& visual) {
    glm::vec3 last = visual.transform().position();
    for (int frames = 0; frames < 120 && visual.gameObject().activeSelf(); ++frames) {
      last = visual.transform().position();
      Frames(1);
    }
    EXPECT_TRUE(visual.inPool()) << "the item goes home once it is in the bin";
    return last;
  }

  ItemType* waste = nullptr;
  ItemType* litter = nullptr;
  TrashCan* bin = nullptr;
  Carrier a, b, w;
  std::vector<float> dispensed;
};

// The player with two carried Litter visuals, the player with two vacuumed Litter (counted,
// never shown) and a worker with two in its bag are emptied alike.
TEST_F(TrashCanTest, PassesTheMissingKindThenEmptiesTheHeldOneOneItemPerRate) {
  struct Case {
    const char* what;
    char who;
    bool vacuumed;
  };
  for (const Case& k : {Case{"player", 'A', false}, Case{"player, vacuumed", 'A', true}, Case{"worker", 'W', false}}) {
    SCOPED_TRACE(k.what);
    engine.scene().Clear();
    dispensed.clear();
    MakeBin();
    const Carrier& c = k.who == 'A' ? a : w;
    if (k.vacuumed) {
      c.container->AddItem(litter);
      c.container->AddItem(litter);
    } else {
      Load(c, *litter, 2);
    }
    ASSERT_EQ(Carried(c, *litter), 2);

    WalkTo(c, kBin);
    ASSERT_EQ(dispensed.size(), 1u) << "no Waste: passed at once";
    const float entered = dispensed[0];  // the physics clock of the step that saw it enter
    EXPECT_EQ(Carried(c, *litter), 1) << "the first Litter goes the moment the carrier is in";
    EXPECT_EQ(bin->servedContainer(), c.container);

    const std::vector<float> left = Watch(c, *litter, 1.0);
    ASSERT_EQ(left.size(), 1u);
    ExpectAbout(left[0] - entered, kRate);
    ASSERT_EQ(dispensed.size(), 2u) << "Litter passed once the carrier holds none";
    ExpectAbout(dispensed[1] - left[0], kRate);
    EXPECT_FALSE(bin->recycling());
    EXPECT_EQ(Carried(c, *litter), 0);
  }
}

TEST_F(TrashCanTest, LeavingStopsAtOnceAndTheFlyingItemStillLands) {
  MakeBin();
  Load(a, *litter, 3);
  ItemTransfer* top = Top(a);
  ASSERT_NE(top, nullptr);

  WalkTo(a, kBin);
  ASSERT_EQ(Carried(a, *litter), 2);
  ASSERT_TRUE(top->flying()) << "the top of the stack is on its way into the bin";
  WalkTo(a, Away());
  EXPECT_FALSE(bin->recycling());

  const glm::vec3 landed = LastPlaceBeforeHome(*top);
  EXPECT_LT(glm::distance(landed, kMouth), 0.1f) << "it lands in the bin's mouth";
  RunFor(1.0);
  EXPECT_EQ(Carried(a, *litter), 2) << "nothing more is taken";
  EXPECT_EQ(dispensed.size(), 1u) << "only Waste was passed";
}

// One carrier is served at a time: a second one stepping in meanwhile waits, and is served
// once the first is done if it is still there (it would otherwise stand by the bin for
// ever, loaded); the one waiting stepping out does not cut the first one's emptying short.
TEST_F(TrashCanTest, ASecondCarrierWaitsForTheFirstAndIsServedAfter) {
  MakeBin();
  Load(a, *litter, 3);
  Load(b, *litter, 3);
  WalkTo(a, kBin);
  WalkTo(b, kBin + glm::vec3(0.3f, 0.0f, 0.0f));
  EXPECT_EQ(Carried(b, *litter), 3) << "B waits while A is served";
  RunFor(4 * kRate);
  EXPECT_EQ(Carried(a, *litter), 0);
  RunFor(5 * kRate);
  EXPECT_EQ(Carried(b, *litter), 0) << "B, still at the bin, is served after A";
  EXPECT_FALSE(bin->recycling());

  WalkTo(a, Away());
  WalkTo(b, Away());
  Load(a, *litter, 3);
  Load(b, *litter, 1);
  WalkTo(a, kBin);
  WalkTo(b, kBin + glm::vec3(0.3f, 0.0f, 0.0f));
  WalkTo(b, Away());
  EXPECT_TRUE(bin->recycling()) << "B leaving does not stop A";
  RunFor(4 * kRate);
  EXPECT_EQ(Carried(a, *litter), 0);
  EXPECT_EQ(Carried(b, *litter), 1) << "B left before its turn";
}

// A carrier switched off or destroyed while it is emptied is gone without stepping out:
// the emptying ends quietly, the item on its way still lands, and the next carrier is served.
TEST_F(TrashCanTest, ACarrierGoneMidwayEndsTheEmptying) {
  for (const bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "switched off");
    engine.scene().Clear();
    dispensed.clear();
    MakeBin();
    Load(a, *litter, 3);
    Load(b, *litter, 1);
    ItemTransfer* top = Top(a);
    ASSERT_NE(top, nullptr);
    WalkTo(a, kBin);
    ASSERT_TRUE(top->flying());
    if (destroy) {
      engine.scene().Destroy(*a.node);
    } else {
      a.node->SetActive(false);
    }
    RunFor(2 * kRate);
    EXPECT_FALSE(bin->recycling());
    EXPECT_EQ(dispensed.size(), 1u);
    LastPlaceBeforeHome(*top);

    WalkTo(b, kBin);
    EXPECT_EQ(Carried(b, *litter), 0) << "a fresh carrier is served again";
  }
}

TEST_F(TrashCanTest, TellsTheWorkersWhereToDumpAtItsFirstFrame) {
  MakeBin();  // its first frame has run
  ExpectNear(bin->StandPos(), kBin + glm::vec3(0.0f, 0.0f, 1.0f));
  ExpectNear(WorkerData::trashCan(), bin->StandPos());
}

TEST_F(TrashCanTest, ABinWithNothingToAcceptOrNowhereToPutItIsSaidOnce) {
  auto author = [this](bool kinds, bool mouth) {
    return [this, kinds, mouth] {
      Build([&](Scene&) {
        GameObject& node = Node("TrashCan", kBin);
        TrashCan& can = node.AddComponent<TrashCan>();
        if (kinds) can.recycleTypes = {waste, litter};
        if (mouth) can.collectPoint = Ref<Transform>(&Node("Mouth", kMouth, &node).transform());
      });
    };
  };
  ExpectEachSaidOnce({
      {"a bin authored right", author(true, true), {}},
      {"a bin accepting nothing", author(false, true), {"TrashCan: accepts no kinds (recycleTypes is empty)"}},
      {"a bin with no mouth", author(true, false), {"TrashCan: has no collect point (collectPoint)"}},
  });
}

}  // namespace
}  // namespace clinic::test
