#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace clinic {

// The wall-clock times of the frames of a run (unit: s), and what `--bench` prints of them.
class FrameTimes {
 public:
  struct Summary {
    int64_t frames = 0;
    double min = 0.0, median = 0.0, mean = 0.0, max = 0.0;  // per frame (unit: s)
  };

  void Add(double seconds) { seconds_.push_back(seconds); }
  const std::vector<double>& seconds() const { return seconds_; }

  // All zero for no frames; the median of an even count is the mean of the middle two.
  Summary Summarise() const;
  // One line: "frames 600  min 3.1 us  median 4.0 us  mean 4.2 us  max 90.0 us".
  static std::string Format(const Summary& summary);

 private:
  std::vector<double> seconds_;
};

}  // namespace clinic
