/*
 * Converts dates, numbers and locale settings to and from text for the platform layer. TDateTime
 * values map to civil dates through day numbers counted from 1 Jan 1970, and FormatDateTime
 * renders them by letter patterns. Per-locale TFormatSettings are built from ICU symbols and date
 * patterns, translated into the same pattern letters, and cached by locale name for the life of
 * the process. Numbers pass through a 15-digit decimal form (ToDecimal), half-away-from-zero
 * rounding on a digit string (RoundFixed) and a parsed picture (ParseNumberPattern, FormatNumber),
 * which FormatFloat and FloatToStrF share.
 */
#include "platform/formatting.h"

#include <time.h>
#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <cstring>
#include <vector>

#include "platform/exception.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/utf16.h"

namespace zv::platform {

namespace {

// ---------------------------------------------------------------------------------------
// Calendar arithmetic on day numbers (days since 1 Jan 1970), proleptic Gregorian.

int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Counts years from March so the leap day falls last, and a January or February date belongs to
  // the previous such year. Trace for 1 Jan 1970: y=1969, era 4, yoe 369, doy 306, doe 135080, and
  // 4*146097+135080-719468 = 0.
  y -= m <= 2;
  // Floor division into 400-year eras of 146097 days, which also holds for negative years.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year: (153*month'+2)/5 gives the days before each month, because the
  // months from March repeat a 31-30-31-30-31 pattern.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 shifts the origin of the count from 1 March of year 0 to 1 Jan 1970.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Inverse of DaysFromCivil, so day 0 gives 1970-01-01.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Year of the era from the day of the era, correcting for the leap days of each 4, 100 and 400
  // years.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // Leaving the March-based year: January and February belong to the next calendar year.
  y = static_cast<int>(yy + (m <= 2));
}

int64_t DayNumber(TDateTime t) {
  // The whole part counts days; a time before 1899 is still stored as a positive fraction.
  return static_cast<int64_t>(std::trunc(t)) - static_cast<int64_t>(kUnixEpochDateTime);
}

int64_t MillisecondsOfDay(TDateTime t) {
  const double frac = std::fabs(t - std::trunc(t));
  int64_t ms = std::llround(frac * 86400000.0);
  // Rounding can reach a whole day, for example a fraction of 0.9999999999 rounds to 86400000.
  // Clamping to 23:59:59.999 keeps the time from rolling into the next day while the date stays
  // put.
  if (ms >= 86400000) ms = 86399999;
  return ms;
}

// ---------------------------------------------------------------------------------------
// Settings from ICU.

UnicodeString FromIcu(const icu::UnicodeString& s) {
  // ICU's buffer holds 16-bit units and is copied by length, so no terminator is needed.
  return UnicodeString(reinterpret_cast<const char16_t*>(s.getBuffer()),
                       static_cast<size_t>(s.length()));
}

// ICU date pattern letters to ours: y->yy/yyyy, M/L->m.., d->d, E->ddd/dddd, h/H/k/K->h/hh,
// m->nn, s->ss, a->AMPM; quoted text stays quoted.
UnicodeString PatternFromIcu(const icu::UnicodeString& icu_pattern) {
  const UnicodeString p = FromIcu(icu_pattern);
  UnicodeString out;
  for (size_t i = 0; i < p.size();) {
    const char16_t c = p[i];
    // n is the length of the run of the same letter, for example 3 for "MMM".
    size_t n = 1;
    while (i + n < p.size() && p[i + n] == c) ++n;
    switch (c) {
      // Any run other than exactly two, including a single y, becomes a four-digit year.
      case u'y': out += n == 2 ? u"yy" : u"yyyy"; break;
      case u'M': case u'L': out += UnicodeString(std::min<size_t>(n, 4), u'M'); break;
      case u'd': out += UnicodeString(std::min<size_t>(n, 2), u'd'); break;
      // E, c and e are weekday names; four or more letters give the long name.
      case u'E': case u'c': case u'e': out += n >= 4 ? u"dddd" : u"ddd"; break;
      case u'h': case u'H': case u'k': case u'K': out += n >= 2 ? u"hh" : u"h"; break;
      case u'm': out += u"nn"; break;
      case u's': out += u"ss"; break;
      case u'a': out += u"AMPM"; break;
      // ICU single-quoted text becomes double-quoted text; an unclosed quote takes the rest of the
      // pattern.
      case u'\'': {
        const size_t end = p.find(u'\'', i + 1);
        const size_t stop = end == UnicodeString::npos ? p.size() : end + 1;
        out += u'"';
        out += p.substr(i + 1, stop - i - 1 - (end == UnicodeString::npos ? 0 : 1));
        out += u'"';
        i = stop;
        continue;
      }
      // Any other character, such as a separator, is copied as the whole run.
      default: out.append(n, c); break;
    }
    i += n;
  }
  return out;
}

// Answers the first character that follows one of letters and is neither such a letter, a double
// quote nor a space, for example '.' for "dd.MM.yyyy". Answers def when there is none.
char16_t SeparatorIn(const UnicodeString& pattern, std::u16string_view letters, char16_t def) {
  for (size_t i = 0; i + 1 < pattern.size(); ++i) {
    if (letters.find(pattern[i]) == std::u16string_view::npos) continue;
    const char16_t next = pattern[i + 1];
    if (letters.find(next) == std::u16string_view::npos && next != u'"' && next != u' ')
      return next;
  }
  return def;
}

TFormatSettings BuildSettings(const char* locale_name) {
  // Starts from the TFormatSettings defaults and overrides a field only when ICU supplies it, so a
  // failed ICU lookup leaves the defaults in place.
  TFormatSettings fs;
  const icu::Locale loc(locale_name);
  UErrorCode status = U_ZERO_ERROR;
  icu::DecimalFormatSymbols dfs(loc, status);
  if (U_SUCCESS(status)) {
    const auto d = dfs.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
    const auto g = dfs.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol);
    // Only a separator of one code unit fits the char16_t fields; longer ones keep the default.
    if (d.length() == 1) fs.DecimalSeparator = d.charAt(0);
    if (g.length() == 1) fs.ThousandSeparator = g.charAt(0);
  }
  status = U_ZERO_ERROR;
  icu::DateFormatSymbols dts(loc, status);
  if (U_SUCCESS(status)) {
    int32_t n = 0;
    const icu::UnicodeString* names = dts.getMonths(n);
    for (int i = 0; i < 12 && i < n; ++i) fs.LongMonthNames[i] = FromIcu(names[i]);
    names = dts.getShortMonths(n);
    for (int i = 0; i < 12 && i < n; ++i) fs.ShortMonthNames[i] = FromIcu(names[i]);
    names = dts.getWeekdays(n);  // index 1 = Sunday
    // ICU weekday arrays start at index 1 with Sunday, so day 0 here is Sunday, matching
    // DayOfWeek()-1 in FormatDateTime.
    for (int i = 0; i < 7 && i + 1 < n; ++i) fs.LongDayNames[i] = FromIcu(names[i + 1]);
    names = dts.getShortWeekdays(n);
    for (int i = 0; i < 7 && i + 1 < n; ++i) fs.ShortDayNames[i] = FromIcu(names[i + 1]);
    names = dts.getAmPmStrings(n);
    if (n >= 2) {
      fs.TimeAMString = FromIcu(names[0]);
      fs.TimePMString = FromIcu(names[1]);
    }
  }
  // Takes ownership of the formatter ICU creates. A null or non-SimpleDateFormat result answers
  // empty, and the callers below then keep the default format.
  auto pattern_of = [&](icu::DateFormat* f) -> UnicodeString {
    std::unique_ptr<icu::DateFormat> owned(f);
    auto* sdf = dynamic_cast<icu::SimpleDateFormat*>(owned.get());
    if (!sdf) return UnicodeString();
    icu::UnicodeString p;
    sdf->toPattern(p);
    return PatternFromIcu(p);
  };
  UnicodeString s = pattern_of(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, loc));
  // Four-digit years: two-digit years in stored dates are ambiguous.
  if (!s.empty()) {
    // For example "M/d/yy" becomes "M/d/yyyy"; only the first "yy" is widened.
    if (s.find(u"yyyy") == UnicodeString::npos) {
      const size_t y = s.find(u"yy");
      if (y != UnicodeString::npos) s.replace(y, 2, u"yyyy");
    }
    fs.ShortDateFormat = s;
    fs.DateSeparator = SeparatorIn(s, u"dMy", fs.DateSeparator);
  }
  s = pattern_of(icu::DateFormat::createDateInstance(icu::DateFormat::kFull, loc));
  if (!s.empty()) fs.LongDateFormat = s;
  s = pattern_of(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, loc));
  if (!s.empty()) {
    fs.ShortTimeFormat = s;
    fs.TimeSeparator = SeparatorIn(s, u"hn", fs.TimeSeparator);
  }
  s = pattern_of(icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, loc));
  if (!s.empty()) fs.LongTimeFormat = s;
  return fs;
}

// Builds each locale's settings once, under the mutex, and keeps them for the life of the process.
// The returned reference stays valid because each object lives behind its own unique_ptr.
// Concurrent callers wait while a first build runs.
const TFormatSettings& CachedSettings(const std::string& locale_name) {
  static std::mutex mu;
  static std::map<std::string, std::unique_ptr<TFormatSettings>> cache;
  std::lock_guard<std::mutex> lock(mu);
  auto& slot = cache[locale_name];
  if (!slot) slot = std::make_unique<TFormatSettings>(BuildSettings(locale_name.c_str()));
  return *slot;
}

// ---------------------------------------------------------------------------------------
// Decimal digits of a double: 15 significant digits, as "d1d2...d15" and the power of ten
// of the first digit. Zero gives "0" and exponent 0.

struct Decimal {
  std::string digits;  // no leading zeros unless the value is zero
  int exponent = 0;    // value = 0.d1d2... * 10^(exponent)
  bool negative = false;
};

Decimal ToDecimal(double v) {
  Decimal d;
  // Negative zero is reported as not negative.
  d.negative = std::signbit(v) && v != 0;
  v = std::fabs(v);
  if (v == 0) {
    d.digits.assign(1, '0');
    // Zero is 0.0 * 10^1, so RoundFixed sees one integer digit "0".
    d.exponent = 1;
    return d;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", v);  // d.dddddddddddddde+XX
  // buf is "d.dddddddddddddde+XX": the first digit, then the fourteen after the point.
  char digits[16];
  digits[0] = buf[0];
  std::memcpy(digits + 1, buf + 2, 14);
  d.digits.assign(digits, 15);
  // For 123.45 the text is "1.23450000000000e+02", giving exponent 2+1 = 3. Trimming the trailing
  // zeros then leaves digits "12345", meaning 0.12345*10^3.
  d.exponent = std::atoi(std::strchr(buf, 'e') + 1) + 1;
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Rounds to `decimals` places after the point, half away from zero. Answers the integer
// digits and the fraction digits (exactly `decimals` of them).
void RoundFixed(const Decimal& d, int decimals, std::string& int_part, std::string& frac_part) {
  // Place digits on a grid: position 0 is the first integer digit of 10^(exponent-1).
  std::string all;
  // Worked: digits "12345" with exponent 3 and one decimal give all "12345" and keep 4; the fifth
  // digit '5' carries, so the result is int "123" with fraction "5". For 0.95 with no decimals,
  // all is "95" and keep 0, so the carry runs past every digit and a '1' is prepended.
  int int_len = d.exponent;
  if (int_len <= 0) {
    all.assign(static_cast<size_t>(-int_len), '0');
    all += d.digits;
    int_len = 0;
  } else {
    all = d.digits;
    if (static_cast<int>(all.size()) < int_len) all.append(int_len - all.size(), '0');
  }
  const int keep = int_len + decimals;
  if (static_cast<int>(all.size()) < keep) all.append(keep - all.size(), '0');
  // The digits hold only the magnitude, so rounding up on '5' is half away from zero for negatives
  // as well.
  bool carry = static_cast<int>(all.size()) > keep && all[keep] >= '5';
  all.resize(keep);
  for (int i = keep - 1; carry && i >= 0; --i) {
    if (all[i] == '9') {
      all[i] = '0';
    } else {
      ++all[i];
      carry = false;
    }
  }
  // A carry past the first digit, as with 99.96 to one decimal, adds a new leading digit.
  if (carry) {
    all.insert(all.begin(), '1');
    ++int_len;
  }
  int_part = all.substr(0, int_len);
  frac_part = all.substr(int_len);
  const size_t nz = int_part.find_first_not_of('0');
  // Leading zeros are dropped, so a zero integer part is empty and callers pad it by min_int.
  int_part = nz == std::string::npos ? std::string() : int_part.substr(nz);
}

UnicodeString Ascii(std::string_view s) { return UnicodeString(s.begin(), s.end()); }

UnicodeString GroupAscii(const std::string& digits, char16_t sep) {
  UnicodeString out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    // Puts a separator before each digit that has a multiple of three digits to its right, so
    // "1234567" becomes "1,234,567".
    if (i > 0 && (n - i) % 3 == 0) out += sep;
    out += static_cast<char16_t>(digits[i]);
  }
  return out;
}

// Splits a FormatFloat pattern at ";" outside quotes.
std::vector<std::u16string_view> Sections(std::u16string_view pattern) {
  std::vector<std::u16string_view> out;
  size_t start = 0;
  char16_t quote = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char16_t c = pattern[i];
    // Either quote kind opens a run that only the same kind closes; semicolons inside it are text.
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u';') {
      out.push_back(pattern.substr(start, i - start));
      start = i + 1;
    }
  }
  // The last section is always pushed, so there is at least one section, possibly empty.
  out.push_back(pattern.substr(start));
  return out;
}

struct NumberPattern {
  UnicodeString prefix, suffix;  // literal text around the number
  // Count of 0 and # before the point; in scientific form it sets the mantissa's integer width.
  int int_placeholders = 0;
  int min_int = 0;               // placeholders from the first 0 to the point
  // min_frac reaches the last 0 after the point and keeps those digits even when zero; max_frac
  // counts every placeholder after the point and is the rounding position.
  int min_frac = 0, max_frac = 0;
  bool grouping = false;
  bool scientific = false;
  bool exp_plus = false;
  char16_t exp_char = u'E';
  int exp_digits = 0;
};

// Worked: "#,##0.00" gives int_placeholders 4, min_int 1 (placeholders from the 0 on), min_frac =
// max_frac = 2 and grouping. Text before the first placeholder or point becomes prefix, and text
// after the number becomes suffix.
NumberPattern ParseNumberPattern(std::u16string_view p) {
  NumberPattern np;
  bool seen_digit = false, after_point = false, done_number = false;
  int first_zero = -1, int_pos = 0, frac_pos = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const char16_t c = p[i];
    UnicodeString& lit = seen_digit ? np.suffix : np.prefix;
    if (c == u'"' || c == u'\'') {
      const size_t end = p.find(c, i + 1);
      const size_t stop = end == std::u16string_view::npos ? p.size() : end;
      lit += p.substr(i + 1, stop - i - 1);
      // i lands on the closing quote, which the loop's ++i then skips.
      i = stop;
      continue;
    }
    if (!done_number && (c == u'0' || c == u'#')) {
      seen_digit = true;
      if (after_point) {
        ++frac_pos;
        if (c == u'0') np.min_frac = frac_pos;
      } else {
        if (c == u'0' && first_zero < 0) first_zero = int_pos;
        ++int_pos;
      }
      continue;
    }
    if (!done_number && c == u'.' && !after_point) {
      after_point = true;
      seen_digit = true;
      continue;
    }
    if (!done_number && c == u',' && !after_point) {
      np.grouping = true;
      continue;
    }
    if (!done_number && seen_digit && (c == u'E' || c == u'e') && i + 1 < p.size() &&
        (p[i + 1] == u'+' || p[i + 1] == u'-')) {
      np.scientific = true;
      np.exp_char = c;
      np.exp_plus = p[i + 1] == u'+';
      // Skips the E and its sign, then counts the exponent's 0s; the --i below undoes the
      // overshoot before the loop's ++i.
      i += 2;
      while (i < p.size() && p[i] == u'0') {
        ++np.exp_digits;
        ++i;
      }
      --i;
      done_number = true;
      continue;
    }
    // Once the number has started, any other character ends it, so a later 0, # or point is suffix
    // text.
    if (seen_digit) done_number = true;
    lit += c;
  }
  np.int_placeholders = int_pos;
  np.min_int = first_zero < 0 ? 0 : int_pos - first_zero;
  np.max_frac = frac_pos;
  return np;
}

UnicodeString FormatNumber(const NumberPattern& np, double value, const TFormatSettings& fs,
                           bool with_sign) {
  const Decimal dec = ToDecimal(value);
  UnicodeString body;
  std::string int_part, frac_part;
  if (np.scientific) {
    // Mantissa with as many integer digits as the pattern has placeholders (at least one).
    const int int_digits = std::max(1, np.int_placeholders);
    Decimal m = dec;
    // Worked: 12345 with one integer placeholder has exponent 5, so exp10 = 4 and the mantissa is
    // read as 1.2345.
    int exp10 = value == 0 ? 0 : dec.exponent - int_digits;
    m.exponent = value == 0 ? 1 : int_digits;
    RoundFixed(m, np.max_frac, int_part, frac_part);
    if (static_cast<int>(int_part.size()) > int_digits) {  // 9.99 rounded up to 10.0
      ++exp10;
      // Reading one digit fewer before the point re-rounds 0.999 as the next power, giving 1.0
      // with exp10 raised by one.
      m.exponent = int_digits - 1;
      RoundFixed(m, np.max_frac, int_part, frac_part);
    }
    if (static_cast<int>(int_part.size()) < std::max(np.min_int, 1))
      int_part.insert(0, std::max(np.min_int, 1) - int_part.size(), '0');
    // Fraction zeros beyond min_frac are dropped, so with "0.0#" the value 1 shows as 1.0 and 1.5
    // as 1.5.
    while (static_cast<int>(frac_part.size()) > np.min_frac && !frac_part.empty() &&
           frac_part.back() == '0')
      frac_part.pop_back();
    body = Ascii(int_part);
    if (!frac_part.empty()) body += fs.DecimalSeparator + Ascii(frac_part);
    body += np.exp_char;
    if (exp10 < 0) body += u'-';
    else if (np.exp_plus) body += u'+';
    std::string e = std::to_string(std::abs(exp10));
    if (static_cast<int>(e.size()) < np.exp_digits) e.insert(0, np.exp_digits - e.size(), '0');
    body += Ascii(e);
  } else {
    RoundFixed(dec, np.max_frac, int_part, frac_part);
    if (static_cast<int>(int_part.size()) < np.min_int)
      int_part.insert(0, np.min_int - int_part.size(), '0');
    // Same trimming as in scientific form: zeros past min_frac are removed from the end.
    while (static_cast<int>(frac_part.size()) > np.min_frac && !frac_part.empty() &&
           frac_part.back() == '0')
      frac_part.pop_back();
    body = np.grouping ? GroupAscii(int_part, fs.ThousandSeparator) : Ascii(int_part);
    if (!frac_part.empty()) body += fs.DecimalSeparator + Ascii(frac_part);
  }
  // The sign is suppressed when the fixed form rounds to all zeros, so -0.001 with "0.00" prints
  // "0.00".
  const bool is_zero = int_part.find_first_not_of('0') == std::string::npos &&
                       frac_part.find_first_not_of('0') == std::string::npos && !np.scientific;
  UnicodeString out = np.prefix;
  // with_sign is false for the negative and zero sections, whose own literals supply any sign.
  if (with_sign && dec.negative && !is_zero) out += u'-';
  out += body;
  out += np.suffix;
  return out;
}

// Writes tens then units; a value of 100 or more keeps only its last two digits.
void Pad2(UnicodeString& out, int v) {
  out += static_cast<char16_t>(u'0' + (v / 10) % 10);
  out += static_cast<char16_t>(u'0' + v % 10);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Dates

TDateTime Now() {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return UnixTimeToDateTime(ts.tv_sec, static_cast<int32_t>(ts.tv_nsec));
}

// Truncation keeps the day and drops the time of day.
TDateTime Date() { return std::trunc(Now()); }

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& out) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month))
    return false;
  // Adding kUnixEpochDateTime moves the day number from the 1970 origin onto TDateTime's scale.
  out = static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month),
                                          static_cast<unsigned>(day))) +
        kUnixEpochDateTime;
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime t;
  if (!TryEncodeDate(year, month, day, t)) throw Exception("Invalid argument to date encode");
  return t;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& out) {
  if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 ||
      msec > 999)
    return false;
  // Fraction of a day, so 12:00:00.000 gives 0.5.
  out = (((hour * 60.0 + min) * 60.0 + sec) * 1000.0 + msec) / 86400000.0;
  return true;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
  TDateTime t;
  if (!TryEncodeTime(hour, min, sec, msec, t)) throw Exception("Invalid argument to time encode");
  return t;
}

void DecodeDate(TDateTime t, int& year, int& month, int& day) {
  // NaN or infinity decodes as all zeros and is never converted to a day number.
  if (!std::isfinite(t)) {
    year = month = day = 0;
    return;
  }
  CivilFromDays(DayNumber(t), year, month, day);
}

void DecodeTime(TDateTime t, int& hour, int& min, int& sec, int& msec) {
  int64_t ms = std::isfinite(t) ? MillisecondsOfDay(t) : 0;
  msec = static_cast<int>(ms % 1000);
  ms /= 1000;
  sec = static_cast<int>(ms % 60);
  ms /= 60;
  min = static_cast<int>(ms % 60);
  hour = static_cast<int>(ms / 60);
}

int DayOfWeek(TDateTime t) {
  // 1 Jan 1970 was a Thursday (5).
  const int64_t d = DayNumber(t);
  // Adding 7 keeps the remainder non-negative for days before 1970. Answers 1 for Sunday through 7
  // for Saturday, so day 0 gives 5.
  return static_cast<int>(((d % 7) + 7 + 4) % 7) + 1;
}

// ---------------------------------------------------------------------------------------
// Settings

const TFormatSettings& UserDefaultFormatSettings() {
  return CachedSettings(LcidToLocaleName(UserDefaultLcid()));
}

// Answers a copy of the cached settings, so the caller may change it freely.
TFormatSettings FormatSettingsForLcid(uint32_t lcid) {
  return CachedSettings(LcidToLocaleName(ResolveLcid(lcid)));
}

const TFormatSettings& InvariantFormatSettings() {
  // Built once on first use from en_US names, then given fixed separators and patterns that do not
  // depend on the user's locale.
  static const TFormatSettings fs = [] {
    TFormatSettings s = BuildSettings("en_US");
    s.DecimalSeparator = u'.';
    s.ThousandSeparator = u',';
    s.DateSeparator = u'/';
    s.TimeSeparator = u':';
    s.ShortDateFormat = u"MM/dd/yyyy";
    s.LongDateFormat = u"dddd, dd MMMMM yyyy HH:mm:ss";
    s.ShortTimeFormat = u"HH:mm";
    s.LongTimeFormat = u"HH:mm:ss";
    return s;
  }();
  return fs;
}

// ---------------------------------------------------------------------------------------
// Numbers

UnicodeString FormatFloat(std::u16string_view pattern, double value, const TFormatSettings& fs) {
  // NaN and the infinities answer fixed text whatever the pattern.
  if (std::isnan(value)) return u"NAN";
  if (std::isinf(value)) return value > 0 ? u"INF" : u"-INF";
  if (pattern.empty()) return FloatToStr(value, fs);
  const auto sections = Sections(pattern);
  NumberPattern np = ParseNumberPattern(sections[0]);
  // The zero section applies to a value that shows as zero in the first section's form.
  if (sections.size() >= 3 && !sections[2].empty()) {
    std::string ip, fp;
    // Rounded with the first section's decimals: with "0.0;-0.0;zero", 0.04 rounds to 0.0 and
    // prints "zero". A section without placeholders prints only its text, because the zero integer
    // part comes out empty.
    RoundFixed(ToDecimal(value), np.max_frac, ip, fp);
    if (ip.find_first_not_of('0') == std::string::npos &&
        fp.find_first_not_of('0') == std::string::npos)
      return FormatNumber(ParseNumberPattern(sections[2]), 0.0, fs, false);
  }
  // The negative section formats the magnitude and adds no minus, so a pattern such as "(0.00)"
  // supplies the sign.
  if (value < 0 && sections.size() >= 2 && !sections[1].empty())
    return FormatNumber(ParseNumberPattern(sections[1]), -value, fs, false);
  return FormatNumber(np, value, fs, true);
}

UnicodeString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                          const TFormatSettings& fs) {
  if (std::isnan(value)) return u"NAN";
  if (std::isinf(value)) return value > 0 ? u"INF" : u"-INF";
  // Precision is held to the 15 digits ToDecimal keeps.
  precision = std::clamp(precision, 1, 15);
  digits = std::clamp(digits, 0, 18);
  const Decimal dec = ToDecimal(value);
  auto exponent_form = [&](int min_exp_digits) {
    NumberPattern np;
    np.int_placeholders = 1;
    np.min_int = 1;
    np.min_frac = np.max_frac = precision - 1;
    np.scientific = true;
    np.exp_plus = true;
    np.exp_digits = min_exp_digits;
    return FormatNumber(np, value, fs, true);
  };
  switch (format) {
    case ffExponent:
      // In exponent form, digits sets the minimum number of exponent digits.
      return exponent_form(digits);
    case ffFixed:
    case ffNumber: {
      // Values with more integer digits than precision switch to exponent form, for example 1e20
      // at precision 15.
      if (value != 0 && dec.exponent > precision) return exponent_form(0);
      NumberPattern np;
      np.min_int = 1;
      np.min_frac = np.max_frac = digits;
      np.grouping = format == ffNumber;
      return FormatNumber(np, value, fs, true);
    }
    case ffGeneral:
    default: {
      // General form uses an exponent outside the range where fixed form fits: 1e-5 (exponent -4)
      // stays fixed as 0.00001, while 1e-6 becomes 1E-06.
      if (value != 0 && (dec.exponent > precision || dec.exponent < -4)) {
        NumberPattern np;
        np.int_placeholders = 1;
        np.min_int = 1;
        np.max_frac = precision - 1;
        np.scientific = true;
        np.exp_plus = true;
        np.exp_digits = 2;
        return FormatNumber(np, value, fs, true);
      }
      NumberPattern np;
      np.min_int = 1;
      // The fraction gets the digits precision leaves after the integer digits, so 1234.5 allows
      // 11, and trimming then gives "1234.5".
      np.max_frac = std::max(0, precision - std::max(dec.exponent, 0));
      return FormatNumber(np, value, fs, true);
    }
  }
}

UnicodeString FloatToStr(double value, const TFormatSettings& fs) {
  return FloatToStrF(value, ffGeneral, 15, 0, fs);
}

UnicodeString IntToStr(int64_t value) { return Ascii(std::to_string(value)); }

UnicodeString IntToHex(uint64_t value, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(value));
  std::string s = buf;
  // Pads with zeros to digits but never shortens, so a wide value keeps all its digits.
  if (static_cast<int>(s.size()) < digits) s.insert(0, digits - s.size(), '0');
  return Ascii(s);
}

bool TryStrToInt(std::u16string_view s, int64_t& out) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == u' ' || s[b] == u'\t')) ++b;
  while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\t')) --e;
  if (b == e) return false;
  bool negative = false;
  // The sign comes before the base prefix, so "-$1F" parses as -31.
  if (s[b] == u'-' || s[b] == u'+') {
    negative = s[b] == u'-';
    ++b;
  }
  int base = 10;
  if (b < e && s[b] == u'$') {
    base = 16;
    ++b;
  } else if (e - b > 2 && s[b] == u'0' && (s[b + 1] == u'x' || s[b + 1] == u'X')) {
    base = 16;
    b += 2;
  }
  if (b == e) return false;
  uint64_t v = 0;
  // A negative value may reach 2^63, so "-9223372036854775808" is accepted while the same digits
  // without the minus overflow.
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  for (size_t i = b; i < e; ++i) {
    const char16_t c = s[i];
    int d;
    if (c >= u'0' && c <= u'9') d = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f') d = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F') d = c - u'A' + 10;
    else return false;
    // Tests v*base+d <= limit before computing it, so v never exceeds the limit.
    if (v > (limit - static_cast<uint64_t>(d)) / static_cast<uint64_t>(base)) return false;
    v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
  }
  // Negating in unsigned arithmetic and then converting gives the negative value, including -2^63.
  out = negative ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
  return true;
}

int64_t StrToIntDef(std::u16string_view s, int64_t def) {
  int64_t v;
  return TryStrToInt(s, v) ? v : def;
}

bool TryStrToFloat(std::u16string_view s, double& out, const TFormatSettings& fs) {
  std::string ascii;
  size_t b = 0, e = s.size();
  while (b < e && s[b] == u' ') ++b;
  while (e > b && s[e - 1] == u' ') --e;
  if (b == e) return false;
  for (size_t i = b; i < e; ++i) {
    const char16_t c = s[i];
    // Only the settings' decimal separator counts as the point; thousand separators, tabs and
    // letters other than e make parsing fail.
    if (c == fs.DecimalSeparator) ascii += '.';
    else if ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'e' || c == u'E')
      ascii += static_cast<char>(c);
    else return false;
  }
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(ascii.c_str(), &end);
  // Any text strtod leaves unread, or a range error from overflow or underflow, fails; "1e" leaves
  // the e unread.
  if (end != ascii.c_str() + ascii.size() || errno == ERANGE) return false;
  out = v;
  return true;
}

double StrToFloatDef(std::u16string_view s, double def, const TFormatSettings& fs) {
  double v;
  return TryStrToFloat(s, v, fs) ? v : def;
}

UnicodeString GroupDigits(std::u16string_view digits, char16_t separator) {
  UnicodeString out;
  size_t start = 0;
  // A leading sign is kept outside the grouping, so "-1234" becomes "-1,234".
  if (!digits.empty() && (digits[0] == u'-' || digits[0] == u'+')) {
    out += digits[0];
    start = 1;
  }
  const size_t n = digits.size() - start;
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += separator;
    out += digits[start + i];
  }
  return out;
}

// ---------------------------------------------------------------------------------------
// Dates as text

UnicodeString FormatDateTime(std::u16string_view pattern, TDateTime t, const TFormatSettings& fs) {
  int year, month, day, hour, minute, sec, msec;
  DecodeDate(t, year, month, day);
  DecodeTime(t, hour, minute, sec, msec);
  const int dow = DayOfWeek(t) - 1;
  // An empty pattern means "c": the short date, plus the long time when the time is not midnight.
  if (pattern.empty()) pattern = u"c";

  // A pattern with an am/pm marker shows hours 1-12.
  bool twelve = false;
  {
    UnicodeString upper;
    // ASCII upper-casing over the whole pattern, quoted text included, to find the am/pm markers
    // that switch hours to 1-12.
    for (char16_t c : pattern) upper += (c >= u'a' && c <= u'z') ? c - 32 : c;
    twelve = upper.find(u"AM/PM") != UnicodeString::npos ||
             upper.find(u"A/P") != UnicodeString::npos ||
             upper.find(u"AMPM") != UnicodeString::npos;
  }
  UnicodeString out;
  bool last_was_hour = false;
  auto lower = [](char16_t c) -> char16_t { return (c >= u'A' && c <= u'Z') ? c + 32 : c; };
  auto starts_ci = [&](size_t i, std::u16string_view w) {
    if (i + w.size() > pattern.size()) return false;
    for (size_t k = 0; k < w.size(); ++k)
      if (lower(pattern[i + k]) != w[k]) return false;
    return true;
  };
  for (size_t i = 0; i < pattern.size();) {
    const char16_t c = pattern[i];
    const char16_t lc = lower(c);
    size_t n = 1;
    while (i + n < pattern.size() && lower(pattern[i + n]) == lc) ++n;
    if (c == u'"' || c == u'\'') {
      const size_t end = pattern.find(c, i + 1);
      const size_t stop = end == std::u16string_view::npos ? pattern.size() : end;
      out += pattern.substr(i + 1, stop - i - 1);
      // Skips the closing quote; an unclosed quote copies the rest of the pattern.
      i = stop + 1;
      continue;
    }
    if (lc == u'a') {
      const bool pm = hour >= 12;
      if (starts_ci(i, u"am/pm")) {
        out += pm ? u"pm" : u"am";
        // The marker's case follows its first letter: "AM/PM" prints AM or PM, while "am/pm"
        // prints am or pm.
        if (pattern[i] == u'A') out = out.substr(0, out.size() - 2) + (pm ? u"PM" : u"AM");
        i += 5;
        continue;
      }
      if (starts_ci(i, u"a/p")) {
        out += pattern[i] == u'A' ? (pm ? u'P' : u'A') : (pm ? u'p' : u'a');
        i += 3;
        continue;
      }
      if (starts_ci(i, u"ampm")) {
        out += pm ? fs.TimePMString : fs.TimeAMString;
        i += 4;
        continue;
      }
      // A lone a that starts no marker is copied as text.
      out += c;
      ++i;
      continue;
    }
    switch (lc) {
      case u'y':
        // Two or fewer letters print the last two digits of the year; more letters print at least
        // four digits.
        if (n <= 2) Pad2(out, year % 100);
        else {
          std::string y = std::to_string(year);
          if (y.size() < 4) y.insert(0, 4 - y.size(), '0');
          out += Ascii(y);
        }
        break;
      case u'm': {
        // Minutes right after an hour or before seconds.
        size_t j = i + n;
        while (j < pattern.size() && (pattern[j] == u':' || pattern[j] == u' ')) ++j;
        // Worked: in "hh:mm" the m run follows an hour across the colon, so it means minutes; in
        // "mm:ss" it comes before seconds; in "dd/mm/yyyy" it means the month. Runs of three or
        // more are always month names.
        const bool minutes = n <= 2 && (last_was_hour || (j < pattern.size() && lower(pattern[j]) == u's'));
        if (minutes) {
          if (n == 1) out += Ascii(std::to_string(minute));
          else Pad2(out, minute);
        } else if (n == 1) {
          out += Ascii(std::to_string(month));
        } else if (n == 2) {
          Pad2(out, month);
        } else if (n == 3) {
          out += fs.ShortMonthNames[month - 1];
        } else {
          out += fs.LongMonthNames[month - 1];
        }
        break;
      }
      case u'd':
        if (n == 1) out += Ascii(std::to_string(day));
        else if (n == 2) Pad2(out, day);
        else if (n == 3) out += fs.ShortDayNames[dow];
        else if (n == 4) out += fs.LongDayNames[dow];
        else if (n == 5) out += FormatDateTime(fs.ShortDateFormat, t, fs);
        else out += FormatDateTime(fs.LongDateFormat, t, fs);
        break;
      case u'h': {
        int h = hour;
        if (twelve) {
          h %= 12;
          // In twelve-hour form both 0 and 12 show as 12.
          if (h == 0) h = 12;
        }
        if (n == 1) out += Ascii(std::to_string(h));
        else Pad2(out, h);
        break;
      }
      case u'n':
        if (n == 1) out += Ascii(std::to_string(minute));
        else Pad2(out, minute);
        break;
      case u's':
        if (n == 1) out += Ascii(std::to_string(sec));
        else Pad2(out, sec);
        break;
      case u'z':
        // Three or more z letters give exactly three digits; fewer give the milliseconds unpadded.
        if (n >= 3) {
          out += static_cast<char16_t>(u'0' + msec / 100);
          Pad2(out, msec % 100);
        } else {
          out += Ascii(std::to_string(msec));
        }
        break;
      case u't':
        out += FormatDateTime(n == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, t, fs);
        break;
      case u'c':
        out += FormatDateTime(fs.ShortDateFormat, t, fs);
        if (hour || minute || sec) {
          out += u' ';
          out += FormatDateTime(fs.LongTimeFormat, t, fs);
        }
        break;
      case u'/':
        // "/" and ":" print the settings' separators, repeated once per character of the run.
        out.append(n, fs.DateSeparator);
        break;
      case u':':
        out.append(n, fs.TimeSeparator);
        break;
      default:
        out.append(pattern.substr(i, n));
        break;
    }
    // The hour state carries across colons and spaces, so "h : m" still reads minutes, and it ends
    // at any other character.
    last_was_hour = lc == u'h' || (last_was_hour && (lc == u':' || lc == u' '));
    i += n;
  }
  return out;
}

}  // namespace zv::platform
