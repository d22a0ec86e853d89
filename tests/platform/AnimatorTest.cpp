/*
 * Tests the Animator, which runs the layers of states and transitions described by an
 * AnimatorController. A test fills a controller first, then hands it to an Animator, sets
 * parameters, steps frames and reads back the current state, its normalised time or a parameter.
 * Events of a state reach methods by name on components of the same object, where a Listener
 * records them. Time within a state is counted in passes, so 0.5 is half of its length and 2.0 is
 * the end of a loop's second pass. Controllers are registered by name, so tests that need several
 * give each its own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/time/Time.h"
#include "platform/EngineFixture.h"

namespace clinic::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using Kind = AnimatorController::ParameterType;
using Mode = AnimatorController::ConditionMode;

// Hears the animation events sent to its object.
class Listener : public ComponentOf<Listener> {
 public:
  std::vector<int> steps;
  int shouts = 0;
  // Runs inside the animator's event dispatch, which lets a test switch states or destroy the
  // object at that delicate moment.
  std::function<void(Listener&)> onShout;

  void Step(int foot) { steps.push_back(foot); }
  void Shout() {
    // Counts before the hook runs. The hook may destroy this listener, so it comes last and no
    // member is touched after it.
    ++shouts;
    if (onShout) onShout(*this);
  }
  static void DeclareMethods(MethodTable& m) {
    m.Add<&Listener::Step>("Step");
    m.Add<&Listener::Shout>("Shout");
  }
};

class AnimatorTest : public EngineFixture {
 protected:
  // The registry holds the controller; tests use the returned reference and do not delete it.
  AnimatorController& NewController(std::string name = "Moves") {
    return AssetRegistry::Instance().Add<AnimatorController>(std::move(name));
  }

  // Assigning the controller enters the default states and loads the parameter defaults at once,
  // so both can be read before any frame has run.
  Animator& MakeAnimator(AnimatorController& controller, std::string name = "Nurse") {
    GameObject& o = Create(std::move(name));
    Animator& a = o.AddComponent<Animator>();
    a.SetRuntimeAnimatorController(&controller);
    return a;
  }

  static std::string StateOf(const Animator& a, int layer = 0) { return std::string(a.GetCurrentStateName(layer)); }
};

TEST_F(AnimatorTest, ParametersAreReadAndWrittenByNameOrIdWithTheirDeclaredKindOnly) {
  AnimatorController& c = NewController();
  // AddParameter returns the new parameter, so its default can be set in place. That has to happen
  // before the controller is handed to an animator.
  c.AddParameter("Busy", Kind::Bool).defaultBool = true;
  c.AddParameter("Floor", Kind::Int).defaultInt = 2;
  c.AddParameter("Speed", Kind::Float).defaultFloat = 0.5f;
  c.AddParameter("Wave", Kind::Trigger);
  c.AddLayer("Body").AddState("Idle");
  Animator& a = MakeAnimator(c);

  EXPECT_TRUE(a.GetBool("Busy"));
  EXPECT_EQ(a.GetInteger("Floor"), 2);
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.5f);
  EXPECT_FALSE(a.GetBool("Wave"));

  a.SetBool("Busy", false);
  // Writes by hash and reads by name below, and the other way round for Busy, to show that both
  // lead to the same parameter.
  a.SetInteger(Animator::StringToHash("Floor"), -3);
  a.SetFloat("Speed", 1.25f);
  a.SetTrigger(Animator::StringToHash("Wave"));
  EXPECT_FALSE(a.GetBool(Animator::StringToHash("Busy")));
  EXPECT_EQ(a.GetInteger("Floor"), -3);
  EXPECT_FLOAT_EQ(a.GetFloat(Animator::StringToHash("Speed")), 1.25f);
  EXPECT_TRUE(a.GetBool("Wave"));
  a.ResetTrigger("Wave");
  EXPECT_FALSE(a.GetBool("Wave"));

  // Another kind's setter, or a name never declared, changes nothing and reads the default.
  a.SetFloat("Floor", 9.0f);
  a.SetInteger("Speed", 9);
  // GetBool can read a trigger, but SetBool cannot write one: only SetTrigger and ResetTrigger do.
  a.SetBool("Wave", true);
  a.SetTrigger("Busy");
  a.SetBool("Missing", true);
  EXPECT_EQ(a.GetInteger("Floor"), -3);
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 1.25f);
  EXPECT_FALSE(a.GetBool("Wave"));
  EXPECT_FALSE(a.GetBool("Busy"));
  EXPECT_FALSE(a.GetBool("Missing"));
  // Reading with the wrong kind gives zero, not the stored -3 converted.
  EXPECT_EQ(a.GetFloat("Floor"), 0.0f);
  EXPECT_EQ(a.GetInteger("Missing"), 0);
}

TEST_F(AnimatorTest, TriggerIsTakenByOneTransitionAndOtherwiseWaitsUntilUsed) {
  AnimatorController& c = NewController();
  c.AddParameter("Next", Kind::Trigger);
  auto& body = c.AddLayer("Body");
  body.AddState("A");
  body.AddState("B");
  body.AddState("C");
  body.AddTransition("A", "B").When("Next", Mode::If);
  // Both transitions test the same trigger. If the first did not use it up, a single trigger would
  // carry the state on from B to C.
  body.AddTransition("B", "C").When("Next", Mode::If);
  Animator& a = MakeAnimator(c);

  Step(3);
  EXPECT_EQ(StateOf(a), "A");
  a.SetTrigger("Next");
  Step();
  EXPECT_EQ(StateOf(a), "B");
  EXPECT_FALSE(a.GetBool("Next"));
  Step(5);
  EXPECT_EQ(StateOf(a), "B") << "one trigger, one transition";

  a.SetTrigger("Next");
  Step();
  EXPECT_EQ(StateOf(a), "C");

  // C has no way out: the trigger stays set and is taken as soon as a transition can use it.
  a.SetTrigger("Next");
  Step(10);
  EXPECT_TRUE(a.GetBool("Next"));
  // Enters A directly without a transition, so the waiting trigger is still set when the next
  // frame tests A's way out.
  a.Play("A");
  Step();
  EXPECT_EQ(StateOf(a), "B");
  EXPECT_FALSE(a.GetBool("Next"));

  // A reset trigger is not taken.
  a.SetTrigger("Next");
  a.ResetTrigger("Next");
  Step();
  EXPECT_EQ(StateOf(a), "B");
}

TEST_F(AnimatorTest, LayersTestingOneTriggerTakeItInTheSameFrame) {
  AnimatorController& c = NewController();
  c.AddParameter("Hit", Kind::Trigger);
  for (const char* name : {"Body", "Face"}) {
    auto& layer = c.AddLayer(name);
    layer.AddState("Calm");
    layer.AddState("Hurt");
    // Both layers hang on one trigger. It may be cleared only after every layer has tested it, or
    // Face would stay in Calm.
    layer.AddTransition("Calm", "Hurt").When("Hit", Mode::If);
  }
  Animator& a = MakeAnimator(c);
  Step();
  a.SetTrigger("Hit");
  Step();
  EXPECT_EQ(StateOf(a, 0), "Hurt");
  EXPECT_EQ(StateOf(a, 1), "Hurt");
  EXPECT_FALSE(a.GetBool("Hit"));
}

TEST_F(AnimatorTest, ParametersSetDuringUpdateCountInTheSameFrame) {
  AnimatorController& c = NewController();
  c.AddParameter("Go", Kind::Trigger);
  auto& body = c.AddLayer("Body");
  body.AddState("Idle");
  body.AddState("Run");
  body.AddTransition("Idle", "Run").When("Go", Mode::If);
  Animator& a = MakeAnimator(c);
  // Made after the animator, so its Update runs after anything the animator would do there.
  Probe& coach = AddProbe(Create("Coach"));
  coach.logFrames = false;
  coach.onUpdate = [&a](Probe& p) {
    // Fires in the coach's second Update, so the first Step shows Idle. Reaching Run in that same
    // second frame means transitions are tested after the Updates.
    if (p.counts.update == 2) a.SetTrigger("Go");
  };

  Step();
  EXPECT_EQ(StateOf(a), "Idle");
  Step();
  EXPECT_EQ(StateOf(a), "Run");
}

// The value is a float for all four kinds and is converted when it is set. If and IfNot have no
// use for the threshold, so those rows leave it at 0.
struct ConditionCase {
  const char* label;
  Kind kind;
  float value;
  Mode mode;
  float threshold;
  bool taken;
};

TEST_F(AnimatorTest, ConditionsCompareTheirParameterWithTheThreshold) {
  const ConditionCase cases[] = {
      {"bool set, If", Kind::Bool, 1, Mode::If, 0, true},
      {"bool clear, If", Kind::Bool, 0, Mode::If, 0, false},
      {"bool clear, IfNot", Kind::Bool, 0, Mode::IfNot, 0, true},
      {"bool set, IfNot", Kind::Bool, 1, Mode::IfNot, 0, false},
      {"int equal", Kind::Int, 3, Mode::Equals, 3, true},
      {"int not equal, Equals", Kind::Int, 2, Mode::Equals, 3, false},
      {"int not equal, NotEqual", Kind::Int, 2, Mode::NotEqual, 3, true},
      {"int equal, NotEqual", Kind::Int, 3, Mode::NotEqual, 3, false},
      {"int above", Kind::Int, 4, Mode::Greater, 3, true},
      {"int at, Greater", Kind::Int, 3, Mode::Greater, 3, false},
      {"int below", Kind::Int, -1, Mode::Less, 0, true},
      {"int at, Less", Kind::Int, 3, Mode::Less, 3, false},
      {"float above", Kind::Float, 0.6f, Mode::Greater, 0.5f, true},
      {"float at, Greater", Kind::Float, 0.5f, Mode::Greater, 0.5f, false},
      {"float below", Kind::Float, 0.4f, Mode::Less, 0.5f, true},
      {"float at, Less", Kind::Float, 0.5f, Mode::Less, 0.5f, false},
      {"trigger set", Kind::Trigger, 1, Mode::If, 0, true},
      {"trigger unset", Kind::Trigger, 0, Mode::If, 0, false},
  };
  for (const ConditionCase& k : cases) {
    SCOPED_TRACE(k.label);
    // Named after the case, so each row gets a fresh controller and animator and no state carries
    // over.
    AnimatorController& c = NewController(k.label);
    c.AddParameter("P", k.kind);
    auto& body = c.AddLayer("Body");
    body.AddState("From");
    body.AddState("To");
    body.AddTransition("From", "To").When("P", k.mode, k.threshold);
    Animator& a = MakeAnimator(c, k.label);
    // The setter must fit the declared kind, since a setter of another kind changes nothing and
    // the row would test the default instead.
    switch (k.kind) {
      case Kind::Bool:
        a.SetBool("P", k.value != 0.0f);
        break;
      case Kind::Int:
        a.SetInteger("P", static_cast<int>(k.value));
        break;
      case Kind::Float:
        a.SetFloat("P", k.value);
        break;
      case Kind::Trigger:
        // A trigger starts unset, so a zero value needs no call.
        if (k.value != 0.0f) a.SetTrigger("P");
        break;
    }
    Step();
    EXPECT_EQ(StateOf(a), k.taken ? "To" : "From");
  }
}

TEST_F(AnimatorTest, TransitionNeedsEveryConditionAndUndeclaredParametersNeverHold) {
  AnimatorController& c = NewController();
  c.AddParameter("Busy", Kind::Bool);
  c.AddParameter("Floor", Kind::Int);
  auto& body = c.AddLayer("Body");
  body.AddState("Idle");
  body.AddState("Work");
  body.AddState("Ghost");
  // Haunted is never declared. Were it read as false, IfNot would hold, and as the first
  // transition listed this one would win over Work.
  body.AddTransition("Idle", "Ghost").When("Haunted", Mode::IfNot);
  body.AddTransition("Idle", "Work").When("Busy", Mode::If).When("Floor", Mode::Greater, 1);
  Animator& a = MakeAnimator(c);

  a.SetBool("Busy", true);
  // Busy alone is not enough: Floor is still 0 and must be greater than 1.
  Step(2);
  EXPECT_EQ(StateOf(a), "Idle");
  a.SetInteger("Floor", 2);
  Step();
  EXPECT_EQ(StateOf(a), "Work");
}

TEST_F(AnimatorTest, AnyStateTransitionsLeaveEveryStateAndComeFirst) {
  AnimatorController& c = NewController();
  c.AddParameter("Walk", Kind::Bool);
  c.AddParameter("Hit", Kind::Trigger);
  auto& body = c.AddLayer("Body");
  body.AddState("Idle");
  body.AddState("Walk");
  body.AddState("Hurt", 0.5f, false);
  body.AddTransition("Idle", "Walk").When("Walk", Mode::If);
  body.AddAnyStateTransition("Hurt").When("Hit", Mode::If);
  // An exit time of 1.0 is the end of the state, so the half-second Hurt is left after about 30
  // frames.
  body.AddTransition("Hurt", "Idle").AfterExitTime(1.0f);
  Animator& a = MakeAnimator(c);

  a.SetBool("Walk", true);
  // Walk and Hit are both ready before the same frame, so the state reached shows which transition
  // is tried first.
  a.SetTrigger("Hit");
  Step();
  EXPECT_EQ(StateOf(a), "Hurt") << "the any-state transition is tried before the state's own";
  // 33 frames leave about three after Hurt's 30, enough to pass through Idle to Walk while the
  // flag is still set.
  Step(33);  // Hurt ends, Idle, then Walk
  EXPECT_EQ(StateOf(a), "Walk");
  a.SetTrigger("Hit");
  Step();
  EXPECT_EQ(StateOf(a), "Hurt");
}

TEST_F(AnimatorTest, AnyStateTransitionRestartsItsOwnTargetOnlyWhenAllowed) {
  for (const bool toSelf : {false, true}) {
    SCOPED_TRACE(toSelf ? "may restart" : "may not restart");
    AnimatorController& c = NewController(toSelf ? "restarting" : "steady");
    c.AddParameter("Hit", Kind::Trigger);
    auto& body = c.AddLayer("Body");
    body.AddState("Idle");
    body.AddState("Hurt", 1.0f, false);
    // The flag sits on the transition that AddAnyStateTransition returned, and is set before the
    // animator is made.
    body.AddAnyStateTransition("Hurt").When("Hit", Mode::If).canTransitionToSelf = toSelf;
    Animator& a = MakeAnimator(c, toSelf ? "restarting" : "steady");

    a.SetTrigger("Hit");
    Step();
    // Counted apart from the Step that enters Hurt, so Hurt stands at 30/60 when the trigger is
    // set again.
    Step(30);
    ASSERT_EQ(StateOf(a), "Hurt");
    a.SetTrigger("Hit");
    Step();
    // A restart puts the clock back to 0 and uses the trigger. Without it the frame simply goes on
    // to 31/60, and the trigger stays set because no transition took it.
    const float t = a.GetCurrentStateInfo(0).normalizedTime;
    if (toSelf) {
      EXPECT_NEAR(t, 0.0f, 1e-6f);
      EXPECT_FALSE(a.GetBool("Hit"));
    } else {
      EXPECT_NEAR(t, 31.0f / 60.0f, 1e-4f);
      EXPECT_TRUE(a.GetBool("Hit"));
    }
  }
}

TEST_F(AnimatorTest, ExitTimeHoldsFromThenOnOnceOnlyStatesButOnlyAtTheCrossingOfLoops) {
  AnimatorController& c = NewController();
  c.AddParameter("Done", Kind::Bool);
  auto& body = c.AddLayer("Body");
  body.AddState("Wave", 1.0f, false);
  body.AddState("Walk", 1.0f, true);
  body.AddState("Pace", 1.0f, true);
  body.AddState("Rest");
  body.AddTransition("Wave", "Rest").AfterExitTime(0.5f);
  // Needs both the crossing of 0.25 and the flag. On a loop the crossing counts only in the frame
  // in which it happens.
  body.AddTransition("Walk", "Rest").AfterExitTime(0.25f).When("Done", Mode::If);
  body.AddTransition("Pace", "Rest").AfterExitTime(2.0f);
  Animator& a = MakeAnimator(c);

  // A once-only state with no conditions leaves at its exit time.
  a.Play("Wave");
  // 27 frames reach 0.45 and six more reach 0.55. Staying clear of 0.5 on both sides keeps the
  // check free of frame rounding.
  Step(27);
  EXPECT_EQ(StateOf(a), "Wave");
  Step(6);
  EXPECT_EQ(StateOf(a), "Rest");

  // A looping state whose condition comes true after the crossing waits for the next pass.
  a.Play("Walk");
  Step(30);  // 0.5
  // Set after the crossing at 0.25 has gone by, so the next chance is at 1.25, between the 1.2 and
  // 1.3 checked below.
  a.SetBool("Done", true);
  Step(42);  // 1.2
  EXPECT_EQ(StateOf(a), "Walk");
  Step(6);  // 1.3
  EXPECT_EQ(StateOf(a), "Rest");

  // An exit time past the first loop counts whole loops.
  a.Play("Pace");
  // 117 frames are 1.95 passes and 123 are 2.05, on either side of the exit time 2.0. Having
  // crossed 1.0 does not let the state go.
  Step(117);
  EXPECT_EQ(StateOf(a), "Pace");
  Step(6);
  EXPECT_EQ(StateOf(a), "Rest");
}

TEST_F(AnimatorTest, ExitTimeOfAOnceOnlyStateStillCountsWhenTheConditionComesLate) {
  AnimatorController& c = NewController();
  c.AddParameter("Done", Kind::Bool);
  auto& body = c.AddLayer("Body");
  body.AddState("Wave", 1.0f, false);
  body.AddState("Rest");
  body.AddTransition("Wave", "Rest").AfterExitTime(0.5f).When("Done", Mode::If);
  Animator& a = MakeAnimator(c);

  // 90 frames are 1.5 s on a one-second state. The clock stops at 1.0, which still counts as past
  // the exit time, so only the flag is missing.
  Step(90);  // long past its end
  EXPECT_EQ(StateOf(a), "Wave");
  EXPECT_FLOAT_EQ(a.GetCurrentStateInfo(0).normalizedTime, 1.0f);
  a.SetBool("Done", true);
  Step();
  EXPECT_EQ(StateOf(a), "Rest");
}

TEST_F(AnimatorTest, PlayEntersTheStateOnEveryLayerThatHasItAtTheGivenTime) {
  AnimatorController& c = NewController();
  auto& body = c.AddLayer("Body");
  body.AddState("Walk", 2.0f);
  // Event times are in passes, not seconds: on this 2 s state, 0.3 falls 0.6 s after its start.
  body.AddState("Idle", 2.0f).AddEvent(0.1f, "Step", 1).AddEvent(0.3f, "Step", 3);
  auto& face = c.AddLayer("Face");
  face.AddState("Blink");
  face.AddState("Idle", 4.0f, false);
  auto& hands = c.AddLayer("Hands");
  hands.AddState("Hold");
  Animator& a = MakeAnimator(c);
  Listener& ears = a.gameObject().AddComponent<Listener>();
  // Moves all three layers off zero, so that Hands can later be seen to have kept its place.
  Step(6);

  // Layer -1 means every layer that has the state. The two Idle states share a name but are
  // separate, each with its own length and looping.
  EXPECT_TRUE(a.Play("Idle", -1, 0.25f));
  for (int layer : {0, 1}) {
    const AnimatorStateInfo info = a.GetCurrentStateInfo(layer);
    EXPECT_TRUE(info.IsName("Idle")) << layer;
    EXPECT_EQ(info.nameHash, Animator::StringToHash("Idle"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.25f) << layer;
  }
  EXPECT_FLOAT_EQ(a.GetCurrentStateInfo(1).length, 4.0f);
  EXPECT_FALSE(a.GetCurrentStateInfo(1).loop);
  EXPECT_EQ(StateOf(a, 2), "Hold");
  EXPECT_NEAR(a.GetCurrentStateInfo(2).normalizedTime, 6.0f / 60.0f, 1e-5f) << "a layer without Idle goes on";

  // Twelve frames are 0.2 s, or 0.1 of a pass on the 2 s state, which takes it from 0.25 over the
  // event at 0.3.
  Step(12);  // Idle to about 0.35: the event before the start time does not fire
  EXPECT_THAT(ears.steps, ElementsAre(3));

  // Names one layer only. When that layer lacks the state, Play returns false and leaves the layer
  // as it was.
  EXPECT_FALSE(a.Play("Walk", 1)) << "Face has no Walk";
  EXPECT_EQ(StateOf(a, 1), "Idle");
  EXPECT_TRUE(a.Play(Animator::StringToHash("Walk"), 0, 0.5f));
  EXPECT_EQ(StateOf(a, 0), "Walk");
  EXPECT_FLOAT_EQ(a.GetCurrentStateInfo(0).normalizedTime, 0.5f);
  EXPECT_FALSE(a.Play("Dance"));
  // The controller has three layers. Asking for one that does not exist gives an empty info with
  // hash 0.
  EXPECT_EQ(a.GetCurrentStateInfo(5).nameHash, 0);
  EXPECT_FALSE(a.IsInTransition(0));
}

TEST_F(AnimatorTest, ClockRunsAtFrameTimeTimesAnimatorAndStateSpeedOverLength) {
  struct Case {
    float animatorSpeed, timeScale, expected;
  };
  // Half a second of frames on a 2 s state of speed 1.5.
  const Case cases[] = {{1.0f, 1.0f, 0.375f}, {2.0f, 1.0f, 0.75f}, {2.0f, 0.5f, 0.375f}, {0.0f, 1.0f, 0.0f},
                        {-1.0f, 1.0f, 0.0f}};
  int n = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(n);
    AnimatorController& c = NewController("Moves " + std::to_string(n));
    // The first case works out as 0.5 s * 1.5 / 2 s = 0.375. Animator speed 2 doubles that to
    // 0.75, and a time scale of 0.5 halves it again.
    c.AddLayer("Body").AddState("Walk", 2.0f).speed = 1.5f;
    Animator& a = MakeAnimator(c, "Walker " + std::to_string(n++));
    // A negative speed is expected to hold the clock at 0, not to run the state backwards.
    a.speed = k.animatorSpeed;
    Time::SetTimeScale(k.timeScale);
    // Start gets a frame of its own, so that after Play the state runs for exactly the 30 frames
    // below.
    Step();  // Start
    a.Play("Walk");
    Step(30);
    EXPECT_NEAR(a.GetCurrentStateInfo(0).normalizedTime, k.expected, 1e-4f);
    // The time scale is global, so it is put back before the next case builds its animator.
    Time::SetTimeScale(1.0f);
  }
}

TEST_F(AnimatorTest, SwappingTheControllerResetsStatesAndKeepsParametersOfTheSameNameAndKind) {
  AnimatorController& day = NewController("Day");
  day.AddParameter("Speed", Kind::Float);
  day.AddParameter("Mood", Kind::Int);
  day.AddParameter("Sit", Kind::Bool);
  day.AddParameter("Wave", Kind::Trigger);
  day.AddLayer("Body").AddState("Walk");
  AnimatorController& night = NewController("Night");
  night.AddParameter("Speed", Kind::Float);
  // Day declares the same name as an Int. The kinds differ, so the 4 set below must not be carried
  // over or converted.
  night.AddParameter("Mood", Kind::Float).defaultFloat = 0.5f;
  night.AddParameter("Sit", Kind::Bool);
  night.AddParameter("Wave", Kind::Trigger);
  night.AddParameter("Yawn", Kind::Int).defaultInt = 7;
  auto& body = night.AddLayer("Body");
  body.AddState("Sneak");
  body.AddState("Sleep");
  // Overrides the usual choice of the first state added, which would be Sneak.
  body.defaultState = "Sleep";
  night.AddLayer("Face").AddState("Snore");

  Animator& a = MakeAnimator(day);
  a.SetFloat("Speed", 2.5f);
  a.SetInteger("Mood", 4);
  a.SetBool("Sit", true);
  // Day has no transitions, so the trigger stays pending through the frames below and can be seen
  // to survive the swap.
  a.SetTrigger("Wave");
  Step(20);
  a.SetRuntimeAnimatorController(&day);
  EXPECT_NEAR(a.GetCurrentStateInfo(0).normalizedTime, 20.0f / 60.0f, 1e-5f) << "the same controller again: no reset";

  a.SetRuntimeAnimatorController(&night);
  EXPECT_EQ(a.runtimeAnimatorController(), &night);
  EXPECT_EQ(a.layerCount(), 2);
  EXPECT_EQ(StateOf(a, 0), "Sleep");
  EXPECT_EQ(StateOf(a, 1), "Snore");
  EXPECT_EQ(a.GetCurrentStateInfo(0).normalizedTime, 0.0f);
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 2.5f);
  EXPECT_TRUE(a.GetBool("Sit"));
  EXPECT_TRUE(a.GetBool("Wave"));
  EXPECT_FLOAT_EQ(a.GetFloat("Mood"), 0.5f) << "declared with another kind: the new default";
  EXPECT_EQ(a.GetInteger("Mood"), 0);
  EXPECT_EQ(a.GetInteger("Yawn"), 7);

  // Without a controller there are no layers and no parameters. Reads give false or zero, and a
  // frame must pass without running anything.
  a.SetRuntimeAnimatorController(nullptr);
  EXPECT_EQ(a.layerCount(), 0);
  EXPECT_FALSE(a.GetBool("Sit"));
  Step();  // nothing to run
  EXPECT_EQ(a.GetCurrentStateInfo(0).nameHash, 0);
}

TEST_F(AnimatorTest, CopiesShareTheControllerButStartFromItsDefaults) {
  AnimatorController& c = NewController();
  c.AddParameter("Busy", Kind::Bool);
  auto& body = c.AddLayer("Body");
  body.AddState("Idle");
  body.AddState("Work");
  body.AddTransition("Idle", "Work").When("Busy", Mode::If);
  Animator& original = MakeAnimator(c);
  original.speed = 0.5f;
  original.SetBool("Busy", true);
  Step(3);
  ASSERT_EQ(StateOf(original), "Work");

  // The copy takes over the public settings, here the controller and the speed, but not the
  // current state or the parameter values.
  Animator& copy = scene().Instantiate(original);
  EXPECT_EQ(copy.runtimeAnimatorController(), &c);
  EXPECT_EQ(copy.speed, 0.5f);
  EXPECT_EQ(StateOf(copy), "Idle");
  EXPECT_FALSE(copy.GetBool("Busy"));
  // Gives the two animators opposite values, so that parameters stored in the shared controller
  // would show up.
  original.SetBool("Busy", false);
  copy.SetBool("Busy", true);
  Step(2);
  EXPECT_EQ(StateOf(copy), "Work");
  EXPECT_FALSE(original.GetBool("Busy"));
}

// One way of cutting the same playing time into frames, and the events expected from it in order.
// A change in frame steps alone must not change what is heard.
struct EventCase {
  const char* label;
  float length;        // seconds of the looping state
  double frameSeconds;
  int frames;
  std::vector<int> heard;
};

TEST_F(AnimatorTest, StateEventsFireOncePerPassWhateverTheFrameSteps) {
  // Events at the start, the middle and the end of a looping state.
  const EventCase cases[] = {
      {"frames ending on event times", 0.25f, 0.0625, 5, {0, 5, 10, 0}},
      {"one frame over a pass and a bit", 0.25f, 0.3125, 1, {0, 5, 10, 0}},
      {"one frame over several passes", 0.1f, 1.0 / 3.0, 1, {0, 5, 10, 0, 5, 10, 0, 5, 10, 0}},
      {"many small frames over the same time", 0.1f, 1.0 / 60.0, 20, {0, 5, 10, 0, 5, 10, 0, 5, 10, 0}},
  };
  // One frame of 0.3125 s covers 1.25 passes of 0.25 s: start, middle and end, then the start of
  // the next pass. One of 1/3 s covers 3.33 passes of 0.1 s, so 3 * 3 + 1 = 10 events.
  for (const EventCase& k : cases) {
    SCOPED_TRACE(k.label);
    AnimatorController& c = NewController(k.label);
    // Added out of time order. Where passes meet, the end event 10 must come before the next
    // pass's start event 0.
    c.AddLayer("Body").AddState("Walk", k.length).AddEvent(1.0f, "Step", 10).AddEvent(0.0f, "Step", 0).AddEvent(
        0.5f, "Step", 5);
    Animator& a = MakeAnimator(c, k.label);
    Listener& ears = a.gameObject().AddComponent<Listener>();
    // Disabled for the frame in which Start runs, so the clock stays at 0 and the event at time 0
    // is still to come when counting begins.
    a.SetEnabled(false);
    Step();  // Start, while the clock stands
    a.SetEnabled(true);
    for (int i = 0; i < k.frames; ++i) engine().Frame(k.frameSeconds);
    EXPECT_THAT(ears.steps, ElementsAreArray(k.heard));
  }
}

TEST_F(AnimatorTest, EventAtTheEndOfAOnceOnlyStateFiresOnceOnEveryComponentOfItsObject) {
  AnimatorController& c = NewController();
  c.AddLayer("Body").AddState("Wave", 0.5f, false).AddEvent(1.0f, "Shout").AddEvent(0.5f, "Step", 2);
  Animator& a = MakeAnimator(c);
  Listener& first = a.gameObject().AddComponent<Listener>();
  Listener& second = a.gameObject().AddComponent<Listener>();
  // Sits on another object and must hear nothing, since events go only to the animator's own
  // object.
  Listener& elsewhere = Create("Visitor").AddComponent<Listener>();

  // 60 frames are twice the state's length. The end event must fire once, although the clock then
  // rests on that very time.
  Step(60);
  EXPECT_EQ(first.shouts, 1);
  EXPECT_EQ(second.shouts, 1);
  EXPECT_THAT(first.steps, ElementsAre(2));
  EXPECT_EQ(elsewhere.shouts, 0);
  EXPECT_FLOAT_EQ(a.GetCurrentStateInfo(0).normalizedTime, 1.0f);
}

TEST_F(AnimatorTest, HandlerThatPlaysAnotherStateCutsTheOldStatesEventsShort) {
  AnimatorController& c = NewController();
  auto& body = c.AddLayer("Body");
  body.AddState("Walk", 0.1f).AddEvent(0.2f, "Shout").AddEvent(0.6f, "Step", 6);
  body.AddState("Fall", 10.0f);
  Animator& a = MakeAnimator(c);
  Listener& ears = a.gameObject().AddComponent<Listener>();
  ears.onShout = [&a](Listener&) { a.Play("Fall"); };

  // Left alone, 3.33 passes would give four shouts and three steps. The first shout switches to
  // Fall, so the rest must be dropped.
  engine().Frame(1.0 / 3.0);  // several passes of Walk in one frame
  EXPECT_EQ(ears.shouts, 1);
  EXPECT_THAT(ears.steps, IsEmpty());
  EXPECT_EQ(StateOf(a), "Fall");
  // The remainder of the long frame is not spent on Fall, which stays at its start.
  EXPECT_EQ(a.GetCurrentStateInfo(0).normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, HandlerThatDestroysTheObjectEndsTheFrameSafely) {
  AnimatorController& c = NewController();
  c.AddLayer("Body").AddState("Walk", 0.1f).AddEvent(0.2f, "Shout").AddEvent(0.6f, "Step", 6);
  // A second layer with an event of its own gives the animator more to do after the handler has
  // destroyed the object.
  c.AddLayer("Face").AddState("Blink", 0.1f).AddEvent(0.5f, "Step", 1);
  Animator& a = MakeAnimator(c);
  Listener& ears = a.gameObject().AddComponent<Listener>();
  // Lives on another object, so its count can still be read once the animator's object is gone.
  Listener& witness = Create("Witness").AddComponent<Listener>();
  // A Ref turns false when its target is destroyed, while the plain reference must not be used
  // after the frame.
  Ref<Animator> ref(a);
  ears.onShout = [this, &witness](Listener& self) {
    // Counted before the destruction, which may take the listener, the function it holds and the
    // captures with it.
    ++witness.shouts;
    scene().DestroyImmediate(self.gameObject());
  };

  engine().Frame(1.0 / 3.0);
  EXPECT_FALSE(ref);
  EXPECT_EQ(witness.shouts, 1);
}

}  // namespace
}  // namespace clinic::test
