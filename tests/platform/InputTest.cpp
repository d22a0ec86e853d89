/*
 * Checks what Input tells gameplay, frame by frame, about the pointer and the keys. Events come
 * from InputScript, which schedules them by frame, or go straight into Input's queue. They take
 * effect at the start of the next frame, so a test schedules first, then runs Step, then reads
 * through the static getters. Down and up last for one frame, while the held state and the
 * positions carry on.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/time/Time.h"
#include "platform/EngineFixture.h"

namespace clinic::test {
namespace {

using ::testing::ElementsAre;

// What gameplay reads about the pointer in one frame.
struct PointerReading {
  bool down = false;
  bool held = false;
  bool up = false;
  glm::vec2 position{0.0f};
  // Where the latest accepted press began; it stays the same through moves and after the release.
  glm::vec2 press{0.0f};
  // Compares floats exactly, which works because the tests use coordinates that a float holds
  // without rounding.
  bool operator==(const PointerReading&) const = default;
};

// The getters return three components, and only x and y are kept.
PointerReading ReadPointer() {
  return {Input::GetPointerDown(), Input::GetPointer(), Input::GetPointerUp(), glm::vec2(Input::pointerPosition()),
          glm::vec2(Input::pointerPressPosition())};
}

std::string Describe(const PointerReading& r) {
  return std::string(r.down ? "down " : "") + (r.held ? "held " : "") + (r.up ? "up " : "") + "at (" +
         std::to_string(r.position.x) + ", " + std::to_string(r.position.y) + ") pressed at (" +
         std::to_string(r.press.x) + ", " + std::to_string(r.press.y) + ")";
}

// "D" went down this frame, "H" held, "U" released this frame, "-" otherwise.
std::string ReadKey(Key key) {
  // The three flags are independent: a key tapped within one frame reads "D-U", down and up but no
  // longer held at the end.
  std::string s;
  s += Input::GetKeyDown(key) ? 'D' : '-';
  s += Input::GetKey(key) ? 'H' : '-';
  s += Input::GetKeyUp(key) ? 'U' : '-';
  return s;
}

class InputTest : public EngineFixture {
 protected:
  void SetUp() override {
    // The engine has to exist before its subsystems can be fetched. Both pointers belong to it and
    // end with it in TearDown.
    EngineFixture::SetUp();
    input = &engine().Subsystem<Input>();
    script = &engine().Subsystem<InputScript>();
  }

  Input* input = nullptr;
  InputScript* script = nullptr;
};

TEST_F(InputTest, PointerReadsDownHeldAndUpFrameByFrame) {
  struct FrameCase {
    const char* what;
    // Takes both objects so that a row can bypass the script and queue events in Input itself.
    std::function<void(Input&, InputScript&)> schedule;
    PointerReading expected;
  };
  // The rows are one continuous story, each starting from the state the row before left, so they
  // can't be reordered or run alone.
  const std::vector<FrameCase> frames = {
      {"press", [](Input&, InputScript& s) { s.PressAt({10, 20}); }, {true, true, false, {10, 20}, {10, 20}}},
      {"keep holding", [](Input&, InputScript&) {}, {false, true, false, {10, 20}, {10, 20}}},
      {"move while held", [](Input&, InputScript& s) { s.MoveTo({30, 40}); }, {false, true, false, {30, 40}, {10, 20}}},
      {"a second press while held is no new press",
       [](Input&, InputScript& s) { s.PressAt({50, 50}); },
       {false, true, false, {50, 50}, {10, 20}}},
      {"release", [](Input&, InputScript& s) { s.Release(); }, {false, false, true, {50, 50}, {10, 20}}},
      {"nothing", [](Input&, InputScript&) {}, {false, false, false, {50, 50}, {10, 20}}},
      {"a release without a press is ignored",
       [](Input&, InputScript& s) { s.Release(); },
       {false, false, false, {50, 50}, {10, 20}}},
      {"a tap inside one frame", [](Input&, InputScript& s) { s.Tap({70, 80}); },
       {true, false, true, {70, 80}, {70, 80}}},
      {"hovering moves the pointer", [](Input&, InputScript& s) { s.MoveTo({5, 5}); },
       {false, false, false, {5, 5}, {70, 80}}},
      {"down, up and down again inside one frame",
       [](Input& in, InputScript&) {
         // Both changes down and the one up are kept, so all three flags are true and the press
         // moves to (3, 3). The script doesn't know of these points, which is why its release in
         // the next row happens at its own last place, (5, 5).
         in.QueuePointerDown({1, 1});
         in.QueuePointerUp({2, 2});
         in.QueuePointerDown({3, 3});
       },
       {true, true, true, {3, 3}, {3, 3}}},
      {"release", [](Input&, InputScript& s) { s.Release(); }, {false, false, true, {5, 5}, {3, 3}}},
  };
  for (const FrameCase& f : frames) {
    SCOPED_TRACE(f.what);
    f.schedule(*input, *script);
    Step();
    const PointerReading got = ReadPointer();
    EXPECT_EQ(got, f.expected) << "got " << Describe(got) << ", expected " << Describe(f.expected);
  }
}

TEST_F(InputTest, EveryComponentSeesTheSameStateForTheWholeFrame) {
  std::vector<PointerReading> readings;
  GameObject& player = Create("Player");
  Probe& early = AddProbe(player, "Early");
  Probe& late = AddProbe(player, "Late");
  // The readings are what counts here, so the probes' frame lines are kept out of the log.
  early.logFrames = late.logFrames = false;
  // The handler runs after the queued events have been applied, so it already sees the new press.
  engine().OnFrameStart.Add([&] { readings.push_back(ReadPointer()); });
  early.onUpdate = [&](Probe&) {
    readings.push_back(ReadPointer());
    // A backend and the script both act in the middle of the frame: neither shows yet.
    input->QueuePointerUp({900, 900});
    script->Tap(Time::frameCount(), {800, 800});  // a past frame goes to the next one
    input->QueuePointerDown({700, 700});
  };
  late.onLateUpdate = [&](Probe&) { readings.push_back(ReadPointer()); };

  // Scheduled before the frame runs, so all three readings show this press even though Update
  // queues more events in between.
  script->PressAt({100, 200});
  Step();
  ASSERT_EQ(readings.size(), 3u);
  const PointerReading pressed{true, true, false, {100, 200}, {100, 200}};
  EXPECT_EQ(readings[0], pressed) << "frame start";
  EXPECT_EQ(readings[1], pressed) << "Update";
  EXPECT_EQ(readings[2], pressed) << "LateUpdate";

  // Without the hook the second frame queues nothing new and gives two readings, one at its start
  // and one in LateUpdate.
  early.onUpdate = nullptr;
  readings.clear();
  Step();
  ASSERT_EQ(readings.size(), 2u);
  // The backend's up (900) and down (700) were queued first, then the script's tap (800)
  // was delivered at this frame's start, after them: up, down at 700, then a second down
  // (ignored) and the tap's up at 800.
  const PointerReading next{true, false, true, {800, 800}, {700, 700}};
  EXPECT_EQ(readings[0], next) << Describe(readings[0]);
  EXPECT_EQ(readings[1], next) << Describe(readings[1]);
}

TEST_F(InputTest, KeysReadDownHeldAndUpFrameByFrame) {
  const std::vector<Key> watched = {Key::A, Key::Space, Key::Escape, Key::F11, Key::UpArrow, Key::LeftArrow};
  struct FrameCase {
    std::function<void(InputScript&)> schedule;
    std::vector<std::string> expected;  // one per watched key
  };
  // As with the pointer, the frames build on each other: A goes down in the first and is still
  // held in the second without a new call.
  const std::vector<FrameCase> frames = {
      {[](InputScript& s) {
         s.PressKey(Key::A);
         s.TapKey(Key::Space);
       },
       {"DH-", "D-U", "---", "---", "---", "---"}},
      {[](InputScript& s) {
         s.PressKey(Key::F11);
         // Held for 2 frames: down in frame 2, still held in frame 3 and up in frame 4.
         s.HoldKey(Key::UpArrow, 2);
       },
       {"-H-", "---", "---", "DH-", "DH-", "---"}},
      {[](InputScript& s) {
         s.ReleaseKey(Key::A);
         s.PressKey(Key::F11);  // already held: no second down
       },
       {"--U", "---", "---", "-H-", "-H-", "---"}},
      {[](InputScript&) {}, {"---", "---", "---", "-H-", "--U", "---"}},
      {[](InputScript& s) {
         s.TapKey(Key::Escape);
         // F11 had a second PressKey while held, yet one release is enough, so presses are not
         // counted.
         s.ReleaseKey(Key::F11);
         s.ReleaseKey(Key::LeftArrow);  // never pressed
       },
       {"---", "---", "D-U", "--U", "---", "---"}},
  };
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    frames[i].schedule(*script);
    Step();
    std::vector<std::string> got;
    for (Key k : watched) got.push_back(ReadKey(k));
    EXPECT_EQ(got, frames[i].expected);
  }
}

TEST_F(InputTest, KeysOutsideTheKnownSetAreNeverPressed) {
  input->QueueKeyDown(Key::None);
  input->QueueKeyDown(Key::Count);
  // A value outside the enumeration must be ignored both when it is queued and when it is read.
  input->QueueKeyDown(static_cast<Key>(250));
  Step();
  for (Key k : {Key::None, Key::Count, static_cast<Key>(250)}) EXPECT_EQ(ReadKey(k), "---");
  script->PressKey(Key::Z);
  Step();
  EXPECT_EQ(ReadKey(Key::Z), "DH-");
  EXPECT_EQ(ReadKey(Key::Y), "---") << "keys do not bleed into their neighbours";
}

TEST_F(InputTest, DragPressesMovesEvenlyAndReleasesAtTheEnd) {
  // Four steps move (25, 10) each. The press takes the first frame and the release comes on the
  // fifth, at the end point, so the drag lasts one frame more than its steps.
  script->Drag({0, 0}, {100, 40}, 4);
  const std::vector<PointerReading> expected = {
      {true, true, false, {0, 0}, {0, 0}},      {false, true, false, {25, 10}, {0, 0}},
      {false, true, false, {50, 20}, {0, 0}},   {false, true, false, {75, 30}, {0, 0}},
      {false, false, true, {100, 40}, {0, 0}},  {false, false, false, {100, 40}, {0, 0}},
  };
  for (size_t i = 0; i < expected.size(); ++i) {
    Step();
    const PointerReading got = ReadPointer();
    EXPECT_EQ(got, expected[i]) << "frame " << i + 1 << ": " << Describe(got);
  }
  EXPECT_TRUE(script->empty());
}

TEST_F(InputTest, ExplicitFramesDeliverThenAndPastFramesDeliverNext) {
  // Uses up frames 1 and 2, so the next frame to run is 3.
  Step(2);
  script->Tap(3, {10, 10});
  script->PressAt(5, {20, 20});
  script->Release(7);
  script->MoveTo(1, {30, 30});  // already past: delivered on frame 3, after the tap
  // The late MoveTo lands on frame 3, so the release on frame 7 remains the last one.
  EXPECT_EQ(script->lastScheduledFrame(), 7u);

  std::vector<std::string> seen;
  for (int i = 0; i < 6; ++i) {
    Step();
    const PointerReading r = ReadPointer();
    seen.push_back(std::to_string(Time::frameCount()) + ":" + (r.down ? "D" : "-") + (r.held ? "H" : "-") +
                   (r.up ? "U" : "-") + "@" + std::to_string(static_cast<int>(r.position.x)));
  }
  // In frame 3 the tap at 10 and then the move to 30 are both applied, so the tap's flags appear
  // with position 30.
  EXPECT_THAT(seen, ElementsAre("3:D-U@30", "4:---@30", "5:DH-@20", "6:-H-@20", "7:--U@20", "8:---@20"));
  EXPECT_TRUE(script->empty());
}

TEST_F(InputTest, ClearDropsWhatIsNotDeliveredYet) {
  script->PressAt(3, {1, 1});
  script->TapKey(2, Key::Space);
  // Runs frame 1 only, so the events for frames 2 and 3 are still waiting when Clear is called.
  Step();
  script->Clear();
  EXPECT_TRUE(script->empty());
  // Goes on to frame 4, past both scheduled frames; a press left for frame 3 would still read as
  // held.
  Step(3);
  EXPECT_FALSE(Input::GetPointerDown() || Input::GetPointer());
  EXPECT_EQ(ReadKey(Key::Space), "---");
}

TEST_F(InputTest, HeldPointerAndKeysSurviveASceneLoad) {
  engine().SetSceneList({{"Lobby", [](Scene& s) { s.CreateObject("Desk"); }},
                         {"Ward", [](Scene& s) { s.CreateObject("Bed"); }}});
  ASSERT_TRUE(engine().LoadScene(0));
  script->PressAt({40, 50});
  script->PressKey(Key::W);
  Step();
  ASSERT_TRUE(Input::GetPointerDown());

  // Input lives in the engine and not in a scene, so changing scenes between frames must not
  // release anything.
  ASSERT_TRUE(engine().LoadScene(1));
  EXPECT_TRUE(Input::GetPointer()) << "at once after the load";
  Step();
  // Held but not down: the load must not make the old press look like a new one.
  EXPECT_EQ(ReadPointer(), (PointerReading{false, true, false, {40, 50}, {40, 50}}));
  EXPECT_EQ(ReadKey(Key::W), "-H-");

  // The release and the load share a frame. The up is still seen in it, and the frame after the
  // load reads as idle, with neither a repeated up nor a stuck press.
  script->Release();
  engine().LoadSceneAsync(0);  // the load happens at the end of this frame
  Step();
  EXPECT_TRUE(Input::GetPointerUp());
  Step();
  EXPECT_EQ(ReadPointer(), (PointerReading{false, false, false, {40, 50}, {40, 50}}));
  EXPECT_EQ(engine().activeSceneName(), "Lobby");
}

TEST_F(InputTest, ScreenSizeDefaultsToPortraitAndIsSettable) {
  EXPECT_EQ(Input::screenWidth(), 1080);
  EXPECT_EQ(Input::screenHeight(), 1920);
  Input::SetScreenSize(1920, 1080);
  EXPECT_EQ(Input::screenWidth(), 1920);
  EXPECT_EQ(Input::screenHeight(), 1080);
  // Sizes below 1 are raised to 1, so code that divides by the width or height never meets zero.
  Input::SetScreenSize(0, -5);
  EXPECT_EQ(Input::screenWidth(), 1);
  EXPECT_EQ(Input::screenHeight(), 1);
}

TEST(InputWithoutEngineTest, ReadsAsNothingPressedAtTheDefaultSize) {
  // This test has no fixture and so no engine of its own. One that is still alive would make the
  // checks below meaningless, so the test stops here in that case.
  ASSERT_EQ(Engine::CurrentOrNull(), nullptr);
  Input::SetScreenSize(10, 10);  // nowhere to go: ignored
  EXPECT_FALSE(Input::GetPointerDown() || Input::GetPointer() || Input::GetPointerUp());
  EXPECT_FALSE(Input::GetKey(Key::A));
  EXPECT_EQ(Input::pointerPosition(), glm::vec3(0.0f));
  // The 10 set above was not stored anywhere, so the defaults still show.
  EXPECT_EQ(Input::screenWidth(), Input::kDefaultScreenWidth);
  EXPECT_EQ(Input::screenHeight(), Input::kDefaultScreenHeight);
}

}  // namespace
}  // namespace clinic::test
