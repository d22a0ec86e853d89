#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/base/Event.h"
#include "platform/base/Subscription.h"

namespace clinic::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A process-wide event, as the save event or the panel events are: it outlives scenes.
Event<int>& ProcessEvent() {
  static Event<int> event;
  return event;
}

// Listens with a method; owns an event of its own others can listen to.
class Ear : public ComponentOf<Ear> {
 public:
  Event<int> shout;
  std::function<void(Ear&)> onHear;

  void Hear(int v) {
    Log(gameObject().name() + ".Hear" + std::to_string(v));
    if (onHear) onHear(*this);
  }
};

TEST(SubscriptionTest, DroppingRemovesTheListenerAndACopyIsEmpty) {
  Event<int> e;
  std::vector<int> got;
  Subscription s = e.Subscribe([&](int v) { got.push_back(v); });
  EXPECT_TRUE(s.active());
  const Subscription copy = s;  // NOLINT: the copy is the point
  EXPECT_FALSE(copy.active());
  Subscription moved = std::move(s);
  EXPECT_FALSE(s.active());
  EXPECT_TRUE(moved.active());
  e.Invoke(1);
  { Subscription dropped = std::move(moved); }
  e.Invoke(2);
  EXPECT_THAT(got, ElementsAre(1));
  EXPECT_EQ(e.ListenerCount(), 0u);

  // Assigning a copy empties the target too: it does not take the other's listener.
  Subscription a = e.Subscribe([&](int v) { got.push_back(10 + v); });
  Subscription b = e.Subscribe([&](int v) { got.push_back(20 + v); });
  a = b;
  EXPECT_FALSE(a.active());
  EXPECT_TRUE(b.active());
  got.clear();
  e.Invoke(3);
  EXPECT_THAT(got, ElementsAre(23));
}

TEST(SubscriptionTest, OutlivesItsEvent) {
  Subscription s;
  {
    Event<int> e;
    s = e.Subscribe([](int) {});
    EXPECT_TRUE(s.active());
  }
  EXPECT_FALSE(s.active()) << "the event is gone";
  s.Reset();  // touches nothing (ASan watches)

  // A copied event starts with no listeners and a liveness of its own.
  auto original = std::make_unique<Event<int>>();
  int calls = 0;
  Subscription onOriginal = original->Subscribe([&](int) { ++calls; });
  Event<int> copy = *original;
  original.reset();
  EXPECT_FALSE(onOriginal.active());
  copy.Invoke(1);
  EXPECT_EQ(calls, 0);
}

class ListenTest : public EngineFixture {
 protected:
  void TearDown() override {
    ProcessEvent().Clear();
    EngineFixture::TearDown();
  }
  Ear& AddEar(const std::string& name) { return Create(name).AddComponent<Ear>(); }
};

TEST_F(ListenTest, ADestroyedListenerIsNeverCalledOnAProcessWideEvent) {
  struct Case {
    const char* what;
    bool immediate;
    bool lambda;
  };
  for (const Case c : {Case{"destroyed at the end of the frame", false, false},
                       Case{"destroyed at once", true, false},
                       Case{"a callable, destroyed at once", true, true}}) {
    SCOPED_TRACE(c.what);
    Ear& gone = AddEar("gone");
    Ear& kept = AddEar("kept");
    if (c.lambda) {
      gone.Listen(ProcessEvent(), [&gone](int v) { gone.Hear(v); });
    } else {
      gone.Listen(ProcessEvent(), &Ear::Hear);
    }
    kept.Listen(ProcessEvent(), &Ear::Hear);
    ProcessEvent().Invoke(1);
    if (c.immediate) {
      scene().DestroyImmediate(gone.gameObject());
    } else {
      scene().Destroy(gone.gameObject());
      Step();
    }
    ProcessEvent().Invoke(2);
    EXPECT_THAT(log.TakeExcept("Update"), ElementsAre("gone.Hear1", "kept.Hear1", "kept.Hear2"));
    EXPECT_EQ(ProcessEvent().ListenerCount(), 1u);
    scene().DestroyImmediate(kept.gameObject());
    EXPECT_EQ(ProcessEvent().ListenerCount(), 0u);
  }
}

TEST_F(ListenTest, TheProcessWideEventOutlivesTheScene) {
  AddEar("a").Listen(ProcessEvent(), &Ear::Hear);
  Create("b").AddComponent<Ear>().ListenWhileEnabled(ProcessEvent(), &Ear::Hear);
  EXPECT_EQ(ProcessEvent().ListenerCount(), 2u);
  scene().Clear(false);
  EXPECT_EQ(ProcessEvent().ListenerCount(), 0u) << "the scene drops its components' listeners";
  ProcessEvent().Invoke(1);
  EXPECT_THAT(log.Matching(".Hear"), IsEmpty());
}

TEST_F(ListenTest, ListenerDestroyedDuringAnInvocationIsNotCalledLater) {
  Ear& first = AddEar("first");
  Ear& second = AddEar("second");
  first.Listen(ProcessEvent(), &Ear::Hear);
  second.Listen(ProcessEvent(), &Ear::Hear);
  first.onHear = [&](Ear&) { scene().DestroyImmediate(second.gameObject()); };
  ProcessEvent().Invoke(1);
  EXPECT_THAT(log.Matching(".Hear"), ElementsAre("first.Hear1"));
}

TEST_F(ListenTest, AnEventWhoseOwnerGoesFirstIsLeftAlone) {
  // The listener on one object, the event on another; the event's owner goes first, then
  // the listener: dropping the subscription must not touch the destroyed event.
  for (const bool sameObject : {false, true}) {
    SCOPED_TRACE(sameObject ? "event and listener on one object" : "on two objects");
    Ear& owner = AddEar("owner");
    Ear& listener = sameObject ? owner.gameObject().AddComponent<Ear>() : AddEar("listener");
    listener.Listen(owner.shout, &Ear::Hear);
    listener.ListenWhileEnabled(owner.shout, [&listener](int v) { listener.Hear(100 + v); });
    owner.shout.Invoke(1);
    EXPECT_EQ(log.Matching(".Hear").size(), 2u);
    if (sameObject) {
      scene().DestroyImmediate(owner);  // only the component that owns the event
    } else {
      scene().DestroyImmediate(owner.gameObject());
    }
    listener.SetEnabled(false);  // drops the while-enabled subscription: its event is gone
    listener.SetEnabled(true);   // not made again on a destroyed event
    scene().DestroyImmediate(listener.gameObject());
    log.Clear();
  }
}

TEST_F(ListenTest, WhileEnabledListensOnlyWhileEnabledAndRejoinsAtTheEnd) {
  Ear& ear = AddEar("ear");
  Ear& other = AddEar("other");
  ear.ListenWhileEnabled(ProcessEvent(), &Ear::Hear);
  other.Listen(ProcessEvent(), &Ear::Hear);
  ProcessEvent().Invoke(1);
  ear.SetEnabled(false);
  ProcessEvent().Invoke(2);
  ear.SetEnabled(true);
  ProcessEvent().Invoke(3);
  ear.gameObject().SetActive(false);
  ProcessEvent().Invoke(4);
  ear.gameObject().SetActive(true);
  ProcessEvent().Invoke(5);
  EXPECT_THAT(log.Matching(".Hear"), ElementsAre("ear.Hear1", "other.Hear1", "other.Hear2", "other.Hear3",
                                                 "ear.Hear3", "other.Hear4", "other.Hear5", "ear.Hear5"));
  EXPECT_EQ(ProcessEvent().ListenerCount(), 2u) << "one subscription each, never piled up";

  // Asked for while disabled: listens from the next enable on.
  Ear& late = AddEar("late");
  late.SetEnabled(false);
  late.ListenWhileEnabled(ProcessEvent(), &Ear::Hear);
  ProcessEvent().Invoke(6);
  late.SetEnabled(true);
  ProcessEvent().Invoke(7);
  EXPECT_THAT(log.Matching("late.Hear"), ElementsAre("late.Hear7"));
}

TEST_F(ListenTest, AListenerDisabledDuringAnInvocationIsNotCalledLater) {
  Ear& first = AddEar("first");
  Ear& second = AddEar("second");
  first.Listen(ProcessEvent(), &Ear::Hear);
  second.ListenWhileEnabled(ProcessEvent(), &Ear::Hear);
  first.onHear = [&](Ear&) { second.SetEnabled(false); };
  ProcessEvent().Invoke(1);
  EXPECT_THAT(log.Matching(".Hear"), ElementsAre("first.Hear1"));
}

TEST_F(ListenTest, AnInstantiatedCopyDoesNotCarryItsTemplatesSubscriptions) {
  Ear& original = AddEar("original");
  original.Listen(ProcessEvent(), &Ear::Hear);
  original.ListenWhileEnabled(ProcessEvent(), &Ear::Hear);
  Ear& copy = scene().Instantiate(original);
  copy.gameObject().SetName("copy");
  copy.SetEnabled(false);
  copy.SetEnabled(true);  // nothing to make again: the copy asked for nothing
  ProcessEvent().Invoke(1);
  EXPECT_THAT(log.Matching(".Hear"), ElementsAre("original.Hear1", "original.Hear1"));
  EXPECT_EQ(ProcessEvent().ListenerCount(), 2u);

  // The copy's own listening is its own: destroying the original leaves it in place.
  copy.Listen(original.shout, &Ear::Hear);
  copy.Listen(ProcessEvent(), &Ear::Hear);
  scene().DestroyImmediate(original.gameObject());
  log.Clear();
  ProcessEvent().Invoke(2);
  EXPECT_THAT(log.Matching(".Hear"), ElementsAre("copy.Hear2"));
}

TEST_F(ListenTest, StoppingByIdDropsThatOneOnlyAndACopiedIdNamesNothingOfTheCopy) {
  Ear& ear = AddEar("ear");
  Component::ListenId first = ear.Listen(ProcessEvent(), &Ear::Hear);
  ear.Listen(ProcessEvent(), [&ear](int v) { ear.Hear(10 + v); });
  Component::ListenId copiedId = first;  // as a runtime field copied with its component
  Ear& copy = scene().Instantiate(ear);
  copy.gameObject().SetName("copy");
  copy.Listen(ProcessEvent(), &Ear::Hear);
  copy.StopListening(copiedId);  // the original's id: not one of the copy's
  EXPECT_FALSE(copiedId);
  ear.StopListening(first);
  EXPECT_FALSE(first);
  ear.StopListening(first);  // empty now: nothing
  ProcessEvent().Invoke(1);
  EXPECT_THAT(log.Matching(".Hear"), ElementsAre("ear.Hear11", "copy.Hear1"));
}

}  // namespace
}  // namespace clinic::test
