#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/time/DateTime.h"

namespace clinic {

// The local date-time source: the player's wall clock, or a fixed moment a test chose.
// Its text form ("YYYY-MM-DD HH:MM:SS") is what the game keeps in the preference store
// (first launch, quit time, notification dates), so it never depends on the locale.
class LocalClock {
 public:
  // The local wall-clock time, or the fixed time set with SetFixed.
  static DateTime Now();

  // Pins Now() to a moment (tests); std::nullopt returns to the wall clock. The statics
  // reset clears it.
  static void SetFixed(std::optional<DateTime> fixed);

  // Exactly "YYYY-MM-DD HH:MM:SS", zero padded, ASCII digits only. A year outside 0..9999
  // is written with as many digits as it needs (and a leading '-'), which Parse rejects.
  static std::string Format(const DateTime& time);

  // Strict inverse of Format: exactly 19 characters of that shape, ASCII digits, month
  // 1-12, a day that exists in that month (Gregorian leap years), hour < 24, minute and
  // second < 60. Anything else gives std::nullopt.
  static std::optional<DateTime> Parse(std::string_view text);

  // Civil-calendar arithmetic (proleptic Gregorian, every day 86,400 s, no time zone or
  // daylight saving). Out-of-range fields of the input are carried over (month 13 is
  // January of the next year, second 75 is 1:15), so AddSeconds(t, 0) normalises t. A
  // result beyond the range of an int year is clamped to the first/last second of that range.
  static DateTime AddSeconds(const DateTime& time, long long seconds);

  // to - from, in seconds, by the same calendar.
  static long long SecondsBetween(const DateTime& from, const DateTime& to);
};

}  // namespace clinic
