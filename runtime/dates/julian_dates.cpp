/*
 * Converts proleptic Gregorian dates between year-month-day records, platform date-times and
 * Julian day numbers carrying the added kJulianShiftDays, where a Julian value of 0 stands for no
 * date. Day counts come from integer calendar arithmetic relative to 1 Jan 1970, and many
 * conversions back answer today when the input is unusable. Timeline labels format a carrier date
 * in 2000 with the platform formatter and put the real year in separately. User-typed dates are
 * parsed strictly, and period starts, ends and counts follow the plot base.
 */
#include "runtime/dates/julian_dates.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "runtime/core/message_table.h"

// The text UserStrDateAndTimeParsed looks for: any input containing it parses as the unknown date.
ZV_REGISTER_MESSAGES(date_messages, {"_ZVUnknown_date_str", u"<no date found>"});

namespace zv {

namespace {

// Julian day number of 1 Jan 1970, midnight.
constexpr double kJulianDayOfUnixEpoch = 2440587.5;
constexpr double kDaysPerYear = 365.25;
constexpr double kDaysPerMonth = 30.4375;

// Days from 1 Jan 1970 of a proleptic Gregorian date (astronomical years); the month and day
// must be valid.
int64_t DaysFromCivil(int64_t y, int32_t m, int32_t d) {
  // January and February count as the last months of the previous year, so a leap day falls at the
  // end of the counted year.
  y -= m <= 2 ? 1 : 0;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day of the March-based year: 1 March gives 0, 29 February gives 337 + 28 = 365.
  const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 days make one 400-year era; for 1 Jan 1970, y = 1969, era 4, yoe 369, doy 306 and doe
  // 135080, so the result is exactly 0.
  return era * 146097 + doe - 719468;
}

TYearMonthDay CivilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int32_t d = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
  const int32_t m = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
  const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  return {static_cast<int32_t>(y), m, d};
}

bool IsValidDate(int64_t y, int32_t m, int32_t d) {
  return m >= 1 && m <= 12 && d >= 1 && d <= DaysInProlepticMonth(y, m);
}

bool Encodable(int64_t y) { return y >= kFirstEncodableYear && y <= kLastEncodableYear; }

// Julian day number of a real date without the shift; false when it does not exist.
bool PlainJulian(int64_t y, int32_t m, int32_t d, double& out) {
  if (!IsValidDate(y, m, d)) return false;
  // 1 Jan 1970 gives 2440587.5, the Julian day of that midnight.
  out = static_cast<double>(DaysFromCivil(y, m, d)) + kJulianDayOfUnixEpoch;
  return true;
}

// The real date of a Julian date with the shift; false when it is not finite or lies outside
// the encodable years.
bool FromShiftedJulian(double julian, TYearMonthDay& out) {
  if (!std::isfinite(julian)) return false;
  // Floor drops the time of day, so a value 0.9 past the shifted epoch midnight still lands on 1
  // Jan 1970.
  const double days = std::floor(julian - kJulianShiftDays - kJulianDayOfUnixEpoch);
  // Beyond this the year range below is certainly left; it also keeps the cast defined.
  if (std::fabs(days) > 4.0e6) return false;
  out = CivilFromDays(static_cast<int64_t>(days));
  return Encodable(out.year);
}

TYearMonthDay Today() {
  int y, m, d;
  platform::DecodeDate(platform::Date(), y, m, d);
  return {y, m, d};
}

UnicodeString Ascii(const std::string& s) { return UnicodeString(s.begin(), s.end()); }

UnicodeString Trimmed(const UnicodeString& s) {
  // Every unit up to the space, control characters included, counts as blank at both ends.
  size_t b = 0, e = s.size();
  while (b < e && s[b] <= u' ') ++b;
  while (e > b && s[e - 1] <= u' ') --e;
  return s.substr(b, e - b);
}

// A whole decimal number with an optional sign, nothing else; within int32.
bool StrictInt(std::u16string_view s, int64_t& out) {
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
  // An empty digit part or more than 10 digits fails here, so the loop below cannot overflow
  // int64.
  if (i == s.size() || s.size() - i > 10) return false;
  int64_t v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < u'0' || s[i] > u'9') return false;
    v = v * 10 + (s[i] - u'0');
  }
  v = negative ? -v : v;
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
    return false;
  out = v;
  return true;
}

// The carrier date in 2000 (a leap year, so 29 Feb passes) of the record's month and day.
bool CarrierDate(const TYearMonthDay& rec, platform::TDateTime& out) {
  return platform::TryEncodeDate(2000, rec.month, rec.day, out);
}

// A pattern with every run of "y" replaced by the real year in quotes: "yyyy" (and any run
// other than 2) the whole year with at least four digits, "yy" its last two digits.
UnicodeString WithRealYear(const UnicodeString& pattern, int32_t year) {
  UnicodeString out;
  for (size_t i = 0; i < pattern.size();) {
    if (pattern[i] != u'y' && pattern[i] != u'Y') {
      out += pattern[i++];
      continue;
    }
    size_t j = i;
    while (j < pattern.size() && (pattern[j] == u'y' || pattern[j] == u'Y')) ++j;
    char buf[24];
    if (j - i == 2) {
      // A negative year still gives two digits: -45 gives "45", 2024 gives "24".
      std::snprintf(buf, sizeof buf, "%02d", static_cast<int>(std::abs(year % 100)));
    } else {
      // Precision 4 pads with zeros: 33 gives "0033", -500 gives "-0500".
      std::snprintf(buf, sizeof buf, "%.4d", static_cast<int>(year));
    }
    out += u'"';
    out += Ascii(buf);
    out += u'"';
    i = j;
  }
  return out;
}

int64_t Clamp32(int64_t v) {
  return std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                             std::numeric_limits<int32_t>::max());
}

// trunc(x) as a 32-bit count, for a finite x.
int64_t TruncCount(double x) {
  if (!std::isfinite(x)) return 0;
  // Clamping to ±3e9 first keeps the cast to int64 defined; the result is then clamped to the
  // int32 range.
  return Clamp32(static_cast<int64_t>(std::clamp(x, -3.0e9, 3.0e9)));
}

}  // namespace

// {-4001, 1, 1} marks a record with no date; IsClearedYearMonthDay tests for exactly this value.
void ClearAYearMonthDayRec(TYearMonthDay& rec) { rec = {-4001, 1, 1}; }

TYearMonthDay AClearYearMonthDayRec() { return {-4001, 1, 1}; }

bool IsClearedYearMonthDay(const TYearMonthDay& rec) {
  return rec.year == -4001 && rec.month == 1 && rec.day == 1;
}

bool IsProlepticLeapYear(int64_t year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int32_t DaysInProlepticMonth(int64_t year, int32_t month) {
  static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month == 2 && IsProlepticLeapYear(year)) return 29;
  return kDays[month - 1];
}

double YearMonthDayToJulianAddingConst(const TYearMonthDay& rec) {
  if (!Encodable(rec.year)) return 0;
  double j;
  // Clamping only fixes the month and day ranges; a day the month lacks, such as 30 February,
  // still fails PlainJulian and gives 0, as does an unencodable year.
  if (!PlainJulian(rec.year, std::clamp(rec.month, 1, 12), std::clamp(rec.day, 1, 31), j)) return 0;
  return j + kJulianShiftDays;
}

double YearMonthDayToJulianDateSemConvertir(const TYearMonthDay& rec) {
  double j;
  // Only years up to 9999 convert; anything else answers today, unshifted, from platform::Date()
  // plus kJulianDayOfDateTimeZero.
  if (rec.year >= kFirstEncodableYear && rec.year <= 9999 &&
      PlainJulian(rec.year, std::clamp(rec.month, 1, 12), std::clamp(rec.day, 1, 31), j))
    return j;
  return platform::Date() + kJulianDayOfDateTimeZero;
}

double DateTimeToJulianAddingConst(platform::TDateTime t) {
  // Non-finite or very large date-times and years outside 1..9999 give 0; the time of day is
  // dropped, as only the date is passed on.
  if (!std::isfinite(t) || std::fabs(t) > 3.0e6) return 0;
  int year, month, day;
  platform::DecodeDate(t, year, month, day);
  if (year < 1 || year > 9999) return 0;
  return YearMonthDayToJulianAddingConst({year, month, day});
}

TYearMonthDay JulianDateToYearMonthDayRemovingConst(double julian) {
  TYearMonthDay out;
  // 0 and any value FromShiftedJulian rejects both give today's date.
  if (julian == 0 || !FromShiftedJulian(julian, out)) return Today();
  return out;
}

TYearMonthDay DateToYearMonthDay(platform::TDateTime t, bool remove_const) {
  // t plus kJulianDayOfDateTimeZero is read as a shifted Julian value, so kJulianShiftDays is
  // subtracted before decoding.
  if (remove_const) return JulianDateToYearMonthDayRemovingConst(t + kJulianDayOfDateTimeZero);
  if (!std::isfinite(t) || std::fabs(t) > 3.0e6) return Today();
  int y, m, d;
  platform::DecodeDate(t, y, m, d);
  return {y, m, d};
}

TYearMonthDay DateToYearMonthDayRemovingConst(platform::TDateTime t) {
  return DateToYearMonthDay(t, true);
}

UnicodeString TimeLineBasisFormatString(TTimeLinePlotbase base) {
  switch (base) {
    case tlpb_millennia:
    case tlpb_centuries:
    case tlpb_decades:
    case tlpb_years:
      return u"yyyy";
    case tlpb_months:
      return u"yyyy/mmm";
    case tlpb_weeks:
    case tlpb_days:
      return u"yyyy/mmm/dd";
    case tlpb_hours:
      return u"yyyy/mmm/dd hh";
    default:
      return u"yyyy/mmm/dd hh:nn";
  }
}

UnicodeString AbbreviatedTimeLineBasisFormatString(TTimeLinePlotbase base) {
  switch (base) {
    case tlpb_millennia:
    case tlpb_centuries:
    case tlpb_decades:
      return u"yyyy";
    case tlpb_years:
      return u"yy";
    case tlpb_months:
      return u"mmm";
    case tlpb_weeks:
      return u"w";
    case tlpb_days:
      return u"d";
    case tlpb_hours:
      return u"h";
    default:
      return u"yy/mmm/dd hh:nn";
  }
}

UnicodeString YearMonthDayAsString(const TYearMonthDay& rec, TTimeLinePlotbase base) {
  platform::TDateTime carrier;
  if (!CarrierDate(rec, carrier)) return u"??";
  char buf[24];
  // Year in width 5 with at least four digits: 33 gives " 0033", -500 gives "-0500"; the leading
  // space is trimmed below.
  std::snprintf(buf, sizeof buf, "%5.4d", static_cast<int>(rec.year));
  const UnicodeString rest = platform::FormatDateTime(TimeLineBasisFormatString(base), carrier);
  // Every full pattern starts with "yyyy", so the first four characters of the formatted carrier
  // are its year 2000 and give way to the real year.
  return Trimmed(Ascii(buf) + (rest.size() > 4 ? rest.substr(4) : UnicodeString()));
}

UnicodeString AbbreviatedYearMonthDayAsString(const TYearMonthDay& rec, TTimeLinePlotbase base) {
  platform::TDateTime carrier;
  if (!CarrierDate(rec, carrier)) return u"??";
  return Trimmed(platform::FormatDateTime(
      WithRealYear(AbbreviatedTimeLineBasisFormatString(base), rec.year), carrier));
}

UnicodeString JulianToStringRemovingConst(double julian, TTimeLinePlotbase base, bool abbreviated) {
  TYearMonthDay rec;
  if (julian == 0 || !FromShiftedJulian(julian, rec) || IsClearedYearMonthDay(rec)) return u"??";
  return abbreviated ? AbbreviatedYearMonthDayAsString(rec, base) : YearMonthDayAsString(rec, base);
}

double UserStrDateAndTimeParsed(const UnicodeString& text) {
  // The value answered for anything not understood: what YearMonthDayToJulianAddingConst gives for
  // the cleared record.
  const double unknown = YearMonthDayToJulianAddingConst(AClearYearMonthDayRec());
  const UnicodeString s = Trimmed(text);
  // Texts of three units or fewer fail, so "999" is unknown before its year is even checked.
  if (s.size() <= 3 || s.find(u'<') != UnicodeString::npos ||
      s.find(ZVMessage("_ZVUnknown_date_str")) != UnicodeString::npos)
    return unknown;
  int64_t year;
  if (StrictInt(s, year)) {
    // A bare year stands for 1 July of that year; an unencodable year gives 0 and so the unknown
    // value.
    const double j = YearMonthDayToJulianAddingConst({static_cast<int32_t>(year), 7, 1});
    return j != 0 ? j : unknown;
  }
  const size_t a = s.find(u'/');
  const size_t b = a == UnicodeString::npos ? a : s.find(u'/', a + 1);
  // Exactly two slashes, read as year/month/day: "2024/3/5" parses, "2024/3" and "2024/3/5/1" do
  // not.
  if (b == UnicodeString::npos || s.find(u'/', b + 1) != UnicodeString::npos) return unknown;
  int64_t month, day;
  // Each part must be a plain signed number without spaces, so "2024/ 3/5" is unknown.
  if (!StrictInt(std::u16string_view(s).substr(0, a), year) ||
      !StrictInt(std::u16string_view(s).substr(a + 1, b - a - 1), month) ||
      !StrictInt(std::u16string_view(s).substr(b + 1), day))
    return unknown;
  // Clamping would turn a typed 13th month into December: a date that does not exist as
  // typed stays unknown.
  if (!IsValidDate(year, static_cast<int32_t>(month), static_cast<int32_t>(day))) return unknown;
  const double j = YearMonthDayToJulianAddingConst(
      {static_cast<int32_t>(year), static_cast<int32_t>(month), static_cast<int32_t>(day)});
  return j != 0 ? j : unknown;
}

TYrMmDyHrMn DatefromUsersString(const UnicodeString& text, const UnicodeString& pattern) {
  TYrMmDyHrMn out;
  // Positions in text and pattern correspond one to one; a length mismatch answers the default
  // record.
  if (text.size() != pattern.size()) return out;
  int64_t y = -1, mo = -1, d = -1, h = -1, mi = -1;
  for (size_t i = 0; i < pattern.size();) {
    const char16_t c = pattern[i];
    size_t j = i;
    while (j < pattern.size() && pattern[j] == c) ++j;
    const size_t run = j - i;
    const std::u16string_view part = std::u16string_view(text).substr(i, run);
    int64_t v = -1;
    const bool is_digits =
        std::all_of(part.begin(), part.end(), [](char16_t ch) { return ch >= u'0' && ch <= u'9'; });
    switch (c) {
      case u'y':
        // Year fields must be 2 or 4 digits with no sign; two digits are taken as 20xx, so "24"
        // gives 2024.
        if ((run == 2 || run == 4) && is_digits && StrictInt(part, v)) y = run == 2 ? 2000 + v : v;
        break;
      case u'm':
      case u'd':
      case u'h':
      case u'n':
        // Month, day, hour and minute fields take one or two characters; longer runs leave the
        // field unset.
        if (run <= 2 && StrictInt(part, v)) {
          (c == u'm' ? mo : c == u'd' ? d : c == u'h' ? h : mi) = v;
        }
        break;
      default:
        break;
    }
    i = j;
  }
  // Unset or out-of-range fields are clamped: no year gives 0, no month or day 1, no hour or
  // minute 0; "dd/mm/yyyy" with "05/13/2024" gives 5 December 2024.
  out.year = static_cast<int32_t>(std::max<int64_t>(y, 0));
  out.month = static_cast<int32_t>(std::clamp<int64_t>(mo, 1, 12));
  out.day = static_cast<int32_t>(std::clamp<int64_t>(d, 1, 31));
  out.hour = static_cast<int32_t>(std::clamp<int64_t>(h, 0, 23));
  out.minute = static_cast<int32_t>(std::clamp<int64_t>(mi, 0, 59));
  return out;
}

UnicodeString StringFromTYrMmDyHrMn(const TYrMmDyHrMn& rec, const UnicodeString& pattern) {
  UnicodeString out;
  for (size_t i = 0; i < pattern.size();) {
    const char16_t c = pattern[i];
    // Only lowercase d, m, h, n and y are fields; every other character is copied.
    if (c != u'd' && c != u'm' && c != u'h' && c != u'n' && c != u'y') {
      out += c;
      ++i;
      continue;
    }
    size_t j = i;
    while (j < pattern.size() && pattern[j] == c) ++j;
    const size_t run = j - i;
    i = j;
    int value;
    const char* format = nullptr;
    if (c == u'y') {
      value = rec.year;
      // "yy" pads the whole year to at least two digits (7 gives "07"), "yyyy" to four; other year
      // runs print nothing.
      format = run == 2 ? "%.2d" : run == 4 ? "%.4d" : nullptr;
    } else {
      value = c == u'd' ? rec.day : c == u'm' ? rec.month : c == u'h' ? rec.hour : rec.minute;
      format = run == 1 ? "%d" : run == 2 ? "%.2d" : nullptr;
    }
    if (format == nullptr) continue;
    char buf[24];
    std::snprintf(buf, sizeof buf, format, value);
    out += Ascii(buf);
  }
  return out;
}

void StartOfPeriod(const TYearMonthDay& date, TTimeLinePlotbase base, TYearMonthDay& start) {
  start = {};
  switch (base) {
    case tlpb_millennia:
      // Integer division truncates toward zero, so 1987 starts at 1000 and -1234 at -1000.
      start = {date.year / 1000 * 1000, 1, 1};
      break;
    case tlpb_centuries:
      start = {date.year / 100 * 100, 1, 1};
      break;
    case tlpb_decades:
      start = {date.year / 10 * 10, 1, 1};
      break;
    case tlpb_years:
      start = {date.year, 1, 1};
      break;
    case tlpb_months:
    case tlpb_weeks:
      start = {date.year, date.month, 1};
      break;
    default:
      start = date;
      break;
  }
}

void EndOfPeriod(const TYearMonthDay& date, TTimeLinePlotbase base, TYearMonthDay& end) {
  // A record that is not an encodable real date answers today instead.
  if (!Encodable(date.year) || !IsValidDate(date.year, date.month, date.day)) {
    end = Today();
    return;
  }
  const int64_t y = date.year;
  switch (base) {
    case tlpb_millennia:
      end = {static_cast<int32_t>(y / 1000 * 1000 + 999), 12, 31};
      break;
    case tlpb_centuries:
      end = {static_cast<int32_t>(y / 100 * 100 + 99), 12, 31};
      break;
    case tlpb_decades:
      end = {static_cast<int32_t>(y / 10 * 10 + 9), 12, 31};
      break;
    case tlpb_years:
      end = {date.year, 12, 31};
      break;
    case tlpb_months:
    case tlpb_weeks:
      end = {date.year, date.month, DaysInProlepticMonth(y, date.month)};
      break;
    default:
      end = date;
      break;
  }
}

int32_t PeriodNumberFor(const TYearMonthDay& first, const TYearMonthDay& date,
                        TTimeLinePlotbase base) {
  // The absolute difference, so the order of the dates does not matter; 1990 to 2024 gives 3
  // decades.
  const int64_t dyear = std::llabs(int64_t{date.year} - first.year);
  switch (base) {
    case tlpb_millennia:
      return static_cast<int32_t>(Clamp32(dyear / 1000));
    case tlpb_centuries:
      return static_cast<int32_t>(Clamp32(dyear / 100));
    case tlpb_decades:
      return static_cast<int32_t>(Clamp32(dyear / 10));
    case tlpb_years:
    case tlpb_months:
    case tlpb_weeks:
    case tlpb_days:
      break;
    default:
      // Any other base, tlpb_hours included, answers 0.
      return 0;
  }
  const double a = YearMonthDayToJulianAddingConst(first);
  const double b = YearMonthDayToJulianAddingConst(date);
  // An unencodable or nonexistent date on either side answers 0.
  if (a == 0 || b == 0) return 0;
  const double days = std::fabs(b - a);
  switch (base) {
    case tlpb_years:
      return static_cast<int32_t>(TruncCount(days / kDaysPerYear));
    case tlpb_months:
      return static_cast<int32_t>(TruncCount(days / kDaysPerMonth));
    case tlpb_weeks:
      // Four weeks per average month: 61 days give 4 × 61 / 30.4375 ≈ 8.02, so 8.
      return static_cast<int32_t>(TruncCount(4 * (days / kDaysPerMonth)));
    default:
      return static_cast<int32_t>(TruncCount(days));
  }
}

int32_t PeriodsBetween(const TYearMonthDay& first, const TYearMonthDay& last,
                       TTimeLinePlotbase base) {
  const int32_t n = PeriodNumberFor(first, last, base);
  // Counts both ends, so two dates in one period give 1; the maximum is kept as is so the addition
  // cannot overflow.
  return n == std::numeric_limits<int32_t>::max() ? n : n + 1;
}

}  // namespace zv
