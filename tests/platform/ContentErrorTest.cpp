/*
 * Checks how content errors are reported: collected by a capture while one exists, fatal when an
 * environment variable asks for an abort, and otherwise printed to stderr once per object and
 * message.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/base/ContentError.h"
#include "platform/base/Statics.h"

namespace clinic {
namespace {

TEST(ContentError, ACaptureCollectsEveryReportWithTheObjectsName) {
  ContentError::Capture capture;
  EXPECT_FALSE(ContentError::Report("Area_WardA", "has an empty price"));
  ContentError::Report("", "no name");
  ASSERT_EQ(capture.messages().size(), 2u);
  EXPECT_EQ(capture.messages()[0], "Area_WardA: has an empty price");
  EXPECT_EQ(capture.messages()[1], "(unnamed): no name");
}

TEST(ContentErrorDeathTest, AbortsWhenTheRunAsksForIt) {
  // The statement runs in a child process, so neither the abort nor the changed variable reaches
  // the other tests.
  EXPECT_DEATH(
      {
        setenv("CLINIC_CONTENT_ERRORS", "abort", 1);
        ContentError::Report("Player", "ledge step must be > 0");
      },
      "content error: Player: ledge step must be > 0");
}

TEST(ContentError, IsSaidOncePerObjectAndMessage) {
  const char* mode = std::getenv("CLINIC_CONTENT_ERRORS");
  // Copied because the pointer from getenv may not outlive the unsetenv below.
  const std::string before = mode ? mode : "";
  unsetenv("CLINIC_CONTENT_ERRORS");  // print, do not abort
  Statics::ResetAll();
  testing::internal::CaptureStderr();
  ContentError::Report("Pad", "empty price");
  ContentError::Report("Pad", "empty price");
  // Same message but another object, so it must be printed as well: three reports, two lines.
  ContentError::Report("Pad2", "empty price");
  const std::string printed = testing::internal::GetCapturedStderr();
  if (mode) setenv("CLINIC_CONTENT_ERRORS", before.c_str(), 1);
  EXPECT_EQ(printed, "content error: Pad: empty price\ncontent error: Pad2: empty price\n");
}

}  // namespace
}  // namespace clinic
