#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/InputRecorder.h"
#include "platform/scene/EngineSubsystem.h"
#include "platform/input/Input.h"

namespace clinic {

// Plays a recording made by InputRecorder (the file format is described there): from the
// frame after Play, each recorded frame's events are queued on the engine's Input at that
// frame's start, before any gameplay reads it. With the recording's seed, the same save and
// the same scene, the session ends in the same state as the one recorded.
//
// `engine.Subsystem<InputReplay>()` makes it (and the Input); call Play before the scene
// is loaded, so that the scene starts at the recorded screen size.
class InputReplay : public EngineSubsystem, private Input::Source {
 public:
  static constexpr SubsystemOrder kOrder = SubsystemOrder::InputReplay;
  // What a replay file holds.
  struct Recording {
    struct Timed {
      uint64_t frame = 0;  // 1 = the first frame of the recording
      RecordedEvent event;
    };
    struct Step {
      uint64_t frame = 0;  // from this frame on the game advances by `seconds` a frame
      double seconds = InputRecorder::kDefaultStep;
    };
    uint64_t seed = 0;
    int screenWidth = Input::kDefaultScreenWidth;
    int screenHeight = Input::kDefaultScreenHeight;
    uint64_t frameCount = 0;    // frames the recording spans
    std::vector<Timed> events;  // by frame, then in the order they were queued
    std::vector<Step> steps;    // by frame; before the first, InputRecorder::kDefaultStep
  };

  // Limits beyond which a file is taken as damaged.
  static constexpr uint64_t kMaxFrames = 1'000'000'000;  // over six months at 60 frames a second
  static constexpr size_t kMaxEventsPerFrame = 256;
  static constexpr int kMaxScreenSide = 16384;
  static constexpr float kMaxCoordinate = 1.0e6f;
  static constexpr uintmax_t kMaxFileBytes = 256u << 20;
  static constexpr double kMaxStep = 10.0;  // seconds in one frame

  // Reads a replay file. std::nullopt, with a one-line reason in `error`, when the file
  // cannot be read, is not a replay, is of another format version, or is damaged
  // (truncated, out-of-order or absurd numbers, unknown records, text after the end).
  static std::optional<Recording> Load(const std::filesystem::path& file, std::string& error);
  // The same for the file's text.
  static std::optional<Recording> Parse(std::string_view text, std::string& error);

  explicit InputReplay(Engine& engine);
  // The Input the replay feeds is the same engine's: both go when the engine goes, so the
  // replay does not unhook itself.
  ~InputReplay() override = default;

  // Plays `recording` from the next frame on, and sets the screen to its size now.
  void Play(Recording recording);

  bool playing() const { return playing_; }
  // Every recorded frame has run.
  bool finished() const { return playing_ && played_ >= recording_.frameCount; }
  // Recorded frames run so far.
  uint64_t framesPlayed() const { return played_; }
  const Recording& recording() const { return recording_; }

  // What the loop steps the engine by in the coming frame: the recorded step while the
  // recording lasts, InputRecorder::kDefaultStep after it (and when nothing plays). Ask it
  // once a frame, before Engine::Frame: a replay is only the same play when every frame
  // advances the game by what it did when recorded.
  double NextFrameTime();

 private:
  void FeedFrame(uint64_t frame, Input& input) override;

  Recording recording_;
  bool playing_ = false;
  uint64_t startFrame_ = 0;  // Time::frameCount() at Play
  uint64_t played_ = 0;
  size_t next_ = 0;          // the next event to queue
  size_t nextStep_ = 0;      // the first step not yet in force
  double step_ = InputRecorder::kDefaultStep;
};

}  // namespace clinic
