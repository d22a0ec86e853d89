/*
 * Checks LocalClock's fixed-width text form, its current local time with the fixed override, and
 * its calendar arithmetic in seconds. A single table of times and texts drives the round-trip
 * check, which the locale tests run again after changing the global locale. Arithmetic is compared
 * with chosen calendar boundaries and then with gmtime_r over random times. The locale, the TZ
 * variable and the fixed time are process-wide, so the two fixtures put them back in TearDown and
 * later tests start from the usual state.
 */
#include "platform/time/LocalClock.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <locale>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/base/Statics.h"

namespace clinic {

// Found by argument-dependent lookup, so failures print the date instead of bytes.
static void PrintTo(const DateTime& t, std::ostream* out) { *out << LocalClock::Format(t); }

namespace {

using namespace std::string_literals;

// The text is compared exactly in one direction and parsed in the other, so it has to be the
// canonical form, padding included.
struct TextCase {
  DateTime time;
  const char* text;
};

// Years 0 and 33 need padding to four digits, and 9999 is the last year that fits. 2026-07-04
// 09:05:03 has one digit in every field after the year, so a missing zero anywhere shows.
const TextCase kTextCases[] = {
    {{1970, 1, 1, 0, 0, 0}, "1970-01-01 00:00:00"},
    {{2024, 2, 29, 23, 59, 59}, "2024-02-29 23:59:59"},  // leap day
    {{2000, 2, 29, 12, 0, 0}, "2000-02-29 12:00:00"},    // leap century
    {{1999, 12, 31, 23, 59, 59}, "1999-12-31 23:59:59"},  // last second of a year
    {{2025, 1, 1, 0, 0, 0}, "2025-01-01 00:00:00"},
    {{2026, 7, 4, 9, 5, 3}, "2026-07-04 09:05:03"},
    {{2026, 11, 30, 10, 10, 10}, "2026-11-30 10:10:10"},
    {{33, 4, 30, 1, 2, 3}, "0033-04-30 01:02:03"},
    {{0, 1, 1, 0, 0, 0}, "0000-01-01 00:00:00"},
    {{9999, 12, 31, 23, 59, 59}, "9999-12-31 23:59:59"},
};

// EXPECT rather than ASSERT lets the remaining rows run after a failure, and the trace names the
// row that failed.
void ExpectTextRoundTrips() {
  for (const TextCase& c : kTextCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LocalClock::Format(c.time), c.text);
    EXPECT_EQ(LocalClock::Parse(c.text), c.time);
  }
}

TEST(LocalClockText, FormatAndParseAreInverses) { ExpectTextRoundTrips(); }

TEST(LocalClockText, ParseRejectsAnyOtherShapeOrAnImpossibleTime) {
  // The s suffix keeps embedded NULs. Without it "2024-01-01 00:00:00\0" would end at the NUL and
  // become a valid time. The other NUL case is split into two literals because \0 followed by 00
  // would be read as one octal escape, swallowing the hour's digits.
  const std::string invalid[] = {
      "",
      "2023-02-29 00:00:00",   // not a leap year
      "1900-02-29 00:00:00",   // century, not a leap year
      "2024-02-30 00:00:00",
      "2024-04-31 00:00:00",
      "2024-13-01 00:00:00",
      "2024-00-10 00:00:00",
      "2024-01-00 00:00:00",
      "2024-01-32 00:00:00",
      "2024-01-01 24:00:00",
      "2024-01-01 12:60:00",
      "2024-01-01 12:00:60",   // no leap seconds
      "2024-1-01 00:00:00",
      "2024-01-01 0:00:00",
      "2024-01-01T00:00:00",
      "2024/01/01 00:00:00",
      "2024-01-01 00-00-00",
      "2024-01-01 00:00:00 ",
      " 2024-01-01 00:00:00",
      "2024-01-01 00:00",
      "2024-01-01",
      "+024-01-01 00:00:00",
      "-024-01-01 00:00:00",
      "2024-01-01 00:00:0a",
      "2024-01-01 00:00:+1",
      "2024-01-01 00:00:00\0"s,
      "2024-01-01\0""00:00:00"s,
      "20240101 000000",
      "\xd9\xa2\xd9\xa0\xd9\xa2\xd9\xa4-01-01 00:00:00",  // Arabic-Indic digits
      "12024-01-01 00:00:00",
  };
  // The quotes make a leading or trailing space visible in the failure message.
  for (const std::string& text : invalid) {
    SCOPED_TRACE("\"" + text + "\"");
    EXPECT_EQ(LocalClock::Parse(text), std::nullopt);
  }
}

// Groups every digit and swaps the separators, so any stream-based formatting shows.
struct GroupEveryDigit : std::numpunct<char> {
  char do_thousands_sep() const override { return '.'; }
  char do_decimal_point() const override { return ','; }
  // Each byte is a group size by its numeric value, and the last one repeats, so a single 1 turns
  // 2024 into 2.0.2.4.
  std::string do_grouping() const override { return "\1"; }
};

class LocalClockLocale : public ::testing::Test {
 protected:
  // The C++ locale goes back first: setting a named global locale also sets the C locale, so the
  // saved C locale has to be applied last to stand.
  void TearDown() override {
    std::locale::global(savedGlobal_);
    std::setlocale(LC_ALL, savedC_.c_str());
  }

 private:
  // A default-constructed std::locale is a copy of the global one, taken here before the test body
  // changes it.
  std::locale savedGlobal_;
  // Passing nullptr only queries. The result is copied because later setlocale calls may overwrite
  // the returned string.
  std::string savedC_ = std::setlocale(LC_ALL, nullptr);
};

TEST_F(LocalClockLocale, TextIgnoresTheGlobalCppLocale) {
  // The new locale takes ownership of the facet, so nothing here deletes it.
  std::locale::global(std::locale(std::locale::classic(), new GroupEveryDigit));
  // A stream picks up the global locale when it is constructed, so the probe has to come after the
  // change.
  std::ostringstream probe;
  probe << 2024;
  ASSERT_EQ(probe.str(), "2.0.2.4") << "the custom locale is not in effect";
  ExpectTextRoundTrips();
}

TEST_F(LocalClockLocale, TextIgnoresAnInstalledLocale) {
  const char* candidates[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "ar_EG.UTF-8", "fa_IR.UTF-8", "hi_IN.UTF-8",
                              "ru_RU.UTF-8", "de_DE",       "fr_FR",       "de_DE.utf8",  "fr_FR.utf8"};
  const char* chosen = nullptr;
  // std::locale throws for a name that is not installed, before the global locale is touched, so
  // the loop simply tries the next one and stops at the first success.
  for (const char* name : candidates) {
    try {
      std::locale::global(std::locale(name));  // also sets the C locale
      chosen = name;
      break;
    } catch (const std::runtime_error&) {
    }
  }
  if (chosen == nullptr) GTEST_SKIP() << "no locale other than C/POSIX is installed";
  SCOPED_TRACE(chosen);
  ExpectTextRoundTrips();
}

// std::tm counts years from 1900 and months from 0, so tm_year 124 with tm_mon 1 becomes 2024 and
// month 2.
DateTime FromTm(const std::tm& tm) {
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

class LocalClockNow : public ::testing::Test {
 protected:
  // Setting TZ back is not enough by itself: tzset makes the C library read it again. ResetAll
  // also clears a fixed time a test may have left.
  void TearDown() override {
    if (savedTz_) {
      setenv("TZ", savedTz_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
    Statics::ResetAll();
  }

 private:
  // Empty optional means TZ was unset, which differs from set but empty. The value is copied
  // because setenv may invalidate the pointer getenv returned.
  std::optional<std::string> savedTz_ =
      std::getenv("TZ") != nullptr ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
};

TEST_F(LocalClockNow, IsTheLocalWallClockTime) {
  setenv("TZ", "CLN-14", 1);  // POSIX form: fourteen hours east of UTC, no tz database needed
  tzset();
  // Now is read between two clock readings, so its distance from the first lies between 0 and
  // their difference, however slow the machine is.
  const std::time_t before = std::time(nullptr);
  const DateTime now = LocalClock::Now();
  const std::time_t after = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&before, &utc);
  // UTC plus 14 hours (50,400 s) is the expected local time, worked out without the C library's
  // own zone conversion.
  const long long sinceBefore = LocalClock::SecondsBetween(LocalClock::AddSeconds(FromTm(utc), 14 * 3600), now);
  EXPECT_GE(sinceBefore, 0);
  EXPECT_LE(sinceBefore, after - before);
}

TEST_F(LocalClockNow, FixedTimeHoldsUntilClearedOrReset) {
  const DateTime fixed{1999, 12, 31, 23, 59, 58};
  LocalClock::SetFixed(fixed);
  EXPECT_EQ(LocalClock::Now(), fixed);
  EXPECT_EQ(LocalClock::Now(), fixed);
  LocalClock::SetFixed(std::nullopt);
  // Relies on the machine's clock being later than 1999.
  EXPECT_GT(LocalClock::Now(), fixed);

  // Fixed once more, because ResetAll has to clear it without help from SetFixed.
  LocalClock::SetFixed(fixed);
  Statics::ResetAll();
  EXPECT_GT(LocalClock::Now(), fixed);
}

struct AddCase {
  DateTime start;
  long long seconds;
  DateTime expected;
};

TEST(LocalClockArithmetic, AddSecondsCrossesMonthYearAndLeapBoundaries) {
  // In the row with month 14 and day 31, month 14 of 2024 is February 2025, whose 28 days push day
  // 31 to March 3, and 75 seconds become 1:15. The rows for 1900, 2000 and 2100 separate the
  // century rule from the 400-year rule.
  const AddCase cases[] = {
      {{2024, 2, 28, 23, 59, 59}, 1, {2024, 2, 29, 0, 0, 0}},
      {{2023, 2, 28, 23, 59, 59}, 1, {2023, 3, 1, 0, 0, 0}},
      {{2024, 2, 29, 6, 0, 0}, 86'400, {2024, 3, 1, 6, 0, 0}},
      {{2024, 3, 1, 0, 0, 0}, -1, {2024, 2, 29, 23, 59, 59}},
      {{1900, 2, 28, 12, 0, 0}, 86'400, {1900, 3, 1, 12, 0, 0}},
      {{2000, 2, 28, 12, 0, 0}, 86'400, {2000, 2, 29, 12, 0, 0}},
      {{2100, 2, 28, 12, 0, 0}, 86'400, {2100, 3, 1, 12, 0, 0}},
      {{2024, 1, 31, 10, 0, 0}, 86'400, {2024, 2, 1, 10, 0, 0}},
      {{2024, 4, 30, 23, 0, 0}, 3'600, {2024, 5, 1, 0, 0, 0}},
      {{2024, 12, 31, 23, 59, 59}, 1, {2025, 1, 1, 0, 0, 0}},
      {{2025, 1, 1, 0, 0, 0}, -1, {2024, 12, 31, 23, 59, 59}},
      {{2024, 1, 1, 0, 0, 0}, 366LL * 86'400, {2025, 1, 1, 0, 0, 0}},
      {{2023, 1, 1, 0, 0, 0}, 365LL * 86'400, {2024, 1, 1, 0, 0, 0}},
      {{1970, 1, 1, 0, 0, 0}, 1'700'000'000, {2023, 11, 14, 22, 13, 20}},
      {{1970, 1, 1, 0, 0, 0}, -1, {1969, 12, 31, 23, 59, 59}},
      {{2026, 6, 15, 12, 30, 0}, -146'097LL * 86'400, {1626, 6, 15, 12, 30, 0}},  // 400 years
      {{2026, 6, 15, 12, 30, 0}, 0, {2026, 6, 15, 12, 30, 0}},
      {{2024, 14, 31, 0, 0, 75}, 0, {2025, 3, 3, 0, 1, 15}},  // out-of-range fields carry over
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(LocalClock::Format(c.start) + " + " + std::to_string(c.seconds));
    EXPECT_EQ(LocalClock::AddSeconds(c.start, c.seconds), c.expected);
    // The difference has to undo the addition in both directions, also when the start has
    // out-of-range fields.
    EXPECT_EQ(LocalClock::SecondsBetween(c.start, c.expected), c.seconds);
    EXPECT_EQ(LocalClock::SecondsBetween(c.expected, c.start), -c.seconds);
  }
}

TEST(LocalClockArithmetic, AgreesWithTheCLibraryOverCenturies) {
  // The constant seed repeats the same sequence on each run, so a failure can be reproduced.
  std::mt19937_64 random(20240229);
  std::uniform_int_distribution<long long> seconds(-2'208'988'800LL, 7'258'118'400LL);  // 1900 to 2200
  // Both comparisons below hold only if a default DateTime is 1970-01-01 00:00:00.
  const DateTime epoch{};
  for (int i = 0; i < 20'000; ++i) {
    const std::time_t t = static_cast<std::time_t>(seconds(random));
    std::tm utc{};
    ASSERT_NE(gmtime_r(&t, &utc), nullptr);
    const DateTime expected = FromTm(utc);
    // ASSERT stops at the first mismatch instead of printing up to 20,000 of them.
    ASSERT_EQ(LocalClock::AddSeconds(epoch, t), expected) << "t = " << t;
    ASSERT_EQ(LocalClock::SecondsBetween(epoch, expected), t);
  }
}

TEST(LocalClockArithmetic, HugeOffsetsClampInsteadOfOverflowing) {
  const DateTime start{2026, 1, 1, 0, 0, 0};
  // LLONG_MAX seconds is about 292 billion years, far beyond an int year, so the result is the
  // last second of year INT_MAX. The parentheses stop the macro from splitting the braces at their
  // commas.
  EXPECT_EQ(LocalClock::AddSeconds(start, LLONG_MAX), (DateTime{INT_MAX, 12, 31, 23, 59, 59}));
  EXPECT_EQ(LocalClock::AddSeconds(start, LLONG_MIN), (DateTime{INT_MIN, 1, 1, 0, 0, 0}));
}

}  // namespace
}  // namespace clinic
