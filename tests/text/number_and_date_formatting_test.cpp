/*
 * Tests integer and real formatting with grouping characters taken from explicit settings,
 * time-of-day and elapsed-second helpers on day-number date-times, the program's compilation date,
 * and the global user format settings. Settings copies the invariant settings and changes only the
 * thousands and decimal separators, so each case controls both characters. Checks that depend on
 * the clock compare against the platform's current time with small tolerances.
 */
#include "runtime/text/number_and_date_formatting.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/utf16.h"

namespace zv {
namespace {

platform::TFormatSettings Settings(char16_t thousands, char16_t decimal) {
  platform::TFormatSettings fs = platform::InvariantFormatSettings();
  fs.ThousandSeparator = thousands;
  fs.DecimalSeparator = decimal;
  return fs;
}

TEST(IntToDecStr, ExactIntegersWithGrouping) {
  const platform::TFormatSettings comma = Settings(u',', u'.');
  const struct {
    int64_t n;
    const char16_t* text;
  } kCases[] = {
      {0, u"0"},
      {-5, u"-5"},
      {999, u"999"},
      {1000, u"1,000"},
      {-1000, u"-1,000"},
      {1234567, u"1,234,567"},
      // Beyond 2^24 every count still shows as itself.
      {16777217, u"16,777,217"},
      {2147483647, u"2,147,483,647"},
      {-2147483647 - 1, u"-2,147,483,648"},
      {9007199254740993, u"9,007,199,254,740,993"},
      {INT64_MIN, u"-9,223,372,036,854,775,808"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.n));
    EXPECT_EQ(IntToDecStr(c.n, comma), c.text);
    // Values that fit in 32 bits also go through the 32-bit overload, and both must give the same
    // text.
    if (c.n >= INT32_MIN && c.n <= INT32_MAX) {
      EXPECT_EQ(IntToDecStr(static_cast<int32_t>(c.n), comma), c.text);
    }
  }
}

TEST(IntToDecStr, SeparatorComesFromTheSettings) {
  EXPECT_EQ(IntToDecStr(int32_t{1234567}, Settings(u'.', u',')), u"1.234.567");
  EXPECT_EQ(IntToDecStr(int64_t{-1234567}, Settings(u'\u00A0', u',')), u"-1\u00A0234\u00A0567");
  // A zero thousands separator turns grouping off instead of inserting a NUL character.
  EXPECT_EQ(IntToDecStr(int32_t{1234567}, Settings(0, u'.')), u"1234567");
}

TEST(RealToDecStr, TwoDecimalsAndGrouping) {
  const platform::TFormatSettings comma = Settings(u',', u'.');
  const struct {
    double x;
    const char16_t* text;
  } kCases[] = {
      {1234.5, u"1,234.50"}, {0.5, u".50"},          {0.0, u".00"},
      {-1234.567, u"-1,234.57"}, {1234567.125, u"1,234,567.13"},  // half away from zero
      {12.0, u"12.00"},
  };
  // Values below one print without a leading zero, as ".50", and every result carries two
  // decimals.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(RealToDecStr(c.x, comma), c.text);
  }
  EXPECT_EQ(RealToDecStr(1234.5, Settings(u'.', u',')), u"1.234,50");
}

// NaN, infinity and a value too large to group must yield some non-empty text without raising. The
// exact text is not pinned.
TEST(RealToDecStr, ValuesWithoutDigitsNeverRaise) {
  const platform::TFormatSettings comma = Settings(u',', u'.');
  for (double x : {std::numeric_limits<double>::quiet_NaN(),
                   std::numeric_limits<double>::infinity(), 1e300}) {
    EXPECT_NO_THROW(RealToDecStr(x, comma));
    EXPECT_FALSE(RealToDecStr(x, comma).empty());
  }
}

// The fraction of the day times 86400 is rounded to whole seconds, so 86399.6 gives 86400 rather
// than wrapping to 0, and -1.75 uses 0.75 to give 64800.
TEST(DayNumbers, TimeOfDayInSeconds) {
  const struct {
    platform::TDateTime t;
    int32_t seconds;
  } kCases[] = {
      {45000.5, 43200},  // noon
      {45000.0, 0},
      {0.25, 21600},
      {45000.0 + 86399.6 / 86400.0, 86400},  // rounds up to a whole day
      {-1.75, 64800},    // before 1899 the fraction's size is the time
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.t);
    EXPECT_EQ(TodaysTimeInSeconds(c.t), c.seconds);
  }
}

TEST(DayNumbers, TodayAndElapsedSeconds) {
  const int32_t today = TodayAsLongint();
  EXPECT_EQ(today, static_cast<int32_t>(platform::Date()));
  EXPECT_GT(today, 45000);  // after 2023

  const platform::TDateTime now = platform::Now();
  // Two seconds of slack absorb the time between reading the clock and making the call.
  EXPECT_NEAR(SecondsElapsedSince(now - 90.0 / 86400.0), 90, 2);
  // Whole days of the difference are dropped.
  EXPECT_NEAR(SecondsElapsedSince(now - 3.0 - 60.0 / 86400.0), 60, 2);
}

TEST(CompilationDate, TheRunningProgramsFileDate) {
  const platform::TDateTime t = Compilation_DateTime();
  // The time must not lie more than a second in the future, and the year and short date must be
  // formatted from that same time.
  EXPECT_LE(t, platform::Now() + 1.0 / 86400.0);
  EXPECT_GT(t, platform::Now() - 365.0) << "the test program was just built";
  EXPECT_EQ(Compilation_Year(), platform::FormatDateTime(u"yyyy", t));
  EXPECT_EQ(Compilation_Date(),
            platform::FormatDateTime(UserDefaultFormatSettings.ShortDateFormat, t,
                                     UserDefaultFormatSettings));
}

TEST(UserDefaultFormatSettings, FilledAtLoad) {
  // The global settings copy must match the platform's current user settings, which shows it is
  // filled before the tests run.
  const platform::TFormatSettings& fs = platform::UserDefaultFormatSettings();
  EXPECT_EQ(UserDefaultFormatSettings.DecimalSeparator, fs.DecimalSeparator);
  EXPECT_EQ(UserDefaultFormatSettings.ThousandSeparator, fs.ThousandSeparator);
  EXPECT_EQ(UserDefaultFormatSettings.ShortDateFormat, fs.ShortDateFormat);
  EXPECT_FALSE(UserDefaultFormatSettings.LongMonthNames[0].empty());
}

}  // namespace
}  // namespace zv
