#pragma once

#include <compare>

namespace clinic {

// A civil date and time of day as the player's wall clock shows it: no time zone, no
// fractions of a second. Members compare in declaration order, so for normalised values
// (month 1-12, day within the month, ...) the ordering is chronological.
struct DateTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;

  auto operator<=>(const DateTime&) const = default;
};

}  // namespace clinic
