#pragma once

#include <climits>
#include <optional>
#include <string_view>

namespace clinic {

// Reading a saved count (an amount held, a price still to pay, a level) from the
// preference store: a whole number from 0 up to a limit.
//
// A stored value that is no such number (text, a blob, a real, a negative number, one past
// the limit or past the range of int) is damaged, and a damaged value never turns into
// something good: the caller names what it stands for instead (the full price, nothing
// held, the starting level), the entry is rewritten with it at the next commit, and one
// line on stderr names the key.
class SavedCount {
 public:
  // The count under key; std::nullopt when nothing is stored there; `repair` when the
  // entry is damaged.
  static std::optional<int> Read(std::string_view key, int repair, int most = INT_MAX);
};

}  // namespace clinic
