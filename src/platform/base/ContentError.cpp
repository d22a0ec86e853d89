/*
 * Routes each report to one of three ends: a live Capture stores it, a message already seen is
 * dropped, and a new one is printed and may abort the process.
 */
#include "platform/base/ContentError.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "platform/base/Statics.h"

namespace clinic {
namespace {
std::set<std::string> reported;
ContentError::Capture* capture = nullptr;
const bool kContentErrorReset = Statics::Register(&ContentError::ResetStatics);

bool AbortOnError() {
  const char* mode = std::getenv("CLINIC_CONTENT_ERRORS");
  return mode && std::strcmp(mode, "abort") == 0;
}
}  // namespace

bool ContentError::Report(std::string_view objectName, std::string_view what) {
  std::string message = std::string(objectName.empty() ? "(unnamed)" : objectName) + ": " + std::string(what);
  // Captured messages bypass the reported set, so repeats are all collected and the same mistake
  // can still print later.
  if (capture) {
    capture->messages_.push_back(std::move(message));
    return false;
  }
  if (!reported.insert(message).second) return false;
  std::fprintf(stderr, "content error: %s\n", message.c_str());
  std::fflush(stderr);
  if (AbortOnError()) std::abort();
  return false;
}

ContentError::Capture::Capture() { capture = this; }
ContentError::Capture::~Capture() {
  // Leaves the pointer alone if a later Capture has taken over.
  if (capture == this) capture = nullptr;
}

void ContentError::ResetStatics() { reported.clear(); }

}  // namespace clinic
