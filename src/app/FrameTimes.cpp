/*
 * Turns the recorded frame times into summary figures and formats them as one line, scaled from
 * seconds to microseconds.
 */
#include "app/FrameTimes.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace clinic {

FrameTimes::Summary FrameTimes::Summarise() const {
  Summary s;
  // Leaves before front() and the division by n, neither of which is valid with no frames.
  if (seconds_.empty()) return s;
  std::vector<double> sorted = seconds_;
  std::sort(sorted.begin(), sorted.end());
  const size_t n = sorted.size();
  s.frames = static_cast<int64_t>(n);
  s.min = sorted.front();
  s.max = sorted.back();
  // Five frames take index 2; four take the mean of indexes 1 and 2.
  s.median = n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
  s.mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(n);
  return s;
}

std::string FrameTimes::Format(const Summary& s) {
  char line[160];
  std::snprintf(line, sizeof line, "frames %lld  min %.1f us  median %.1f us  mean %.1f us  max %.1f us",
                static_cast<long long>(s.frames), s.min * 1e6, s.median * 1e6, s.mean * 1e6, s.max * 1e6);
  return line;
}

}  // namespace clinic
