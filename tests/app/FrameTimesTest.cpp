/*
 * Feeds frame times in seconds, sorted or not, to a fresh accumulator per case, compares the
 * summary, then checks its one-line text in microseconds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/FrameTimes.h"

namespace clinic {
namespace {

TEST(FrameTimesTest, SummariesOfRuns) {
  struct Case {
    std::vector<double> seconds;
    FrameTimes::Summary expected;
  };
  // Expected values run frames, min, median, mean, max; no samples must give all zeros, and 4, 1,
  // 9, 2 us give median (2 + 4) / 2 = 3.
  const Case cases[] = {
      {{}, {0, 0.0, 0.0, 0.0, 0.0}},
      {{2e-6}, {1, 2e-6, 2e-6, 2e-6, 2e-6}},
      {{5e-6, 1e-6, 3e-6}, {3, 1e-6, 3e-6, 3e-6, 5e-6}},                // odd: the middle one
      {{4e-6, 1e-6, 9e-6, 2e-6}, {4, 1e-6, 3e-6, 4e-6, 9e-6}},          // even: the middle two's mean
      {{1e-6, 1e-6, 1e-6, 100e-6}, {4, 1e-6, 1e-6, 25.75e-6, 100e-6}},  // one slow frame moves the mean only
  };
  for (const Case& c : cases) {
    FrameTimes times;
    for (double s : c.seconds) times.Add(s);
    const FrameTimes::Summary s = times.Summarise();
    EXPECT_EQ(s.frames, c.expected.frames);
    // Compared within a few units in the last place, since summing and dividing doubles may round.
    EXPECT_DOUBLE_EQ(s.min, c.expected.min);
    EXPECT_DOUBLE_EQ(s.median, c.expected.median);
    EXPECT_DOUBLE_EQ(s.mean, c.expected.mean);
    EXPECT_DOUBLE_EQ(s.max, c.expected.max);
  }
  // The mean of 4.25 us is a tie at one decimal and must print as 4.2, not 4.3.
  EXPECT_EQ(FrameTimes::Format(FrameTimes::Summary{600, 3.1e-6, 4e-6, 4.25e-6, 90e-6}),
            "frames 600  min 3.1 us  median 4.0 us  mean 4.2 us  max 90.0 us");
}

}  // namespace
}  // namespace clinic
