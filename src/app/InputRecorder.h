#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/scene/EngineSubsystem.h"
#include "platform/input/Input.h"

namespace clinic {

// One input event of a recording: what a backend queues on the engine's Input.
struct RecordedEvent {
  enum class Type : uint8_t { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Resize };
  Type type = Type::PointerMove;
  Key key = Key::None;        // KeyDown, KeyUp
  glm::vec2 position{0.0f};   // pointer events: screen pixels, origin bottom left
  int width = 0;              // Resize: the new screen size
  int height = 0;

  bool operator==(const RecordedEvent&) const = default;
};

// Records the player's input of a session into a replay file, so that the session can be
// played again (InputReplay): the same seed, the same save and the same replay end in the
// same state.
//
// The file is text, one record a line, fields separated by one space:
//
//   clinic-replay 2              magic and format version
//   seed 7                       the seed of Random for the session
//   screen 1080 1920             the screen size at the start, pixels
//   frame 12 3                   frame 12 of the recording has 3 records:
//   step 0.0171234                 the frame advanced the game by this many seconds
//   down 540 960                   the pointer goes down at (540, 960)
//   move 540 1065.5                the pointer moves (held or hovering)
//   frame 13 1
//   up 540 1065.5                  the pointer is released there
//   frame 40 2
//   keydown Space                  a key goes down / up (names as in enum Key)
//   screen 720 1280                the screen was resized before the frame
//   end 600                      the recording spans 600 frames; nothing follows
//
// Frames are numbered from 1, the first frame that ends after Start; frames without events
// are left out, and those listed come in increasing order. Positions are written in the
// shortest form that reads back as the same float.
//
// Steps: the game advances each frame by the time the loop steps the engine with: exactly
// 1/60 s headless or with a frame limit, the real time since the last frame in a window
// that runs free. A frame whose step differs from the one before (1/60 s before the first
// frame) has a `step` line, written first, in the shortest form that reads back as the
// same double; the frames after it keep that step until the next `step` line. So a
// recording of free-running windowed play replays headless frame for frame, and one made
// at the fixed step has no step lines at all. Version 1 files (from before steps were
// recorded) have none either and read as played at 1/60 s a frame.
//
// Capture: at the end of each frame the recorder compares the Input's state with the
// previous frame's and writes the events that take the one to the other (a tap inside one
// frame is a down and an up; a down, up and down inside one frame is written as such). The
// state is all that gameplay reads, so a replay of those events shows gameplay exactly the
// same frames, whichever backend queued the originals (a window, the scripted input, the
// autoplay bot). The file is written as the frames end and closed by Finish.
//
// `engine.Subsystem<InputRecorder>()` makes it (and the Input).
class InputRecorder : public EngineSubsystem {
 public:
  static constexpr SubsystemOrder kOrder = SubsystemOrder::InputRecorder;
  static constexpr std::string_view kMagic = "clinic-replay";
  static constexpr int kVersion = 2;
  static constexpr double kDefaultStep = 1.0 / 60.0;  // the step before any `step` line

  explicit InputRecorder(Engine& engine);
  ~InputRecorder() override;  // finishes a recording still open

  // Starts recording into `file` (created, or replaced): the header is written now, the
  // frames as they end. False, with a one-line reason in `error`, when the file cannot be
  // written or a recording is already open.
  bool Start(const std::filesystem::path& file, uint64_t seed, std::string& error);
  // Writes the closing line and closes the file. False, with a one-line reason, when
  // something could not be written (the file is then incomplete and a replay rejects it).
  // Nothing happens (true) when no recording is open.
  bool Finish(std::string& error);

  bool recording() const { return out_.is_open(); }
  // Frames ended since Start.
  uint64_t framesRecorded() const { return frames_; }

  void OnFrameEnd() override;

  // Appends to `out` the events that take an Input whose last frame read `before` to a
  // frame that reads `after`.
  static void EventsBetween(const Input::State& before, const Input::State& after, std::vector<RecordedEvent>& out);

  // The name of a key in replay files ("A", "Alpha0", "Space", ...); empty for Key::None.
  static std::string_view KeyName(Key key);
  static std::optional<Key> KeyFromName(std::string_view name);

  // One event as its line is written (no line break).
  static void WriteEvent(std::ostream& out, const RecordedEvent& event);

 private:
  std::ofstream out_;
  std::filesystem::path path_;
  uint64_t startFrame_ = 0;  // Time::frameCount() at Start
  uint64_t frames_ = 0;
  Input::State previous_;
  int width_ = 0;
  int height_ = 0;
  double step_ = kDefaultStep;           // the step last written
  std::vector<RecordedEvent> scratch_;  // one frame's events, reused
};

}  // namespace clinic
