// The moment of a purchase: what the area shows pops in with a bounce and ends at its own
// scale; an area restored as bought at launch plays nothing.
#include <gtest/gtest.h>

#include <string>

#include "camera/UnlockMoment.h"
#include "economy/EconomyFixture.h"
#include "economy/ObjectActivator.h"
#include "economy/ResourceCollector.h"
#include "economy/UnlockableArea.h"
#include "platform/store/Prefs.h"

namespace clinic::test {
namespace {

// Sells one area through the economy fixture and watches the bounce that the purchase sets off.
// Ward has to run inside a Build and fills the pointers that Buy and the tests use.
class UnlockMomentTest : public EconomyFixture {
 protected:
  // Within a Build: the area "Area_Ward" for 100 cash, paid 10 a step, showing a bed
  // authored at scale 2 when bought; the player at the origin.
  void Ward(Scene& s) {
    AddLevelLoad(s);
    player = &AddCarrier(s, "Player", {0, 0, 0});
    bed = &s.CreateObject("Bed");
    // A scale other than 1 tells an object returned to its own scale from one merely left at 1.
    bed->transform().SetLocalScale(glm::vec3(2.0f));
    bed->SetActive(false);
    ObjectActivator& shows = s.CreateObject("BedActivator").AddComponent<ObjectActivator>();
    shows.target = Ref<GameObject>(bed);
    const SaleArea sale =
        AddSaleArea(s, "Area_Ward", {{cash, 100}}, shows, AnimationCurve::Constant(0.0f, 10.0f, 100.0f), 0.1f);
    area = sale.area;
    zone = sale.zone;
    moment = &area->gameObject().AddComponent<UnlockMoment>();
  }

  // The loop stops on the first frame that finds the area Finished, so the bounce has barely begun
  // when the test goes on; a fixed wait could run past it. After 600 frames, 10 s, the ASSERT
  // fails, but it leaves only Buy and the test continues.
  void Buy() {
    GiveMoney(100);
    zone->OnTriggerEnter(BodyOf(*player));
    player->DepleteEvent.Invoke(true);
    for (int i = 0; i < 600 && area->state() != UnlockAreaState::Finished; ++i) Frames(1);
    ASSERT_EQ(area->state(), UnlockAreaState::Finished);
  }

  Container* player = nullptr;
  ResourceCollector* zone = nullptr;
  GameObject* bed = nullptr;
  UnlockableArea* area = nullptr;
  UnlockMoment* moment = nullptr;
};

TEST_F(UnlockMomentTest, TheBounceRisesPastFullSizeAndSettlesAtIt) {
  UnlockMoment m;
  EXPECT_FLOAT_EQ(m.PopScale(0.0f), 0.0f);
  float top = 0.0f;
  // The samples lie 0.01 s apart, so the highest one may sit slightly beside the true peak; the
  // tolerance below covers that.
  for (float t = 0.0f; t < m.popSeconds; t += 0.01f) top = std::max(top, m.PopScale(t));
  EXPECT_NEAR(top, m.overshoot, 0.01f);
  EXPECT_FLOAT_EQ(m.PopScale(m.popSeconds), 1.0f);
  // Far past its end the pop holds at 1 instead of following the curve further.
  EXPECT_FLOAT_EQ(m.PopScale(10.0f), 1.0f);
}

TEST_F(UnlockMomentTest, APurchasePopsInWhatItShowsAndLeavesItAtItsOwnScale) {
  Build([&](Scene& s) { Ward(s); });
  Frames(1);
  Buy();
  EXPECT_EQ(moment->played(), 1);
  ASSERT_TRUE(bed->activeSelf());
  ASSERT_TRUE(moment->popping());
  ASSERT_EQ(moment->PoppingObjects().size(), 1u);
  EXPECT_EQ(moment->PoppingObjects()[0], &bed->transform()) << "the content's own pad was showing already";
  EXPECT_LT(bed->transform().localScale().x, 2.0f) << "it starts small";
  RunFor(0.6);
  EXPECT_FALSE(moment->popping());
  EXPECT_EQ(bed->transform().localScale(), glm::vec3(2.0f)) << "exactly its authored scale";
}

TEST_F(UnlockMomentTest, AnObjectHiddenDuringTheBounceGetsItsScaleBackAtOnce) {
  Build([&](Scene& s) { Ward(s); });
  Frames(1);
  Buy();
  ASSERT_TRUE(moment->popping());
  Frames(3);
  // Hidden 3 frames, 0.05 s, into the bounce. One frame later the scale must be back at 2, and the
  // further 0.6 s show that no rest of the bounce writes over it.
  bed->SetActive(false);
  Frames(1);
  EXPECT_EQ(bed->transform().localScale(), glm::vec3(2.0f));
  RunFor(0.6);
  EXPECT_EQ(bed->transform().localScale(), glm::vec3(2.0f));
}

TEST_F(UnlockMomentTest, AnAreaRestoredAsBoughtAtLaunchPlaysNothing) {
  // Stored before Build, because the area must find it when the scene comes up. The stored 0
  // brings the area up Finished, so the bed shows without a purchase.
  Prefs::SetInt("World_1Area_WardCash", 0);
  Build([&](Scene& s) { Ward(s); });
  Frames(2);
  EXPECT_EQ(area->state(), UnlockAreaState::Finished);
  EXPECT_TRUE(bed->activeSelf());
  EXPECT_EQ(moment->played(), 0);
  EXPECT_FALSE(moment->popping());
  EXPECT_EQ(bed->transform().localScale(), glm::vec3(2.0f));
}

}  // namespace
}  // namespace clinic::test
