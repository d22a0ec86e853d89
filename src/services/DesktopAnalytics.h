#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "services/IAnalyticsClient.h"

namespace clinic {

// Writes every event as one line of JSON at the end of a file, so a person can read what
// was recorded: {"time": <seconds since launch>, "name": "<name>"}. The time is the
// engine's unscaled clock. The file is opened for appending at construction and kept open;
// each line is flushed as it is written. A file that cannot be opened is said once on
// stderr and the events are dropped: analytics never stop the game.
class DesktopAnalytics : public IAnalyticsClient {
 public:
  explicit DesktopAnalytics(std::filesystem::path file);

  void DesignEvent(std::string_view name) override;

  // The file is open for writing.
  bool open() const { return out_.is_open() && out_.good(); }
  const std::filesystem::path& path() const { return path_; }

  // The line written for an event at `seconds`, without its line break.
  static std::string Line(double seconds, std::string_view name);
  // `text` as the inside of a JSON string.
  static std::string Escape(std::string_view text);

 private:
  std::filesystem::path path_;
  std::ofstream out_;
  bool failed_ = false;  // the failure was said already
};

}  // namespace clinic
