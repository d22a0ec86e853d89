// Recording a session's input and playing it back: the replay shows gameplay the same
// frames, a replay of world 1 ends in the same state, damaged files are refused.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "AppTestSupport.h"

#include <glm/geometric.hpp>

#include "app/InputRecorder.h"
#include "app/InputReplay.h"
#include "content/Content.h"
#include "core/LevelLoad.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/Prefs.h"
#include "platform/base/Random.h"
#include "platform/base/Statics.h"
#include "platform/time/Time.h"

// Checks input replay at three levels: frame by frame against the recorded input states, over a
// whole run of world 1, and on the text of the file, both in the parser and through the program.
// The in-process tests record in one session, let it end, and then play the file in a new one
// built with the same seed. The recorder starts before the first frame and must finish before the
// file is read. Comparisons of state are exact, because a replay that is only nearly right drifts
// away from the recording.
extern char** environ;

namespace clinic {
namespace {

namespace fs = std::filesystem;
using apptest::ReadFile;

// Takes the name of the shared helper within this namespace and fixes its prefix, so the tests can
// declare a folder without arguments.
class TempFolder : public apptest::TempFolder {
 public:
  TempFolder() : apptest::TempFolder("clinic-replay") {}
};

// One run of the game as a fresh process has it.
class Session : public apptest::FreshWorld {
 public:
  Session(uint64_t seed, const std::vector<std::pair<std::string, int>>& save) : FreshWorld(seed, save) {}
  void Run(uint64_t frames) {
    for (uint64_t i = 0; i < frames; ++i) engine_->Frame(1.0 / 60);
  }
  // The saved entries, but for the wall-clock dates.
  std::vector<std::pair<std::string, std::variant<long long, std::string>>> Saved() const {
    // The entries are copied, so a save can still be compared after its session is gone. The two
    // dates left out depend on the clock and may differ between runs; everything else must match,
    // in the same order.
    std::vector<std::pair<std::string, std::variant<long long, std::string>>> out;
    for (const auto& e : store_->Entries()) {
      if (e.key != "firstOpen_date" && e.key != "QuitTime_") out.emplace_back(e.key, e.value);
    }
    return out;
  }
};

// Floats are compared without a tolerance. The press position counts as well as the current one,
// so a replay that puts the pointer in the right place but starts the press elsewhere still fails.
bool SameState(const Input::State& a, const Input::State& b) {
  return a.pointerDown == b.pointerDown && a.pointer == b.pointer && a.pointerUp == b.pointerUp &&
         a.pointerPosition == b.pointerPosition && a.pressPosition == b.pressPosition && a.keyDown == b.keyDown &&
         a.key == b.key && a.keyUp == b.keyUp;
}

// Used for failure messages only. The stream prints six significant digits, so two states can fail
// the exact comparison and still look alike here.
std::string Describe(const Input::State& s) {
  std::ostringstream o;
  o << "down " << s.pointerDown << " held " << s.pointer << " up " << s.pointerUp << " at (" << s.pointerPosition.x
    << ", " << s.pointerPosition.y << ") pressed at (" << s.pressPosition.x << ", " << s.pressPosition.y
    << ") keys down " << s.keyDown << " held " << s.key << " up " << s.keyUp;
  return o.str();
}

// The awkward cases of one frame: taps, a press that lifts and presses again, a release
// and a press, keys likewise, hovering, a resize. Each replayed frame must read exactly
// as recorded.
TEST(InputRecordingTest, EveryFrameOfAReplayReadsAsRecorded) {
  TempFolder folder;
  const fs::path file = folder.path() / "input.replay";
  // The last scripted input falls in frame 21, so three idle frames follow it. They must be
  // counted in the recording as well.
  constexpr int kFrames = 24;
  std::vector<Input::State> recorded;
  std::vector<glm::ivec2> recordedSizes;
  {
    Session s(3, {});
    InputScript& script = s.engine().Subsystem<InputScript>();
    InputRecorder& recorder = s.engine().Subsystem<InputRecorder>();
    std::string error;
    // The seed goes into the file, and the replay session is later built from it, so it has to be
    // the one this session was created with.
    ASSERT_TRUE(recorder.Start(file, 3, error)) << error;
    script.PressAt(2, {100.0f, 200.0f});
    script.MoveTo(3, {150.25f, 210.125f});
    script.PressKey(3, Key::A);
    script.Release(5);
    script.ReleaseKey(6, Key::A);
    // One third tests the digits kept in the file: 0.333333 would read back as a different float
    // and fail the exact comparison.
    script.Tap(7, {300.0f, 1.0f / 3.0f});
    script.TapKey(7, Key::Space);
    script.PressAt(9, {10.0f, 20.0f});  // down, up, down in one frame
    script.Release(9);
    script.PressAt(9, {30.0f, 40.0f});
    // F12 goes through the same patterns as the pointer: pressed in frame 9, up and down in 11,
    // then up, down and up in 13. The order within a frame matters, since the last event decides
    // whether the key ends up held.
    script.PressKey(9, Key::F12);
    script.Release(11);  // up and down again in one frame, then a move
    script.PressAt(11, {50.0f, 60.0f});
    script.MoveTo(11, {55.0f, 66.0f});
    script.ReleaseKey(11, Key::F12);
    script.PressKey(11, Key::F12);
    script.Release(13);  // up, down, up
    script.PressAt(13, {70.0f, 80.0f});
    script.Release(13);
    script.ReleaseKey(13, Key::F12);
    script.PressKey(13, Key::F12);
    script.ReleaseKey(13, Key::F12);
    // A negative x lies outside the screen, and a y this small is usually printed with an
    // exponent. Both have to survive the file.
    script.MoveTo(15, {-5.5f, 1e-7f});  // hovering
    script.PressKey(17, Key::LeftShift);
    script.PressKey(17, Key::Alpha7);
    script.PressAt(19, {1.0f, 2.0f});
    script.MoveTo(21, {1.0f, 2.0f});  // a move that goes nowhere
    for (int f = 1; f <= kFrames; ++f) {
      // The resize goes straight to the input system, not through the script, and comes before the
      // frame runs, so it belongs to frame 16.
      if (f == 16) s.engine().Subsystem<Input>().Resize(720, 1280);
      s.engine().Frame(1.0 / 60);
      // State and size are copied after the frame has taken its input. Frame f is stored at index
      // f - 1, which is how the replay loop looks it up.
      recorded.push_back(s.engine().Subsystem<Input>().state());
      recordedSizes.emplace_back(Input::screenWidth(), Input::screenHeight());
    }
    ASSERT_TRUE(recorder.Finish(error)) << error;
    EXPECT_EQ(recorder.framesRecorded(), static_cast<uint64_t>(kFrames));
  }

  std::string error;
  auto recording = InputReplay::Load(file, error);
  ASSERT_TRUE(recording) << error;
  EXPECT_EQ(recording->seed, 3u);
  EXPECT_EQ(recording->frameCount, static_cast<uint64_t>(kFrames));
  // The header keeps the size the session started with, not the 720 set at frame 16.
  EXPECT_EQ(recording->screenWidth, Input::kDefaultScreenWidth);

  Session s(recording->seed, {});
  InputReplay& replay = s.engine().Subsystem<InputReplay>();
  // The session above takes its seed from the recording first, because the move hands the contents
  // over to the replay.
  replay.Play(std::move(*recording));
  for (int f = 1; f <= kFrames; ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    // Asked before each frame, the last included. Input stops at frame 21, yet the replay must
    // still be running before frame 24: its length is the frame count, not the last event.
    EXPECT_FALSE(replay.finished());
    s.engine().Frame(1.0 / 60);
    const Input::State& now = s.engine().Subsystem<Input>().state();
    EXPECT_TRUE(SameState(now, recorded[f - 1])) << "replayed: " << Describe(now) << "\nrecorded: "
                                                 << Describe(recorded[f - 1]);
    EXPECT_EQ(glm::ivec2(Input::screenWidth(), Input::screenHeight()), recordedSizes[f - 1]);
  }
  EXPECT_TRUE(replay.finished());
}

TEST(InputRecordingTest, EveryKeyNameReadsBackAsItsKey) {
  // Starts at 1, leaving out key value 0. A key added within the count but given no name fails
  // here.
  for (size_t k = 1; k < Input::kKeyCount; ++k) {
    const Key key = static_cast<Key>(k);
    const std::string_view name = InputRecorder::KeyName(key);
    EXPECT_FALSE(name.empty()) << k;
    // Fields in a replay line are separated by single spaces, so a name containing one would be
    // read as two fields.
    EXPECT_EQ(name.find(' '), std::string_view::npos) << name;
    EXPECT_EQ(InputRecorder::KeyFromName(name), key) << name;
  }
  EXPECT_FALSE(InputRecorder::KeyFromName(""));
  EXPECT_FALSE(InputRecorder::KeyFromName("a")) << "names are exact";
}

// World 1 on a later launch: the drag prompt is up at once, a scripted drag starts play and
// walks the player about; a replay of it in a fresh engine on a fresh store with the same
// seed and save ends in the same place with the same save, and records the same file. Once
// at the fixed step of a headless run, once with frame times as a window running free has
// them (jitter about 1/60 s, a stall now and then): the replay steps by the recorded times.
TEST(WorldReplayTest, AReplayOfWorld1EndsInTheSameStateAndRecordsTheSameFile) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas cannot capture anything. The step depends on the
    // frame number alone, which lets the replay loop ask for the same value again and compare.
    double (*step)(uint64_t frame);
  };
  const Case cases[] = {
      {"fixed step", [](uint64_t) { return 1.0 / 60; }},
      {"free-running window", [](uint64_t f) {
         // Within the 420 frames this hits 97, 194, 291 and 388.
         if (f % 97 == 0) return 0.25;  // a dragged window
         // The sine moves the step between about 12.7 and 20.7 ms, and the last term adds at most
         // 1.2 microseconds. Such values need nearly all digits of a double, so a step rounded in
         // the file would be noticed.
         return 1.0 / 60 + 0.004 * std::sin(static_cast<double>(f) * 1.7) + 1e-7 * static_cast<double>(f % 13);
       }},
  };
  for (const Case& timing : cases) {
    SCOPED_TRACE(timing.what);
    TempFolder folder;
    const fs::path first = folder.path() / "first.replay";
    const fs::path again = folder.path() / "again.replay";
    // The replay takes its seed from the file but its save from here, so both sessions must be
    // given the same entries.
    const std::vector<std::pair<std::string, int>> save{{"SeenIntro", 0}, {"AppOpensCount", 4}};
    constexpr uint64_t kSeed = 1234;
    constexpr uint64_t kFrames = 420;

    glm::vec3 start{0.0f};
    glm::vec3 recordedEnd{0.0f};
    double recordedTime = 0.0;
    std::vector<std::pair<std::string, std::variant<long long, std::string>>> recordedSave;
    {
      Session s(kSeed, save);
      std::string error;
      // Recording starts before the world loads, but the file is expected to hold exactly the 420
      // frames run below, so loading must not add to the count. The replay session keeps the same
      // order.
      ASSERT_TRUE(s.engine().Subsystem<InputRecorder>().Start(first, kSeed, error)) << error;
      s.Load();
      start = s.PlayerPosition();
      InputScript& script = s.engine().Subsystem<InputScript>();
      const glm::vec2 c(540.0f, 960.0f);
      script.Tap(3, c);                                     // the first touch starts play
      script.Drag(10, c, c + glm::vec2(0.0f, 100.0f), 40);  // up: away from the camera
      script.PressAt(80, c);                                // then a held walk that turns
      script.MoveTo(82, c + glm::vec2(-90.0f, 30.0f));
      script.MoveTo(150, c + glm::vec2(-30.0f, 95.0f));
      script.MoveTo(230, c + glm::vec2(80.0f, -50.0f));
      script.Release(330);
      // The last input. About 80 frames still run without any, so the end state also depends on
      // the game carrying on identically by itself.
      script.TapKey(340, Key::Space);
      for (uint64_t f = 1; f <= kFrames; ++f) s.engine().Frame(timing.step(f));
      // Both sessions quit before the save and the position are read, so the two are compared at
      // the same point.
      s.engine().Quit();
      ASSERT_TRUE(s.engine().Subsystem<InputRecorder>().Finish(error)) << error;
      recordedEnd = s.PlayerPosition();
      // Time is read through a static call, and the next session runs its own clock, so the value
      // has to be kept now.
      recordedTime = Time::timeAsDouble();
      recordedSave = s.Saved();
    }
    // Guards against an empty success: a player who never moved would trivially end in the same
    // place twice.
    ASSERT_GT(glm::length(recordedEnd - start), 3.0f) << "the drag walked the player";
    // A step of 1/60 s is the default and is not written, so the fixed case must have no step
    // lines and the other at least one. The jittered case already differs at frame 1, where the
    // sine adds about 0.004 s.
    const bool fixed = timing.step(1) == 1.0 / 60 && timing.step(97) == 1.0 / 60;
    const std::string text = ReadFile(first);
    EXPECT_EQ(text.find("\nstep ") == std::string::npos, fixed) << "step lines only where the step changes";
    if (!fixed) {
      // 0.25 is exact in binary, so its written form is predictable, unlike the jittered steps.
      EXPECT_NE(text.find("\nstep 0.25\n"), std::string::npos) << "the stall is recorded";
    }

    std::string error;
    auto recording = InputReplay::Load(first, error);
    ASSERT_TRUE(recording) << error;
    ASSERT_EQ(recording->frameCount, kFrames);
    EXPECT_EQ(recording->steps.empty(), fixed) << "a fixed-step recording has no step lines";
    Session s(recording->seed, save);
    InputReplay& replay = s.engine().Subsystem<InputReplay>();
    replay.Play(std::move(*recording));
    // Recorder and replay run together here: the recorder writes down the input that the replay
    // feeds in, which is what makes the two files comparable.
    ASSERT_TRUE(s.engine().Subsystem<InputRecorder>().Start(again, kSeed, error)) << error;
    s.Load();
    for (uint64_t f = 1; f <= kFrames; ++f) {
      // The replay does not set the frame time itself. The caller has to ask for it before running
      // the frame it belongs to, and pass it on.
      const double step = replay.NextFrameTime();
      ASSERT_EQ(step, timing.step(f)) << "frame " << f;
      s.engine().Frame(step);
    }
    EXPECT_EQ(replay.NextFrameTime(), 1.0 / 60) << "past its end a replay steps at the default";
    s.engine().Quit();
    ASSERT_TRUE(s.engine().Subsystem<InputRecorder>().Finish(error)) << error;
    EXPECT_TRUE(replay.finished());

    const glm::vec3 replayedEnd = s.PlayerPosition();
    // Each axis is compared exactly and by itself, so a failure shows which one drifted and by how
    // much.
    EXPECT_EQ(replayedEnd.x, recordedEnd.x);
    EXPECT_EQ(replayedEnd.y, recordedEnd.y);
    EXPECT_EQ(replayedEnd.z, recordedEnd.z);
    EXPECT_EQ(Time::timeAsDouble(), recordedTime);
    EXPECT_EQ(s.Saved(), recordedSave);
    EXPECT_EQ(ReadFile(again), ReadFile(first)) << "the replay's own recording is the same file";
  }
}

// A valid file, and the damaged ones made from it.
constexpr const char* kValid =
    "clinic-replay 2\n"
    "seed 42\n"
    "screen 1080 1920\n"
    "frame 3 2\n"
    "down 540 960\n"
    "move 540.5 1000.25\n"
    "frame 9 4\n"
    "step 0.021300000000000003\n"
    "up -1 0\n"
    "keydown Space\n"
    "screen 720 1280\n"
    "end 12\n";

TEST(ReplayFileTest, AValidFileReadsBackEveryRecord) {
  std::string error;
  const auto r = InputReplay::Parse(kValid, error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->seed, 42u);
  EXPECT_EQ(r->screenWidth, 1080);
  EXPECT_EQ(r->screenHeight, 1920);
  EXPECT_EQ(r->frameCount, 12u);
  // The number after a frame counts its lines, step included. Frame 3 gives two events; frame 9
  // has four lines, but its step goes into the separate list, leaving three: five in all.
  ASSERT_EQ(r->events.size(), 5u);
  using Type = RecordedEvent::Type;
  EXPECT_EQ(r->events[0].frame, 3u);
  EXPECT_EQ(r->events[0].event.type, Type::PointerDown);
  EXPECT_EQ(r->events[1].event.position, glm::vec2(540.5f, 1000.25f));
  EXPECT_EQ(r->events[2].frame, 9u);
  EXPECT_EQ(r->events[2].event.type, Type::PointerUp);
  EXPECT_EQ(r->events[3].event.key, Key::Space);
  EXPECT_EQ(r->events[4].event.type, Type::Resize);
  EXPECT_EQ(r->events[4].event.width, 720);
  ASSERT_EQ(r->steps.size(), 1u);
  EXPECT_EQ(r->steps[0].frame, 9u);
  // Steps are doubles and need up to 17 significant digits to come back unchanged, as this one
  // does.
  EXPECT_EQ(r->steps[0].seconds, 0.021300000000000003) << "the step reads back as the very same double";

  // A file from before steps were recorded reads as played at 1/60 s a frame.
  std::string v1 = kValid;
  // 15 is the length of the first line without its line break.
  v1.replace(v1.find("clinic-replay 2"), 15, "clinic-replay 1");
  const std::string withStep = "frame 9 4\nstep 0.021300000000000003\n";
  // The step line goes, so the count must drop from 4 to 3. With the old count the parser would
  // want one line more than the frame has.
  v1.replace(v1.find(withStep), withStep.size(), "frame 9 3\n");
  const auto old = InputReplay::Parse(v1, error);
  ASSERT_TRUE(old) << error;
  EXPECT_EQ(old->events.size(), 5u);
  EXPECT_TRUE(old->steps.empty());
}

// Each case but the empty, binary and magic-only ones changes one thing in the valid text, so the
// refusal can be put down to that change. With "frame 9 3", for example, the step, up and keydown
// lines use up the count, and the screen line then stands where a frame is expected.
TEST(ReplayFileTest, DamagedOrForeignFilesAreRefusedWithOneLine) {
  const std::string valid = kValid;
  // Works on a fresh copy and changes the first match only. If the text is not found the test
  // fails, so an edit to the valid file cannot silently turn a damaged case into a good one.
  auto replaced = [&](std::string_view from, std::string_view to) {
    std::string s = valid;
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
  };
  struct Case {
    const char* what;
    std::string text;
    const char* says;  // a part of the message
  };
  // The binary case passes its length, 10, because the zero bytes would otherwise end the string
  // early. Literals are split after \x7f and \x01 because the E and c that follow are hex digits
  // and would join the escape. The file cut inside a line ends in "down 540 9", which is a
  // well-formed record; only the absent line break shows that something was lost.
  const std::vector<Case> cases = {
      {"empty", "", "empty"},
      {"wrong magic", replaced("clinic-replay", "other-replay"), "not a clinic replay"},
      {"a binary", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10) + "\n", "not a clinic replay"},
      {"only the magic, no line break", "clinic-replay", "middle of a line"},
      {"a later version", replaced("clinic-replay 2", "clinic-replay 3"), "version 3 is not supported"},
      {"version zero", replaced("clinic-replay 2", "clinic-replay 0"), "version 0 is not supported"},
      {"a step in a version 1 file", replaced("clinic-replay 2", "clinic-replay 1"), "unknown event 'step'"},
      {"negative step", replaced("step 0.021300000000000003", "step -0.01"), "'step <seconds>'"},
      {"endless step", replaced("step 0.021300000000000003", "step inf"), "'step <seconds>'"},
      {"step past the longest frame", replaced("step 0.021300000000000003", "step 11"), "'step <seconds>'"},
      {"step not a number", replaced("step 0.021300000000000003", "step nan"), "'step <seconds>'"},
      {"step without seconds", replaced("step 0.021300000000000003", "step"), "'step <seconds>'"},
      {"two steps in a frame", replaced("up -1 0", "step 0.01"), "a second step in frame 9"},
      {"no version", replaced("clinic-replay 2", "clinic-replay"), "format version"},
      {"bad seed", replaced("seed 42", "seed -42"), "seed"},
      {"no screen", replaced("screen 1080 1920\n", ""), "screen"},
      {"zero screen", replaced("screen 1080 1920", "screen 0 1920"), "screen"},
      {"huge screen", replaced("screen 1080 1920", "screen 1080 99999"), "screen"},
      {"truncated after the header", valid.substr(0, valid.find("frame 3")), "ends early"},
      {"truncated in a line", valid.substr(0, valid.find("960") + 1), "middle of a line"},
      {"truncated in a frame", valid.substr(0, valid.find("move")), "ends early"},
      {"no end", valid.substr(0, valid.find("end 12")), "ends early"},
      {"absurd event count", replaced("frame 9 4", "frame 9 4000000000"), "1 to 256 events"},
      {"count past any integer", replaced("frame 9 4", "frame 9 999999999999999999999999"), "expected 'frame"},
      {"no events", replaced("frame 9 4", "frame 9 0"), "1 to 256 events"},
      {"more events than counted", replaced("frame 9 4", "frame 9 3"), "expected 'frame"},
      {"absurd frame number", replaced("frame 9 4", "frame 99999999999 4"), "out of order"},
      {"frame zero", replaced("frame 3 2", "frame 0 2"), "out of order"},
      {"frames going back", replaced("frame 9 4", "frame 2 4"), "out of order"},
      {"the same frame twice", replaced("frame 9 4", "frame 3 4"), "out of order"},
      {"end before the last frame", replaced("end 12", "end 8"), "ends at frame 8"},
      {"absurd end", replaced("end 12", "end 99999999999"), "expected 'end"},
      {"not a number", replaced("down 540 960", "down 540 nan"), "finite"},
      {"infinite", replaced("down 540 960", "down inf 960"), "finite"},
      {"far off the screen", replaced("down 540 960", "down 1e30 960"), "finite"},
      {"missing coordinate", replaced("down 540 960", "down 540"), "down <x> <y>"},
      {"unknown key", replaced("keydown Space", "keydown Banana"), "known key"},
      {"unknown event", replaced("up -1 0", "jump -1 0"), "unknown event 'jump'"},
      {"text after the end", valid + "frame 13 1\n", "after the end"},
      {"two spaces", replaced("down 540 960", "down 540  960"), "empty field"},
      {"too many fields", replaced("down 540 960", "down 540 960 1 2"), "too many fields"},
      {"line breaks of another system", replaced("seed 42\n", "seed 42\r\n"), "unexpected bytes"},
      {"a control byte", replaced("Space", "Sp\x01" "ce"), "unexpected bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    const auto r = InputReplay::Parse(c.text, error);
    EXPECT_FALSE(r);
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // The message has to fit on one line because the program's error output for a bad replay is
    // held to one line too.
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
  }
}

// ---- Through the binary. ----

using Outcome = apptest::ClinicRun;

Outcome Clinic(const fs::path& folder, std::vector<std::string> args) {
  return apptest::RunClinic(folder, std::move(args));
}

// The data folder is never created by the test, so if it exists after a run, the program made it.
// That shows the replay is checked before anything is saved.
TEST(ReplayAppTest, ADamagedReplayExitsTwoWithOneLineAndWritesNothing) {
  TempFolder folder;
  const fs::path data = folder.path() / "data";
  // The truncated file keeps 60 characters, which ends after "down 540 " and so loses the y. The
  // absurd one is well formed except for an event count of 77777777.
  const std::vector<std::pair<const char*, std::string>> files = {
      {"empty", ""},
      {"foreign", "PK\x03\x04 not ours\n"},
      {"truncated", std::string(kValid).substr(0, 60)},
      {"absurd", std::string(kValid).replace(std::string(kValid).find("frame 9 4"), 9, "frame 9 77777777")},
  };
  for (const auto& [name, text] : files) {
    SCOPED_TRACE(name);
    const fs::path file = folder.path() / name;
    { std::ofstream(file, std::ios::binary) << text; }
    // The stream above is a temporary, destroyed at the end of its statement, so the file is
    // flushed and closed before the program opens it.
    const Outcome r = Clinic(folder.path(), {"--headless", "--data-dir", data.string(), "--replay", file.string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(file.string()), std::string::npos) << "the message names the file: " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(fs::exists(data)) << "nothing was written";
  }

  // A good file with another seed than asked for is refused too.
  const fs::path good = folder.path() / "good";
  { std::ofstream(good, std::ios::binary) << kValid; }
  // The file says seed 42 and the command line says 5. Playing it with another seed would not
  // reproduce the session, so the conflict is refused, not settled in favour of either.
  const Outcome r =
      Clinic(folder.path(), {"--headless", "--data-dir", data.string(), "--replay", good.string(), "--seed", "5"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("seed"), std::string::npos) << r.err;
  // Has to come before the last run, which plays the file and may create the folder.
  EXPECT_FALSE(fs::exists(data));
  // With its own seed it plays, as long as it lasts.
  EXPECT_EQ(Clinic(folder.path(), {"--headless", "--data-dir", data.string(), "--replay", good.string()}).exitCode, 0);
}

// Unlike a damaged file, which gets a single line, a wrong command line gets the usage text. The
// cases cover absent or empty values, lengths that are negative, not numbers, infinite or too
// large, two lengths at once, and two sources of input at once.
TEST(ReplayAppTest, BadSessionFlagsPrintUsageAndExitTwo) {
  TempFolder folder;
  const fs::path data = folder.path() / "data";
  // A valid recording, so the case that combines it with autoplay can only be refused for the
  // combination.
  const fs::path good = folder.path() / "good";
  { std::ofstream(good, std::ios::binary) << kValid; }
  const std::vector<std::vector<std::string>> cases = {
      {"--headless", "--replay"},
      {"--headless", "--record"},
      {"--headless", "--record", ""},
      {"--headless", "--report"},
      {"--headless", "--minutes", "-1"},
      {"--headless", "--minutes", "abc"},
      {"--headless", "--minutes", "inf"},
      {"--headless", "--minutes", "1e300"},
      {"--headless", "--minutes", "1", "--seconds", "1"},
      {"--headless", "--minutes", "1", "--frames", "1"},
      {"--headless", "--autoplay", "--replay", good.string()},
  };
  for (auto args : cases) {
    std::string line;
    for (const auto& a : args) line += a + " ";
    SCOPED_TRACE(line);
    // Added after the trace text is built, to a copy of the case. Where a case ends in a bare
    // flag, --data-dir now follows it, so the flag is not the last word and must still be refused.
    args.insert(args.end(), {"--data-dir", data.string()});
    const Outcome r = Clinic(folder.path(), args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("Usage"), std::string::npos) << r.err;
  }
  // One check after the loop covers all the runs, since they share the folder and nothing here
  // removes it.
  EXPECT_FALSE(fs::exists(data));
}

}  // namespace
}  // namespace clinic
