/*
 * Plays the launch of the ward frame by frame and checks when the walk, the bubble, the cover, the
 * cameras and the drag prompt change. Launch loads a scene filled by Build, Run alternates engine
 * steps with Watch, and Watch turns differences between two snapshots into timeline entries. The
 * tests compare the frames of those entries through At, Count and EXPECT_GAP. The stored flag, the
 * assets and gameStarts outlive a Launch within one test, while the scene pointers, the timeline
 * and the last snapshot are renewed, so a test that wants the intro again deletes the flag first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "camera/CinematicManager.h"
#include "camera/DragTutorial.h"
#include "camera/IntroManager.h"
#include "camera/ScreenCover.h"
#include "camera/Sequence_Dialog.h"
#include "camera/Sequence_MoveTo.h"
#include "core/ScriptableEvent.h"
#include "platform/animation/Animation.h"
#include "platform/render/Camera.h"
#include "platform/EngineFixture.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/store/Prefs.h"
#include "platform/time/Time.h"
#include "player/InputManager.h"
#include "player/InputProvider.h"
#include "workers/NavmeshMovement.h"

namespace clinic::test {
namespace {

constexpr float kStartDelay = 0.5f;  // the walk step waits this long
constexpr float kEndDelay = 0.4f;    // and ends this long after the arrival
constexpr float kBubble = 1.0f;      // the bubble stays this long before closing
const glm::vec3 kSpot(4.0f, 0.0f, 3.0f);

// Rounds to the nearest frame at 60 a second: 0.44 s is 26.4 frames and gives 26. The one frame of
// slack in EXPECT_GAP absorbs that fraction.
int Frames(double seconds) { return static_cast<int>(std::lround(seconds * 60.0)); }

// The intro of the ward: a nurse walks to the reception desk, then says hello in a bubble.
// The cinematic has its own camera; the screen cover, the game camera and the drag prompt
// wait for the hand-over.
class IntroTest : public EngineFixture {
 protected:
  // The defaults give the walk, then a bubble that is waited for, run by an intro manager. Without
  // the manager nothing in the scene starts the cinematic, and the test has to call Activate
  // itself.
  struct Options {
    bool dialogFirst = false;   // the bubble before the walk
    bool dialogWaits = true;    // the cinematic waits for the bubble to close
    bool withIntro = true;      // an intro manager runs the launch
  };

  void SetUp() override {
    EngineFixture::SetUp();
    Input::SetScreenSize(1000, 2000);
    script = &engine().Subsystem<InputScript>();
    AssetRegistry& r = AssetRegistry::Instance();
    gameStart = &r.Add<ScriptableEvent>("GameStart");
    // The event is registered once per test, so this counter keeps adding up over several
    // launches. A test that checks it case by case sets gameStarts back to 0.
    gameStart->Event.Add([this] { ++gameStarts; });
    GameObject& joystick = r.CreateTemplate("InputManager");
    joystick.AddComponent<InputManager>();
    provider = &r.Add<InputProvider>("InputProvider");
    provider->_prefab = Ref<InputManager>(joystick.GetComponent<InputManager>());
  }

  // Loads the ward; its objects are awakened and the intro manager has decided.
  void Launch() { Launch(Options()); }
  // LoadScene reaches Build through the scene list, so a further launch makes a new ward and
  // overwrites the fixture's pointers; a pointer copied before it must not be used after it. A
  // failing ASSERT_TRUE leaves only this function, not the test.
  void Launch(const Options& options) {
    // The builder holds its own copy of the options, because Launch() passes a temporary that is
    // gone once it returns.
    engine().SetSceneList({{"Ward", [this, options](Scene&) { Build(options); }}});
    ASSERT_TRUE(engine().LoadScene(0));
    // Timeline frames count from here. The empty snapshot makes the next Watch report all that is
    // already on, so tests that want later changes alone call Watch and clear the timeline before
    // they run.
    startFrame = Time::frameCount();
    timeline.clear();
    last = {};
  }

  void Build(const Options& o) {
    GameObject& floor = Create("Floor");
    // Centred at -0.1 with a thickness of 0.2, the floor has its top at y = 0, the height at which
    // the nurse and the desk stand.
    floor.transform().SetPosition({0.0f, -0.1f, 0.0f});
    floor.AddComponent<NavMeshSource>().size = {20.0f, 0.2f, 20.0f};
    gameCam = &Create("GameCam");
    gameCam->AddComponent<Camera>();
    cinematicCam = &Create("CinematicCam");
    cinematicCam->AddComponent<Camera>();

    GameObject& coverObj = Create("Cover");
    coverAnim = &coverObj.AddComponent<Animation>();
    coverAnim->clips = {AnimationClip("Cover_up", 0.44f), AnimationClip("Cover_down", 0.44f)};
    coverObj.AddComponent<ScreenCover>().anim = Ref<Animation>(coverAnim);

    graphic = &Create("Cinematic");
    GameObject& nurse = Create("Nurse", graphic);
    // From here to the desk at (4, 0, 3) is 8 by 6, so 10 units. At speed 4 that is about 2.5 s of
    // walking, and the run lengths in the tests have to leave room for it.
    nurse.transform().SetPosition({-4.0f, 0.0f, -3.0f});
    NavMeshAgent& agent = nurse.AddComponent<NavMeshAgent>();
    agent.radius = 0.35f;
    agent.stoppingDistance = 0.1f;
    GameObject& figure = Create("Figure", &nurse);
    actor = &nurse.AddComponent<NavmeshMovement>();
    actor->Graphic = Ref<Transform>(&figure.transform());
    actor->speed = ScriptableProperty<float>::Constant(4.0f);
    // These entries are written while the step runs, so they stand ahead of what Watch adds for
    // the same frame.
    actor->onMove().Add([this](bool moving) { Note(moving ? "walk" : "arrived"); });
    GameObject& desk = Create("Desk", graphic);
    desk.transform().SetPosition(kSpot);
    desk.transform().SetForward({-1.0f, 0.0f, 0.0f});
    GameObject& bubbleRoot = Create("BubbleRoot", graphic);
    bubbleAnim = &bubbleRoot.AddComponent<Animation>();
    bubbleAnim->clips = {AnimationClip("Dialog_open", 0.3f), AnimationClip("Dialog_close", 0.3f)};
    bubble = &Create("Bubble", &bubbleRoot);
    // Starts hidden, so that "bubble on" marks the moment the dialog step shows it.
    bubble->SetActive(false);

    GameObject& director = Create("Director");
    walkStep = &Create("WalkStep", &director).AddComponent<Sequence_MoveTo>();
    walkStep->targetActor = Ref<NavmeshMovement>(actor);
    walkStep->targetPos = Ref<Transform>(&desk.transform());
    walkStep->StartDelay = kStartDelay;
    walkStep->endDelay = kEndDelay;
    dialogStep = &Create("DialogStep", &director).AddComponent<Sequence_Dialog>();
    dialogStep->anim = Ref<Animation>(bubbleAnim);
    dialogStep->targetText = Ref<GameObject>(bubble);
    dialogStep->duration = kBubble;
    dialogStep->WaitOnFinish = o.dialogWaits;
    cinematic = &director.AddComponent<CinematicManager>();
    cinematic->graphic = Ref<GameObject>(graphic);
    // The list sets the order of the steps. Only with the bubble first is there a walk that
    // follows a line, which the skip test needs for one of its taps.
    if (o.dialogFirst) {
      cinematic->sequences = {Ref<Sequence>(dialogStep), Ref<Sequence>(walkStep)};
    } else {
      cinematic->sequences = {Ref<Sequence>(walkStep), Ref<Sequence>(dialogStep)};
    }

    prompt = &Create("DragPrompt");
    // Starts hidden, so the prompt's appearance is a change that Watch can note. Its input and
    // event are set before it is first shown.
    prompt->SetActive(false);
    DragTutorial& drag = prompt->AddComponent<DragTutorial>();
    drag.input = provider;
    drag.gameStart = gameStart;
    dragTutorial = &drag;

    if (o.withIntro) {
      IntroManager& intro = Create("Intro").AddComponent<IntroManager>();
      intro.dragTut = Ref<DragTutorial>(&drag);
      intro.GameCam = Ref<GameObject>(gameCam);
      intro.CinematicCam = Ref<GameObject>(cinematicCam);
      intro.manager = Ref<CinematicManager>(cinematic);
    }
  }

  // ---- The timeline: what changed, at which frame since the launch ----

  struct Seen {
    // An empty string stands for no clip playing, or for a key that is not stored, so an absent
    // flag ("") and a stored 0 ("0") stay different.
    std::string cover, dialog, seenIntro;
    bool gameCam = false, cinematicCam = false, graphic = false, bubble = false, prompt = false;
    // Compares all eight fields. The skip test relies on it to hold the end of a skipped intro
    // against the end of a full one.
    bool operator==(const Seen&) const = default;
  };

  void Note(const std::string& what) { timeline.emplace_back(static_cast<int>(Time::frameCount() - startFrame), what); }

  static std::string Playing(const Animation* a) { return a && a->current() ? a->current()->name : std::string(); }

  // Compares the present state with `last`, notes the differences and keeps the new state. It sees
  // only what holds after a step: something switched on and off again within one step leaves no
  // entry.
  void Watch() {
    Seen now;
    now.cover = Playing(coverAnim);
    now.dialog = Playing(bubbleAnim);
    now.seenIntro = Prefs::HasKey(IntroManager::CinematicKey) ? std::to_string(Prefs::GetInt(IntroManager::CinematicKey))
                                                              : std::string();
    now.gameCam = gameCam->activeSelf();
    now.cinematicCam = cinematicCam->activeSelf();
    now.graphic = graphic->activeSelf();
    now.bubble = bubble->activeSelf();
    now.prompt = prompt->activeSelf();
    auto flag = [&](bool before, bool after, const char* name) {
      if (before != after) Note(std::string(name) + (after ? " on" : " off"));
    };
    // A clip is noted when it starts. Its end shows as an empty name and is left out, so the tests
    // read the end of Dialog_close from "bubble off" instead.
    if (now.cover != last.cover && !now.cover.empty()) Note(now.cover);
    if (now.dialog != last.dialog && !now.dialog.empty()) Note(now.dialog);
    if (now.seenIntro != last.seenIntro) Note("SeenIntro=" + now.seenIntro);
    flag(last.gameCam, now.gameCam, "game camera");
    flag(last.cinematicCam, now.cinematicCam, "cinematic camera");
    flag(last.graphic, now.graphic, "cinematic");
    flag(last.bubble, now.bubble, "bubble");
    flag(last.prompt, now.prompt, "prompt");
    last = now;
  }

  void Run(double seconds) {
    for (int i = 0; i < Frames(seconds); ++i) {
      // Watching after the step puts a change under the frame that produced it.
      Step();
      Watch();
    }
  }

  // The frame of the first entry `what`, or -1.
  int At(const std::string& what) const {
    for (const auto& [frame, entry] : timeline) {
      if (entry == what) return frame;
    }
    return -1;
  }
  int Count(const std::string& what) const {
    int n = 0;
    for (const auto& e : timeline) n += e.second == what ? 1 : 0;
    return n;
  }
  std::string Dump() const {
    std::string out;
    for (const auto& [frame, entry] : timeline) out += std::to_string(frame) + " " + entry + "\n";
    return out;
  }

  size_t TouchListeners() {
    // A null manager counts as no listeners, so the tests can ask at any moment of the launch.
    InputManager* m = provider->Manager(false);
    return m ? m->OnTouchEvent.ListenerCount() : 0;
  }

  InputScript* script = nullptr;
  ScriptableEvent* gameStart = nullptr;
  int gameStarts = 0;
  InputProvider* provider = nullptr;
  GameObject* gameCam = nullptr;
  GameObject* cinematicCam = nullptr;
  GameObject* graphic = nullptr;
  GameObject* bubble = nullptr;
  GameObject* prompt = nullptr;
  Animation* coverAnim = nullptr;
  Animation* bubbleAnim = nullptr;
  NavmeshMovement* actor = nullptr;
  Sequence_MoveTo* walkStep = nullptr;
  Sequence_Dialog* dialogStep = nullptr;
  CinematicManager* cinematic = nullptr;
  DragTutorial* dragTutorial = nullptr;
  uint64_t startFrame = 0;
  std::vector<std::pair<int, std::string>> timeline;
  Seen last;
};

// The frames between two entries match `seconds`, give or take a frame.
#define EXPECT_GAP(from, to, seconds)                                        \
  do {                                                                       \
    ASSERT_GE(At(from), 0) << Dump();                                        \
    ASSERT_GE(At(to), 0) << Dump();                                          \
    EXPECT_LE(std::abs(At(to) - At(from) - Frames(seconds)), 1) << Dump();   \
  } while (false)

// Follows one whole intro. The expected length is 0.5 s of start delay, about 2.5 s of walking,
// 0.4 s of end delay, 1.3 s of bubble and 0.88 s of cover, near 5.6 s in all, so the 12 s run also
// shows that nothing happens twice afterwards.
TEST_F(IntroTest, TheFirstLaunchPlaysTheIntroThenHandsOverAndShowsThePrompt) {
  ASSERT_FALSE(Prefs::HasKey("SeenIntro")) << "an empty store";
  Launch();
  EXPECT_TRUE(cinematicCam->activeSelf());
  EXPECT_FALSE(gameCam->activeSelf());
  EXPECT_EQ(Camera::main(), cinematicCam->GetComponent<Camera>());
  EXPECT_TRUE(graphic->activeSelf());
  EXPECT_FALSE(prompt->activeSelf());
  EXPECT_TRUE(walkStep->active) << "the first step started with the launch";
  Watch();
  timeline.clear();

  Run(12.0);
  // The walk: after its start delay, to the desk, facing the desk's forward.
  EXPECT_NEAR(At("walk"), Frames(kStartDelay), 1) << Dump();
  // At gives -1 for an arrival that did not come, so this stops the test before gaps are measured
  // from it.
  ASSERT_GT(At("arrived"), At("walk")) << Dump();
  // The agent may halt 0.1 short of the desk; the other 0.05 is slack.
  EXPECT_LE(glm::distance(actor->transform().position(), kSpot), 0.15f);
  // A dot product above 0.99 allows about 8 degrees of error. The direction is read from the
  // figure, a child of the nurse, not from the object that carries the agent.
  EXPECT_GT(glm::dot(actor->Graphic.get()->forward(), glm::vec3(-1.0f, 0.0f, 0.0f)), 0.99f);
  // The bubble: the step after the walk, once the walk's end delay is over.
  EXPECT_GAP("arrived", "bubble on", kEndDelay);
  EXPECT_EQ(At("Dialog_open"), At("bubble on"));
  EXPECT_GAP("bubble on", "Dialog_close", kBubble);
  EXPECT_GAP("Dialog_close", "bubble off", 0.3);
  // The hand-over: cover up, cameras swap under the cover, cover down, then the flag and
  // the prompt.
  EXPECT_EQ(At("Cover_up"), At("bubble off")) << Dump();
  EXPECT_GAP("Cover_up", "Cover_down", 0.44);
  EXPECT_EQ(At("game camera on"), At("Cover_down"));
  EXPECT_EQ(At("cinematic camera off"), At("Cover_down"));
  EXPECT_EQ(At("cinematic off"), At("Cover_down"));
  EXPECT_GAP("Cover_down", "SeenIntro=0", 0.44);
  EXPECT_EQ(At("prompt on"), At("SeenIntro=0"));
  for (const char* once : {"walk", "arrived", "bubble on", "Cover_up", "Cover_down", "prompt on"}) {
    EXPECT_EQ(Count(once), 1) << once << "\n" << Dump();
  }
  // The default of -1 keeps a missing key from passing as a stored 0.
  EXPECT_EQ(Prefs::GetInt("SeenIntro", -1), 0);
  EXPECT_EQ(Camera::main(), gameCam->GetComponent<Camera>());
  EXPECT_EQ(TouchListeners(), 1u) << "the prompt waits for the first touch";
  EXPECT_EQ(gameStarts, 0);

  // The next launch goes straight to the prompt.
  Launch();
  EXPECT_TRUE(prompt->activeSelf());
  EXPECT_TRUE(gameCam->activeSelf());
  EXPECT_FALSE(cinematicCam->activeSelf());
  EXPECT_EQ(TouchListeners(), 1u) << "the old prompt left the joystick";
}

// One state of the store at launch, and whether the intro has to play for it. An absent key and a
// 1 both play; of these three cases only 0 goes to the prompt.
struct StoredCase {
  const char* name;
  int stored;  // -1: absent
  bool plays;
};

TEST_F(IntroTest, TheStoredFlagDecidesBetweenTheIntroAndThePromptAtOnce) {
  const StoredCase cases[] = {{"absent", -1, true}, {"1: still to be seen", 1, true}, {"0: seen", 0, false}};
  for (const StoredCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes what the previous case left behind. With stored = -1 nothing is written afterwards,
    // so the launch finds no key.
    Prefs::DeleteKey("SeenIntro");
    if (c.stored >= 0) Prefs::SetInt("SeenIntro", c.stored);
    Launch();
    EXPECT_EQ(prompt->activeSelf(), !c.plays);
    EXPECT_EQ(gameCam->activeSelf(), !c.plays);
    EXPECT_EQ(cinematicCam->activeSelf(), c.plays);
    EXPECT_EQ(graphic->activeSelf(), c.plays);
    EXPECT_EQ(walkStep->active, c.plays);
    // The prompt is what listens for touches, so no listener is expected while the intro runs.
    EXPECT_EQ(TouchListeners(), c.plays ? 0u : 1u);
    Watch();
    timeline.clear();
    const glm::vec3 start = actor->transform().position();
    // 3 s are 180 frames, far beyond the walk's start near frame 30. An empty timeline in the seen
    // case therefore means that no step started.
    Run(3.0);
    if (!c.plays) {
      EXPECT_TRUE(timeline.empty()) << Dump();
      EXPECT_EQ(actor->transform().position(), start) << "no step ran";
      EXPECT_EQ(Prefs::GetInt("SeenIntro", -1), 0);
    } else {
      EXPECT_GE(At("walk"), 0) << Dump();
    }
  }
}

TEST_F(IntroTest, ThePromptsFirstTouchStartsTheGameOnceAndHidesIt) {
  Prefs::SetInt("SeenIntro", 0);
  Launch();
  ASSERT_TRUE(prompt->activeSelf());
  dragTutorial->Touch(false);  // a finger lifting
  EXPECT_EQ(gameStarts, 0);
  EXPECT_TRUE(prompt->activeSelf());

  // The press and the move that follows belong to one touch: the three frames must raise the event
  // once, not once a frame.
  script->PressAt({500.0f, 500.0f});
  script->MoveTo(script->NextFrame() + 1, {500.0f, 600.0f});
  Step(3);
  EXPECT_EQ(gameStarts, 1);
  EXPECT_FALSE(prompt->activeSelf());
  EXPECT_EQ(TouchListeners(), 0u);
  // The finger has to lift before the tap can count as a second touch. By then the prompt no
  // longer listens, so the count stays at 1.
  script->Release();
  script->Tap(script->NextFrame() + 2, {300.0f, 300.0f});
  Step(5);
  EXPECT_EQ(gameStarts, 1) << "gone after the first touch";
}

// Plays the intro twice, first untouched to learn the frame of the first line, then with taps
// placed around that frame, and compares the two timelines entry by entry.
TEST_F(IntroTest, TapsBeforeTheFirstLineChangeNothing) {
  Launch();
  Watch();
  timeline.clear();
  Run(9.0);
  const auto untouched = timeline;
  ASSERT_GE(At("prompt on"), 0) << Dump();
  const int lineAt = At("bubble on");
  // The taps and the early press need room before the line. With the fixture's delays it comes
  // after about 0.5 + 2.5 + 0.4 = 3.4 s, near frame 204.
  ASSERT_GT(lineAt, Frames(1.0)) << Dump();

  // The first run stored SeenIntro=0, which would send the second launch straight to the prompt.
  Prefs::DeleteKey("SeenIntro");
  Launch();
  Watch();
  timeline.clear();
  // Taps during the walk, and a press that begins before the line and is lifted while the
  // bubble is up.
  for (int f = 3; f < lineAt - 10; f += 7) script->Tap(startFrame + static_cast<uint64_t>(f), {500.0f, 900.0f});
  // Scripted frames are absolute, so they are built on the startFrame of this second launch. The
  // bubble is up for 1.0 + 0.3 s, 78 frames, so a release 10 frames after it appears still falls
  // within its time.
  script->PressAt(startFrame + static_cast<uint64_t>(lineAt - 5), {500.0f, 900.0f});
  script->Release(startFrame + static_cast<uint64_t>(lineAt + 10));
  Run(9.0);
  // The same entries at the same moments (give or take a frame: the two launches start at
  // different times of the game clock).
  ASSERT_EQ(timeline.size(), untouched.size()) << Dump();
  for (size_t i = 0; i < timeline.size(); ++i) {
    EXPECT_EQ(timeline[i].second, untouched[i].second) << Dump();
    EXPECT_LE(std::abs(timeline[i].first - untouched[i].first), 1) << Dump();
  }
  EXPECT_EQ(gameStarts, 0);
}

// The end state of an untouched intro is the yardstick. Each case skips at another moment, must
// reach the same snapshot and must then stay there until the prompt is touched.
TEST_F(IntroTest, ATapAfterTheFirstLineSkipsToThePromptAsTheFullIntroWould) {
  // The full intro's end, to compare with.
  Launch();
  Run(12.0);
  Watch();
  const Seen full = last;
  ASSERT_TRUE(full.prompt && full.gameCam && !full.cinematicCam && !full.graphic);

  struct Case {
    const char* name;
    bool dialogFirst;
    const char* tapAfter;  // the entry after which the tap comes
    int delay;             // frames after it
  };
  // All three taps come after the first line has begun: 10 frames into the 60 before the bubble
  // closes, 2 into the 18 of the closing clip, and 20 into a walk of about 150.
  const Case cases[] = {{"during the line", false, "bubble on", 10},
                        {"as the line closes", false, "Dialog_close", 2},
                        {"during the walk after the line", true, "walk", 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prefs::DeleteKey("SeenIntro");
    Options o;
    o.dialogFirst = c.dialogFirst;
    Launch(o);
    Watch();
    timeline.clear();
    int tapFrame = -1;
    // Steps until the moment of the case has come, then scripts the tap for the next frame, hence
    // the + 1. If the awaited entry is missing after 480 frames, tapFrame is still -1 and the
    // ASSERT below ends the test.
    for (int i = 0; i < Frames(8.0) && tapFrame < 0; ++i) {
      Step();
      Watch();
      if (At(c.tapAfter) >= 0 && static_cast<int>(Time::frameCount() - startFrame) >= At(c.tapAfter) + c.delay) {
        tapFrame = static_cast<int>(Time::frameCount() - startFrame) + 1;
        script->Tap(Time::frameCount() + 1, {500.0f, 900.0f});
      }
    }
    ASSERT_GE(tapFrame, 0) << Dump();
    // Taken one frame before the tap arrives. At speed 4 a frame covers about 0.067 units, so the
    // 0.3 allowed below is a little over four frames of walking; a walk that went on would soon
    // leave it behind.
    const glm::vec3 stoppedNear = actor->transform().position();
    Run(3.0);
    EXPECT_NEAR(At("Cover_up"), tapFrame, 1) << "the hand-over starts with the tap\n" << Dump();
    EXPECT_GAP("Cover_up", "Cover_down", 0.44);
    EXPECT_GAP("Cover_down", "SeenIntro=0", 0.44);
    EXPECT_EQ(At("prompt on"), At("SeenIntro=0")) << Dump();
    EXPECT_FALSE(bubble->activeSelf()) << "the bubble went with the skip";
    EXPECT_EQ(last, full) << Dump();
    EXPECT_EQ(Camera::main(), gameCam->GetComponent<Camera>());
    EXPECT_LE(glm::distance(actor->transform().position(), stoppedNear), 0.3f) << "the walk stopped";
    for (const char* once : {"Cover_up", "Cover_down", "prompt on", "SeenIntro=0"}) {
      EXPECT_EQ(Count(once), 1) << once << "\n" << Dump();
    }
    EXPECT_FALSE(cinematic->playing());
    // The casts give both steps the common type that the list needs. A call still pending on a
    // step would run after the hand-over, so the pending calls are checked as well as the active
    // flag.
    for (Sequence* step : {static_cast<Sequence*>(walkStep), static_cast<Sequence*>(dialogStep)}) {
      EXPECT_FALSE(step->active);
      EXPECT_FALSE(step->IsInvoking()) << "nothing of the steps is left to run";
    }
    EXPECT_EQ(TouchListeners(), 1u) << "the prompt waits for the first touch";
    EXPECT_EQ(gameStarts, 0) << "the skipping tap does not start the game";

    // Later taps and the steps' old schedules change nothing more.
    timeline.clear();
    script->Tap(script->NextFrame() + 3, {500.0f, 900.0f});
    // 6 s outlast the 1.3 s of a bubble as well as the 0.5 s delay and about 2.5 s of a walk, so a
    // leftover schedule would show in the timeline.
    Run(6.0);
    EXPECT_EQ(Count("Cover_up"), 0) << Dump();
    EXPECT_EQ(Count("bubble on"), 0) << Dump();
    EXPECT_EQ(Count("walk"), 0) << Dump();
    EXPECT_EQ(gameStarts, 1) << "the next tap is the prompt's";
    // The counter carries over into the next case, which expects 0 until its own prompt is
    // touched.
    gameStarts = 0;
  }
}

// Runs the cinematic without an intro manager, so the callback given to Activate can be counted
// directly: 0 after the refused early Skip, 1 after the natural end and still 1 after the late
// Skip.
TEST_F(IntroTest, SkippingIsRefusedBeforeTheFirstLineAndOnceTheCinematicHasEnded) {
  Options o;
  o.withIntro = false;
  Launch(o);
  int finishes = 0;
  cinematic->Activate([&] { ++finishes; });
  EXPECT_FALSE(cinematic->CanSkip());
  cinematic->Skip();
  EXPECT_EQ(finishes, 0);
  EXPECT_TRUE(walkStep->active) << "the walk goes on";
  Run(12.0);
  EXPECT_EQ(finishes, 1);
  EXPECT_FALSE(cinematic->CanSkip());
  cinematic->Skip();
  EXPECT_EQ(finishes, 1) << "an ended cinematic does not finish again";
}

TEST_F(IntroTest, AStepThatDoesNotWaitLetsTheNextStartWithIt) {
  struct Case {
    const char* name;
    bool dialogWaits;
    double walkStarts;  // seconds
  };
  // When the bubble does not wait, the walk's 0.5 s delay counts from the activation and ends at
  // frame 30. When it waits, 1.0 s of bubble and 0.3 s of closing come first, so the walk starts
  // at 1.8 s, frame 108.
  const Case cases[] = {{"the bubble does not wait", false, kStartDelay},
                        {"the bubble waits", true, kBubble + 0.3 + kStartDelay}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Options o;
    o.dialogFirst = true;
    o.dialogWaits = c.dialogWaits;
    o.withIntro = false;
    Launch(o);
    cinematic->Activate([this] { Note("finished"); });
    EXPECT_TRUE(bubble->activeSelf());
    EXPECT_TRUE(bubbleAnim->IsPlaying("Dialog_open"));
    EXPECT_EQ(walkStep->active, !c.dialogWaits) << "started together with the bubble";
    // The current step is the one started last: if the bubble does not wait, the walk has already
    // taken over when Activate returns.
    EXPECT_EQ(cinematic->currentSequence(), c.dialogWaits ? static_cast<Sequence*>(dialogStep) : walkStep);
    // The timeline is not cleared here. Dialog_open began inside Activate, before any step, and
    // its entry at frame 0 is where the last gap below starts.
    Watch();
    Run(10.0);
    EXPECT_NEAR(At("walk"), Frames(c.walkStarts), 1) << Dump();
    EXPECT_GAP("arrived", "finished", kEndDelay);
    // A bubble that does not wait is gone near frame 78, in the middle of the walk. The single
    // finish has to come from the walk, as the gap above measures.
    EXPECT_EQ(Count("finished"), 1) << "the bubble's own end does not end the cinematic again\n" << Dump();
    EXPECT_GAP("Dialog_open", "bubble off", kBubble + 0.3);
  }
}

}  // namespace
}  // namespace clinic::test
