/*
 * Checks the things a purchase can act on, and a warning for a level not yet reached. A target
 * hears two calls: Unlock tells it whether it is bought, which also happens at a later launch, and
 * JustUnlocked marks the purchase itself. The tests make these calls directly, without an area or
 * money, and look at what the target did.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/AutoUnlocker.h"
#include "economy/CustomerLevelUp.h"
#include "economy/EconomyFixture.h"
#include "economy/LevelCheck.h"
#include "economy/ObjectActivator.h"
#include "economy/UnlockAreaMultiTargeter.h"
#include "economy/Unlockable_Upgrade.h"
#include "platform/scene/CallList.h"
#include "platform/interface/Text.h"
#include "player/TriggerCall.h"

namespace clinic::test {
namespace {

class UnlockTargetsTest : public EconomyFixture {};

TEST_F(UnlockTargetsTest, AMultiTargeterPassesEachCallToEveryTargetInOrder) {
  std::vector<SoldThing*> things;
  UnlockAreaMultiTargeter* many = nullptr;
  Build([&](Scene& s) {
    GameObject& node = s.CreateObject("Ward");
    for (int i = 0; i < 3; ++i) things.push_back(&s.CreateObject("Thing").AddComponent<SoldThing>());
    Text& notSold = s.CreateObject("Sign").AddComponent<Text>();
    many = &node.AddComponent<UnlockAreaMultiTargeter>();
    // The sign cannot be bought and the relay lists itself; both have to drop out, since a relay
    // that called itself would never return.
    many->targets = {things[0], &notSold, things[1], many, things[2]};
  });
  ASSERT_EQ(many->unlockables().size(), 3u) << "only targets that can be bought take part";

  // Building may have made calls of its own, so the logs are emptied to compare just the two calls
  // below.
  for (SoldThing* t : things) t->calls.clear();
  many->Unlock(false);
  many->JustUnlocked();
  for (SoldThing* t : things) EXPECT_EQ(t->calls, (std::vector<std::string>{"Unlock(0)", "JustUnlocked"}));
  EXPECT_EQ(many->unlockables()[0].get(), things[0]);
  // The order of the list survives the gaps: the third unlockable is the fifth target.
  EXPECT_EQ(many->unlockables()[2].get(), things[2]);
}

TEST_F(UnlockTargetsTest, AnObjectActivatorShowsItsTargetExactlyWhileBought) {
  ObjectActivator* gate = nullptr;
  GameObject* yard = nullptr;
  Build([&](Scene& s) {
    yard = &s.CreateObject("Yard");
    gate = &s.CreateObject("Gate").AddComponent<ObjectActivator>();
    gate->target = yard;
  });
  gate->Unlock(false);
  EXPECT_FALSE(yard->activeSelf());
  gate->JustUnlocked();
  EXPECT_TRUE(yard->activeSelf());
  // Hides the yard first, so the next line shows that Unlock(true) alone is enough to bring it
  // back, as at a launch after the purchase.
  gate->Unlock(false);
  gate->Unlock(true);
  EXPECT_TRUE(yard->activeSelf());
}

TEST_F(UnlockTargetsTest, LevelIncrementersRaiseTheirLevelOnlyOnPurchase) {
  ScriptableInt& customers = AddAsset<ScriptableInt>("CustomerLevel");
  ScriptableInt& player = AddAsset<ScriptableInt>("PlayerLevel");
  customers.SetInitialValue(0);
  player.SetInitialValue(1);
  CustomerLevelUp* waiting = nullptr;
  Unlockable_Upgrade* upgrade = nullptr;
  Build([&](Scene& s) {
    waiting = &s.CreateObject("Waiting").AddComponent<CustomerLevelUp>();
    waiting->customerLevel = &customers;
    upgrade = &s.CreateObject("Upgrade").AddComponent<Unlockable_Upgrade>();
    upgrade->targetLevel = &player;
  });
  struct Case {
    IUnlockable* target;
    ScriptableInt* level;
    int before;
  };
  // The start values differ, 0 and 1, so a target that set a fixed level instead of adding one
  // would fail in one of the cases.
  for (const Case& c : {Case{waiting, &customers, 0}, Case{upgrade, &player, 1}}) {
    SCOPED_TRACE(c.level->name());
    test::Recorder<int> changes(c.level->ValueChangeEvent);
    // If this raised the level, it would grow by one at every launch after the purchase.
    c.target->Unlock(true);
    c.target->Unlock(false);
    EXPECT_EQ(c.level->Value(), c.before) << "a later launch has the level stored already";
    c.target->JustUnlocked();
    EXPECT_EQ(c.level->Value(), c.before + 1);
    // The recorder has listened since before the Unlock calls, so a count of 1 also shows that
    // those two raised no event.
    EXPECT_EQ(changes.count(), 1u) << "listeners hear of the new level";
  }
}

TEST_F(UnlockTargetsTest, AnAutoUnlockerSwitchesItsTargetOnAtItsFirstFrame) {
  SoldThing* truck = nullptr;
  Build([&](Scene& s) {
    truck = &s.CreateObject("Truck").AddComponent<SoldThing>();
    s.CreateObject("Starter").AddComponent<AutoUnlocker>().target = truck;
  });
  // The build alone must not reach the target. Three frames then leave a single Unlock(1), so the
  // call is neither repeated per frame nor followed by JustUnlocked.
  EXPECT_TRUE(truck->calls.empty());
  Frames(3);
  EXPECT_EQ(truck->calls, std::vector<std::string>{"Unlock(1)"});
}

TEST_F(UnlockTargetsTest, ALevelCheckWarnsOnlyBelowTheLevelAndIsCalledByName) {
  ScriptableInt& level = AddAsset<ScriptableInt>("PlayerLevel");
  level.SetInitialValue(5);
  LevelCheck* check = nullptr;
  GameObject* warning = nullptr;
  Text* label = nullptr;
  Build([&](Scene& s) {
    GameObject& zone = s.CreateObject("BackYardCheck");
    warning = &s.CreateObject("Lock", &zone.transform());
    label = &s.CreateObject("Level", &zone.transform()).AddComponent<Text>();
    check = &zone.AddComponent<LevelCheck>();
    check->lock_anim = warning;
    check->level_txt = label;
    check->requiredLevel = 6;
    check->playerLvl = &level;
  });
  // The first frame hides the warning and writes the required level into the label.
  Frames(1);
  EXPECT_FALSE(warning->activeSelf());
  EXPECT_EQ(label->text, "6");

  CallList onEnter;
  // The method is looked up by its name at run time, so renaming it would still compile but break
  // this call.
  onEnter.Add(*check, "TriggerEnter");
  CallList onExit;
  onExit.Add(*check, "TriggerExit");
  onEnter.Invoke();
  EXPECT_TRUE(warning->activeSelf()) << "level 5 of 6";
  onExit.Invoke();
  EXPECT_FALSE(warning->activeSelf());

  // The second way in: the same two methods bound by pointer to a relay whose events carry a
  // collider.
  TriggerCall& relay = check->gameObject().AddComponent<TriggerCall>();
  BindMethod(relay.onEnter, *check, &LevelCheck::TriggerEnter);
  BindMethod(relay.onExit, *check, &LevelCheck::TriggerExit);
  Collider& body = check->gameObject().AddComponent<SphereCollider>();
  relay.onEnter.Invoke(body);
  EXPECT_TRUE(warning->activeSelf()) << "through the relay";
  relay.onExit.Invoke(body);
  EXPECT_FALSE(warning->activeSelf());

  // Exactly the required level: 6 of 6 is enough, so the warning must stay hidden by either way
  // in.
  level.SetValue(6);
  onEnter.Invoke();
  relay.onEnter.Invoke(body);
  EXPECT_FALSE(warning->activeSelf()) << "the level is reached";
}

}  // namespace
}  // namespace clinic::test
