/*
 * Checks each kind of tutorial step against the game objects it listens to: cash stacks, desks,
 * customers, item piles, a factory, a trash can, a truck, spawn switches and the shop. Most tests
 * go through Run, which builds the desks, lets the test add its step, puts a manager over it and
 * records its events in `order`. The step is targeted when gameStart is invoked, either by Run or
 * by the test after it has arranged the scene. Game events then move the step on, and `order` is
 * compared with the exact sequence expected. The shop tests add their buttons and upgrades on top
 * through RunShop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/TrashCan.h"
#include "core/ScriptableBool.h"
#include "core/ScriptableInt.h"
#include "customers/Behaviour_CheckOut.h"
#include "customers/Behaviour_Eat.h"
#include "customers/DeskFixture.h"
#include "economy/ShopButton_Intsetter.h"
#include "platform/interface/Button.h"
#include "platform/physics/BoxCollider.h"
#include "production/Factory.h"
#include "production/HoarderTruckFill.h"
#include "tutorial/CashPickTutorial.h"
#include "tutorial/CookTutorial.h"
#include "customers/IReception.h"
#include "tutorial/CustomerTutorial.h"
#include "tutorial/DispenceTrash_Tutorial.h"
#include "tutorial/Hoarder_Tutorial.h"
#include "tutorial/ReceptionTutorial.h"
#include "tutorial/SausageBlock.h"
#include "tutorial/ShopButtonBuy.h"
#include "tutorial/ShopButton_Tutorial.h"
#include "tutorial/TrashSpawnBlock.h"
#include "tutorial/TutorialCustomerBlock.h"
#include "tutorial/TutorialFixture.h"
#include "ui/ShopOpenButton.h"

namespace clinic::test {
namespace {

using Strings = std::vector<std::string>;
using Progress = std::pair<int, int>;

// The step kinds in a clinic with both desks, a spawner that sends nobody by itself, and
// the currency. Each step is driven by the game's own objects, run by a manager.
class StepKindsTest : public TutorialFixtureOf<DeskFixture> {
 protected:
  // "start", "progress" and "complete" of a step, in the order raised.
  void Watch(TutorialStep& step) {
    step.TutorialStartEvent().Add([this] { order.push_back("start"); });
    step.TutorialProgressEvent().Add([this] { order.push_back("progress"); });
    step.TutorialCompleteEvent().Add([this] { order.push_back("complete"); });
  }
  // Builds the desks and whatever `author` adds, with a manager over the step it returns;
  // one frame in, the game started (the step targeted).
  template <class F>
  TutorialStep& Run(F&& author, bool start = true) {
    // Filled in by the lambda. The caller gets the base type back and casts it to the kind its own
    // `author` made.
    TutorialStep* step = nullptr;
    Build([&](Scene& s) {
      // The desks come first because the authors use `checkout` and `spawner` while they set up
      // their step.
      Desks();
      step = &author(s);
      manager = &AddManager(s, {step});
    });
    // Attached before the first frame and before targeting, since several kinds raise start, or
    // even complete, inside their targeting.
    Watch(*step);
    Frames(1);
    // With `start` false the test can check the prepared state, or put cash, customers or locks in
    // place, before the step is targeted.
    if (start) gameStart->Invoke();
    return *step;
  }
  void GiveMoney(int amount) { currency->TryAdd(cashKind, amount); }
  PickupItem_Cash& Lay(CashStack& stack, int value) {
    auto* n = dynamic_cast<PickupItem_Cash*>(note->Create({0, 1, -2}, stack.GetPos(), value));
    stack.AddCash(*n);
    return *n;
  }

  Strings order;
};

// The stack's trigger is kept off until the target sum lies there, so the player cannot pick up
// part of it and leave the step short.
TEST_F(StepKindsTest, CashPickWaitsForEnoughCashThenForTheEmptyStack) {
  CashStack* stack = nullptr;
  auto& step = static_cast<CashPickTutorial&>(Run([&](Scene&) -> TutorialStep& {
    stack = checkout->Stack.get();
    BoxCollider& zone = stack->gameObject().AddComponent<BoxCollider>();
    zone.isTrigger = true;
    stack->col = Ref<Collider>(&zone);
    auto& c = Node("CashStep").AddComponent<CashPickTutorial>();
    c.targetStack = Ref<CashStack>(stack);
    c.targetCashAmount = 20;
    return c;
  }, false));
  // Three notes of 5 make 15, one note short of the 20 needed.
  for (int i = 0; i < 3; ++i) Lay(*stack, 5);
  gameStart->Invoke();
  EXPECT_FALSE(stack->col->enabled()) << "15 of 20: the stack cannot be collected";
  EXPECT_TRUE(order.empty());
  // The fourth note brings the sum to 20, which starts the step and turns the trigger on, both
  // without running a frame.
  Lay(*stack, 5);
  EXPECT_EQ(order, (Strings{"start"}));
  EXPECT_TRUE(stack->col->enabled());
  // Progress is measured in cash, not in notes: 0 of 20 here.
  EXPECT_EQ(step.GetProgress(), Progress(0, 20));
  EXPECT_FLOAT_EQ(step.BasePoint().y, 0.0f);
  stack->StartCollection();
  RunFor(2.0);
  // The whole stack counts as one progress, from 0 straight to 20.
  EXPECT_EQ(order, (Strings{"start", "progress", "complete"}));
  EXPECT_EQ(step.GetProgress(), Progress(20, 20));
}

// The notes are laid before targeting, so no later note will announce the sum; the step has to
// look at the stack when it is targeted. 5 + 5 meets the target of 10 exactly.
TEST_F(StepKindsTest, CashPickStartsAtOnceWhenTheStackHoldsEnough) {
  CashStack* stack = nullptr;
  Run([&](Scene&) -> TutorialStep& {
    stack = checkout->Stack.get();
    auto& c = Node("CashStep").AddComponent<CashPickTutorial>();
    c.targetStack = Ref<CashStack>(stack);
    c.targetCashAmount = 10;
    return c;
  }, false);
  Lay(*stack, 5);
  Lay(*stack, 5);
  gameStart->Invoke();
  EXPECT_EQ(order, (Strings{"start"}));
}

TEST_F(StepKindsTest, ReceptionStartsWithTheFirstCustomerAndCountsEachCall) {
  auto& step = static_cast<ReceptionTutorial&>(Run([&](Scene&) -> TutorialStep& {
    auto& r = Node("DeskStep").AddComponent<ReceptionTutorial>();
    r.targetRecepetion = Ref<Reception>(checkout);
    r.customerCount = 3;
    return r;
  }));
  EXPECT_TRUE(order.empty()) << "nobody at the desk";
  checkout->GetNumber();
  // A second customer must not start the step again.
  checkout->GetNumber();
  EXPECT_EQ(order, (Strings{"start"}));
  ExpectNear(step.BasePoint(), checkout->WorkerStandPos());
  // Each finished call is one progress, and the third raises progress and then complete, in that
  // order.
  for (int n = 0; n < 3; ++n) checkout->NumberReceptionFinished.Invoke(n);
  EXPECT_EQ(order, (Strings{"start", "progress", "progress", "progress", "complete"}));
  EXPECT_EQ(step.GetProgress(), Progress(3, 3));
}

TEST_F(StepKindsTest, ReceptionWithACustomerStandingBeginsAtOnce) {
  Run([&](Scene&) -> TutorialStep& {
    auto& r = Node("DeskStep").AddComponent<ReceptionTutorial>();
    r.targetRecepetion = Ref<Reception>(checkout);
    return r;
  }, false);
  // The customer takes a number before the step is targeted, so the start has to come from the
  // desk's state and not from a new arrival.
  checkout->GetNumber();
  gameStart->Invoke();
  EXPECT_EQ(order, (Strings{"start"}));
}

// The step's customers come one after another: the first inside targeting, the others on a timer.
// Arrivals raise no progress, so `order` goes from start straight to complete.
TEST_F(StepKindsTest, CustomersArriveAndTheStepEndsAfterThem) {
  Behaviour_CheckOut& bill = CheckOutTemplate("Paying");
  CustomerTutorial* step = nullptr;
  Run([&](Scene&) -> TutorialStep& {
    // The prefab has to be set before targeting, because the first customer is made right there.
    spawner->customer_prefab = Ref<BehaviourManager>(bill.GetComponent<BehaviourManager>());
    step = &Node("CustomerStep").AddComponent<CustomerTutorial>();
    step->targetSpawner = Ref<CustomerSpawner>(spawner);
    step->customerCount = 3;
    return *step;
  });
  EXPECT_EQ(order, (Strings{"start"}));
  BehaviourManager* first = step->firstCustomer.get();
  ASSERT_NE(first, nullptr) << "the first customer is there when the step starts";
  EXPECT_EQ(step->FocusTarget(), &first->transform());
  // The step gives its first customer a raised cash multiplier.
  EXPECT_FLOAT_EQ(first->GetComponent<Behaviour_CheckOut>()->cashMultiplier, 1.7f);
  // At 1.55 s all three customers are there but the step is still running; it ends by 1.75 s. The
  // two checks pin the end between those times.
  RunFor(1.55);
  EXPECT_EQ(Active("Paying"), 3);
  EXPECT_EQ(order, (Strings{"start"}));
  RunFor(0.2);
  EXPECT_EQ(order, (Strings{"start", "complete"}));
}

// A check-in line whose room the test sets.
class TestLine : public ComponentOf<TestLine>, public IReception {
 public:
  // There is room at first, so the step's first customer can come at targeting.
  bool room = true;
  bool hasSpace() const override { return room; }
};

// The check-in line never gets more customers than its places: with the line full the
// step's next customer waits for room, and comes once there is some.
TEST_F(StepKindsTest, TheStepsCustomersWaitForRoomInTheCheckInLine) {
  Behaviour_CheckOut& bill = CheckOutTemplate("Paying");
  CustomerTutorial* step = nullptr;
  TestLine* line = nullptr;
  Run([&](Scene&) -> TutorialStep& {
    spawner->customer_prefab = Ref<BehaviourManager>(bill.GetComponent<BehaviourManager>());
    line = &Node("Line").AddComponent<TestLine>();
    step = &Node("CustomerStep").AddComponent<CustomerTutorial>();
    step->targetSpawner = Ref<CustomerSpawner>(spawner);
    step->customerCount = 3;
    return *step;
  }, false);
  RunFor(0.1);  // the spawner has found the world's check-in desk: the test's line takes its place
  // Swapped in before the game starts, so that the step meets the test's line from its first
  // customer on.
  spawner->reception_checkin = InterfaceRef<IReception>(line);
  gameStart->Invoke();
  EXPECT_EQ(Active("Paying"), 1);
  line->room = false;
  // In the test above all three customers had come within 1.55 s, so after 3 s only the full line
  // can be holding the other two back.
  RunFor(3.0);
  EXPECT_EQ(Active("Paying"), 1) << "nobody more while the line is full";
  EXPECT_EQ(order, (Strings{"start"}));
  line->room = true;
  // The step picks up where it waited: two more customers come and it completes within this time.
  RunFor(1.5);
  EXPECT_EQ(Active("Paying"), 3);
  EXPECT_EQ(order, (Strings{"start", "complete"}));
}

TEST_F(StepKindsTest, APileIsOffUntilItsStepAndCountsEveryTaker) {
  ItemType& gauze = MakeKind("Gauze");
  Behaviour_CheckOut& eater = CheckOutTemplate("Eater");
  ItemHoarder* pile = nullptr;
  auto& step = static_cast<Hoarder_Tutorial&>(Run([&](Scene&) -> TutorialStep& {
    pile = &Pile("TruckPile", gauze, 8, {3, 0, 3});
    AddTrigger(*pile);
    auto& h = Node("PickStep").AddComponent<Hoarder_Tutorial>();
    h.target = Ref<ItemHoarder>(pile);
    // With this set the step starts only once the pile holds requiredCount items. The same 4 is
    // then the number of items to be taken.
    h.waitForFill = true;
    h.requiredCount = 4;
    return h;
  }, false));
  Collider& volume = *pile->GetComponent<Collider>();
  EXPECT_FALSE(volume.enabled()) << "off from the first frame";
  BehaviourManager* inside = eater.GetComponent<BehaviourManager>()->Create({0, 0, 0}, nullptr, nullptr);
  // This customer was made directly and not by the spawner, so it is entered by hand in the list
  // of customers inside. That has to happen before targeting, when the eating rate is changed.
  spawner->currentCustomers.push_back(Ref<BehaviourManager>(inside));
  gameStart->Invoke();
  EXPECT_FLOAT_EQ(inside->GetComponent<Behaviour_Eat>()->EatRateMult, 0.5f) << "customers inside eat fast";
  // 3 of 4 items leave the pile off; the next one reaches 4, which starts the step and turns the
  // volume on together.
  Stock(*pile, 3);
  EXPECT_TRUE(order.empty());
  EXPECT_FALSE(volume.enabled());
  Stock(*pile, 1);
  EXPECT_EQ(order, (Strings{"start"}));
  EXPECT_TRUE(volume.enabled());
  // The event name is built from the direction and the item kind, so the test sets neither.
  EXPECT_EQ(step.EventName(), "Pick_Gauze");
  for (int i = 0; i < 4; ++i) TakeOne(*pile);
  EXPECT_EQ(order, (Strings{"start", "progress", "progress", "progress", "progress", "complete"}));
  EXPECT_EQ(step.GetProgress(), Progress(4, 4));
}

TEST_F(StepKindsTest, ADropStepCountsItemsAcceptedWithAFlight) {
  ItemType& bandage = MakeKind("Bandage");
  ItemHoarder* shelf = nullptr;
  auto& step = static_cast<Hoarder_Tutorial&>(Run([&](Scene&) -> TutorialStep& {
    shelf = &Pile("Shelf", bandage, 8, {3, 0, 3});
    auto& h = Node("DropStep").AddComponent<Hoarder_Tutorial>();
    h.target = Ref<ItemHoarder>(shelf);
    // Turns the step around: it counts items put in, and without waitForFill it starts at
    // targeting.
    h.pick = false;
    h.requiredCount = 2;
    return h;
  }));
  EXPECT_EQ(order, (Strings{"start"}));
  EXPECT_EQ(step.EventName(), "Drop_Bandage");
  Stock(*shelf, 1);  // placed without a flight: not counted
  EXPECT_EQ(step.GetProgress(), Progress(0, 2));
  // The second argument asks for the flight. An item counts when it is accepted, with no time run
  // for the flight to end. The shelf then holds three items, of which two count.
  ASSERT_TRUE(shelf->AddItem(Visual(bandage), true));
  ASSERT_TRUE(shelf->AddItem(Visual(bandage), true));
  EXPECT_EQ(order, (Strings{"start", "progress", "progress", "complete"}));
}

// Materials and products are counted apart, each up to requiredCount. Materials decide only when
// the guide line goes; progress and completion come from products.
TEST_F(StepKindsTest, CookHidesTheLineOnceTheMaterialIsInAndEndsAtTheProducts) {
  ItemType& gauze = MakeKind("Gauze");
  ItemType& bandage = MakeKind("Bandage");
  Factory* factory = nullptr;
  auto& step = static_cast<CookTutorial&>(Run([&](Scene&) -> TutorialStep& {
    factory = &Node("BandageTable").AddComponent<Factory>();
    factory->material_hoarder = Ref<ItemHoarder>(&Pile("Material", gauze, 8, {1, 0, 0}));
    factory->product_hoarder = Ref<ItemHoarder>(&Pile("Product", bandage, 8, {2, 0, 0}));
    auto& c = Node("CookStep").AddComponent<CookTutorial>();
    c.targetFactory = Ref<Factory>(factory);
    c.requiredCount = 3;
    return c;
  }));
  EXPECT_EQ(step.EventName(), "CookBandage");
  EXPECT_TRUE(LineShown());
  EXPECT_FALSE(ArrowShown()) << "a line step";
  // The events are raised directly, so no item is moved and no production time is needed. Two of
  // three materials keep the line up.
  for (int i = 0; i < 2; ++i) factory->Material()->ItemAddEvent.Invoke();
  EXPECT_TRUE(LineShown());
  factory->Material()->ItemAddEvent.Invoke();
  EXPECT_FALSE(LineShown()) << "the third material is in";
  for (int i = 0; i < 3; ++i) factory->ItemProduceEvent.Invoke();
  EXPECT_EQ(order, (Strings{"start", "progress", "progress", "progress", "complete"}));
}

TEST_F(StepKindsTest, TrashCountsTheCansDispenseEvents) {
  ItemType& trash = MakeKind("Trash");
  TrashCan* can = nullptr;
  auto& step = static_cast<DispenceTrash_Tutorial&>(Run([&](Scene&) -> TutorialStep& {
    GameObject& node = Node("TrashCan", {2, 0, 2});
    can = &node.AddComponent<TrashCan>();
    can->recycleTypes = {&trash};
    can->collectPoint = Ref<Transform>(&node.transform());
    can->workerStandPos = {0, 0, -1};
    auto& d = Node("TrashStep").AddComponent<DispenceTrash_Tutorial>();
    d.target = Ref<TrashCan>(can);
    d.Count = 2;
    return d;
  }));
  // The stand position is an offset from the can: (2, 0, 2) plus (0, 0, -1) gives (2, 0, 1).
  ExpectNear(step.BasePoint(), {2, 0, 1});
  can->TrashDispenceEvent.Invoke();
  can->TrashDispenceEvent.Invoke();
  EXPECT_EQ(order, (Strings{"start", "progress", "progress", "complete"}));
}

// A block step asks nothing of the player: it starts and completes inside its targeting, without
// progress. The truck is locked after the first frame, before the game has started.
TEST_F(StepKindsTest, TheTruckStaysAwayUntilItsBlock) {
  ItemType& gauze = MakeKind("Gauze");
  HoarderTruckFill* truck = nullptr;
  Run([&](Scene&) -> TutorialStep& {
    GameObject& fill = Node("Truck");
    Pile("TruckPile", gauze, 8, {}, &fill);
    truck = &fill.AddComponent<HoarderTruckFill>();
    auto& b = Node("TruckBlock").AddComponent<SausageBlock>();
    b.target = Ref<HoarderTruckFill>(truck);
    return b;
  }, false);
  EXPECT_TRUE(truck->locked());
  gameStart->Invoke();
  EXPECT_FALSE(truck->locked());
  EXPECT_EQ(order, (Strings{"start", "complete"}));
}

TEST_F(StepKindsTest, SpawnBlocksHoldTheirSwitchOffUntilReached) {
  ScriptableBool& trashAllowed = AddAsset<ScriptableBool>("TrashSpawnAllowed");
  ScriptableBool& customersAllowed = AddAsset<ScriptableBool>("CustomerSpawnAllowed");
  // Both switches begin on, so finding them off after one frame shows that the blocks turned them
  // off.
  trashAllowed.SetInitialValue(true);
  customersAllowed.SetInitialValue(true);
  TrashSpawnBlock* trashBlock = nullptr;
  TutorialCustomerBlock* customerBlock = nullptr;
  Build([&](Scene& s) {
    trashBlock = &Node("TrashBlock").AddComponent<TrashSpawnBlock>();
    trashBlock->canSpawn = &trashAllowed;
    customerBlock = &Node("CustomerBlock").AddComponent<TutorialCustomerBlock>();
    customerBlock->spawnCustomer = &customersAllowed;
    manager = &AddManager(s, {trashBlock, customerBlock});
  });
  Frames(1);
  EXPECT_FALSE(trashAllowed.Value());
  EXPECT_FALSE(customersAllowed.Value());
  gameStart->Invoke();
  EXPECT_TRUE(trashAllowed.Value());
  // Reaching the first block releases its own switch; the second block holds on until the manager
  // gets to it after the 0.5 s delay.
  EXPECT_FALSE(customersAllowed.Value());
  RunFor(0.6);
  EXPECT_TRUE(customersAllowed.Value());
  EXPECT_EQ(analytics.events, (Strings{"TutorialStep:1_enable trash", "TutorialStep:2_CustomerBlock"}));
}

// A block already passed will not be targeted again, so it cannot wait for that to release its
// switch. Either saved value, the step count or the done flag, has to be enough, and gameStart is
// never invoked here.
TEST_F(StepKindsTest, SpawnBlocksDoneAtAnEarlierLaunchReleaseAtTheFirstFrame) {
  struct Case {
    const char* what;
    int savedSteps;
    int doneFlag;
  };
  for (const Case& k : {Case{"step saved as done", 1, 0}, Case{"tutorial done", 0, 1}}) {
    SCOPED_TRACE(k.what);
    // The previous case's manager and block must be gone before the next scene is built.
    engine.scene().Clear();
    // Each case has a switch under its own name, so a true value cannot be left over from the case
    // before.
    ScriptableBool& allowed = AddAsset<ScriptableBool>(std::string("TrashSpawnAllowed") + k.what);
    allowed.SetInitialValue(false);  // as authored: no packs before the step
    Prefs::SetInt("World_1StepKey", k.savedSteps);
    Prefs::SetInt("World_1TutorialKey", k.doneFlag);
    Build([&](Scene& s) {
      auto& block = Node("TrashBlock").AddComponent<TrashSpawnBlock>();
      block.canSpawn = &allowed;
      // The second step keeps the cases apart: with one step saved the block is done but the
      // tutorial is not.
      manager = &AddManager(s, {&block, &AddStep(s, "Later")});
    });
    Frames(1);
    EXPECT_TRUE(allowed.Value());
  }
}

// The switch is an asset and outlives the scene. If the block were destroyed without releasing it,
// spawning would stay off in whatever scene comes next.
TEST_F(StepKindsTest, ASpawnBlockGoingWithItsSceneReleasesItsSwitch) {
  ScriptableBool& allowed = AddAsset<ScriptableBool>("CustomerSpawnAllowed");
  Build([&](Scene& s) {
    auto& block = Node("CustomerBlock").AddComponent<TutorialCustomerBlock>();
    block.spawnCustomer = &allowed;
    manager = &AddManager(s, {&block});
  });
  Frames(1);
  EXPECT_FALSE(allowed.Value());
  engine.scene().Clear();
  EXPECT_TRUE(allowed.Value());
}

// The shop: its open button, its close button with a hint, and two upgrades bought with
// cash (30, then 60).
class ShopStepTest : public StepKindsTest {
 protected:
  // Fills the members that CapStep and BuyStep read, so it has to run before either of them.
  void Shop(Scene& /*scene*/) {
    openButton = &Node("ShopOpen").AddComponent<ShopOpenButton>();
    hint = &Node("OpenHint");
    openButton->tutorialObjects = {Ref<GameObject>(hint)};
    close = &Node("Close").AddComponent<Button>();
    closeHint = &Node("CloseHint");
    hand = &Node("Hand");
    capacity = Upgrade("PlayerCarry");
    speed = Upgrade("PlayerSpeed");
  }
  ShopButton_Intsetter* Upgrade(const std::string& name) {
    auto& b = Node(name).AddComponent<ShopButton_Intsetter>();
    // The name is also the key under which the level is saved: setting the pref "PlayerCarry" sets
    // this upgrade's level.
    b.Name = name;
    b.values = {1, 2, 3};
    // Costs run in step with `values`: entry 0 is the starting level and costs nothing, the
    // purchase to level 1 costs 30, and the one to level 2 costs 60. Level 2 is the last.
    b.Costs = {0, 30, 60};
    b.currency = currency;
    b.cashType = cashKind;
    // One target per upgrade, so buying one does not change the value of the other.
    b.target_int = &AddAsset<ScriptableInt>(name + "Value");
    return &b;
  }
  ShopButton_Tutorial& CapStep() {
    auto& t = Node("ShopStep").AddComponent<ShopButton_Tutorial>();
    t.targetButton = Ref<ShopOpenButton>(openButton);
    t.targetUpgrade = Ref<ShopButton>(capacity);
    t.HandTutorial = Ref<GameObject>(hand);
    t.closeBtn = Ref<Button>(close);
    t.closeBtn_tutorial = Ref<GameObject>(closeHint);
    return t;
  }
  // Unlike CapStep this one has no open button or hand. It points at the upgrade itself and ends
  // when the shop is closed after the purchase.
  ShopButtonBuy& BuyStep() {
    auto& t = Node("BuyStep").AddComponent<ShopButtonBuy>();
    t.targetButton = Ref<ShopButton>(speed);
    t.tutorialObject = Ref<GameObject>(&Node("SpeedHint"));
    t.closeBtn = Ref<Button>(close);
    return t;
  }
  template <class F>
  TutorialStep& RunShop(F&& step, bool start = true) {
    // `step` runs inside Build after the shop exists, so the pointers it copies into the step are
    // already set.
    return Run([&](Scene& s) -> TutorialStep& {
      Shop(s);
      return step();
    }, start);
  }
  // Called after the first frame and before gameStart, so the upgrades know their saved levels
  // when the step is targeted.
  void InitShop() {
    capacity->Init();
    speed->Init();
  }
  bool CloseShown() const { return close->gameObject().activeSelf(); }

  ShopOpenButton* openButton = nullptr;
  GameObject* hint = nullptr;
  Button* close = nullptr;
  GameObject* closeHint = nullptr;
  GameObject* hand = nullptr;
  ShopButton_Intsetter* capacity = nullptr;
  ShopButton_Intsetter* speed = nullptr;
};

TEST_F(ShopStepTest, TheShopButtonAppearsWithItsStepAndThePurchaseFreesTheCloseButton) {
  RunShop([&]() -> TutorialStep& { return CapStep(); }, false);
  InitShop();
  EXPECT_FALSE(openButton->gameObject().activeSelf()) << "hidden until the step";
  gameStart->Invoke();
  // The button appears about 1 s after targeting; checks at 0.95 s and 1.05 s bracket that moment.
  RunFor(0.95);
  EXPECT_FALSE(openButton->gameObject().activeSelf());
  RunFor(0.1);
  EXPECT_TRUE(openButton->gameObject().activeSelf());
  EXPECT_TRUE(hint->activeSelf());
  EXPECT_TRUE(hand->activeSelf());
  EXPECT_EQ(order, (Strings{"start"}));
  EXPECT_TRUE(CloseShown()) << "the player cannot pay: never kept inside the shop";
  // Exactly the price of the first level. The close button goes as soon as the money arrives, with
  // no frame run.
  GiveMoney(30);
  EXPECT_FALSE(CloseShown()) << "payable: the lesson is finished first";
  capacity->Buybtn_Click();
  EXPECT_EQ(order, (Strings{"start", "progress", "complete"}));
  EXPECT_TRUE(CloseShown());
  EXPECT_TRUE(closeHint->activeSelf());
  EXPECT_FALSE(hint->activeSelf());
  EXPECT_FALSE(hand->activeSelf());
  close->Click();
  EXPECT_FALSE(closeHint->activeSelf());
  // 60 is the price of the next level, so the upgrade is payable again. A step still listening to
  // money would hide the button here.
  GiveMoney(60);
  EXPECT_TRUE(CloseShown()) << "the step is over: money no longer hides the close button";
}

TEST_F(ShopStepTest, AShopStepWithTheUpgradeMaxedCompletesAtOnce) {
  // Level 2 is the last of three values, so there is nothing left to buy. Without completing by
  // itself the step would wait for a purchase that cannot happen.
  Prefs::SetInt("PlayerCarry", 2);
  RunShop([&]() -> TutorialStep& { return CapStep(); }, false);
  InitShop();
  gameStart->Invoke();
  // Just past the delay of about 1 s after which the shop button appears.
  RunFor(1.1);
  EXPECT_EQ(order, (Strings{"start", "progress", "complete"}));
  EXPECT_TRUE(CloseShown());
}

TEST_F(ShopStepTest, BuyThenCloseNeverHidesTheCloseButtonBeforeItsStep) {
  // The upgrade is payable from the beginning, so only the step not having been reached keeps the
  // close button visible before gameStart.
  GiveMoney(100);
  RunShop([&]() -> TutorialStep& { return BuyStep(); }, false);
  InitShop();
  EXPECT_TRUE(CloseShown()) << "prepared: the close button stays";
  gameStart->Invoke();
  EXPECT_FALSE(CloseShown());
  // Click reaches the button although it is hidden. Closing before the purchase must not count
  // towards the step.
  close->Click();
  EXPECT_EQ(order, (Strings{"start"}));
  speed->Buybtn_Click();
  // 100 - 30 leaves 70, enough for the next level at 60, yet the close button stays: after one
  // purchase the step no longer holds the player.
  EXPECT_TRUE(CloseShown());
  EXPECT_EQ(order, (Strings{"start"})) << "bought: now the shop must be closed";
  close->Click();
  EXPECT_EQ(order, (Strings{"start", "complete"}));
  EXPECT_EQ(analytics.events, (Strings{"TutorialStep:1_Buy upgrade"}));
}

}  // namespace
}  // namespace clinic::test
