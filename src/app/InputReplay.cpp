/*
 * Reads a replay file into a Recording and feeds it back to the engine frame by frame. Load checks
 * the file and hands its text to Parse, which goes through it with Reader and stops at the first
 * line that breaks the format, so a Recording is returned whole or not at all. Play resets two
 * independent cursors, one over the steps and one over the events. For a given frame,
 * NextFrameTime moves the first before the frame starts, and FeedFrame moves the second once the
 * frame number has advanced. Both count frames from the number stored by Play.
 */
#include "app/InputReplay.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/scene/Engine.h"
#include "platform/time/Time.h"

namespace clinic {
namespace {

// Reads the file line by line; each line is split at single spaces into at most
// kMaxFields fields.
class Reader {
 public:
  // One more than the longest valid record uses. A line with a single field too many is still
  // split, and then fails the caller's count() check with a message that names the expected form.
  static constexpr size_t kMaxFields = 4;

  // Neither the text nor the fields are copied: the fields are views into the text, which must
  // outlive the reader, and they change with the next call of Next.
  explicit Reader(std::string_view text) : text_(text) {}

  int lineNumber() const { return line_; }
  bool AtEnd() const { return pos_ >= text_.size(); }

  // The next line's fields; false at the end of the text or for a malformed line (then
  // `error` says why).
  bool Next(std::string& error) {
    // Cleared first, so that after an early failure field() gives empty views and not the previous
    // line's.
    count_ = 0;
    if (AtEnd()) {
      error = "the file ends early (truncated?)";
      return false;
    }
    ++line_;
    const size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) {
      // Every record ends with a line break: a last line without one was cut short.
      error = At("the file ends in the middle of a line (truncated?)");
      pos_ = text_.size();
      return false;
    }
    const std::string_view line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    size_t start = 0;
    // The bound includes the line's end, so an empty line gives one empty field and "up " gives
    // "up" and an empty one. Both are then refused below.
    while (start <= line.size()) {
      const size_t space = line.find(' ', start);
      const size_t stop = space == std::string_view::npos ? line.size() : space;
      if (count_ == kMaxFields) {
        error = At("too many fields");
        return false;
      }
      fields_[count_++] = line.substr(start, stop - start);
      if (space == std::string_view::npos) break;
      start = space + 1;
    }
    for (size_t i = 0; i < count_; ++i) {
      if (fields_[i].empty()) {
        error = At("empty field (fields are separated by one space)");
        return false;
      }
      // Control bytes, tabs, carriage returns and everything outside ASCII are refused. The cast
      // matters where char is signed, since bytes from 0x80 up would be negative.
      for (char c : fields_[i]) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) {
          error = At("unexpected bytes");
          return false;
        }
      }
    }
    return true;
  }

  size_t count() const { return count_; }
  std::string_view field(size_t i) const { return i < count_ ? fields_[i] : std::string_view{}; }

  std::string At(std::string_view what) const { return "line " + std::to_string(line_) + ": " + std::string(what); }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  int line_ = 0;
  std::array<std::string_view, kMaxFields> fields_{};
  size_t count_ = 0;
};

// The number must fill the whole field: "12x" stops at the x and fails, as does a value too large
// for T. For unsigned types from_chars takes no minus sign either.
template <class T>
bool ParseInteger(std::string_view text, T& value) {
  if (text.empty() || text.front() == '+') return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// from_chars also reads "inf" and "nan", hence the check for finite values. Negative coordinates
// are allowed.
bool ParseCoordinate(std::string_view text, float& value) {
  if (text.empty() || text.front() == '+') return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(value) &&
         std::abs(value) <= InputReplay::kMaxCoordinate;
}

// A leading minus is refused outright, which also keeps out "-0". Zero itself is a valid step.
bool ParseStep(std::string_view text, double& value) {
  if (text.empty() || text.front() == '+' || text.front() == '-') return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(value) &&
         value >= 0.0 && value <= InputReplay::kMaxStep;
}

bool ParseScreenSide(std::string_view text, int& value) {
  return ParseInteger(text, value) && value >= 1 && value <= InputReplay::kMaxScreenSide;
}

// Works on the line the reader already stands on and does not advance it. Members of the event
// that its kind does not use keep their defaults.
bool ParseEvent(Reader& in, RecordedEvent& e, std::string& error) {
  using Type = RecordedEvent::Type;
  const std::string_view kind = in.field(0);
  if (kind == "down" || kind == "move" || kind == "up") {
    e.type = kind == "down" ? Type::PointerDown : kind == "move" ? Type::PointerMove : Type::PointerUp;
    if (in.count() != 3 || !ParseCoordinate(in.field(1), e.position.x) || !ParseCoordinate(in.field(2), e.position.y)) {
      error = in.At("expected '" + std::string(kind) + " <x> <y>' with finite screen coordinates");
      return false;
    }
    return true;
  }
  if (kind == "keydown" || kind == "keyup") {
    e.type = kind == "keydown" ? Type::KeyDown : Type::KeyUp;
    // A wrong field count is turned into "no key" here, so that both mistakes share one message.
    const auto key = in.count() == 2 ? InputRecorder::KeyFromName(in.field(1)) : std::nullopt;
    if (!key) {
      error = in.At("expected '" + std::string(kind) + " <key name>' with a known key");
      return false;
    }
    e.key = *key;
    return true;
  }
  if (kind == "screen") {
    e.type = Type::Resize;
    if (in.count() != 3 || !ParseScreenSide(in.field(1), e.width) || !ParseScreenSide(in.field(2), e.height)) {
      error = in.At("expected 'screen <width> <height>' of 1 to " + std::to_string(InputReplay::kMaxScreenSide) +
                    " pixels");
      return false;
    }
    return true;
  }
  // Only the first 24 characters are quoted, to keep the message short when the line is garbage.
  error = in.At("unknown event '" + std::string(kind.substr(0, 24)) + "'");
  return false;
}

}  // namespace

// The three header lines come in fixed order, then frame blocks until the end line. Returning from
// inside that loop is the only way out of it.
std::optional<InputReplay::Recording> InputReplay::Parse(std::string_view text, std::string& error) {
  if (text.empty()) {
    error = "the file is empty";
    return std::nullopt;
  }
  Reader in(text);
  Recording r;

  const bool read = in.Next(error);
  if (!read || in.field(0) != InputRecorder::kMagic) {
    // The magic cut short is a truncated file; anything else is not ours.
    const bool cutMagic = !read && text.substr(0, InputRecorder::kMagic.size()) == InputRecorder::kMagic;
    // "clinic-replay 2" without a line break keeps the reader's message about a truncated file,
    // while other text is reported as not being a replay.
    if (!cutMagic) error = "not a clinic replay file";
    return std::nullopt;
  }
  int version = 0;
  if (in.count() != 2 || !ParseInteger(in.field(1), version)) {
    error = in.At("expected 'clinic-replay <format version>'");
    return std::nullopt;
  }
  // Version 1 is version 2 without steps: every frame was played at the default step.
  if (version < 1 || version > InputRecorder::kVersion) {
    error = "replay format version " + std::string(in.field(1)) + " is not supported (this build reads versions 1 to " +
            std::to_string(InputRecorder::kVersion) + ")";
    return std::nullopt;
  }
  if (!in.Next(error)) return std::nullopt;
  if (in.count() != 2 || in.field(0) != "seed" || !ParseInteger(in.field(1), r.seed)) {
    error = in.At("expected 'seed <number>'");
    return std::nullopt;
  }
  if (!in.Next(error)) return std::nullopt;
  if (in.count() != 3 || in.field(0) != "screen" || !ParseScreenSide(in.field(1), r.screenWidth) ||
      !ParseScreenSide(in.field(2), r.screenHeight)) {
    error = in.At("expected 'screen <width> <height>' of 1 to " + std::to_string(kMaxScreenSide) + " pixels");
    return std::nullopt;
  }

  uint64_t lastFrame = 0;
  for (;;) {
    if (!in.Next(error)) return std::nullopt;
    const std::string_view kind = in.field(0);
    if (kind == "end") {
      uint64_t frames = 0;
      if (in.count() != 2 || !ParseInteger(in.field(1), frames) || frames > kMaxFrames) {
        error = in.At("expected 'end <frame count>' of at most " + std::to_string(kMaxFrames) + " frames");
        return std::nullopt;
      }
      // Equality is fine: the last frame may have events. A larger count means the recording ended
      // with quiet frames, which are not listed.
      if (frames < lastFrame) {
        error = in.At("the recording ends at frame " + std::to_string(frames) + " but has events for frame " +
                      std::to_string(lastFrame));
        return std::nullopt;
      }
      if (!in.AtEnd()) {
        // The surplus line has not been read yet, so its number is one past the reader's.
        error = "line " + std::to_string(in.lineNumber() + 1) + ": unexpected text after the end";
        return std::nullopt;
      }
      r.frameCount = frames;
      return r;
    }
    uint64_t frame = 0;
    size_t count = 0;
    if (kind != "frame" || in.count() != 3 || !ParseInteger(in.field(1), frame) || !ParseInteger(in.field(2), count)) {
      error = in.At("expected 'frame <number> <event count>' or 'end <frame count>'");
      return std::nullopt;
    }
    if (frame <= lastFrame || frame > kMaxFrames) {
      error = in.At("frame " + std::to_string(frame) + " out of order (frames count up from 1, to at most " +
                    std::to_string(kMaxFrames) + ")");
      return std::nullopt;
    }
    // The limit counts the step line too. The recorder stays under it: 61 named keys with at most
    // 3 events each, 4 pointer events, a resize and a step make 189.
    if (count < 1 || count > kMaxEventsPerFrame) {
      error = in.At("a frame has 1 to " + std::to_string(kMaxEventsPerFrame) + " events, not " + std::to_string(count));
      return std::nullopt;
    }
    lastFrame = frame;
    for (size_t i = 0; i < count; ++i) {
      if (!in.Next(error)) return std::nullopt;
      // In a version 1 file the word falls through to ParseEvent and is refused there as an
      // unknown event.
      if (in.field(0) == "step" && version >= 2) {
        double seconds = 0.0;
        if (in.count() != 2 || !ParseStep(in.field(1), seconds)) {
          error = in.At("expected 'step <seconds>' of 0 to " + std::to_string(static_cast<int>(kMaxStep)) + " seconds");
          return std::nullopt;
        }
        // Frames strictly increase, so a duplicate can only be the step added last.
        if (!r.steps.empty() && r.steps.back().frame == frame) {
          error = in.At("a second step in frame " + std::to_string(frame));
          return std::nullopt;
        }
        // Steps are kept apart from events because they are needed earlier: the loop asks for the
        // step before the frame in which the events are fed.
        r.steps.push_back({frame, seconds});
        continue;
      }
      Recording::Timed timed;
      timed.frame = frame;
      if (!ParseEvent(in, timed.event, error)) return std::nullopt;
      r.events.push_back(timed);
    }
  }
}

std::optional<InputReplay::Recording> InputReplay::Load(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    error = file.string() + ": is a folder";
    return std::nullopt;
  }
  // A missing file is reported here, since the folder test above ignores its error code. The size
  // is checked before the content is read into memory.
  const uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) {
    error = file.string() + ": cannot read: " + ec.message();
    return std::nullopt;
  }
  if (size > kMaxFileBytes) {
    error = file.string() + ": too large for a replay (" + std::to_string(size) + " bytes)";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  // For an empty file this sets the fail bit of the string stream, not of the file stream, so the
  // text stays empty and Parse gives its own message for that.
  text << in.rdbuf();
  if (!in.is_open() || in.bad()) {
    error = file.string() + ": cannot read";
    return std::nullopt;
  }
  std::string reason;
  // The temporary string lives until Parse returns, and the Recording holds no views into it.
  auto recording = Parse(text.str(), reason);
  if (!recording) error = file.string() + ": " + reason;
  return recording;
}

InputReplay::InputReplay(Engine& engine) : EngineSubsystem(engine) { engine.Subsystem<Input>().AddSource(*this); }

// The cursors go back to the start, so a second call plays its recording from the first frame
// whatever was played before.
void InputReplay::Play(Recording recording) {
  recording_ = std::move(recording);
  playing_ = true;
  startFrame_ = Time::frameCount();
  played_ = 0;
  next_ = 0;
  nextStep_ = 0;
  step_ = InputRecorder::kDefaultStep;
  engine().Subsystem<Input>().Resize(recording_.screenWidth, recording_.screenHeight);
}

double InputReplay::NextFrameTime() {
  if (!playing_) return InputRecorder::kDefaultStep;
  // When Play was called at frame count 100, the coming frame is 101 and the recorded frame is 100
  // + 1 - 100 = 1. FeedFrame gets the number already advanced and so adds nothing.
  const uint64_t frame = Time::frameCount() + 1 - startFrame_;  // of the recording, from 1
  if (frame > recording_.frameCount) return InputRecorder::kDefaultStep;
  // A step stays in force until the next one: with steps at frames 1 and 5, frames 2 to 4 keep the
  // first. Asking again within the same frame gives the same answer, as the cursor has already
  // passed.
  const auto& steps = recording_.steps;
  while (nextStep_ < steps.size() && steps[nextStep_].frame <= frame) step_ = steps[nextStep_++].seconds;
  return step_;
}

void InputReplay::FeedFrame(uint64_t frame, Input& input) {
  if (!playing_ || frame <= startFrame_) return;
  // Capped at the recording's length, so the count stands still once the recording is over. Parse
  // lets no event lie beyond that length, so the cap leaves none unplayed.
  played_ = std::min(frame - startFrame_, recording_.frameCount);
  const auto& events = recording_.events;
  // Events of earlier frames that were not fed yet are caught up on too, in their recorded order.
  while (next_ < events.size() && events[next_].frame <= played_) {
    const RecordedEvent& e = events[next_].event;
    switch (e.type) {
      case RecordedEvent::Type::PointerDown: input.QueuePointerDown(e.position); break;
      case RecordedEvent::Type::PointerMove: input.QueuePointerMove(e.position); break;
      case RecordedEvent::Type::PointerUp: input.QueuePointerUp(e.position); break;
      case RecordedEvent::Type::KeyDown: input.QueueKeyDown(e.key); break;
      case RecordedEvent::Type::KeyUp: input.QueueKeyUp(e.key); break;
      case RecordedEvent::Type::Resize: input.Resize(e.width, e.height); break;
    }
    ++next_;
  }
}

}  // namespace clinic
