/*
 * Appends analytics events to a file as JSON lines. The constructor opens the stream; DesignEvent
 * takes the clock time and builds the text with Line, which passes the name through Escape. Once
 * the stream goes bad, open() is false and later events are dropped before any formatting.
 */
#include "services/DesktopAnalytics.h"

#include <cstdio>
#include <iostream>
#include <utility>

#include "platform/time/Time.h"

namespace clinic {

DesktopAnalytics::DesktopAnalytics(std::filesystem::path file) : path_(std::move(file)) {
  std::error_code error;
  // With the error_code overload, a path that cannot be examined gives false instead of throwing,
  // and the open below decides.
  if (std::filesystem::is_directory(path_, error)) {
    std::cerr << "Analytics: " << path_.string() << " is a folder; events are not recorded\n";
    failed_ = true;
    return;
  }
  out_.open(path_, std::ios::out | std::ios::app);
  if (!out_.is_open()) {
    std::cerr << "Analytics: cannot open " << path_.string() << " for writing; events are not recorded\n";
    failed_ = true;
  }
}

void DesktopAnalytics::DesignEvent(std::string_view name) {
  if (!open()) return;
  out_ << Line(Time::unscaledTimeAsDouble(), name) << '\n';
  out_.flush();
  // Tested after the flush because a buffered write may fail only when it reaches the file.
  if (!out_.good() && !failed_) {
    failed_ = true;
    std::cerr << "Analytics: writing to " << path_.string() << " failed; later events are not recorded\n";
  }
}

std::string DesktopAnalytics::Line(double seconds, std::string_view name) {
  char time[64];
  // Three decimals, so 1.5 seconds is written as 1.500.
  std::snprintf(time, sizeof time, "%.3f", seconds);
  return std::string("{\"time\": ") + time + ", \"name\": \"" + Escape(name) + "\"}";
}

std::string DesktopAnalytics::Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // Where plain char is signed, UTF-8 bytes such as 0xC3 would be negative and fall under the
    // 0x20 test.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          char code[8];
          std::snprintf(code, sizeof code, "\\u%04x", c);
          out += code;
        } else {
          out += ch;  // UTF-8 passes as it is
        }
    }
  }
  return out;
}

}  // namespace clinic
