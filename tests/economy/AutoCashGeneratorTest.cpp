/*
 * Checks a box that throws cash notes onto a stack at a fixed pace: its throws, its label and fill
 * bar, and what makes it pause. SetUp builds the stack, the box and the player's carrier; each
 * test then unlocks the box in its own way and lets game time run. A note shows up first in the
 * box's thrown and in-flight totals and in the stack's amount only after landing, so the tests
 * read both sides at moments chosen between throws.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/AutoCashGenerator.h"
#include "economy/CashStack.h"
#include "economy/EconomyFixture.h"
#include "platform/interface/Image.h"
#include "platform/interface/Text.h"

namespace clinic::test {
namespace {

constexpr float kSpawnRate = 1.0f;

// A donation box: a generator throwing notes of 5 once a second from above onto a stack of
// four cells with a capacity.
class AutoCashGeneratorTest : public EconomyFixture {
 protected:
  void SetUp() override {
    EconomyFixture::SetUp();
    donation = &AddAsset<ScriptableInt>("DonationValue");
    donation->SetInitialValue(kNoteValue);
    Build([&](Scene& s) {
      player = &AddCarrier(s, "Player", {0, 0, 0});
      GameObject& stackNode = s.CreateObject("DonationStack");
      stackNode.transform().SetPosition({-3, 0, -13});
      stack = &stackNode.AddComponent<CashStack>();
      stack->cellsCount = {2, 1, 2};
      stack->cashPrefab = note;
      stack->currencyInventory = currency;
      stack->hasCapacity = true;

      GameObject& box = s.CreateObject("DonationBox");
      box.transform().SetPosition({-3, 0, -12});
      GameObject& spout = s.CreateObject("Spout", &box.transform());
      spout.transform().SetLocalPosition({0, 1, 0});
      label = &s.CreateObject("Label", &box.transform()).AddComponent<Text>();
      bar = &s.CreateObject("Bar", &box.transform()).AddComponent<Image>();
      bar->type = Image::Type::Filled;
      generator = &box.AddComponent<AutoCashGenerator>();
      generator->cash = note;
      generator->stack = stack;
      generator->spawnRate = ScriptableProperty<float>::Constant(kSpawnRate);
      // The value is bound to the shared asset, so a later SetValue on donation reaches the box,
      // while the spawn rate is a constant.
      generator->cashValue = ScriptableProperty<int>::Shared(*donation);
      generator->accumulationText = label;
      generator->spawnPoint = &spout.transform();
      generator->spawnFillBar = bar;
    });
    Frames(1);
  }

  ScriptableInt* donation = nullptr;
  Container* player = nullptr;
  CashStack* stack = nullptr;
  AutoCashGenerator* generator = nullptr;
  Text* label = nullptr;
  Image* bar = nullptr;
};

TEST_F(AutoCashGeneratorTest, OnceBoughtThrowsANoteEverySpawnRateAndShowsItsProgress) {
  generator->Unlock(true);
  EXPECT_TRUE(generator->gameObject().activeSelf());
  EXPECT_EQ(generator->maxCashAmount(), 20) << "four cells of 5";
  EXPECT_EQ(label->text, "0/20");

  RunFor(0.5);
  EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.02f);
  EXPECT_EQ(generator->ThrownTotal(), 0);
  // 1.05 s have now passed, just beyond the first throw at 1 s, so the bar should stand near 0.05
  // for the next note.
  RunFor(0.55);
  EXPECT_EQ(generator->ThrownTotal(), 5);
  EXPECT_EQ(generator->InFlight(), 5) << "in the air";
  EXPECT_EQ(stack->CashAmount(), 0);
  EXPECT_EQ(stack->PosIndex(), 1) << "its slot is held while it flies";
  EXPECT_LT(bar->fillAmount(), 0.1f) << "the next one starts at once";

  RunFor(0.5);  // the longest throw
  EXPECT_EQ(generator->InFlight(), 0);
  EXPECT_EQ(stack->CashAmount(), 5);
  EXPECT_EQ(label->text, "5/20");

  donation->SetValue(10);  // the shop raised the donation
  // From 1.55 s to 2.55 s only the throw at 2 s falls due, and it is worth 10: 5 + 10 = 15.
  RunFor(1.0);
  EXPECT_EQ(generator->ThrownTotal(), 15) << "each note takes the value of its moment";
  RunFor(0.3);
  EXPECT_EQ(stack->CashAmount(), 15);
  EXPECT_EQ(label->text, "15/20") << "the maximum was fixed when bought";
}

TEST_F(AutoCashGeneratorTest, StandsStillWhileItsStackIsFullAndGoesOnOnceItIsCollected) {
  generator->JustUnlocked();
  // Throws at 1, 2, 3 and 4 s fill the four cells, and the last 0.6 s let the fourth note land.
  RunFor(4.6);
  ASSERT_EQ(stack->ShownCount(), 4);
  ASSERT_FALSE(stack->hasSpace());
  const float timer = generator->timer();
  const float fill = bar->fillAmount();
  // Three more throws would fit into this time; timer and bar must keep the values read above.
  RunFor(3.0);
  EXPECT_EQ(generator->ThrownTotal(), 20);
  EXPECT_FLOAT_EQ(generator->timer(), timer);
  EXPECT_FLOAT_EQ(bar->fillAmount(), fill);
  EXPECT_EQ(label->text, "20/20");

  stack->OnTriggerEnter(BodyOf(*player));
  RunFor(0.5);
  EXPECT_EQ(Money(), 20);
  EXPECT_EQ(label->text, "0/20") << "refreshed when the stack is emptied";
  // One further throw is expected by now: 20 + 5 = 25.
  RunFor(1.0);
  EXPECT_EQ(generator->ThrownTotal(), 25);
}

TEST_F(AutoCashGeneratorTest, NotBoughtItIsHiddenAndThrowsNothing) {
  generator->Unlock(false);
  EXPECT_FALSE(generator->gameObject().activeSelf());
  EXPECT_FALSE(generator->isActive());
  RunFor(3.0);
  EXPECT_EQ(generator->ThrownTotal(), 0);
  EXPECT_EQ(stack->CashAmount(), 0);
}

}  // namespace
}  // namespace clinic::test
