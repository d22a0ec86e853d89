/*
 * Checks shared assets that carry values, events and scene nodes between objects, together with
 * the components that listen to them or publish into them. A test makes an asset, subscribes a
 * recorder or component, assigns or raises, and compares the calls received with the expected
 * sequence. Components that subscribe by themselves are added inside Build, where their target is
 * filled in before they start listening. The assets outlive the scene objects, so several tests
 * destroy an object and then check that its subscription has gone as well.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/BoolDeactivator.h"
#include "core/CoreFixture.h"
#include "core/EventReciever.h"
#include "core/LevelLoad.h"
#include "core/ScriptTransformSet.h"
#include "core/ScriptableBool.h"
#include "core/ScriptableEvent.h"
#include "core/ScriptableInt.h"
#include "core/ScriptableProperty.h"
#include "core/ScriptableTransform.h"
#include "core/ScriptableTransformList.h"

namespace clinic {
namespace {

using test::CoreFixture;
using test::ExpectNear;
using test::Recorder;

// Counts the calls an authored call list makes to it.
class HitCounter : public ComponentOf<HitCounter> {
 public:
  int hits = 0;
  void Hit() { ++hits; }
  // Ties the text "Hit" to the method. An authored call list refers to methods by such a name, so
  // the text here must match the one passed to calls.Add.
  static void DeclareMethods(MethodTable& m) { m.Add<&HitCounter::Hit>("Hit"); }
};

// A component that follows a property through AddForUpdate.
class Follower : public ComponentOf<Follower> {
 public:
  // Values in order of arrival, so a test can tell a missed call from a repeated or late one.
  std::vector<int> seen;
  void OnChange(int value) { seen.push_back(value); }
};

using ScriptableTest = CoreFixture;

TEST_F(ScriptableTest, EveryAssignmentNotifiesEvenWithTheSameValue) {
  auto& level = AddAsset<ScriptableInt>("PlayerLevel");
  level.SetInitialValue(3);
  // Subscribed after the initial value is set, so the recorder holds only what the SetValue calls
  // below send.
  Recorder<int> seen(level.ValueChangeEvent);

  level.SetValue(3);
  level.SetValue(3);
  level.SetValue(4);

  // The first call assigns the 3 that is already held and is still reported. Listeners must expect
  // calls that bring no change.
  EXPECT_EQ(seen.calls, (std::vector<std::tuple<int>>{{3}, {3}, {4}}));
  const int plain = level;  // a shared value stands in for a plain one
  EXPECT_EQ(plain, 4);
  EXPECT_EQ(level.Value(), 4);
}

TEST_F(ScriptableTest, SharedIntLoadTakesTheStoredValueOrTheDefault) {
  struct Case {
    const char* what;
    // An optional keeps "no entry" apart from a stored 0, which is a valid value and must not be
    // replaced by the default.
    std::optional<int> stored;
    int expected;
  };
  const Case cases[] = {
      {"no entry", std::nullopt, 7},
      {"stored 0", 0, 0},
      {"stored 12", 12, 12},
      {"stored negative (damaged)", -4, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one key, so without this the entry of one case would still be there for the
    // next.
    store().DeleteAll();
    if (c.stored) store().SetInt("CustomerLevel", *c.stored);
    auto& level = AddAsset<ScriptableInt>(c.what);
    level.saveKey = "CustomerLevel";
    level.defaultValue = 7;
    // 99 is neither stored nor the default, so a Load that left the old value in place would be
    // noticed. A stored -4 is rejected and gives 7.
    level.SetInitialValue(99);

    level.Load();

    EXPECT_EQ(level.Value(), c.expected);
  }
}

TEST_F(ScriptableTest, SharedIntLoadDropsEarlierListenersWithoutNotifying) {
  store().SetInt("PlayerLevel", 5);
  auto& level = AddAsset<ScriptableInt>("PlayerLevel");
  level.saveKey = "PlayerLevel";
  Recorder<int> stale(level.ValueChangeEvent);

  // Load replaces the value and clears the listeners. Users must load first and subscribe
  // afterwards, or they stop hearing about changes.
  level.Load();
  EXPECT_EQ(stale.count(), 0u);  // loading is silent
  EXPECT_FALSE(level.ValueChangeEvent.HasListeners());

  Recorder<int> fresh(level.ValueChangeEvent);
  level.SetValue(6);
  EXPECT_EQ(stale.count(), 0u);
  EXPECT_EQ(fresh.count(), 1u);
}

TEST_F(ScriptableTest, SharedIntSavesUnderItsOwnKeyWithoutAWorldPrefix) {
  // An active world key is set first, so a save that put the world's name in front of the key
  // would show in the entries below.
  LevelLoad::WorldKey = LevelLoad::WorldName(3);
  auto& level = AddAsset<ScriptableInt>("LobbyDecorLevel");
  level.saveKey = "LobbyDecorLevel";
  level.SetValue(9);

  level.Save();

  const auto entries = store().Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].key, "LobbyDecorLevel");
  EXPECT_EQ(store().GetInt("LobbyDecorLevel", -1), 9);

  auto& again = AddAsset<ScriptableInt>("LobbyDecorLevelAgain");
  again.saveKey = "LobbyDecorLevel";
  // The default differs from the saved 9, so reading 9 proves that the second asset took the value
  // from the store through the shared key.
  again.defaultValue = 1;
  again.Load();
  EXPECT_EQ(again.Value(), 9);
}

TEST_F(ScriptableTest, ForcedBoolChangesSilently) {
  auto& open = AddAsset<ScriptableBool>("ShopOpen");
  Recorder<bool> seen(open.ValueChangeEvent);

  // Writes the value but skips the event, so listeners keep their old picture until the next
  // SetValue.
  open.ForceValue(true);
  EXPECT_TRUE(open.Value());
  EXPECT_EQ(seen.count(), 0u);

  open.SetValue(false);
  EXPECT_EQ(seen.count(), 1u);
}

TEST_F(ScriptableTest, ConstantPropertyIgnoresEverySharedValue) {
  auto& shared = AddAsset<ScriptableInt>("Capacity");
  shared.SetInitialValue(9);
  // Even with a shared value filled in, a constant property reads its constant.
  ScriptableProperty<int> capacity{false, 5, &shared};
  Follower& follower = engine.scene().CreateObject("follower").AddComponent<Follower>();

  capacity.AddForUpdate(follower, &Follower::OnChange);
  // A constant property does not subscribe at all, so the follower is not called when the shared
  // value goes from 9 to 11.
  EXPECT_EQ(shared.ValueChangeEvent.ListenerCount(), 0u);
  shared.SetValue(11);

  EXPECT_EQ(capacity.Value(), 5);
  EXPECT_EQ(static_cast<int>(capacity), 5);
  EXPECT_TRUE(follower.seen.empty());
}

TEST_F(ScriptableTest, SharedPropertyReadsAndFollowsItsSharedValue) {
  auto& shared = AddAsset<ScriptableInt>("Capacity");
  shared.SetInitialValue(9);
  const auto capacity = ScriptableProperty<int>::Shared(shared);
  Follower& follower = engine.scene().CreateObject("follower").AddComponent<Follower>();
  Follower& other = engine.scene().CreateObject("other").AddComponent<Follower>();
  EXPECT_EQ(capacity.Value(), 9);

  capacity.AddForUpdate(follower, &Follower::OnChange);
  capacity.AddForUpdate(other, &Follower::OnChange);
  shared.SetValue(11);
  EXPECT_EQ(capacity.Value(), 11);
  // Subscribing does not replay the current value: the 9 held at that time is missing, and only
  // the later assignment arrives.
  EXPECT_EQ(follower.seen, std::vector<int>{11});

  // The follower goes: only its own subscription leaves the shared value.
  engine.scene().DestroyImmediate(follower.gameObject());
  shared.SetValue(12);
  EXPECT_EQ(capacity.Value(), 12);
  // The subscription is bound to the component's life. After the follower is destroyed one
  // listener is left, and 12 reaches only the other.
  EXPECT_EQ(shared.ValueChangeEvent.ListenerCount(), 1u);
  EXPECT_EQ(other.seen, (std::vector<int>{11, 12}));
}

TEST_F(ScriptableTest, SharedEventCallsListenersInOrderOfSubscription) {
  auto& ev = AddAsset<ScriptableEvent>("CustomerServed");
  // Raising an event without listeners must be harmless, and the raise is not kept for those who
  // subscribe later.
  ev.Invoke();  // nobody listens yet
  std::vector<int> order;
  ev.Event.Add([&] { order.push_back(1); });
  ev.Event.Add([&] { order.push_back(2); });
  ev.Event.Add([&] { order.push_back(3); });

  ev.Invoke();

  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(ScriptableTest, SharedNodePositionIsItsCurrentWorldPositionPlusOffset) {
  auto& player = AddAsset<ScriptableTransform>("Player");
  player.offset = {0.0f, 1.5f, 0.0f};
  EXPECT_EQ(player.transform(), nullptr);
  // The offset counts only while a node is published. Otherwise the result would be (0, 1.5, 0)
  // and not zero.
  ExpectNear(player.position(), glm::vec3(0.0f), "nothing published: no offset either");

  GameObject& rig = engine.scene().CreateObject("Rig");
  rig.transform().SetPosition({10.0f, 0.0f, 0.0f});
  GameObject& body = engine.scene().CreateObject("Body", &rig.transform());
  body.transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
  player.SetTransform(&body.transform());
  // Parent, local position and offset add up: 10 + 1 = 11, 0 + 2 + 1.5 = 3.5, 0 + 3 = 3.
  ExpectNear(player.position(), {11.0f, 3.5f, 3.0f}, "published");

  // Moves the parent without touching the asset. The position is worked out when it is read, so x
  // follows to 21 with no new assignment.
  rig.transform().SetPosition({20.0f, 0.0f, 0.0f});
  ExpectNear(player.position(), {21.0f, 3.5f, 3.0f}, "after the node moved");

  engine.scene().DestroyImmediate(body);
  // A destroyed node reads as null, so the asset does not hand out a pointer to a dead object.
  EXPECT_EQ(player.transform(), nullptr);
  ExpectNear(player.position(), glm::vec3(0.0f), "node destroyed");
}

TEST_F(ScriptableTest, SharedNodeNotifiesOnEveryAssignment) {
  auto& anchor = AddAsset<ScriptableTransform>("CounterAnchor");
  Recorder<Transform*> seen(anchor.ValueChangeEvent);
  Transform& node = engine.scene().CreateObject("Counter").transform();

  anchor.SetTransform(&node);
  anchor.SetTransform(&node);
  // Clearing the node is an assignment like the others, so listeners must be ready to receive
  // null.
  anchor.SetTransform(nullptr);

  EXPECT_EQ(seen.calls, (std::vector<std::tuple<Transform*>>{{&node}, {&node}, {nullptr}}));
}

TEST_F(ScriptableTest, NodeListKeepsDuplicatesAndRemovesOneOccurrenceAtATime) {
  auto& queue = AddAsset<ScriptableTransformList>("Queue");
  Recorder<Transform*> added(queue.OnValueAdd);
  Recorder<Transform*> removed(queue.OnValueRemoved);
  Transform& a = engine.scene().CreateObject("A").transform();
  Transform& b = engine.scene().CreateObject("B").transform();
  Transform& stranger = engine.scene().CreateObject("C").transform();
  // Flattens the stored references into plain pointers, in list order, so the whole list can be
  // compared at once.
  auto values = [&] {
    std::vector<Transform*> out;
    for (const auto& r : queue.Values) out.push_back(r.get());
    return out;
  };

  queue.Add(&a);
  queue.Add(&b);
  queue.Add(&a);
  EXPECT_EQ(values(), (std::vector<Transform*>{&a, &b, &a}));
  EXPECT_EQ(added.calls, (std::vector<std::tuple<Transform*>>{{&a}, {&b}, {&a}}));

  queue.Remove(&a);
  // The first occurrence goes: {a, b, a} becomes {b, a}. Taking the last one would leave {a, b}.
  EXPECT_EQ(values(), (std::vector<Transform*>{&b, &a}));
  EXPECT_EQ(removed.calls, (std::vector<std::tuple<Transform*>>{{&a}}));

  queue.Remove(&stranger);
  EXPECT_EQ(values(), (std::vector<Transform*>{&b, &a}));
  // Removing a node that is not in the list changes nothing and raises no event.
  EXPECT_EQ(removed.count(), 1u);

  queue.Remove(&a);
  queue.Remove(&a);
  EXPECT_EQ(values(), std::vector<Transform*>{&b});
  // The second of these two removals finds no a any more, so the count rises from 1 to 2 and not
  // to 3.
  EXPECT_EQ(removed.count(), 2u);
}

TEST_F(ScriptableTest, ReceiverRunsItsCallsOnTheFirstRaiseAfterItsCreationOnly) {
  auto& served = AddAsset<ScriptableEvent>("FirstCustomerServed");
  HitCounter* counter = nullptr;
  // Uses counter by reference, so the first Build has to create the counter before it calls this.
  auto addReceiver = [&](Scene& scene) -> GameObject& {
    GameObject& o = scene.CreateObject("Tutorial step");
    auto& receiver = o.AddComponent<EventReciever>();
    receiver.targetEvent = &served;
    receiver.calls.Add(*counter, "Hit");
    return o;
  };
  Build([&](Scene& scene) {
    counter = &scene.CreateObject("Counter").AddComponent<HitCounter>();
    addReceiver(scene);
  });
  EXPECT_EQ(served.Event.ListenerCount(), 1u);

  served.Invoke();
  served.Invoke();
  // The receiver unsubscribes on the first raise, so the second raise adds no hit and the event
  // has no listener left.
  EXPECT_EQ(counter->hits, 1);
  EXPECT_FALSE(served.Event.HasListeners());

  // A receiver made later waits for the next raise, and again only once.
  Build([&](Scene& scene) { addReceiver(scene); });
  served.Invoke();
  served.Invoke();
  // Only the new receiver answers, and only once. The first one is spent, otherwise the count
  // would be higher than 2.
  EXPECT_EQ(counter->hits, 2);

  // A receiver destroyed before any raise leaves nothing behind.
  GameObject* gone = nullptr;
  Build([&](Scene& scene) { gone = &addReceiver(scene); });
  engine.scene().Destroy(*gone);
  // Destroy is followed by a frame so that the object is gone before its subscription is checked.
  Frames(1);
  EXPECT_FALSE(served.Event.HasListeners());
  served.Invoke();
  EXPECT_EQ(counter->hits, 2);
}

TEST_F(ScriptableTest, BoolDeactivatorShowsItsObjectWhenTheBoolDiffersFromReverse) {
  struct Case {
    bool reverse;
    bool defaultActive;
  };
  // Until the first notification the object shows defaultActive. After that it is active when the
  // value differs from reverse, so with reverse true it is shown for false and hidden for true.
  const Case cases[] = {{false, true}, {false, false}, {true, true}, {true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "reverse " << c.reverse << ", defaultActive " << c.defaultActive);
    auto& unlocked = AddAsset<ScriptableBool>("Unlocked");
    GameObject* object = nullptr;
    Build([&](Scene& scene) {
      object = &scene.CreateObject("Door");
      auto& deactivator = object->AddComponent<BoolDeactivator>();
      deactivator.reverse = c.reverse;
      deactivator.defaultActive = c.defaultActive;
      deactivator.targetEvent = &unlocked;
    });
    EXPECT_EQ(object->activeSelf(), c.defaultActive);

    unlocked.SetValue(false);
    EXPECT_EQ(object->activeSelf(), c.reverse);
    unlocked.SetValue(true);
    EXPECT_EQ(object->activeSelf(), !c.reverse);
    unlocked.SetValue(false);  // still listening while hidden
    EXPECT_EQ(object->activeSelf(), c.reverse);

    engine.scene().DestroyImmediate(*object);
    // Listening has to survive hiding but not destruction. The assignment that follows would
    // otherwise call into a destroyed component.
    EXPECT_FALSE(unlocked.ValueChangeEvent.HasListeners());
    unlocked.SetValue(true);
  }
}

TEST_F(ScriptableTest, TransformSetPublishesItsNodeWhileItExists) {
  auto& camera = AddAsset<ScriptableTransform>("CameraBase");
  Recorder<Transform*> seen(camera.ValueChangeEvent);
  GameObject* rig = nullptr;
  Build([&](Scene& scene) {
    rig = &scene.CreateObject("Camera rig");
    rig->transform().SetPosition({4.0f, 5.0f, 6.0f});
    // The target is set during the build, and by the end of the build the node is already
    // published.
    rig->AddComponent<ScriptTransformSet>().target = &camera;
  });
  Transform* node = &rig->transform();
  EXPECT_EQ(camera.transform(), node);
  ExpectNear(camera.position(), {4.0f, 5.0f, 6.0f});

  engine.scene().Destroy(*rig);
  Frames(1);

  EXPECT_EQ(camera.transform(), nullptr);
  // Exactly two notifications, one for publishing and one for clearing, so listeners also learn
  // that the node has gone.
  EXPECT_EQ(seen.calls, (std::vector<std::tuple<Transform*>>{{node}, {nullptr}}));
}

}  // namespace
}  // namespace clinic
