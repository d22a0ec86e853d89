/*
 * Checks delayed and repeating calls made by method name: the frame they run in, how cancelling
 * affects them, and what happens to a name that is not declared. A Caller keeps its calls in a
 * list with their frame numbers and also writes them to the fixture's log, so a test can compare
 * either one. The fixture notes the game time at every frame start, and expected frames are looked
 * up in those notes. Tests schedule between steps or from inside a callback, step past the due
 * time, then read what was recorded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/EngineFixture.h"
#include "platform/base/ContentError.h"
#include "platform/scene/CallList.h"
#include "platform/time/Time.h"

namespace clinic::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records each call made to it by name, with the frame and game time it ran at.
class Caller : public ComponentOf<Caller> {
 public:
  struct Call {
    std::string name;
    double time;
    uint64_t frame;
  };
  std::vector<Call> calls;

  void Ping() { Record("Ping"); }
  void Pong() { Record("Pong"); }
  // Schedules itself again with no delay from inside its own call, so it would loop forever within
  // one frame if new calls were eligible at once.
  void Again() {
    Record("Again");
    Invoke("Again", 0.0f);
  }
  void CancelPong() {
    Record("CancelPong");
    CancelInvoke("Pong");
  }
  void StopSelf() {
    Record("StopSelf");
    CancelInvoke("StopSelf");
  }
  // These strings are the names that Invoke, InvokeRepeating, CancelInvoke and IsInvoking accept
  // for this component. A name missing here is refused and reported, even if the method exists.
  static void DeclareMethods(MethodTable& m) {
    m.Add<&Caller::Ping>("Ping");
    m.Add<&Caller::Pong>("Pong");
    m.Add<&Caller::Again>("Again");
    m.Add<&Caller::CancelPong>("CancelPong");
    m.Add<&Caller::StopSelf>("StopSelf");
  }

  // Keeps the order in which the calls ran and returns an empty list for a name that was not
  // called, so the result's size doubles as a call count.
  std::vector<uint64_t> FramesOf(const std::string& name) const {
    std::vector<uint64_t> out;
    for (const Call& c : calls) {
      if (c.name == name) out.push_back(c.frame);
    }
    return out;
  }

 protected:
  // The log line is built before name is moved into the list; with the two statements swapped, the
  // log would read from a moved-from string.
  void Record(std::string name) {
    Log(gameObject().name() + "." + name);
    calls.push_back(Call{std::move(name), Time::timeAsDouble(), Time::frameCount()});
  }
};

// Finds its base class's methods too.
class LoudCaller : public ComponentOf<LoudCaller, Caller> {
 public:
  void Shout() { Record("Shout"); }
  // Lists only the method this class adds. Ping and the rest are still found because Caller is
  // named as the base in ComponentOf.
  static void DeclareMethods(MethodTable& m) { m.Add<&LoudCaller::Shout>("Shout"); }
};

// Keeps frameTimes in step with the engine's frame counter, so a frame number can be used directly
// as an index into it.
class InvokeTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    frameTimes.push_back(0.0);  // frame 0: before the first frame
    // Adds one entry per frame start. With the entry for frame 0 already in place, frame 1 lands
    // at index 1; without it, lookups in FirstFrameReaching would be off by one frame.
    engine().OnFrameStart.Add([this] { frameTimes.push_back(Time::timeAsDouble()); });
  }

  // The first frame after `scheduledIn` whose game time reaches `due`.
  uint64_t FirstFrameReaching(double due, uint64_t scheduledIn) const {
    // Starts one frame after scheduling, because even a call without delay waits for a later
    // frame. At 1/60 s per frame, a due time of 0.11 s with scheduledIn 0 gives frame 7 (0.117 s),
    // since frame 6 is only at 0.1 s.
    for (size_t f = scheduledIn + 1; f < frameTimes.size(); ++f) {
      if (frameTimes[f] >= due) return f;
    }
    // 0 can stand for "not reached yet", as the loop begins at frame 1 or later.
    return 0;
  }

  Caller& AddCaller(std::string name = "Caller") { return Create(std::move(name)).AddComponent<Caller>(); }

  std::vector<double> frameTimes;  // game time of each frame, by frame number
};

TEST_F(InvokeTest, RunsOnceInTheFirstLaterFrameThatReachesItsDelay) {
  struct Case {
    float delay;
    bool fromUpdate;
  };
  // Covers no delay, short delays and a long one, scheduled both between frames and in the middle
  // of a frame's Update.
  const std::vector<Case> cases = {{0.0f, false}, {0.0f, true}, {0.05f, false}, {0.2f, true}, {1.0f, false}};
  for (const Case& test : cases) {
    SCOPED_TRACE(::testing::Message() << "delay " << test.delay << (test.fromUpdate ? " from Update" : ""));
    Caller& c = AddCaller();
    Probe& trigger = AddProbe(Create("Trigger"));
    trigger.logFrames = false;
    Step(3);
    double scheduledAt = -1;
    uint64_t scheduledIn = 0;
    auto schedule = [&] {
      scheduledAt = Time::timeAsDouble();
      scheduledIn = Time::frameCount();
      EXPECT_TRUE(c.Invoke("Ping", test.delay));
    };
    // From Update, the call is made once, in the next frame. The number is captured by value
    // because the callback outlives this block.
    if (test.fromUpdate) {
      const uint64_t when = Time::frameCount() + 1;
      trigger.onUpdate = [&, when](Probe&) {
        if (Time::frameCount() == when) schedule();
      };
    } else {
      schedule();
    }
    // The Update variant has not scheduled anything yet at this point, as no frame has run since
    // the callback was set.
    EXPECT_EQ(c.IsInvoking("Ping"), !test.fromUpdate);
    // The longest delay, 1 s, takes about 60 frames, so 80 leave room for it and would also show
    // an unwanted second run.
    Step(80);
    ASSERT_EQ(c.calls.size(), 1u);
    const uint64_t expected = FirstFrameReaching(scheduledAt + test.delay, scheduledIn);
    ASSERT_NE(expected, 0u);
    EXPECT_EQ(c.calls[0].frame, expected);
    EXPECT_FALSE(c.IsInvoking("Ping"));
    EXPECT_FALSE(c.IsInvoking());
    scene().Clear();
  }
}

TEST_F(InvokeTest, RepeatingCallRunsAtEachRepeatUntilCancelled) {
  Caller& c = AddCaller();
  ASSERT_TRUE(c.InvokeRepeating("Ping", 0.11f, 0.3f));
  Step(70);  // 1.17 s
  std::vector<uint64_t> expected;
  double due = 0.11f;
  // The due times are 0.11, 0.41, 0.71 and 1.01 s, which fall in frames 7, 25, 43 and 61. A fifth
  // at 1.31 s lies beyond the 70 frames. Later repeats are counted from the previous due time and
  // not from the frame that ran it, so rounding up to a frame does not add up.
  for (int i = 0; i < 4; ++i, due += 0.3f) expected.push_back(FirstFrameReaching(due, 0));
  EXPECT_EQ(c.FramesOf("Ping"), expected);
  EXPECT_TRUE(c.IsInvoking("Ping"));
  c.CancelInvoke("Ping");
  EXPECT_FALSE(c.IsInvoking("Ping"));
  // Runs well past 1.31 s, where the next repeat would have been due.
  Step(60);
  EXPECT_EQ(c.FramesOf("Ping").size(), 4u);
}

TEST_F(InvokeTest, SeveralPendingCallsAndCancelling) {
  Caller& c = AddCaller();
  for (float delay : {0.1f, 0.2f, 0.1f}) ASSERT_TRUE(c.Invoke("Ping", delay));
  ASSERT_TRUE(c.Invoke("Pong", 0.15f));
  EXPECT_TRUE(c.IsInvoking());
  EXPECT_TRUE(c.IsInvoking("Ping"));
  EXPECT_TRUE(c.IsInvoking("Pong"));
  EXPECT_FALSE(c.IsInvoking("Again"));
  Step(30);
  EXPECT_EQ(c.FramesOf("Ping").size(), 3u) << "every pending call of one name runs";
  EXPECT_EQ(c.FramesOf("Pong").size(), 1u);
  EXPECT_FALSE(c.IsInvoking());

  c.calls.clear();
  c.Invoke("Ping", 0.1f);
  c.Invoke("Ping", 0.3f);
  c.InvokeRepeating("Pong", 0.1f, 0.1f);
  c.CancelInvoke("Ping");  // every Ping, not the Pong
  EXPECT_FALSE(c.IsInvoking("Ping"));
  EXPECT_TRUE(c.IsInvoking("Pong"));
  EXPECT_TRUE(c.IsInvoking());
  Step(30);
  EXPECT_TRUE(c.FramesOf("Ping").empty());
  EXPECT_FALSE(c.FramesOf("Pong").empty());

  c.Invoke("Ping", 0.1f);
  // Also ends the repeating Pong, which has been running since the block above.
  c.CancelInvoke();  // everything
  EXPECT_FALSE(c.IsInvoking());
  c.calls.clear();
  Step(30);
  EXPECT_TRUE(c.calls.empty());
  EXPECT_EQ(scene().invokes().size(), 0u);
}

TEST_F(InvokeTest, CallsOutliveDeactivationButNotDestruction) {
  struct Case {
    const char* name;
    std::function<void(Scene&, Caller&)> act;
    bool runs;
  };
  const std::vector<Case> cases = {
      {"deactivated", [](Scene&, Caller& c) { c.gameObject().SetActive(false); }, true},
      {"parent deactivated", [](Scene&, Caller& c) { c.transform().parent()->gameObject().SetActive(false); }, true},
      {"disabled", [](Scene&, Caller& c) { c.SetEnabled(false); }, true},
      {"Destroy", [](Scene& s, Caller& c) { s.Destroy(c.gameObject()); }, false},
      {"DestroyImmediate", [](Scene& s, Caller& c) { s.DestroyImmediate(c.gameObject()); }, false},
      {"component Destroy", [](Scene& s, Caller& c) { s.Destroy(c); }, false},
      {"component DestroyImmediate", [](Scene& s, Caller& c) { s.DestroyImmediate(c); }, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Caller& control = AddCaller("Control");
    GameObject& parent = Create("Parent");
    Caller& c = Create("Target", &parent).AddComponent<Caller>();
    // Both callers get the same schedule, so the untouched one shows what the target should have
    // logged.
    for (Caller* each : {&control, &c}) {
      each->Invoke("Ping", 0.1f);
      each->InvokeRepeating("Pong", 0.05f, 0.1f);
    }
    // The first call is due after 0.05 s, about three frames on, so even a deferred Destroy has
    // taken effect before anything could run.
    test.act(scene(), c);
    log.Clear();
    Step(30);
    const auto controlCalls = log.Of("Control");
    ASSERT_FALSE(controlCalls.empty());
    std::vector<std::string> expected;
    if (test.runs) {
      // Swaps the object name and keeps the rest: "Control.Pong" becomes "Target.Pong".
      for (const auto& line : controlCalls) expected.push_back("Target" + line.substr(line.find('.')));
    }
    EXPECT_EQ(log.Of("Target"), expected);
    // Control's Pong is left in every case; the target's Pong is the second entry where its calls
    // survive.
    EXPECT_EQ(scene().invokes().size(), test.runs ? 2u : 1u) << "only repeating calls are left";
    scene().Clear();
    EXPECT_EQ(scene().invokes().size(), 0u);
  }
}

TEST_F(InvokeTest, UnknownNamesAreRefusedAndBaseClassNamesFound) {
  ContentError::Capture errors;
  Caller& c = AddCaller();
  EXPECT_FALSE(c.Invoke("Nope", 0.0f));
  EXPECT_FALSE(c.InvokeRepeating("Nope", 0.0f, 0.1f));
  EXPECT_FALSE(c.IsInvoking());
  EXPECT_FALSE(c.Invoke("Shout", 0.0f)) << "a derived class's method";
  EXPECT_EQ(scene().invokes().size(), 0u);
  EXPECT_THAT(errors.messages(),
              ElementsAre("Caller: delayed call \"Nope\": the component has no method of that name",
                          "Caller: delayed call \"Nope\": the component has no method of that name",
                          "Caller: delayed call \"Shout\": the component has no method of that name"));

  LoudCaller& loud = Create("Loud").AddComponent<LoudCaller>();
  EXPECT_TRUE(loud.Invoke("Shout", 0.0f));
  EXPECT_TRUE(loud.Invoke("Ping", 0.0f));
  Step();
  // Both are due in the same frame and run in the order they were scheduled.
  EXPECT_THAT(log.Take(), ElementsAre("Loud.Shout", "Loud.Ping"));
  EXPECT_EQ(errors.messages().size(), 3u) << "names the class declares are no mistake";
}

// Cancelling or asking after a name the component does not declare is a misspelt name: it
// could never match a call, so it is said out loud and changes nothing.
TEST_F(InvokeTest, CancellingOrAskingAfterAnUnknownNameIsReported) {
  Caller& c = AddCaller("Truck");
  ASSERT_TRUE(c.Invoke("Ping", 0.1f));
  const std::vector<std::function<void()>> mistakes = {
      [&c] { c.CancelInvoke("Pingg"); },
      [&c] { EXPECT_FALSE(c.IsInvoking("Pingg")); },
  };
  // A fresh capture per mistake shows that each one produces exactly one message.
  for (const auto& mistake : mistakes) {
    ContentError::Capture errors;
    mistake();
    EXPECT_THAT(errors.messages(),
                ElementsAre("Truck: delayed call \"Pingg\": the component has no method of that name"));
  }
  EXPECT_TRUE(c.IsInvoking("Ping")) << "the real call is untouched";
  Step(10);
  EXPECT_THAT(log.Take(), ElementsAre("Truck.Ping"));
}

TEST_F(InvokeTest, ACallListNamingAMethodItsTargetLacksIsReportedAndTheRestStillRun) {
  ContentError::Capture errors;
  Caller& door = AddCaller("Door");
  Caller& bell = AddCaller("Bell");
  CallList onOpen;
  onOpen.Add(door, "Pnig");
  onOpen.Add(bell, "Ping");
  // The list calls its targets directly, so the log is read without a Step.
  onOpen.Invoke();
  EXPECT_THAT(log.Take(), ElementsAre("Bell.Ping"));
  EXPECT_THAT(errors.messages(),
              ElementsAre("Door: call list names \"Pnig\", a method its target does not declare"));
}

TEST_F(InvokeTest, FastRepeatRunsOnceAFrameWithoutHoldingBackOtherCalls) {
  Caller& c = AddCaller();
  // About sixteen repeats fall due within one frame of 1/60 s, yet only one runs; the missed ones
  // are not made up later.
  c.InvokeRepeating("Ping", 0.0f, 0.001f);  // much shorter than a frame
  c.Invoke("Pong", 0.005f);                 // due within the first frame too
  Step();
  EXPECT_EQ(c.FramesOf("Ping"), std::vector<uint64_t>{1});
  EXPECT_EQ(c.FramesOf("Pong"), std::vector<uint64_t>{1});
  Step(9);
  EXPECT_EQ(c.FramesOf("Ping").size(), 10u);
}

TEST_F(InvokeTest, ChangesMadeByACall) {
  Caller& c = AddCaller();
  // A call scheduling itself with no delay runs again on the next frame, not in this one.
  c.Invoke("Again", 0.0f);
  Step(4);
  EXPECT_EQ(c.FramesOf("Again"), (std::vector<uint64_t>{1, 2, 3, 4}));
  // Again has left one more call pending for the next frame, which must go before the next part.
  c.CancelInvoke();

  // A call cancelling another that is due in the same frame stops it.
  c.Invoke("CancelPong", 0.1f);
  // Same delay and same moment as CancelPong, so both come due together. CancelPong was scheduled
  // first, runs first, and must still be able to remove this one.
  c.Invoke("Pong", 0.1f);
  // A repeating call cancelling itself runs once.
  c.InvokeRepeating("StopSelf", 0.05f, 0.01f);
  Step(30);
  EXPECT_EQ(c.FramesOf("CancelPong").size(), 1u);
  EXPECT_TRUE(c.FramesOf("Pong").empty());
  EXPECT_EQ(c.FramesOf("StopSelf").size(), 1u);
  EXPECT_FALSE(c.IsInvoking());
}

}  // namespace
}  // namespace clinic::test
