#pragma once
// Julian dates shifted by 4500 years, so that every year from -4499 on fits the range the
// platform's date type covers (years 1 to 9999), and the time-line arithmetic over them.
// A Julian date here is the astronomical Julian day number of the real calendar date (the
// proleptic Gregorian calendar with a year 0) plus a fixed number of days that stands for the
// 4500 years; leap years are always those of the real year. Years are astronomical: 0 is
// 1 BC. Nothing here raises: failures answer 0, today's date, "??" or the unknown date, as
// each routine says.

#include <cstdint>
#include <vector>

#include "platform/export.h"
#include "platform/formatting.h"
#include "platform/types.h"

namespace zv {

inline constexpr int kJulianYearShift = 4500;
// Julian day number of the platform's day 0 (30 Dec 1899, midnight).
inline constexpr double kJulianDayOfDateTimeZero = 2415018.5;
// Days added for the shift: the days of the 4500 years that follow a real date between
// 1600 and 2300 (outside March 1900 to February 2000), so those dates keep the value the
// shifted calendar date would have.
inline constexpr double kJulianShiftDays = 4500.0 * 365 + 1091;
// Real years that can be encoded (the shifted years 1 to 9999).
inline constexpr int32_t kFirstEncodableYear = 1 - kJulianYearShift;
inline constexpr int32_t kLastEncodableYear = 9999 - kJulianYearShift;

struct TYearMonthDay {
  int32_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
};
static_assert(sizeof(TYearMonthDay) == 12);

struct TYrMmDyHrMn {
  int32_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
  int32_t hour = 0;
  int32_t minute = 0;
};
static_assert(sizeof(TYrMmDyHrMn) == 20);

using TYearMonthDayArray = std::vector<TYearMonthDay>;

// The base of a time line.
enum TTimeLinePlotbase : uint8_t {
  tlpb_unknown = 0,
  tlpb_millennia,
  tlpb_centuries,
  tlpb_decades,
  tlpb_years,
  tlpb_months,
  tlpb_weeks,
  tlpb_days,
  tlpb_hours,
  tlpb_datafield,
  tlpb_custom,
  tlpb_spare,
};

// The cleared (unknown) date: -4001/1/1.
ZV_EXPORT void ClearAYearMonthDayRec(TYearMonthDay& rec);
ZV_EXPORT TYearMonthDay AClearYearMonthDayRec();
ZV_EXPORT bool IsClearedYearMonthDay(const TYearMonthDay& rec);

// Proleptic Gregorian leap years and month lengths for any astronomical year; 0 for a month
// outside 1..12.
ZV_EXPORT bool IsProlepticLeapYear(int64_t year);
ZV_EXPORT int32_t DaysInProlepticMonth(int64_t year, int32_t month);

// The Julian date with the shift of (year, month clamped to 1..12, day clamped to 1..31);
// 0 when that date does not exist in its real year (31 April, 29 Feb 1900) or the year is
// outside kFirstEncodableYear..kLastEncodableYear.
ZV_EXPORT double YearMonthDayToJulianAddingConst(const TYearMonthDay& rec);
// The same without the shift; today's Julian date when the date does not exist.
ZV_EXPORT double YearMonthDayToJulianDateSemConvertir(const TYearMonthDay& rec);
// The Julian date of the same calendar day with the shift (the time of day is dropped); 0
// when the date-time is not a date of the years 1 to 9999.
ZV_EXPORT double DateTimeToJulianAddingConst(platform::TDateTime t);
// The real date of a Julian date with the shift; today's date for exactly 0, for a value that
// is not finite or for one outside the encodable years.
ZV_EXPORT TYearMonthDay JulianDateToYearMonthDayRemovingConst(double julian);
// With remove_const, `t` is a shifted date-time (a Julian date with the shift less
// kJulianDayOfDateTimeZero) and the real date comes back; without, the plain date of `t`.
// Today's date on failure.
ZV_EXPORT TYearMonthDay DateToYearMonthDay(platform::TDateTime t, bool remove_const);
ZV_EXPORT TYearMonthDay DateToYearMonthDayRemovingConst(platform::TDateTime t);

// ---- Text -----------------------------------------------------------------------------------

// The pattern of the base: "yyyy", "yyyy/mmm", "yyyy/mmm/dd", "yyyy/mmm/dd hh" or
// "yyyy/mmm/dd hh:nn".
ZV_EXPORT UnicodeString TimeLineBasisFormatString(TTimeLinePlotbase base);
// The short pattern of the base: "yyyy", "yy", "mmm", "w", "d", "h" or "yy/mmm/dd hh:nn".
ZV_EXPORT UnicodeString AbbreviatedTimeLineBasisFormatString(TTimeLinePlotbase base);
// The year with at least four digits, then the rest of the base's pattern applied to the
// month and day (in the user's default format settings): '2023/Mar/05', '-0044'. "??" when
// the month or day is impossible.
ZV_EXPORT UnicodeString YearMonthDayAsString(const TYearMonthDay& rec, TTimeLinePlotbase base);
// The base's short pattern; "yy" shows the last two digits of the real year and "yyyy" the
// whole year. "??" when the month or day is impossible.
ZV_EXPORT UnicodeString AbbreviatedYearMonthDayAsString(const TYearMonthDay& rec,
                                                        TTimeLinePlotbase base);
// The real date of the Julian date written by one of the two above; "??" for the unknown date
// and for a Julian date that does not convert.
ZV_EXPORT UnicodeString JulianToStringRemovingConst(double julian, TTimeLinePlotbase base,
                                                    bool abbreviated);
// A date the user typed, as a Julian date with the shift: a year alone ("1850") is 1 July of
// that year, "year/month/day" that day. Anything else, a text of 3 characters or fewer, one
// with "<" or the "<no date found>" text, and a date that does not exist give the Julian date
// of the unknown date, never today.
ZV_EXPORT double UserStrDateAndTimeParsed(const UnicodeString& text);
// Reads the text by the pattern's runs of y (2: 2000 + two digits, 4: four digits), m, d, h, n
// (1 or 2 characters), each kept within its bounds; all zeros when the lengths differ.
ZV_EXPORT TYrMmDyHrMn DatefromUsersString(const UnicodeString& text, const UnicodeString& pattern);
// Writes the record by the pattern's runs: d m h n of 1 ("%d") or 2 ("%.2d"), y of 2 ("%.2d",
// so 2023 stays whole) or 4 ("%.4d"); other characters are copied.
ZV_EXPORT UnicodeString StringFromTYrMmDyHrMn(const TYrMmDyHrMn& rec, const UnicodeString& pattern);

// ---- Periods --------------------------------------------------------------------------------

// The first day of the period of the base that holds the date (millennia, centuries and
// decades by the year truncated toward zero; months and weeks start on the 1st; other bases
// answer the date itself).
ZV_EXPORT void StartOfPeriod(const TYearMonthDay& date, TTimeLinePlotbase base, TYearMonthDay& start);
// The last day of that period; today's date when the date does not exist.
ZV_EXPORT void EndOfPeriod(const TYearMonthDay& date, TTimeLinePlotbase base, TYearMonthDay& end);
// The zero-based number, counted from first, of the period that holds date (whole years,
// months of 30.4375 days, quarter-months, days; by year difference for the longer bases);
// 0 for other bases and for dates that do not convert.
ZV_EXPORT int32_t PeriodNumberFor(const TYearMonthDay& first, const TYearMonthDay& date,
                                  TTimeLinePlotbase base);
// How many periods the span from first to last touches: always PeriodNumberFor(first, last)
// + 1, so every date of the span has a period number below it.
ZV_EXPORT int32_t PeriodsBetween(const TYearMonthDay& first, const TYearMonthDay& last,
                                 TTimeLinePlotbase base);

}  // namespace zv
