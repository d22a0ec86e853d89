/*
 * Turns civil date fields into a count of seconds from 1970-01-01 00:00:00 and back, and does its
 * arithmetic on that count. AddSeconds goes through ToSeconds, clamps the sum and returns through
 * FromSeconds, while SecondsBetween subtracts two counts. DaysFromCivil and CivilFromDays are the
 * matching pair underneath and must keep the same March-based year. Now prefers the fixed time
 * over the system clock, and Format and Parse handle the text by position.
 */
#include "platform/time/LocalClock.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <ctime>

#include "platform/base/Statics.h"

namespace clinic {
namespace {

constexpr long long kSecondsPerDay = 86'400;

std::optional<DateTime>& FixedTime() {
  static std::optional<DateTime> fixed;
  return fixed;
}

void ResetFixedTime() { FixedTime().reset(); }

[[maybe_unused]] const bool registered = Statics::Register(&ResetFixedTime);

// Rounds down where C++ division rounds toward zero, so moments before 1970 land in the right day:
// FloorDiv(-1, 86400) is -1, not 0. b must not be zero.
long long FloorDiv(long long a, long long b) {
  long long q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// For a positive b the result lies in 0 to b - 1 even when a is negative: FloorMod(-1, 12) is 11.
long long FloorMod(long long a, long long b) { return a - FloorDiv(a, b) * b; }

bool IsLeapYear(long long year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month indexes the table, so it must already be within 1-12.
int DaysInMonth(long long year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of the first day of a month (1-12), proleptic Gregorian. Counts in
// 400-year eras of 146,097 days, with the year starting on 1 March so that the leap day
// falls at its end.
long long DaysFromCivil(long long year, int month) {
  // January and February count as the last two months of the year before.
  year -= month <= 2 ? 1 : 0;
  const long long era = FloorDiv(year, 400);
  const long long yearOfEra = year - era * 400;                              // [0, 399]
  const long long monthFromMarch = month > 2 ? month - 3 : month + 9;        // [0, 11]
  // Days before the month, counted from 1 March: April (1) gives 155 / 5 = 31, May (2) gives 308 /
  // 5 = 61.
  const long long dayOfYear = (153 * monthFromMarch + 2) / 5;                // [0, 365]
  const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 719,468 days separate 0000-03-01, where era 0 begins, from 1970-01-01.
  return era * 146'097 + dayOfEra - 719'468;
}

struct CivilDay {
  long long year;
  int month;
  int day;
};

CivilDay CivilFromDays(long long days) {
  days += 719'468;
  const long long era = FloorDiv(days, 146'097);
  const long long dayOfEra = days - era * 146'097;                                   // [0, 146096]
  // Leap days are taken out before dividing by 365. Day 1460 is the 29 February that ends year 3:
  // (1460 - 1) / 365 gives 3, where a plain division would give 4.
  const long long yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;   // [0, 399]
  const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Inverts the month formula of DaysFromCivil: day 30 gives 152 / 153 = 0, still March, and day
  // 31 gives 157 / 153 = 1, April.
  const long long monthFromMarch = (5 * dayOfYear + 2) / 153;                        // [0, 11]
  const int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  const int month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// Seconds since 1970-01-01 00:00:00 on the civil calendar; fields out of range carry over.
// Cannot overflow: an int year is at most about 6.8e16 seconds from 1970.
long long ToSeconds(const DateTime& t) {
  // Month 13 becomes January of the next year and month 0 December of the year before. The 1LL
  // makes the subtraction 64-bit, so even INT_MIN cannot overflow.
  const long long year = t.year + FloorDiv(t.month - 1LL, 12);
  const int month = static_cast<int>(FloorMod(t.month - 1LL, 12)) + 1;
  const long long days = DaysFromCivil(year, month) + (t.day - 1LL);
  return days * kSecondsPerDay + t.hour * 3600LL + t.minute * 60LL + t.second;
}

DateTime FromSeconds(long long seconds) {
  const long long days = FloorDiv(seconds, kSecondsPerDay);
  // Never negative, because the day was rounded down; the divisions below rely on that.
  const long long secondOfDay = seconds - days * kSecondsPerDay;
  const CivilDay civil = CivilFromDays(days);
  return {static_cast<int>(civil.year),      civil.month, civil.day,
          static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
          static_cast<int>(secondOfDay % 60)};
}

void AppendPadded(std::string& out, int value, int width) {
  long long v = value;
  // The sign comes on top of the width, so -5 at width 4 gives "-0005". Negating the 64-bit copy
  // is what makes INT_MIN work.
  if (v < 0) {
    out.push_back('-');
    v = -v;
  }
  char digits[24];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v);
  (void)ec;  // 24 characters always hold a long long
  const int length = static_cast<int>(end - digits);
  out.append(static_cast<std::size_t>(std::max(0, width - length)), '0');
  out.append(digits, end);
}

// Reads `count` ASCII digits at `pos`; false when any of them is not '0'..'9'.
bool ReadDigits(std::string_view text, std::size_t pos, std::size_t count, int& value) {
  value = 0;
  // There is no bounds check here: the caller makes sure that pos + count stays within the text.
  for (std::size_t i = pos; i < pos + count; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

}  // namespace

DateTime LocalClock::Now() {
  if (const auto& fixed = FixedTime()) return *fixed;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // If the conversion to local time fails, the same moment is given in UTC.
  if (localtime_r(&now, &local) == nullptr) return FromSeconds(static_cast<long long>(now));
  // tm_sec may be 60 on a leap second; keep the text form parseable.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     std::min(local.tm_sec, 59)};
}

void LocalClock::SetFixed(std::optional<DateTime> fixed) { FixedTime() = fixed; }

std::string LocalClock::Format(const DateTime& t) {
  std::string out;
  out.reserve(19);
  AppendPadded(out, t.year, 4);
  out.push_back('-');
  AppendPadded(out, t.month, 2);
  out.push_back('-');
  AppendPadded(out, t.day, 2);
  out.push_back(' ');
  AppendPadded(out, t.hour, 2);
  out.push_back(':');
  AppendPadded(out, t.minute, 2);
  out.push_back(':');
  AppendPadded(out, t.second, 2);
  return out;
}

std::optional<DateTime> LocalClock::Parse(std::string_view text) {
  // 0123456789012345678
  // YYYY-MM-DD HH:MM:SS
  if (text.size() != 19) return std::nullopt;
  if (text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  DateTime t;
  if (!ReadDigits(text, 0, 4, t.year) || !ReadDigits(text, 5, 2, t.month) ||
      !ReadDigits(text, 8, 2, t.day) || !ReadDigits(text, 11, 2, t.hour) ||
      !ReadDigits(text, 14, 2, t.minute) || !ReadDigits(text, 17, 2, t.second)) {
    return std::nullopt;
  }
  // Must come before the day check, which looks the month up in a table.
  if (t.month < 1 || t.month > 12) return std::nullopt;
  if (t.day < 1 || t.day > DaysInMonth(t.year, t.month)) return std::nullopt;
  // Upper bounds are enough, as two plain digits cannot form a negative number.
  if (t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
  return t;
}

DateTime LocalClock::AddSeconds(const DateTime& t, long long seconds) {
  static const long long kMin = ToSeconds({INT_MIN, 1, 1, 0, 0, 0});
  static const long long kMax = ToSeconds({INT_MAX, 12, 31, 23, 59, 59});
  long long total = 0;
  // A sum can overflow only in the direction of `seconds`, so its sign picks the limit. The clamp
  // below then handles sums that fit 64 bits but not an int year.
  if (__builtin_add_overflow(ToSeconds(t), seconds, &total)) total = seconds < 0 ? kMin : kMax;
  return FromSeconds(std::clamp(total, kMin, kMax));
}

long long LocalClock::SecondsBetween(const DateTime& from, const DateTime& to) {
  return ToSeconds(to) - ToSeconds(from);
}

}  // namespace clinic
