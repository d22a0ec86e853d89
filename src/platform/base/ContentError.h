#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace clinic {

// A mistake in the authored game (a missing template, an unknown delayed-call name, an
// empty price, a zero step that would hang a loop) said out loud: one line on stderr naming
// the object and the fix, once per object and message. When CLINIC_CONTENT_ERRORS=abort is
// set (the test runs set it) the process aborts at the mistake instead, so no test passes
// over one. The caller then goes on in the safest way it has (skip the call, refuse the
// value).
class ContentError {
 public:
  // Reports `what` about the object called `objectName`. Returns false, so a check reads
  //   if (step <= 0) return ContentError::Report(name(), "step must be > 0");
  static bool Report(std::string_view objectName, std::string_view what);

  // While one lives, reports are collected here instead of printed or aborting: for tests
  // that check a mistake is reported. Not nestable.
  class Capture {
   public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    // Every report since the capture began, as "object: what".
    const std::vector<std::string>& messages() const { return messages_; }

   private:
    friend class ContentError;
    std::vector<std::string> messages_;
  };

  // Forgets which reports were made, so the next one of each is said again.
  static void ResetStatics();
};

}  // namespace clinic
