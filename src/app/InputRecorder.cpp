/*
 * Turns the per-frame state of the engine's Input into a text log of events. Start opens the file,
 * writes the header and resets the baseline that OnFrameEnd compares against. OnFrameEnd then
 * takes the difference between the stored state and the current one, writes a block when there is
 * something to tell, and keeps the current state for the next comparison. Finish adds the closing
 * line, and the destructor calls it too. The open stream is itself the "recording" flag, so
 * closing it ends the session.
 */
#include "app/InputRecorder.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/scene/Engine.h"
#include "platform/time/Time.h"

namespace clinic {
namespace {

// In the order of enum Key; a test checks the round trip of every key.
constexpr std::array<std::string_view, Input::kKeyCount> kKeyNames{
    "",       "A",      "B",      "C",      "D",      "E",      "F",      "G",         "H",          "I",
    "J",      "K",      "L",      "M",      "N",      "O",      "P",      "Q",         "R",          "S",
    "T",      "U",      "V",      "W",      "X",      "Y",      "Z",      "Alpha0",    "Alpha1",     "Alpha2",
    "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9", "Space",     "Return",     "Escape",
    "Tab",    "Backspace", "LeftShift", "RightShift", "LeftControl", "RightControl", "UpArrow", "DownArrow",
    "LeftArrow", "RightArrow", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
// The array fills up with empty views when names are missing, so this checks the length alone. A
// new key needs its name at the same position as in the enum, because KeyName indexes by the enum
// value.
static_assert(kKeyNames.size() == static_cast<size_t>(Key::Count));

// to_chars ignores the locale, so the decimal sign stays a point, as the reader's from_chars
// expects. It writes no terminating zero, hence the explicit length.
void WriteFloat(std::ostream& out, float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.write(buffer, result.ptr - buffer);
}

void WriteStep(std::ostream& out, double seconds) {
  char buffer[40];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds);
  out << "step ";
  out.write(buffer, result.ptr - buffer);
}

// Rebuilds the order of presses and releases from three flags: held at the end, went down, went
// up. The state before settles which came first: a free pointer can only go down first, a held one
// only up first. Free before, with both flags set and held now, gives down, up, down; held before,
// with both flags set and free now, gives up, down, up.
void PointerEvents(const Input::State& b, const Input::State& a, std::vector<RecordedEvent>& out) {
  using Type = RecordedEvent::Type;
  const size_t first = out.size();
  auto add = [&out](Type type, glm::vec2 position) {
    RecordedEvent e;
    e.type = type;
    e.position = position;
    out.push_back(e);
  };
  if (!b.pointer) {
    if (a.pointerDown) {
      add(Type::PointerDown, a.pressPosition);
      if (a.pointerUp) {
        add(Type::PointerUp, a.pointerPosition);
        if (a.pointer) add(Type::PointerDown, a.pressPosition);
      }
    } else if (a.pointer) {
      add(Type::PointerDown, a.pressPosition);  // held since before the recording began
    }
  } else {
    if (a.pointerUp) {
      add(Type::PointerUp, a.pointerPosition);
      if (a.pointerDown) {
        add(Type::PointerDown, a.pressPosition);
        if (!a.pointer) add(Type::PointerUp, a.pointerPosition);
      }
    } else if (!a.pointer) {
      add(Type::PointerUp, a.pointerPosition);
    }
  }
  // The frame ends where the pointer was last seen.
  const glm::vec2 last = out.size() > first ? out.back().position : b.pointerPosition;
  // A press at (5, 5) that ends the frame at (9, 5) gives "down 5 5" and "move 9 5". With no press
  // or release, the position of the previous frame is the reference, so plain hovering is recorded
  // too.
  if (last != a.pointerPosition) add(Type::PointerMove, a.pointerPosition);
}

void KeyEvents(const Input::State& b, const Input::State& a, std::vector<RecordedEvent>& out) {
  using Type = RecordedEvent::Type;
  // Index 0 is Key::None, which has no name to write. The cases below follow the same order rules
  // as the pointer's.
  for (size_t k = 1; k < Input::kKeyCount; ++k) {
    const bool held = b.key.test(k);
    const bool down = a.keyDown.test(k);
    const bool up = a.keyUp.test(k);
    const bool now = a.key.test(k);
    // Comparing held with now is not enough: a key tapped inside one frame is up at both ends and
    // shows only in the two flags.
    if (held == now && !down && !up) continue;
    auto add = [&out, k](Type type) {
      RecordedEvent e;
      e.type = type;
      e.key = static_cast<Key>(k);
      out.push_back(e);
    };
    if (!held) {
      if (down) {
        add(Type::KeyDown);
        if (up) {
          add(Type::KeyUp);
          if (now) add(Type::KeyDown);
        }
      } else if (now) {
        add(Type::KeyDown);
      }
    } else {
      if (up) {
        add(Type::KeyUp);
        if (down) {
          add(Type::KeyDown);
          if (!now) add(Type::KeyUp);
        }
      } else if (!now) {
        add(Type::KeyUp);
      }
    }
  }
}

}  // namespace

InputRecorder::InputRecorder(Engine& engine) : EngineSubsystem(engine) {
  engine.Subsystem<Input>();
  scratch_.reserve(16);
}

// A destructor has nobody to report to, so a failed last write is dropped here. Call Finish first
// where the result matters.
InputRecorder::~InputRecorder() {
  std::string ignored;
  Finish(ignored);
}

std::string_view InputRecorder::KeyName(Key key) {
  const auto index = static_cast<size_t>(key);
  return index < kKeyNames.size() ? kKeyNames[index] : std::string_view{};
}

// The search starts at 1 and refuses an empty name, so Key::None is never a result.
std::optional<Key> InputRecorder::KeyFromName(std::string_view name) {
  if (name.empty()) return std::nullopt;
  for (size_t i = 1; i < kKeyNames.size(); ++i) {
    if (kKeyNames[i] == name) return static_cast<Key>(i);
  }
  return std::nullopt;
}

// Pointer events come before keys, and keys in enum order. The states do not tell how the two were
// interleaved within the frame.
void InputRecorder::EventsBetween(const Input::State& before, const Input::State& after,
                                  std::vector<RecordedEvent>& out) {
  PointerEvents(before, after, out);
  KeyEvents(before, after, out);
}

void InputRecorder::WriteEvent(std::ostream& out, const RecordedEvent& event) {
  using Type = RecordedEvent::Type;
  switch (event.type) {
    case Type::PointerDown:
    case Type::PointerMove:
    case Type::PointerUp:
      out << (event.type == Type::PointerDown ? "down " : event.type == Type::PointerMove ? "move " : "up ");
      WriteFloat(out, event.position.x);
      out << ' ';
      WriteFloat(out, event.position.y);
      break;
    case Type::KeyDown: out << "keydown " << KeyName(event.key); break;
    case Type::KeyUp: out << "keyup " << KeyName(event.key); break;
    case Type::Resize: out << "screen " << event.width << ' ' << event.height; break;
  }
}

bool InputRecorder::Start(const std::filesystem::path& file, uint64_t seed, std::string& error) {
  if (recording()) {
    error = "already recording into " + path_.string();
    return false;
  }
  // Binary mode keeps line ends as a bare '\n' on every platform; the reader refuses a carriage
  // return as an unexpected byte.
  out_.open(file, std::ios::binary | std::ios::trunc);
  if (!out_.is_open()) {
    error = "cannot write " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  path_ = file;
  const Input& input = engine().Subsystem<Input>();
  width_ = input.width();
  height_ = input.height();
  previous_ = Input::State{};  // what a fresh engine starts from
  startFrame_ = Time::frameCount();
  frames_ = 0;
  step_ = kDefaultStep;
  out_ << kMagic << ' ' << kVersion << '\n' << "seed " << seed << '\n' << "screen " << width_ << ' ' << height_ << '\n';
  return true;
}

bool InputRecorder::Finish(std::string& error) {
  if (!recording()) return true;
  // A file without this line is taken as cut short by the reader, so it must be the last thing
  // written.
  out_ << "end " << frames_ << '\n';
  out_.flush();
  const bool ok = !out_.fail();
  out_.close();
  if (!ok || out_.fail()) {
    error = "could not write all of " + path_.string();
    return false;
  }
  return true;
}

void InputRecorder::OnFrameEnd() {
  if (!recording()) return;
  const uint64_t now = Time::frameCount();
  if (now <= startFrame_) return;  // started during this frame: the recording begins with the next
  frames_ = now - startFrame_;

  const Input& input = engine().Subsystem<Input>();
  scratch_.clear();
  // The resize goes in first, so that on replay the screen has its new size before the frame's
  // pointer events are queued.
  if (input.width() != width_ || input.height() != height_) {
    width_ = input.width();
    height_ = input.height();
    RecordedEvent resize;
    resize.type = RecordedEvent::Type::Resize;
    resize.width = width_;
    resize.height = height_;
    scratch_.push_back(resize);
  }
  EventsBetween(previous_, input.state(), scratch_);
  previous_ = input.state();
  const double step = Time::frameStepAsDouble();
  // The comparison is exact on purpose: even the smallest difference in step would let a replay
  // drift from the recorded play.
  const bool newStep = step != step_;
  if (scratch_.empty() && !newStep) return;

  // The count covers the step line as well: two events and a new step give 3. The reader takes
  // exactly that many lines as belonging to the frame.
  out_ << "frame " << frames_ << ' ' << scratch_.size() + (newStep ? 1 : 0) << '\n';
  if (newStep) {
    step_ = step;
    WriteStep(out_, step);
    out_ << '\n';
  }
  for (const RecordedEvent& e : scratch_) {
    WriteEvent(out_, e);
    out_ << '\n';
  }
}

}  // namespace clinic
