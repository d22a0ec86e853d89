/*
 * Checks the order in which components are awakened, enabled, started, updated and destroyed, and
 * how scene loads and application events fit around that. Probe components write their callbacks
 * to the fixture's log as "name.Callback", and tests compare the lines after stepping frames.
 * Hooks such as onStart and onUpdate let a test change the scene from inside a running callback,
 * where the order matters most. Tests usually empty the log after their setup, so that only the
 * lines of the steps under test remain. Physics lines are filtered out where their number per
 * frame is beside the point.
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

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

using LifecycleTest = EngineFixture;

// The lines without the physics steps, whose number per frame the tests need not know.
std::vector<std::string> NoFixed(std::vector<std::string> lines) {
  std::erase_if(lines, [](const std::string& l) { return l.ends_with(".FixedUpdate"); });
  return lines;
}

// Both parameters are taken by value so that they live in the coroutine's own frame; references
// could dangle by the time the wait is over and the text is logged.
template <class Wait>
Routine LogAfter(Wait wait, std::string what) {
  co_await wait;
  Log(std::move(what));
}

TEST_F(LifecycleTest, BuiltComponentAwakensAtBuildEndAndStartsOnTheNextFrame) {
  scene().BeginBuild();
  // Inside a build, adding a component does not awaken it. Outside one, Awake and OnEnable run
  // before AddProbe returns, as later tests rely on.
  Probe& probe = AddProbe(Create("A"));
  EXPECT_THAT(log.Take(), IsEmpty()) << "nothing runs while the scene is built";
  scene().EndBuild();
  EXPECT_THAT(log.Take(), ElementsAre("A.Awake", "A.OnEnable"));

  Step();  // 1/60 s: shorter than one 0.02 s physics step
  EXPECT_THAT(log.Take(), ElementsAre("A.Start", "A.Update", "A.LateUpdate"));
  Step();  // now 0.033 s: one physics step is due
  EXPECT_THAT(log.Take(), ElementsAre("A.FixedUpdate", "A.Update", "A.LateUpdate"));

  Step(58);  // one second in all
  EXPECT_EQ(probe.counts.awake, 1);
  EXPECT_EQ(probe.counts.enable, 1);
  EXPECT_EQ(probe.counts.start, 1);
  EXPECT_EQ(probe.counts.update, 60);
  EXPECT_EQ(probe.counts.lateUpdate, 60);
  // One second holds 1 / 0.02 = 50 physics steps against 60 frames, so some frames have none.
  EXPECT_EQ(probe.counts.fixedUpdate, 50);
}

TEST_F(LifecycleTest, OneFrameRunsItsStepsInTheDocumentedOrder) {
  engine().OnFrameStart.Add([] { Log("FrameStart"); });
  engine().OnPhysicsStep.Add([] { Log("PhysicsStep"); });
  engine().OnDraw.Add([] { Log("Draw"); });
  engine().SetSceneList({{"Ward", [](Scene&) { Log("WardBuilt"); }}});

  // A and C come before B in the update lists, because B is only created after they have started.
  scene().BeginBuild();
  Probe& a = AddProbe(Create("A"));
  GameObject& c = Create("C");
  AddProbe(c);
  scene().EndBuild();
  Step();  // A and C start; no physics step in the first 1/60 s

  Probe& b = AddProbe(Create("B"));  // enabled now, starts next frame
  std::shared_ptr<AsyncOperation> load;
  // The Destroy is deferred: C still gets its FixedUpdate, Update and LateUpdate in this frame and
  // is freed after the end-of-frame routines.
  b.onStart = [&](Probe& self) { self.scene().Destroy(c); };
  // The load is requested in the middle of Update but carried out last in the frame, once C is
  // already gone. That is why A and B still finish their LateUpdate.
  b.onUpdate = [&](Probe&) { load = engine().LoadSceneAsync(0); };
  ASSERT_TRUE(a.StartRoutine(LogAfter(PhysicsStep{}, "Routine.PhysicsStep")));
  ASSERT_TRUE(a.StartRoutine(LogAfter(NextFrame{}, "Routine.NextFrame")));
  ASSERT_TRUE(a.StartRoutine(LogAfter(EndOfFrame{}, "Routine.EndOfFrame")));
  ASSERT_TRUE(a.Invoke("Ping", 0.0f));
  // Drops the Awake and OnEnable lines that creating B has just produced, along with those of the
  // first frame.
  log.Clear();

  Step();                                                   // frame 2: one physics step
  const std::vector<std::string> expected = {"FrameStart",  // 1
                                             "B.Start",     // 2
                                             "A.FixedUpdate",
                                             "C.FixedUpdate",
                                             "B.FixedUpdate",  // 3
                                             "Routine.PhysicsStep",
                                             "PhysicsStep",  //
                                             "A.Update",
                                             "C.Update",
                                             "B.Update",           // 4
                                             "A.Ping",             // 5
                                             "Routine.NextFrame",  // 6
                                             "A.LateUpdate",
                                             "C.LateUpdate",
                                             "B.LateUpdate",        // 7
                                             "Draw",                // 8
                                             "Routine.EndOfFrame",  // 9
                                             "C.OnDisable",
                                             "C.OnDestroy",  // 10
                                             "A.OnDisable",
                                             "A.OnDestroy",
                                             "B.OnDisable",
                                             "B.OnDestroy",  // 12: the scene change
                                             "WardBuilt"};
  EXPECT_THAT(log.Take(), ElementsAreArray(expected));
  ASSERT_TRUE(load);
  EXPECT_TRUE(load->isDone());
  EXPECT_EQ(engine().activeSceneName(), "Ward");
  // A and B went with the old scene, and the Ward builder only logs a line without creating
  // objects.
  EXPECT_EQ(scene().objectCount(), 0u);
}

TEST_F(LifecycleTest, LoadSceneKeepsPersistentRootsAndAwakensTheBuiltScene) {
  // The builder runs as a build of its own: Desk is awakened only after it returns, so a label set
  // after AddProbe already shows in the Awake line.
  engine().SetSceneList({{"Lobby", nullptr}, {"Ward", [this](Scene& s) {
                                                Probe& desk = AddProbe(s.CreateObject("Desk"));
                                                desk.label = "Desk(authored)";  // before its Awake
                                              }}});
  GameObject& keeper = Create("Keeper");
  keeper.SetDontDestroyOnLoad(true);
  AddProbe(keeper);
  // The child is not marked itself; it survives the load because its root is.
  AddProbe(Create("KeeperKid", &keeper));
  AddProbe(Create("Temp"));
  Step();
  log.Clear();

  // An index outside the two-entry list is refused and leaves the current scene as it was.
  EXPECT_FALSE(engine().LoadScene(7));
  EXPECT_THAT(log.Take(), IsEmpty());
  EXPECT_EQ(engine().SceneIndexOf("Ward"), 1);
  ASSERT_TRUE(engine().LoadScene(1));
  // Unlike LoadSceneAsync, LoadScene has finished when it returns. The kept probes log nothing
  // here: they are neither disabled nor awakened again.
  EXPECT_THAT(log.Take(),
              ElementsAre("Temp.OnDisable", "Temp.OnDestroy", "Desk(authored).Awake", "Desk(authored).OnEnable"));
  EXPECT_EQ(engine().activeSceneIndex(), 1);
  EXPECT_EQ(engine().activeSceneName(), "Ward");
  // Keeper, KeeperKid and Desk.
  EXPECT_EQ(scene().objectCount(), 3u);
  Step();
  // Only Desk gets a Start, as the kept probes had theirs before the load. They also stay ahead of
  // it in the update order.
  EXPECT_THAT(NoFixed(log.Take()),
              ElementsAre("Desk(authored).Start", "Keeper.Update", "KeeperKid.Update", "Desk(authored).Update",
                          "Keeper.LateUpdate", "KeeperKid.LateUpdate", "Desk(authored).LateUpdate"));
}

TEST_F(LifecycleTest, StartsRunByPriorityThenCreationOrder) {
  struct Entry {
    const char* name;
    int priority;
  };
  const std::vector<Entry> built = {{"a", 0}, {"b", 5}, {"c", -1}, {"d", 5}, {"e", 0}};
  scene().BeginBuild();
  // Higher numbers start first and equal ones keep their creation order: b and d (5), then a and e
  // (0), then c (-1).
  for (const Entry& e : built) AddProbe(Create(e.name)).startPriority = e.priority;
  scene().EndBuild();
  log.Clear();
  Step();
  EXPECT_THAT(log.Matching(".Start"), ElementsAre("b.Start", "d.Start", "a.Start", "e.Start", "c.Start"));

  // Added at run time: the priority counts as it stands when the Starts run.
  const std::vector<Entry> added = {{"f", 0}, {"g", -3}, {"h", 2}, {"i", 0}};
  // Here the probe is already awake and enabled when its priority is set, so an order fixed at
  // enabling time would miss the value.
  for (const Entry& e : added) AddProbe(Create(e.name)).startPriority = e.priority;
  log.Clear();
  Step();
  EXPECT_THAT(log.Matching(".Start"), ElementsAre("h.Start", "f.Start", "i.Start", "g.Start"));
}

TEST_F(LifecycleTest, ComponentEnabledByAStartStartsBeforeTheFirstUpdateOfThatFrame) {
  Probe& a = AddProbe(Create("A"));
  // Late is enabled while the Starts are being run, so they must go on until no new one is
  // waiting. Otherwise Late would be updated before its Start, or miss this frame.
  a.onStart = [&](Probe&) { AddProbe(Create("Late")); };
  log.Clear();
  Step();
  EXPECT_THAT(log.Take(), ElementsAre("A.Start", "Late.Awake", "Late.OnEnable", "Late.Start", "A.Update", "Late.Update",
                                      "A.LateUpdate", "Late.LateUpdate"));
}

TEST_F(LifecycleTest, StartWaitsUntilTheComponentIsEnabledOnAnActiveObject) {
  scene().BeginBuild();
  Probe& off = AddProbe(Create("Off"));
  off.SetEnabled(false);  // disabled as authored
  scene().EndBuild();
  // Being disabled holds back OnEnable and Start but not Awake, which depends only on the object
  // being active.
  EXPECT_THAT(log.Take(), ElementsAre("Off.Awake"));
  EXPECT_FALSE(off.isActiveAndEnabled());

  Step(3);
  EXPECT_THAT(log.Take(), IsEmpty());
  off.SetEnabled(true);
  EXPECT_THAT(log.Take(), ElementsAre("Off.OnEnable"));
  Step();
  EXPECT_THAT(log.TakeExcept("FixedUpdate"), ElementsAre("Off.Start", "Off.Update", "Off.LateUpdate"));

  off.SetEnabled(false);
  EXPECT_THAT(log.Take(), ElementsAre("Off.OnDisable"));
  Step(2);
  EXPECT_THAT(log.Take(), IsEmpty());
  off.SetEnabled(true);
  Step();
  // Enabling again brings OnEnable back but no second Start.
  EXPECT_THAT(log.TakeExcept("FixedUpdate"), ElementsAre("Off.OnEnable", "Off.Update", "Off.LateUpdate"))
      << "Start runs once";

  // Enabled, then switched off before its first frame: no Start until it is back.
  Probe& brief = AddProbe(Create("Brief"));
  brief.SetEnabled(false);
  Probe& hidden = AddProbe(Create("Hidden"));
  hidden.gameObject().SetActive(false);
  // Off is still enabled and would fill the log with its frame lines, hiding whether the other two
  // stay silent.
  off.logFrames = false;
  log.Clear();
  Step(2);
  EXPECT_THAT(log.Take(), IsEmpty());
  // Hidden comes back first, yet Brief starts first below: among equal priorities the order is
  // that of creation, not of enabling.
  hidden.gameObject().SetActive(true);
  brief.SetEnabled(true);
  Step();
  EXPECT_THAT(log.Matching(".Start"), ElementsAre("Brief.Start", "Hidden.Start"));
  EXPECT_EQ(brief.counts.start, 1);
  EXPECT_EQ(hidden.counts.start, 1);
}

TEST_F(LifecycleTest, ObjectCreatedInactiveIsAwakenedWhenFirstActivated) {
  for (bool inBuild : {false, true}) {
    // The object is held inactive either by its own flag or by its parent's, and both must delay
    // Awake in the same way.
    for (bool viaParent : {false, true}) {
      SCOPED_TRACE(std::string(inBuild ? "built" : "at run time") +
                   (viaParent ? ", inactive parent" : ", inactive self"));
      if (inBuild) scene().BeginBuild();
      GameObject& root = Create("Root");
      GameObject& target = viaParent ? Create("Kid", &root) : root;
      // This has to come before AddProbe: at run time, a probe added to an active object is
      // awakened on the spot.
      root.SetActive(false);
      Probe& probe = AddProbe(target);
      if (inBuild) scene().EndBuild();
      Step(2);
      EXPECT_THAT(log.Take(), IsEmpty());
      EXPECT_EQ(probe.counts.awake, 0);

      root.SetActive(true);
      const std::string who = target.name();
      // Activation delivers both callbacks before SetActive returns; only Start waits for the next
      // frame.
      EXPECT_THAT(log.Take(), ElementsAre(who + ".Awake", who + ".OnEnable"));
      Step();
      EXPECT_THAT(log.TakeExcept("FixedUpdate"), ElementsAre(who + ".Start", who + ".Update", who + ".LateUpdate"));
      scene().DestroyImmediate(root);
      log.Clear();
    }
  }
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesItsSubtreeBeforeSetActiveReturns) {
  scene().BeginBuild();
  GameObject& parent = Create("P");
  GameObject& child = Create("C", &parent);
  GameObject& grandchild = Create("G", &child);
  GameObject& asleep = Create("S", &parent);
  // S is switched off by its own flag, so turning the parent off and on must neither awaken nor
  // enable it.
  asleep.SetActive(false);
  AddProbe(parent);
  Probe& c = AddProbe(child);
  AddProbe(grandchild);
  Probe& s = AddProbe(asleep);
  scene().EndBuild();
  Step();
  log.Clear();

  parent.SetActive(false);
  // The order within the subtree is left open; what counts is that all three lines are there
  // without a Step.
  EXPECT_THAT(log.Take(), UnorderedElementsAre("P.OnDisable", "C.OnDisable", "G.OnDisable"));
  EXPECT_FALSE(grandchild.activeInHierarchy());
  // activeSelf is the object's own flag and stays set, while activeInHierarchy also depends on the
  // parents. The component's enabled and isActiveAndEnabled below differ in the same way.
  EXPECT_TRUE(grandchild.activeSelf());
  EXPECT_FALSE(c.isActiveAndEnabled());
  EXPECT_TRUE(c.enabled());
  Step(3);
  EXPECT_THAT(log.Take(), IsEmpty());

  parent.SetActive(true);
  EXPECT_THAT(log.Take(), UnorderedElementsAre("P.OnEnable", "C.OnEnable", "G.OnEnable"));
  EXPECT_TRUE(grandchild.activeInHierarchy());
  EXPECT_FALSE(asleep.activeInHierarchy()) << "its own flag still holds it";
  EXPECT_EQ(s.counts.awake, 0);
  Step();
  EXPECT_THAT(log.Matching(".Update"), UnorderedElementsAre("P.Update", "C.Update", "G.Update"));
  EXPECT_THAT(log.Matching(".LateUpdate"), UnorderedElementsAre("P.LateUpdate", "C.LateUpdate", "G.LateUpdate"));
  // Covers both a repeated Start on the three probes and a first one on S.
  EXPECT_THAT(log.Matching("Start"), IsEmpty());
  EXPECT_THAT(log.Matching("Awake"), IsEmpty());
  EXPECT_EQ(c.counts.awake, 1);
  EXPECT_EQ(c.counts.start, 1);
}

TEST_F(LifecycleTest, DestroyRunsOnDisableThenOnDestroyDeferredOrAtOnce) {
  struct Case {
    const char* name;
    bool immediate;
    std::vector<std::string> target;  // what the destroyed object sees in that frame
  };
  const std::vector<Case> cases = {
      {"Destroy", false, {"T.Update", "T.LateUpdate", "T.OnDisable", "T.OnDestroy"}},
      {"DestroyImmediate", true, {"T.OnDisable", "T.OnDestroy"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    scene().BeginBuild();
    Probe& a = AddProbe(Create("A"));
    GameObject& target = Create("T");
    GameObject& kid = Create("K", &target);
    AddProbe(target);
    AddProbe(kid);
    scene().EndBuild();
    Step();
    // A Ref turns false once its object is freed, so it can be tested after the plain references
    // to target and kid have become invalid.
    const Ref<GameObject> targetRef(target);
    const Ref<GameObject> kidRef(kid);
    const size_t before = scene().objectCount();
    bool done = false;
    a.onUpdate = [&](Probe& self) {
      // Acts only once, since target must not be touched again after it has been destroyed.
      if (done) return;
      done = true;
      // A was created first and updates first, so an immediate destroy comes before the turns of T
      // and K and they get no Update in this frame.
      if (test.immediate) {
        self.scene().DestroyImmediate(target);
        EXPECT_THAT(NoFixed(log.Of("T")), ElementsAre("T.OnDisable", "T.OnDestroy"))
            << "before DestroyImmediate returns";
        EXPECT_FALSE(targetRef);
      } else {
        self.scene().Destroy(target);
        EXPECT_TRUE(target.destroying());
        EXPECT_TRUE(targetRef) << "still there until the frame ends";
      }
    };
    log.Clear();
    Step();
    EXPECT_THAT(NoFixed(log.Of("T")), ElementsAreArray(test.target));
    // The child shares its parent's fate and timing: it loses its frame callbacks when the destroy
    // is immediate and finishes the frame when it is deferred.
    const std::vector<std::string> kidExpected =
        test.immediate ? std::vector<std::string>{"K.OnDisable", "K.OnDestroy"}
                       : std::vector<std::string>{"K.Update", "K.LateUpdate", "K.OnDisable", "K.OnDestroy"};
    EXPECT_THAT(NoFixed(log.Of("K")), ElementsAreArray(kidExpected));
    if (!test.immediate) {
      EXPECT_GT(log.IndexOf("T.OnDisable"), log.IndexOf("K.LateUpdate")) << "freed after the frame's LateUpdate";
    }
    EXPECT_FALSE(targetRef);
    EXPECT_FALSE(kidRef);
    // T and its child K are both gone; only the target was named in the call.
    EXPECT_EQ(scene().objectCount(), before - 2);
    scene().Clear();
    log.Clear();
  }
}

TEST_F(LifecycleTest, DestroyNotifiesOnlyWhatWasAwakenedAndEnabled) {
  GameObject& never = Create("Never");
  never.SetActive(false);
  Probe& neverProbe = AddProbe(never);  // never awakened
  GameObject& host = Create("Host");
  Probe& off = AddProbe(host, "Off");
  // Off has been awakened and then disabled, so its OnDisable has already run and must not come
  // again when it is destroyed.
  off.SetEnabled(false);
  Probe& on = AddProbe(host, "On");
  Step();
  log.Clear();

  scene().Destroy(off);  // the component alone
  scene().Destroy(never);
  // The reference is still valid here, because a deferred Destroy frees the object only at the end
  // of the next frame.
  EXPECT_EQ(neverProbe.counts.awake, 0);
  Step();
  // Off gets OnDestroy without a second OnDisable. Never logs nothing at all: without an Awake
  // there is no OnDestroy either.
  EXPECT_THAT(NoFixed(log.Take()), ElementsAre("On.Update", "On.LateUpdate", "Off.OnDestroy"));
  // Off was added first and would be found first if it were still in the object's list.
  EXPECT_EQ(host.GetComponent<Probe>(), &on);
  EXPECT_EQ(host.components().size(), 1u);
  Step();
  EXPECT_THAT(NoFixed(log.Take()), ElementsAre("On.Update", "On.LateUpdate"));
}

TEST_F(LifecycleTest, ApplicationEventsReachEnabledComponentsOnActiveObjectsOnly) {
  struct Case {
    const char* name;
    std::function<void(Engine&)> send;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"pause", [](Engine& e) { e.SendPause(true); }, "On.Pause(true)"},
      {"resume", [](Engine& e) { e.SendPause(false); }, "On.Pause(false)"},
      {"focus lost", [](Engine& e) { e.SendFocus(false); }, "On.Focus(false)"},
      {"quit", [](Engine& e) { e.Quit(); }, "On.Quit"},
  };
  AddProbe(Create("On"));
  // The silent probes cover three ways of being off: a disabled component, an inactive object, and
  // a child of an inactive object.
  AddProbe(Create("Off")).SetEnabled(false);
  GameObject& hidden = Create("Hidden");
  AddProbe(hidden);
  AddProbe(Create("Kid", &hidden));
  hidden.SetActive(false);
  Step();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    log.Clear();
    test.send(engine());
    // Events are delivered during the send call, without waiting for a frame.
    EXPECT_THAT(log.Take(), ElementsAre(test.line));
  }
  // The last case has already quit the engine, so this second call must send nothing.
  engine().Quit();
  EXPECT_THAT(log.Take(), IsEmpty()) << "quit is sent once";
  EXPECT_TRUE(engine().quitting());
}

TEST_F(LifecycleTest, ChangingAnotherComponentDuringUpdate) {
  struct Case {
    const char* name;
    std::function<void(Scene&, Probe&)> act;
    std::vector<std::string> victimFrame;  // what B records in the frame A acts
  };
  // A acts from its own Update, before B's turn in the same pass. B must therefore lose its Update
  // in this very frame, not just from the next one on.
  const std::vector<Case> cases = {
      {"deactivate", [](Scene&, Probe& b) { b.gameObject().SetActive(false); }, {"B.OnDisable"}},
      {"disable", [](Scene&, Probe& b) { b.SetEnabled(false); }, {"B.OnDisable"}},
      {"destroy at once",
       [](Scene& s, Probe& b) { s.DestroyImmediate(b.gameObject()); },
       {"B.OnDisable", "B.OnDestroy"}},
      {"destroy component at once", [](Scene& s, Probe& b) { s.DestroyImmediate(b); }, {"B.OnDisable", "B.OnDestroy"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Probe& a = AddProbe(Create("A"));
    Probe& b = AddProbe(Create("B"));
    AddProbe(Create("C"));
    Step();
    const uint64_t actFrame = Time::frameCount() + 1;
    a.onUpdate = [&](Probe& self) {
      // Limited to one frame, because in the destroying cases b no longer refers to a live probe
      // afterwards.
      if (Time::frameCount() == actFrame) test.act(self.scene(), b);
    };
    log.Clear();
    Step();
    EXPECT_THAT(NoFixed(log.Of("B")), ElementsAreArray(test.victimFrame));
    EXPECT_THAT(NoFixed(log.Of("A")), ElementsAre("A.Update", "A.LateUpdate"));
    // C follows B in the list, so it would be the one skipped if removing B during the pass
    // shifted the entries.
    EXPECT_THAT(NoFixed(log.Of("C")), ElementsAre("C.Update", "C.LateUpdate")) << "the rest of the list still runs";
    log.Clear();
    Step();
    EXPECT_THAT(log.Of("B"), IsEmpty());
    scene().Clear();
    log.Clear();
  }
}

TEST_F(LifecycleTest, AwakeThatDeactivatesItsOwnObjectKeepsItFromEnabling) {
  scene().BeginBuild();
  GameObject& x = Create("X");
  Probe& first = AddProbe(x, "X1");
  Probe& second = AddProbe(x, "X2");
  // X1 switches off the object both probes sit on, which has to be noticed twice: before X1's own
  // OnEnable and before X2's Awake.
  first.onAwake = [](Probe& self) { self.gameObject().SetActive(false); };
  scene().EndBuild();
  EXPECT_THAT(log.Take(), ElementsAre("X1.Awake"));
  EXPECT_FALSE(first.isActiveAndEnabled());
  Step(2);
  EXPECT_THAT(log.Take(), IsEmpty());
  EXPECT_EQ(second.counts.awake, 0);

  first.onAwake = nullptr;
  x.SetActive(true);
  // Each probe resumes where it stopped: X1 has had its Awake and needs only OnEnable, while X2
  // gets both.
  EXPECT_THAT(log.Take(), ElementsAre("X1.OnEnable", "X2.Awake", "X2.OnEnable"));
  Step();
  EXPECT_THAT(log.Matching(".Start"), ElementsAre("X1.Start", "X2.Start"));
  EXPECT_EQ(first.counts.awake, 1);
}

TEST_F(LifecycleTest, ComponentsAddedDuringUpdateAwakeAtOnceAndStartNextFrame) {
  GameObject& host = Create("A");
  Probe& a = AddProbe(host);
  Step();
  a.onUpdate = [&](Probe& self) {
    // The first Step was frame 1, so this adds the probes in the next Step and not again in the
    // one after.
    if (Time::frameCount() != 2) return;
    AddProbe(Create("N"));
    AddProbe(self.gameObject(), "A2");
  };
  log.Clear();
  Step();
  // The new probes get neither Update nor LateUpdate in the frame that adds them, unlike one added
  // from a Start.
  EXPECT_THAT(NoFixed(log.Take()),
              ElementsAre("A.Update", "N.Awake", "N.OnEnable", "A2.Awake", "A2.OnEnable", "A.LateUpdate"));
  Step();
  // Updates follow the order in which the probes were added, not the object they sit on: N comes
  // before A2 although A2 shares its object with A.
  EXPECT_THAT(NoFixed(log.Take()), ElementsAre("N.Start", "A2.Start", "A.Update", "N.Update", "A2.Update",
                                               "A.LateUpdate", "N.LateUpdate", "A2.LateUpdate"));
}

TEST_F(LifecycleTest, ObjectDestroyedBeforeItsFirstFrameNeverStarts) {
  struct Case {
    const char* name;
    std::function<void(Scene&, GameObject&)> destroy;
    bool inUpdate;  // destroyed in the Update of the frame that created it
  };
  const std::vector<Case> cases = {
      {"DestroyImmediate between frames", [](Scene& s, GameObject& o) { s.DestroyImmediate(o); }, false},
      {"component DestroyImmediate", [](Scene& s, GameObject& o) { s.DestroyImmediate(*o.GetComponent<Probe>()); },
       false},
      {"Destroy in the creating Update", [](Scene& s, GameObject& o) { s.Destroy(o); }, true},
      {"component Destroy in the creating Update", [](Scene& s, GameObject& o) { s.Destroy(*o.GetComponent<Probe>()); },
       true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Doomed is placed between two probes that stay, so removing it from the waiting Starts must
    // not make a neighbour be skipped or started twice.
    auto spawn = [&] {
      AddProbe(Create("Before"));
      GameObject& doomed = Create("Doomed");
      AddProbe(doomed);
      AddProbe(Create("After"));
      test.destroy(scene(), doomed);
    };
    // The deferred cases need a frame to finish in: Doomed is freed at the end of the spawning
    // frame, before the Starts of the next one.
    if (test.inUpdate) {
      Probe& spawner = AddProbe(Create("Spawner"));
      spawner.logFrames = false;
      // Gets the spawner's own Start out of the way, so it cannot appear among the Starts checked
      // below.
      Step();
      const uint64_t spawnFrame = Time::frameCount() + 1;
      spawner.onUpdate = [&, spawnFrame](Probe&) {
        if (Time::frameCount() == spawnFrame) spawn();
      };
      Step();
    } else {
      spawn();
    }
    // Awake, OnEnable and the destroy callbacks of Doomed are expected and dropped here. Any line
    // it logs from now on would come from a component that no longer exists.
    log.Clear();
    Step(2);
    EXPECT_THAT(log.Matching(".Start"), ElementsAre("Before.Start", "After.Start"));
    EXPECT_THAT(log.Of("Doomed"), IsEmpty());
    scene().Clear();
    log.Clear();
  }
}

}  // namespace
}  // namespace clinic::test
