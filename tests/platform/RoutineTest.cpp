/*
 * Checks when coroutine routines start, resume, stop and are destroyed, using the order of lines
 * in the fixture's log as evidence. A probe component starts a routine, which runs at once up to
 * its first wait; later parts run while Step advances frames. The returned handle tells whether
 * the routine still runs and can stop it. A guard object inside a routine logs its destruction,
 * which separates a routine that was really torn down from one that merely stopped being resumed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/EngineFixture.h"
#include "platform/time/Routine.h"
#include "platform/time/Time.h"

namespace clinic::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::UnorderedElementsAre;

// Writes "<name> gone" when the routine frame holding it is destroyed.
struct Guard {
  std::string name;
  // Runs when the body finishes and also when a suspended frame is destroyed, so the line appears
  // exactly once for either ending.
  ~Guard() { Log(name + " gone"); }
};

// The wait and the text are taken by value, so they live in the coroutine frame and outlast the
// call that created the routine.
template <class Wait>
Routine LogAfter(Wait wait, std::string what) {
  co_await wait;
  Log(std::move(what));
}

// The second wait begins in the very step in which the first one resumed. This shows whether a
// wait made there is served again at once or goes to the next such step.
template <class First, class Second>
Routine LogAfterBoth(First first, Second second, std::string what) {
  co_await first;
  co_await second;
  Log(std::move(what));
}

// Never returns, so its guard can log only when the frame is destroyed from outside. The counter
// belongs to the test and must outlive the routine.
Routine Ticker(int* ticks, std::string name) {
  Guard guard{std::move(name)};
  while (true) {
    co_await NextFrame{};
    ++*ticks;
  }
}

Routine Named(std::string name) {
  while (true) {
    co_await NextFrame{};
    Log(name);
  }
}

class RoutineTest : public EngineFixture {
 protected:
  // A probe that runs from frame 1 on, and writes frame markers around its hooks.
  Probe& Marked() {
    // The markers bracket the probe's own lines: F opens a frame, Phys follows FixedUpdate and
    // Draw comes after LateUpdate, so a routine's line can be placed between two known neighbours.
    engine().OnFrameStart.Add([] { Log("F" + std::to_string(Time::frameCount())); });
    engine().OnPhysicsStep.Add([] { Log("Phys"); });
    engine().OnDraw.Add([] { Log("Draw"); });
    return AddProbe(Create("P"));
  }
};

TEST_F(RoutineTest, FirstPartRunsInsideStartRoutine) {
  Probe& p = AddProbe(Create("P"));
  p.logFrames = false;
  Step();
  // Drops the lines from the probe's own start-up, so that what follows holds the routine's lines
  // alone.
  log.Clear();
  auto twoParts = []() -> Routine {
    Log("first");
    co_await NextFrame{};
    Log("second");
  };
  const RoutineHandle handle = p.StartRoutine(twoParts());
  EXPECT_THAT(log.Take(), ElementsAre("first"));
  EXPECT_TRUE(handle);
  EXPECT_TRUE(p.IsRunning(handle));
  Step();
  EXPECT_THAT(log.Take(), ElementsAre("second"));
  // The body ran to its end in that frame, so the handle no longer names a running routine
  // although nobody stopped it.
  EXPECT_FALSE(p.IsRunning(handle));

  auto onePart = []() -> Routine {
    Log("only");
    co_return;
  };
  const RoutineHandle done = p.StartRoutine(onePart());
  EXPECT_THAT(log.Take(), ElementsAre("only"));
  // A routine without a wait is finished before StartRoutine returns and leaves nothing behind in
  // the scheduler.
  EXPECT_FALSE(p.IsRunning(done));
  EXPECT_EQ(scene().routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, EachWaitResumesAtItsStepOfTheFrame) {
  struct Case {
    const char* name;
    std::function<Routine()> make;
    int frame;           // the frame the routine resumes in (it starts in frame 1's Update)
    const char* before;  // the line just before its resumption
    const char* after;   // and just after
  };
  // A wait that is already satisfied still costs a frame. EndOfFrame can resume in the frame it
  // was awaited in, as that step is still ahead of Update; awaited again from there, it resumes at
  // the end of frame 2, just before F3.
  const std::vector<Case> cases = {
      {"NextFrame", [] { return LogAfter(NextFrame{}, "R"); }, 2, "P.Update", "P.LateUpdate"},
      {"WaitSeconds(0)", [] { return LogAfter(WaitSeconds{0.0f}, "R"); }, 2, "P.Update", "P.LateUpdate"},
      {"WaitUntil already true", [] { return LogAfter(WaitUntil{[] { return true; }}, "R"); }, 2, "P.Update",
       "P.LateUpdate"},
      {"WaitWhile already false", [] { return LogAfter(WaitWhile{[] { return false; }}, "R"); }, 2, "P.Update",
       "P.LateUpdate"},
      {"NextFrame twice", [] { return LogAfterBoth(NextFrame{}, NextFrame{}, "R"); }, 3, "P.Update", "P.LateUpdate"},
      {"EndOfFrame", [] { return LogAfter(EndOfFrame{}, "R"); }, 1, "Draw", "F2"},
      {"EndOfFrame awaited at a frame's end", [] { return LogAfterBoth(EndOfFrame{}, EndOfFrame{}, "R"); }, 2, "Draw",
       "F3"},
      {"PhysicsStep", [] { return LogAfter(PhysicsStep{}, "R"); }, 2, "P.FixedUpdate", "Phys"},
      {"PhysicsStep awaited in a physics step", [] { return LogAfterBoth(PhysicsStep{}, PhysicsStep{}, "R"); }, 3,
       "P.FixedUpdate", "Phys"},
  };
  Probe& p = Marked();
  int index = -1;
  // The hook is installed once and reads index by reference, so each pass of the loop below starts
  // its own case in frame 1.
  p.onUpdate = [&](Probe& self) {
    if (Time::frameCount() == 1) {
      EXPECT_TRUE(self.StartRoutine(cases[static_cast<size_t>(index)].make()));
    }
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    ++index;
    Statics::ResetAll();  // frame 1 again; frame 1 has no physics step, frames 2 and 3 one each
    log.Clear();
    // The latest resumption is in frame 3, so four frames also supply the line that follows it.
    Step(4);
    const auto& lines = log.entries();
    const int at = log.IndexOf("R");
    // Both neighbours of the line are read below, so it may be neither the first nor the last
    // entry.
    ASSERT_GT(at, 0);
    ASSERT_LT(at + 1, static_cast<int>(lines.size()));
    std::string frame;
    // Walks back from the resumption to the nearest frame marker. Probe lines, Phys, Draw and R
    // begin with other letters, so the first F found names the frame.
    for (int i = at; i >= 0 && frame.empty(); --i) {
      if (lines[static_cast<size_t>(i)][0] == 'F') frame = lines[static_cast<size_t>(i)];
    }
    EXPECT_EQ(frame, "F" + std::to_string(test.frame));
    EXPECT_EQ(lines[static_cast<size_t>(at - 1)], test.before);
    EXPECT_EQ(lines[static_cast<size_t>(at + 1)], test.after);
  }
}

TEST_F(RoutineTest, ConditionIsCheckedOnceAFrameFromTheNextFrameOn) {
  for (bool until : {true, false}) {
    SCOPED_TRACE(until ? "WaitUntil" : "WaitWhile");
    Probe& p = AddProbe(Create("P"));
    p.logFrames = false;
    Step();
    int checks = 0;
    // State is handed over as parameters because these are copied into the coroutine frame, while
    // a lambda's captures stay in the lambda object.
    auto routine = [](bool until, int* checks) -> Routine {
      if (until) {
        // Both conditions let go on the third check: counts 1 and 2 keep waiting, 3 resumes. A
        // start in frame 1 therefore logs R@4.
        co_await WaitUntil{[checks] { return ++*checks >= 3; }};
      } else {
        co_await WaitWhile{[checks] { return ++*checks < 3; }};
      }
      Log("R@" + std::to_string(Time::frameCount()));
    };
    const uint64_t started = Time::frameCount();
    p.StartRoutine(routine(until, &checks));
    EXPECT_EQ(checks, 0) << "not checked when awaited";
    for (int frame = 1; frame <= 3; ++frame) {
      Step();
      EXPECT_EQ(checks, frame);
    }
    // Extra frames after the resumption would raise the count if the condition were still being
    // polled.
    Step(2);
    EXPECT_EQ(checks, 3) << "no checks once resumed";
    EXPECT_THAT(log.Matching("R@"), ElementsAre("R@" + std::to_string(started + 3)));
    scene().Clear();
    log.Clear();
  }
}

TEST_F(RoutineTest, WaitSecondsResumesInTheFirstFrameThatReachesTheTime) {
  struct Case {
    float seconds;
    float timeScale;
    bool realtime;
  };
  // Chosen so that no target falls on a frame boundary.
  const std::vector<Case> cases = {
      {0.21f, 1.0f, false}, {0.33f, 0.5f, false}, {0.33f, 0.5f, true}, {0.07f, 2.0f, false}, {1.01f, 1.0f, true}};
  for (const Case& test : cases) {
    SCOPED_TRACE(::testing::Message() << test.seconds << " s at scale " << test.timeScale
                                      << (test.realtime ? " realtime" : ""));
    Statics::ResetAll();
    Time::SetTimeScale(test.timeScale);
    Probe& p = AddProbe(Create("P"));
    Step();
    // Minus one marks a time that was never written, so a routine that did not resume is caught
    // before the comparisons.
    double startedAt = -1, resumedAt = -1, previousAt = -1;
    auto timed = [](Case c, double* startedAt, double* resumedAt, double* previousAt) -> Routine {
      // Reads the same clock that the wait runs on, scaled or unscaled, so that start, target and
      // resumption can be compared.
      auto now = [c] { return c.realtime ? Time::unscaledTimeAsDouble() : Time::timeAsDouble(); };
      *startedAt = now();
      if (c.realtime) {
        co_await WaitSecondsRealtime{c.seconds};
      } else {
        co_await WaitSeconds{c.seconds};
      }
      *resumedAt = now();
      *previousAt = *resumedAt - (c.realtime ? Time::unscaledDeltaTime() : Time::deltaTime());
    };
    p.StartRoutine(timed(test, &startedAt, &resumedAt, &previousAt));
    // Must cover the slowest case. At scale 0.5, a scaled wait of 0.33 s takes 0.66 s of unscaled
    // time, and the longest wait is 1.01 s.
    Step(200);
    ASSERT_GE(resumedAt, 0.0) << "never resumed";
    const double target = startedAt + test.seconds;
    EXPECT_GE(resumedAt, target);
    // Together with the check above this pins the frame exactly: the resuming frame has reached
    // the target and the one before it had not.
    EXPECT_LT(previousAt, target - 1e-7) << "a frame earlier had already reached the time";
    scene().Clear();
  }
}

TEST_F(RoutineTest, AwaitedRoutineRunsInsideItsCallerAndDiesWithIt) {
  struct Tree {
    static Routine Grandchild() {
      Guard guard{"G"};
      Log("G begins");
      co_await NextFrame{};
      Log("G ends");
    }
    static Routine Child() {
      Guard guard{"C"};
      Log("C begins");
      co_await NextFrame{};
      // Grandchild's first part runs inside this await, in the same frame. When it finishes, its
      // guard goes first and Child then continues without losing a frame.
      co_await Grandchild();
      Log("C ends");
    }
    static Routine Parent() {
      Guard guard{"P"};
      Log("P begins");
      co_await Child();
      Log("P resumes");
      co_await NextFrame{};
      Log("P ends");
    }
  };
  Probe& p = AddProbe(Create("Owner"));
  p.logFrames = false;
  Step();
  log.Clear();

  const RoutineHandle h = p.StartRoutine(Tree::Parent());
  // Awaiting a routine starts it at once, so both first parts run inside StartRoutine.
  EXPECT_THAT(log.Take(), ElementsAre("P begins", "C begins"));
  Step();
  EXPECT_THAT(log.Take(), ElementsAre("G begins"));
  Step();
  // One frame unwinds two levels: G finishes, C continues and finishes, and P resumes up to its
  // own wait.
  EXPECT_THAT(log.Take(), ElementsAre("G ends", "G gone", "C ends", "C gone", "P resumes"));
  EXPECT_TRUE(p.IsRunning(h));
  Step();
  EXPECT_THAT(log.Take(), ElementsAre("P ends", "P gone"));
  EXPECT_FALSE(p.IsRunning(h));

  // Stopping the caller while the innermost routine waits destroys the whole chain at once.
  RoutineHandle again = p.StartRoutine(Tree::Parent());
  // One frame takes the chain to Grandchild's wait, so three suspended frames, each with its
  // guard, exist when the stop comes.
  Step();
  log.Clear();
  p.StopRoutine(again);
  // StopRoutine empties the handle passed to it.
  EXPECT_FALSE(again);
  // All three must go, but the order in which they do is left open.
  EXPECT_THAT(log.Take(), UnorderedElementsAre("G gone", "C gone", "P gone"));
  Step(3);
  EXPECT_THAT(log.Take(), IsEmpty());
  EXPECT_EQ(scene().routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, WhatStopsARoutineAndWhatDoesNot) {
  struct Case {
    const char* name;
    std::function<void(Scene&, Probe&, RoutineHandle&)> act;
    int ticksAfter;  // ticks counted in the three frames after the act
    bool stops;
  };
  // The plain Destroy calls take effect at the end of the frame, so the routine still ticks once
  // in the first of the three frames. The immediate ones leave no tick. Disabling a component does
  // not touch its routines.
  const std::vector<Case> cases = {
      {"StopRoutine", [](Scene&, Probe& p, RoutineHandle& h) { p.StopRoutine(h); }, 0, true},
      {"StopAllRoutines", [](Scene&, Probe& p, RoutineHandle&) { p.StopAllRoutines(); }, 0, true},
      {"deactivate the object", [](Scene&, Probe& p, RoutineHandle&) { p.gameObject().SetActive(false); }, 0, true},
      {"deactivate the parent",
       [](Scene&, Probe& p, RoutineHandle&) { p.transform().parent()->gameObject().SetActive(false); }, 0, true},
      {"move under an inactive object",
       [](Scene& s, Probe& p, RoutineHandle&) {
         GameObject& shelf = s.CreateObject("Shelf");
         shelf.SetActive(false);
         p.transform().SetParent(&shelf.transform());
       },
       0, true},
      {"Destroy the object", [](Scene& s, Probe& p, RoutineHandle&) { s.Destroy(p.gameObject()); }, 1, true},
      {"DestroyImmediate the object", [](Scene& s, Probe& p, RoutineHandle&) { s.DestroyImmediate(p.gameObject()); }, 0,
       true},
      {"Destroy the component", [](Scene& s, Probe& p, RoutineHandle&) { s.Destroy(p); }, 1, true},
      {"DestroyImmediate the component", [](Scene& s, Probe& p, RoutineHandle&) { s.DestroyImmediate(p); }, 0, true},
      {"disable the component", [](Scene&, Probe& p, RoutineHandle&) { p.SetEnabled(false); }, 3, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    GameObject& holder = Create("Holder");
    GameObject& owner = Create("Owner", &holder);
    Probe& p = AddProbe(owner);
    Probe& other = AddProbe(Create("Other"));
    p.logFrames = other.logFrames = false;
    int ticks = 0, otherTicks = 0;
    RoutineHandle h = p.StartRoutine(Ticker(&ticks, "mine"));
    // The StopRoutine case empties h, so a copy is needed to ask about the routine afterwards.
    const RoutineHandle kept = h;
    other.StartRoutine(Ticker(&otherTicks, "other's"));
    // The object may be destroyed by the act; this reference then reads empty, where a plain one
    // would dangle.
    const Ref<GameObject> ownerRef(owner);
    Step();
    ASSERT_EQ(ticks, 1);
    // The case before this one may have left its own guard line in the log, which would satisfy
    // the check below wrongly.
    log.Clear();

    test.act(scene(), p, h);
    Step(3);
    EXPECT_EQ(ticks, 1 + test.ticksAfter);
    // One tick before the act and three after it: what happens to one owner leaves the other's
    // routine alone.
    EXPECT_EQ(otherTicks, 4);
    // Asks the scheduler and not the probe, because p may no longer exist here.
    EXPECT_EQ(scene().routines().IsRunning(kept), !test.stops);
    if (test.stops) {
      EXPECT_THAT(log.entries(), Contains("mine gone"));
    } else {
      EXPECT_THAT(log.entries(), Not(Contains("mine gone")));
    }
    if (ownerRef) {  // coming back does not bring a stopped routine back
      ownerRef->SetActive(true);
      holder.SetActive(true);
      // Takes the owner out from under the shelf, which stays inactive, so that the owner is
      // active again in that case too.
      ownerRef->transform().SetParent(nullptr);
      // The component cases leave the object alive without its probe, hence the null check.
      if (Probe* still = ownerRef->GetComponent<Probe>()) still->SetEnabled(true);
      const int before = ticks;
      Step(2);
      EXPECT_EQ(ticks, before + (test.stops ? 0 : 2));
    }
    // The other routine still writes to otherTicks, a local of this pass, so the scene is cleared
    // before that variable goes.
    scene().Clear();
  }
}

TEST_F(RoutineTest, RoutineStoppingItselfEndsAtItsNextWait) {
  struct Case {
    const char* name;
    bool viaAll;
    bool inFirstPart;
  };
  // There is no StopRoutine case for the first part: that part runs before StartRoutine has
  // returned, when self is still empty.
  const std::vector<Case> cases = {
      {"StopAllRoutines in the first part", true, true},
      {"StopAllRoutines after a wait", true, false},
      {"StopRoutine after a wait", false, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Probe& p = AddProbe(Create("P"));
    p.logFrames = false;
    int after = 0;
    RoutineHandle self;
    auto routine = [](Probe& owner, RoutineHandle* self, Case c, int* after) -> Routine {
      Guard guard{"self"};
      if (!c.inFirstPart) co_await NextFrame{};
      if (c.viaAll) {
        owner.StopAllRoutines();
      } else {
        owner.StopRoutine(*self);
      }
      // A coroutine cannot be destroyed while it is executing, so the stop takes effect when it
      // suspends here. The increment below is never reached.
      co_await NextFrame{};
      ++*after;
    };
    self = p.StartRoutine(routine(p, &self, test, &after));
    // A stop through the pointer empties self, so this copy is what the later check can use.
    const RoutineHandle kept = self;
    Step(3);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(p.IsRunning(kept));
    EXPECT_THAT(log.entries(), Contains("self gone"));
    EXPECT_EQ(scene().routines().RunningCount(), 0u);
    scene().Clear();
    log.Clear();
  }
}

TEST_F(RoutineTest, RoutineThatRemovesItsOwnObjectGoesWithIt) {
  struct Case {
    const char* name;
    std::function<void(Probe&)> act;
  };
  const std::vector<Case> cases = {
      {"deactivates", [](Probe& p) { p.gameObject().SetActive(false); }},
      {"destroys at once", [](Probe& p) { p.scene().DestroyImmediate(p.gameObject()); }},
      {"destroys its component at once", [](Probe& p) { p.scene().DestroyImmediate(p); }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Probe& p = AddProbe(Create("P"));
    Probe& other = AddProbe(Create("Other"));
    p.logFrames = other.logFrames = false;
    int otherTicks = 0;
    other.StartRoutine(Ticker(&otherTicks, "other's"));
    // Takes pointers, since two of the acts destroy the owner while the routine is running. The
    // frame outlives the owner up to its next wait, but must not touch it.
    auto routine = [](Probe* owner, const Case* c) -> Routine {
      Guard guard{"mine"};
      co_await NextFrame{};
      c->act(*owner);  // `owner` may be gone from here on
      co_await NextFrame{};
      Log("after");
    };
    p.StartRoutine(routine(&p, &test));
    Step(3);
    EXPECT_THAT(log.entries(), Contains("mine gone"));
    EXPECT_THAT(log.entries(), Not(Contains("after")));
    EXPECT_EQ(otherTicks, 3);
    // The one routine left is the other probe's; the removed owner's is no longer counted.
    EXPECT_EQ(scene().routines().RunningCount(), 1u);
    scene().Clear();
    log.Clear();
  }
}

TEST_F(RoutineTest, StartRoutineOnAnInactiveObjectGivesAnEmptyHandle) {
  auto marker = []() -> Routine {
    Log("began");
    co_await NextFrame{};
  };
  GameObject& parent = Create("Parent");
  GameObject& kid = Create("Kid", &parent);
  GameObject& self = Create("Self");
  Probe& underInactive = AddProbe(kid);
  Probe& inactive = AddProbe(self);
  Probe& disabled = AddProbe(Create("Disabled"));
  for (Probe* p : {&underInactive, &inactive, &disabled}) p->logFrames = false;
  parent.SetActive(false);
  self.SetActive(false);
  disabled.SetEnabled(false);
  log.Clear();

  // Calling marker only creates the routine. Its body would begin in StartRoutine, which refuses
  // here, so nothing is logged.
  EXPECT_FALSE(inactive.StartRoutine(marker()));
  // This object is active itself but its parent is not, and that is enough to refuse.
  EXPECT_FALSE(underInactive.StartRoutine(marker()));
  EXPECT_THAT(log.Take(), IsEmpty()) << "the routine never ran";
  Step(2);
  EXPECT_THAT(log.Take(), IsEmpty());

  // A disabled component on an active object may still run routines.
  const RoutineHandle h = disabled.StartRoutine(marker());
  EXPECT_TRUE(h);
  EXPECT_THAT(log.Take(), ElementsAre("began"));
  EXPECT_TRUE(disabled.IsRunning(h));
}

TEST_F(RoutineTest, RoutinesResumeInStartOrderAndStaleHandlesStayDead) {
  Probe& p = AddProbe(Create("P"));
  p.logFrames = false;
  Step();
  RoutineHandle a = p.StartRoutine(Named("a"));
  p.StartRoutine(Named("b"));
  p.StartRoutine(Named("c"));
  log.Clear();
  Step();
  EXPECT_THAT(log.Take(), ElementsAre("a", "b", "c"));

  // Stopping a empties that variable, so the old handle value survives only in this copy.
  RoutineHandle stale = a;
  p.StopRoutine(a);
  const RoutineHandle d = p.StartRoutine(Named("d"));  // may take a's place in the scheduler
  Step();
  // Order follows the start and not the slot: d comes last even if it reuses the place a had at
  // the front.
  EXPECT_THAT(log.Take(), ElementsAre("b", "c", "d"));
  EXPECT_FALSE(p.IsRunning(stale));
  EXPECT_TRUE(p.IsRunning(d));
  p.StopRoutine(stale);  // an old handle must not stop the routine now in its slot
  Step();
  EXPECT_THAT(log.Take(), ElementsAre("b", "c", "d"));
  EXPECT_TRUE(p.IsRunning(d));
}

}  // namespace
}  // namespace clinic::test
