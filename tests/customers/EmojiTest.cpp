/*
 * Follows emojis from a pooled template through opening, closing and return to the pool, first
 * alone on a bare node and then on customers who check in and shop. The callback's count tells an
 * emoji that ended by itself or by Stop from one that vanished with its holder. In the last test
 * the emoji and the customer's bubble take turns, so both are read at the same moments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customers/DeskFixture.h"

namespace clinic::test {
namespace {

class EmojiTest : public DeskFixture {
 protected:
  // The base set-up comes first because Desks hands the idle template and the customer data made
  // there to the spawner.
  void SetUp() override {
    DeskFixture::SetUp();
    Build([&](Scene&) {
      Desks();
      head = &Node("Head", {1.0f, 2.0f, 1.0f}).transform();
    });
    smile = &EmojiTemplate("Smile", 0.5f);
  }

  Transform* head = nullptr;
  Emoji* smile = nullptr;
};

// The emoji stays open for 0.5 s, so it is still open at 0.45 s and closing at 0.55 s. The close
// clip adds 0.25 s, and only then may the callback run.
TEST_F(EmojiTest, ANonLoopingEmojiClosesByItselfAndRunsItsCallbackWhenItEnds) {
  int ended = 0;
  Emoji* e = smile->Create(head, false, [&] { ++ended; });
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->transform().parent(), head);
  ExpectNear(e->transform().position(), head->position(), "at the point");
  EXPECT_TRUE(e->anim->IsPlaying("Emoji_Open"));
  RunFor(0.45);
  EXPECT_FALSE(e->closing());
  RunFor(0.1);
  EXPECT_TRUE(e->closing());
  EXPECT_TRUE(e->anim->IsPlaying("Emoji_Close"));
  EXPECT_EQ(ended, 0);
  RunFor(kEmojiClose + 0.05);
  EXPECT_EQ(ended, 1) << "ended when the close clip had played";
  EXPECT_FALSE(e->gameObject().activeSelf());
  EXPECT_TRUE(e->inPool());
  // Both calls reach an emoji that is already back in the pool and must not run its callback
  // again.
  e->Deactive();
  e->Close();
  RunFor(1.0);
  EXPECT_EQ(ended, 1) << "once";
}

// Close is for emojis that end by themselves; a looping one needs Stop, which still plays the
// close clip before the callback runs.
TEST_F(EmojiTest, ALoopingEmojiStaysUntilStoppedAndOneTakenAwayWithItsHolderRunsNothing) {
  int ended = 0;
  Emoji* e = smile->Create(head, true, [&] { ++ended; });
  e->Close();
  RunFor(5.0);
  EXPECT_TRUE(e->gameObject().activeSelf()) << "a looping emoji ignores Close";
  e->Stop();
  RunFor(kEmojiClose + 0.05);
  EXPECT_FALSE(e->gameObject().activeSelf());
  EXPECT_EQ(ended, 1);

  Emoji* again = smile->Create(head, false, [&] { ++ended; });
  head->gameObject().SetActive(false);  // the customer went home
  Frames(1);
  EXPECT_FALSE(again->gameObject().activeSelf());
  // A child left switched on would reappear together with its parent here, so the emoji must have
  // switched itself off when the holder went.
  head->gameObject().SetActive(true);
  RunFor(2.0);
  EXPECT_FALSE(again->gameObject().activeSelf()) << "it does not come back with its holder";
  EXPECT_EQ(ended, 1) << "nothing runs for an emoji taken away";
}

TEST_F(EmojiTest, TheArrivalEmojiShowsFromCheckInUntilTheFirstShelfAndIsForgottenThen) {
  ItemType& bandage = MakeKind("Bandage");
  bandage.Price = 4;
  // Eight items are enough for both passes, as the data sets a largest wish of 4.
  StockedShelf("Shelf", bandage, {0.0f, 0.0f, 8.0f}, 8);
  struct Case {
    const char* name;
    bool withEmojis;
  };
  for (const Case c : {Case{"with arrival emojis", true}, Case{"without", false}}) {
    SCOPED_TRACE(c.name);
    Behaviour_GetItem& shop = MakeShopper(std::string("Shopper_") + c.name, *data, false, 0.3f);
    BehaviourManager& m = *shop.manager();
    Behaviour_CheckIn& in = m.gameObject().AddComponent<Behaviour_CheckIn>();
    // Check-in goes in front of shopping, because the steps run in list order and the emoji has to
    // be up before the shopping step begins.
    m.behaviours.insert(m.behaviours.begin(), Ref<Behaviour>(&in));
    if (c.withEmojis) shop.enterEmojies = {Ref<Emoji>(smile)};
    GameObject& holder = AssetRegistry::Instance().templates().CreateObject("BubbleHolder", &m.transform());
    GameObject& bubble = AssetRegistry::Instance().templates().CreateObject("Bubble", &holder.transform());
    shop.UI = Ref<GameObject>(&bubble);

    BehaviourManager* customer = m.Create({-4.0f, 0.0f, 0.0f}, nullptr, nullptr);
    Behaviour_GetItem& shopping = *customer->GetComponent<Behaviour_GetItem>();
    RunFor(0.2);
    Emoji* shown = shopping.ShownEmoji();
    EXPECT_EQ(shown != nullptr, c.withEmojis);
    // A current shelf is the sign that check-in is over and shopping has planned its way.
    ASSERT_TRUE(Until([&] { return shopping.currentShelf.get() != nullptr; }, 10.0)) << "checked in";
    EXPECT_EQ(shopping.ShownEmoji(), shown) << "kept on the way to the shelf";
    // Without arrival emojis nothing holds the bubble back, so it shows at once; with them it
    // appears only at the shelf.
    EXPECT_EQ(shopping.UI->activeInHierarchy(), !c.withEmojis) << "the bubble waits for the emoji";
    ASSERT_TRUE(Until([&] { return shopping.pickedItemCount > 0; }, 10.0)) << "at the shelf";
    EXPECT_EQ(shopping.ShownEmoji(), nullptr);
    EXPECT_EQ(shopping.spawnedEmoji.get(), nullptr) << "forgotten once stopped";
    EXPECT_TRUE(shopping.UI->activeInHierarchy());
    // The pointer was kept from before, since the customer has already forgotten its emoji, which
    // is still playing its close clip.
    if (shown) {
      RunFor(kEmojiClose + 0.05);
      EXPECT_FALSE(shown->gameObject().activeSelf()) << "closed and home";
    }
    // Takes this customer out of the world before the next pass sends its own to the same desk and
    // shelf.
    customer->gameObject().SetActive(false);
    Frames(1);
  }
}

}  // namespace
}  // namespace clinic::test
