/*
 * Tests the conversions between calendar dates and Julian day numbers. A date is encoded by
 * shifting its year into the platform's date range, encoding it there and adding the Julian day of
 * date-time zero. Decoding takes the reverse steps. The tests pin down the round trip over the
 * whole encodable range, leap years taken from the real year, and the fallbacks: zero for dates
 * that cannot be encoded, today's date for numbers that cannot be decoded. They also cover text
 * output per timeline base, parsing of typed dates and patterns, and the period bounds and counts
 * used on timelines. Several expectations compare against Today(), which reads the platform clock.
 */
#include "runtime/dates/julian_dates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/formatting.h"
#include "platform/utf16.h"

namespace zv {
namespace {

// Formats a date as year/month/day with no padding and a minus sign for negative years, so
// expectations are plain strings such as "-500/3/15" and a failure prints both dates readably.
std::string Show(const TYearMonthDay& d) {
  return std::to_string(d.year) + "/" + std::to_string(d.month) + "/" + std::to_string(d.day);
}

// Converts UTF-16 results to UTF-8 so gtest can compare them with narrow literals.
std::string U8(const UnicodeString& s) { return Utf16ToUtf8(s); }

// The fallback paths answer with today's date, so those cases compare against this value read from
// the platform clock at the time of the call.
TYearMonthDay Today() {
  int y, m, d;
  platform::DecodeDate(platform::Date(), y, m, d);
  return {y, m, d};
}

TEST(JulianDates, RealDatesRoundTripAcrossTheWholeShiftedRange) {
  // Every 37th day from the first encodable year to the last: each decodes to itself and the
  // values grow by exactly one a day, so no two dates share a number and none is skipped.
  const TYearMonthDay first{kFirstEncodableYear, 1, 1};
  // The first day must encode to a nonzero value, because zero is the answer for a date outside
  // the encodable range.
  double previous = YearMonthDayToJulianAddingConst(first);
  ASSERT_NE(previous, 0);
  TYearMonthDay d = first;
  // The loop ends once a decoded date reaches the last encodable year; step only counts
  // iterations.
  for (int step = 0; d.year < kLastEncodableYear; ++step) {
    const double j = previous + 37;
    // A number that failed to decode would come back as today's date, whose encoding would not
    // equal j, so the assertion below also catches decode failures.
    d = JulianDateToYearMonthDayRemovingConst(j);
    ASSERT_EQ(YearMonthDayToJulianAddingConst(d), j) << Show(d);
    previous = j;
  }
}

// Encoding goes through a shifted carrier year, yet the leap rule must follow the real year: 1900
// stays common and 2000 stays leap whatever the carrier year's own rule says.
TEST(JulianDates, LeapYearsAreThoseOfTheRealYear) {
  struct Case {
    TYearMonthDay date;
    bool exists;
  } const kCases[] = {
      {{2000, 2, 29}, true},   // 6500 would not be a leap year
      {{1900, 2, 29}, false},  // 6400 would be one
      {{1600, 2, 29}, true},   {{2024, 2, 29}, true},  {{2023, 2, 29}, false},
      {{0, 2, 29}, true},      // 1 BC
      {{-4, 2, 29}, true},     {{-1, 2, 29}, false},   {{-100, 2, 29}, false},
      {{-400, 2, 29}, true},   {{-500, 2, 29}, false}, {{2023, 4, 31}, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Show(c.date));
    const double j = YearMonthDayToJulianAddingConst(c.date);
    // A day that does not exist, such as 29 February of a common year or 31 April, encodes to
    // zero, so j != 0 doubles as an existence test.
    EXPECT_EQ(j != 0, c.exists);
    if (c.exists) {
      EXPECT_EQ(Show(JulianDateToYearMonthDayRemovingConst(j)), Show(c.date));
    }
  }
  // Year -100 is divisible by 100 but not by 400, so February has 28 days; -400 is divisible by
  // 400 and gets 29, the same rule as for positive years.
  EXPECT_EQ(DaysInProlepticMonth(-100, 2), 28);
  EXPECT_EQ(DaysInProlepticMonth(-400, 2), 29);
}

// For dates the platform can encode after the shift, the Julian value must equal the shifted
// date-time plus the Julian day of date-time zero, which fixes the formula the conversion keeps.
TEST(JulianDates, ModernDatesKeepTheValuesOfTheShiftedCalendar) {
  for (const TYearMonthDay d : {TYearMonthDay{2023, 3, 5}, TYearMonthDay{1850, 7, 1},
                                TYearMonthDay{2100, 2, 28}, TYearMonthDay{1600, 3, 1}}) {
    double shifted;
    // TryEncodeDate rejects invalid dates, so this assertion guards the expectation itself rather
    // than the code under test.
    ASSERT_TRUE(platform::TryEncodeDate(d.year + kJulianYearShift, d.month, d.day, shifted));
    EXPECT_EQ(YearMonthDayToJulianAddingConst(d), shifted + kJulianDayOfDateTimeZero) << Show(d);
  }
}

TEST(JulianDates, ConversionsClampOrFallBack) {
  // The cleared record is 1 January of year -4001, and IsClearedYearMonthDay recognises it after
  // ClearAYearMonthDayRec has overwritten 5/5/5.
  EXPECT_EQ(Show(AClearYearMonthDayRec()), "-4001/1/1");
  TYearMonthDay r{5, 5, 5};
  ClearAYearMonthDayRec(r);
  EXPECT_TRUE(IsClearedYearMonthDay(r));

  // Out-of-range fields are clamped rather than rejected: month 13 becomes 12 and day 40 becomes
  // 31, so both dates encode to the same number.
  EXPECT_EQ(YearMonthDayToJulianAddingConst({2023, 13, 40}),
            YearMonthDayToJulianAddingConst({2023, 12, 31}));
  // Years -4500 and 6000 lie outside the encodable range and give zero instead of being clamped
  // into it.
  EXPECT_EQ(YearMonthDayToJulianAddingConst({-4500, 6, 1}), 0);
  EXPECT_EQ(YearMonthDayToJulianAddingConst({6000, 6, 1}), 0);
  const double round = YearMonthDayToJulianAddingConst({-500, 3, 15});
  EXPECT_EQ(Show(JulianDateToYearMonthDayRemovingConst(round)), "-500/3/15");

  const std::string today = Show(Today());
  // Zero, NaN, infinity and values far outside the Julian range all decode to today's date instead
  // of failing.
  for (double bad : {0.0, std::nan(""), HUGE_VAL, -1e300, 1e12})
    EXPECT_EQ(Show(JulianDateToYearMonthDayRemovingConst(bad)), today) << bad;
  EXPECT_EQ(Show(DateToYearMonthDay(std::nan(""), false)), today);

  // A date-time and a shifted date-time of the same day.
  const double t = platform::EncodeDate(1987, 6, 15) + 0.75;
  // The fraction 0.75 is a time of day (18:00); DateToYearMonthDay drops it and keeps the calendar
  // day.
  EXPECT_EQ(Show(DateToYearMonthDay(t, false)), "1987/6/15");
  // The time is dropped here too, so the date-time at 18:00 maps to the same Julian number as the
  // bare date.
  const double j = DateTimeToJulianAddingConst(t);
  EXPECT_EQ(j, YearMonthDayToJulianAddingConst({1987, 6, 15}));
  // Subtracting the Julian day of date-time zero gives a shifted date-time, which
  // DateToYearMonthDayRemovingConst maps back to the real year.
  EXPECT_EQ(Show(DateToYearMonthDayRemovingConst(j - kJulianDayOfDateTimeZero)), "1987/6/15");
  EXPECT_EQ(DateTimeToJulianAddingConst(std::nan("")), 0);

  // YearMonthDayToJulianDateSemConvertir adds the offset to the unshifted platform encoding; for
  // an invalid date such as 29 February 1900 it yields today plus the offset rather than zero.
  EXPECT_EQ(YearMonthDayToJulianDateSemConvertir({2000, 2, 29}),
            platform::EncodeDate(2000, 2, 29) + kJulianDayOfDateTimeZero);
  EXPECT_EQ(YearMonthDayToJulianDateSemConvertir({1900, 2, 29}),
            platform::Date() + kJulianDayOfDateTimeZero);
}

TEST(JulianDates, DatesAsText) {
  struct Case {
    TYearMonthDay date;
    TTimeLinePlotbase base;
    const char* full;
    const char* abbreviated;
  } const kCases[] = {
      {{2023, 3, 5}, tlpb_days, "2023/Mar/05", "5"},
      {{2023, 3, 5}, tlpb_years, "2023", "23"},
      {{2023, 3, 5}, tlpb_months, "2023/Mar", "Mar"},
      {{2023, 3, 5}, tlpb_hours, "2023/Mar/05 00", "0"},
      {{2023, 3, 5}, tlpb_centuries, "2023", "2023"},
      {{2023, 3, 5}, tlpb_custom, "2023/Mar/05 00:00", "23/Mar/05 00:00"},
      {{-44, 3, 15}, tlpb_years, "-0044", "44"},
      {{1900, 2, 29}, tlpb_days, "1900/Feb/29", "29"},  // the carrier year takes any 29 Feb
      {{2023, 13, 5}, tlpb_days, "??", "??"},
      {{2023, 4, 0}, tlpb_days, "??", "??"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Show(c.date) + " base " + std::to_string(c.base));
    EXPECT_EQ(U8(YearMonthDayAsString(c.date, c.base)), c.full);
    EXPECT_EQ(U8(AbbreviatedYearMonthDayAsString(c.date, c.base)), c.abbreviated);
  }
  const double j = YearMonthDayToJulianAddingConst({2023, 3, 5});
  // The boolean selects the abbreviated form: by months, true gives Mar where false would give
  // 2023/Mar.
  EXPECT_EQ(U8(JulianToStringRemovingConst(j, tlpb_days, false)), "2023/Mar/05");
  EXPECT_EQ(U8(JulianToStringRemovingConst(j, tlpb_months, true)), "Mar");
  const double cleared = YearMonthDayToJulianAddingConst(AClearYearMonthDayRec());
  for (double bad : {cleared, 0.0, std::nan(""), 1e300})
    EXPECT_EQ(U8(JulianToStringRemovingConst(bad, tlpb_days, false)), "??") << bad;
}

// Typed text that is not a valid date gives the encoding of the cleared record, so callers can
// tell an unknown date from today. A bare year means 1 July, so 1850 gives 1850/7/1. Three-digit
// years, impossible days, extra parts, non-digits, hex-looking text, overflowing digits and years
// past the encodable range are all rejected.
TEST(JulianDates, TypedDatesNeverBecomeToday) {
  const double unknown = YearMonthDayToJulianAddingConst(AClearYearMonthDayRec());
  struct Case {
    const char16_t* text;
    TYearMonthDay expected;  // the cleared date for the unknown date
  } const kCases[] = {
      {u"1850", {1850, 7, 1}},
      {u" 1850/2/3 ", {1850, 2, 3}},
      {u"-500", {-500, 7, 1}},
      {u"2000/02/29", {2000, 2, 29}},
      {u"abc", AClearYearMonthDayRec()},
      {u"<no date found>", AClearYearMonthDayRec()},
      {u"about <1850>", AClearYearMonthDayRec()},
      {u"850", AClearYearMonthDayRec()},
      {u"1850/2/30", AClearYearMonthDayRec()},
      {u"1900/2/29", AClearYearMonthDayRec()},
      {u"2023/13/1", AClearYearMonthDayRec()},
      {u"2023/1/1/1", AClearYearMonthDayRec()},
      {u"2023/x/1", AClearYearMonthDayRec()},
      {u"$7D0", AClearYearMonthDayRec()},
      {u"99999999999", AClearYearMonthDayRec()},
      {u"9000", AClearYearMonthDayRec()},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(U8(c.text));
    // Surrounding spaces are ignored, as the " 1850/2/3 " case shows.
    const double j = UserStrDateAndTimeParsed(c.text);
    // Rejected cases are compared as raw numbers, so no decoding step can turn the unknown value
    // into today's date.
    if (IsClearedYearMonthDay(c.expected)) {
      EXPECT_EQ(j, unknown);
    } else {
      EXPECT_EQ(Show(JulianDateToYearMonthDayRemovingConst(j)), Show(c.expected));
    }
  }
}

// Fields are read by position from the pattern: 23 read through yy becomes 2023, and hour 25 and
// minute 75 are clamped to 23 and 59. A pattern of five y's reads nothing and leaves zeros, and an
// unreadable month leaves 1 while day 99 clamps to 31.
TEST(JulianDates, PatternsReadAndWriteRecords) {
  TYrMmDyHrMn r = DatefromUsersString(u"23/07/05", u"yy/mm/dd");
  EXPECT_EQ(r.year, 2023);
  EXPECT_EQ(r.month, 7);
  EXPECT_EQ(r.day, 5);
  EXPECT_EQ(r.hour, 0);
  EXPECT_EQ(r.minute, 0);
  r = DatefromUsersString(u"1999-12-31 25:75", u"yyyy-mm-dd hh:nn");
  EXPECT_EQ(r.year, 1999);
  EXPECT_EQ(r.hour, 23);
  EXPECT_EQ(r.minute, 59);
  r = DatefromUsersString(u"2023", u"yyyyy");
  EXPECT_EQ(r.year, 0);
  EXPECT_EQ(r.month, 0);
  r = DatefromUsersString(u"xx/99", u"mm/dd");
  EXPECT_EQ(r.month, 1);  // unread
  EXPECT_EQ(r.day, 31);
  EXPECT_EQ(r.year, 0);

  // Doubled letters write zero-padded fields and single letters unpadded ones, so d/m gives 5/7.
  // The last case fixes how odd runs such as yyy and ddd come out, with spaces and brackets kept
  // as typed.
  const TYrMmDyHrMn t{2023, 7, 5, 9, 4};
  EXPECT_EQ(U8(StringFromTYrMmDyHrMn(t, u"yyyy-mm-dd hh:nn")), "2023-07-05 09:04");
  EXPECT_EQ(U8(StringFromTYrMmDyHrMn(t, u"d/m")), "5/7");
  EXPECT_EQ(U8(StringFromTYrMmDyHrMn(t, u"yy yyy [ddd]")), "2023  []");
}

// StartOfPeriod and EndOfPeriod give the first and last day of the decade, century, millennium,
// year or month holding a date. Weeks use the month's bounds and days the date itself. Negative
// years count down: -1234 falls in the millennium from -1000 to -1, and February ends on the 29th
// in years 0 and -400 but on the 28th in -100 and -401.
TEST(JulianDates, PeriodBounds) {
  struct Case {
    TYearMonthDay date;
    TTimeLinePlotbase base;
    const char* start;
    const char* end;
  } const kCases[] = {
      {{1987, 6, 15}, tlpb_decades, "1980/1/1", "1989/12/31"},
      {{1987, 6, 15}, tlpb_centuries, "1900/1/1", "1999/12/31"},
      {{1987, 6, 15}, tlpb_millennia, "1000/1/1", "1999/12/31"},
      {{1987, 6, 15}, tlpb_years, "1987/1/1", "1987/12/31"},
      {{1987, 6, 15}, tlpb_months, "1987/6/1", "1987/6/30"},
      {{1987, 6, 15}, tlpb_weeks, "1987/6/1", "1987/6/30"},
      {{1987, 6, 15}, tlpb_days, "1987/6/15", "1987/6/15"},
      {{-1234, 5, 5}, tlpb_millennia, "-1000/1/1", "-1/12/31"},
      {{0, 2, 10}, tlpb_months, "0/2/1", "0/2/29"},
      {{-100, 2, 10}, tlpb_months, "-100/2/1", "-100/2/28"},
      {{-401, 2, 10}, tlpb_months, "-401/2/1", "-401/2/28"},
      {{-400, 2, 10}, tlpb_months, "-400/2/1", "-400/2/29"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Show(c.date) + " base " + std::to_string(c.base));
    TYearMonthDay start, end;
    StartOfPeriod(c.date, c.base, start);
    EndOfPeriod(c.date, c.base, end);
    EXPECT_EQ(Show(start), c.start);
    EXPECT_EQ(Show(end), c.end);
  }
  TYearMonthDay end;
  // A date that does not exist makes EndOfPeriod fall back to today's date.
  EndOfPeriod({2023, 2, 30}, tlpb_months, end);
  EXPECT_EQ(Show(end), Show(Today()));
}

// PeriodsBetween counts the periods of a base from the first date to the last inclusive, and
// PeriodNumberFor gives the zero-based period of the last date, one less than the count in every
// case here. Custom counts as a single period, and an impossible last date gives one period. The
// whole int32 year range by decades spans 4294967295 years, giving 429496729 whole decades plus
// the one holding the last date, without overflow.
TEST(JulianDates, PeriodCountsAgreeWithPeriodNumbers) {
  struct Case {
    TYearMonthDay first, last;
    TTimeLinePlotbase base;
    int32_t periods, number_of_last;
  } const kCases[] = {
      {{1900, 1, 1}, {1999, 1, 1}, tlpb_decades, 10, 9},
      {{1900, 1, 1}, {1999, 1, 1}, tlpb_centuries, 1, 0},
      {{1900, 1, 1}, {1987, 1, 1}, tlpb_decades, 9, 8},
      {{2000, 1, 1}, {2000, 3, 1}, tlpb_months, 2, 1},
      {{2000, 1, 1}, {2000, 3, 1}, tlpb_weeks, 8, 7},
      {{2000, 1, 1}, {2000, 1, 1}, tlpb_days, 1, 0},
      // 1461 days are exactly four years of 365.25 days: the last date opens a fifth period.
      {{2000, 1, 1}, {2004, 1, 1}, tlpb_years, 5, 4},
      {{2000, 1, 1}, {2000, 1, 11}, tlpb_days, 11, 10},
      {{2000, 1, 1}, {2000, 1, 11}, tlpb_custom, 1, 0},
      {{2000, 1, 1}, {1900, 2, 30}, tlpb_days, 1, 0},  // a date that does not exist
      {{std::numeric_limits<int32_t>::min(), 1, 1}, {std::numeric_limits<int32_t>::max(), 1, 1},
       tlpb_decades, 429496730, 429496729},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Show(c.first) + " .. " + Show(c.last) + " base " + std::to_string(c.base));
    EXPECT_EQ(PeriodsBetween(c.first, c.last, c.base), c.periods);
    EXPECT_EQ(PeriodNumberFor(c.first, c.last, c.base), c.number_of_last);
  }
  // Every day of a span falls in a period below the count.
  const TYearMonthDay first{1999, 12, 17};
  // From 1999/12/17, spans of up to 799 days cross two year ends and 29 February 2000.
  const double a = YearMonthDayToJulianAddingConst(first);
  for (auto base : {tlpb_years, tlpb_months, tlpb_weeks, tlpb_days}) {
    for (int span = 0; span < 800; ++span) {
      const TYearMonthDay last = JulianDateToYearMonthDayRemovingConst(a + span);
      const int32_t count = PeriodsBetween(first, last, base);
      // k steps by 7, so day 0 is always checked but the last day only when span is a multiple of
      // 7.
      for (int k = 0; k <= span; k += 7) {
        const TYearMonthDay d = JulianDateToYearMonthDayRemovingConst(a + k);
        ASSERT_LT(PeriodNumberFor(first, d, base), count) << Show(d) << " base " << int(base);
      }
    }
  }
}

}  // namespace
}  // namespace zv
