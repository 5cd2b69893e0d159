/*
 * Checks the platform's date serials, pattern-driven number and date formatting, and
 * text-to-number parsing against fixed tables of expected output. Dates are doubles that count
 * days, with the time of day held in the fraction, so each test encodes, decodes or formats a
 * serial and compares the result. Patterns are formatted with InvariantFormatSettings unless a
 * test copies and alters the settings. Expected strings therefore use '.' for decimals and ',' for
 * grouping unless a test says otherwise.
 */
#include "platform/formatting.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/locale.h"
#include "platform/utf16.h"

namespace zv::platform {
namespace {

// Converts to UTF-8 so gtest can compare results and print them as ordinary strings.
std::string U8(const UnicodeString& s) { return Utf16ToUtf8(s); }

TEST(DateTest, EncodeAndDecodeRoundTripAroundTheEpochs) {
  struct Case {
    int y, m, d;
    double serial;
  } const kCases[] = {
      {1899, 12, 30, 0.0},   {1899, 12, 29, -1.0},  {1900, 1, 1, 2.0},
      {1970, 1, 1, 25569.0}, {2000, 2, 29, 36585.0}, {9999, 12, 31, 2958465.0},
      {1, 1, 1, -693593.0},
  };
  for (const auto& c : kCases) {
    // Packs the date into one integer to label a failing case. For example, year 1, month 1, day 1
    // gives 10101.
    SCOPED_TRACE(c.y * 10000 + c.m * 100 + c.d);
    EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.serial);
    int y, m, d;
    // Adding 0.75 away from zero gives the serial a time part. Decoding must still land on the
    // same day, including for negative serials, whose day is taken from the whole part and not
    // rounded down.
    DecodeDate(c.serial + (c.serial < 0 ? -0.75 : 0.75), y, m, d);  // time kept apart from the day
    EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d);
  }
}

TEST(DateTest, ImpossibleDatesAreRefused) {
  TDateTime t;
  EXPECT_FALSE(TryEncodeDate(1900, 2, 29, t));  // not a leap year
  EXPECT_FALSE(TryEncodeDate(2023, 13, 1, t));
  // Year 0 is refused, so the lowest accepted year is 1, whose first day is serial -693593 in the
  // table above.
  EXPECT_FALSE(TryEncodeDate(0, 1, 1, t));
  EXPECT_FALSE(TryEncodeDate(2023, 4, 31, t));
  // EncodeDate throws in the cases where TryEncodeDate only returns false.
  EXPECT_THROW(EncodeDate(2023, 4, 31), std::exception);
  // Hour 24 is refused, so hours run from 0 to 23.
  EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, t));
}

TEST(DateTest, TimeBeforeEighteenNinetyNineIsTheFractionsMagnitude) {
  // -1.25 is 29 Dec 1899 at 06:00.
  int h, n, s, ms, y, m, d;
  // For a negative serial the time comes from the fraction's magnitude. In -1.25 the fraction is
  // 0.25, a quarter day, so the hour is 6, while the day still comes from -1.
  DecodeTime(-1.25, h, n, s, ms);
  DecodeDate(-1.25, y, m, d);
  EXPECT_EQ(h, 6);
  EXPECT_EQ(d, 29);
  DecodeTime(EncodeTime(23, 59, 59, 999), h, n, s, ms);
  // Packing as h*10^7 + n*10^5 + s*1000 + ms turns 23:59:59.999 into 235959999. This checks that
  // no millisecond is lost to rounding at the very end of a day.
  EXPECT_EQ(h * 10000000 + n * 100000 + s * 1000 + ms, 235959999);
  // The expected 7 fixes where DayOfWeek places Saturday in its numbering.
  EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 12)), 7);  // a Saturday
}

TEST(DateTest, NowIsAfterTheDayThisWasWritten) {
  EXPECT_GT(Now(), EncodeDate(2024, 1, 1));
  // Date() must be a whole number: the current day without the time fraction that Now() carries.
  EXPECT_EQ(Date(), std::trunc(Date()));
}

// Each row holds a pattern, a value and the exact text. '0' forces a digit, '#' shows a digit only
// if it is significant, and ',' turns on grouping. E+ and E- give exponent forms, ';' splits the
// positive, negative and zero sections, and quoted text is copied as is. A value that rounds to
// zero takes the zero section, as 0.01 does under '0.0'.
TEST(FormatFloatTest, Patterns) {
  struct Case {
    const char16_t* pattern;
    double value;
    const char* expected;
  } const kCases[] = {
      {u"0.00", 1234.5678, "1234.57"},
      {u"#,##0.00", 1234567.891, "1,234,567.89"},
      {u"#,##0", -1234567.0, "-1,234,567"},
      {u"0.00", 0.125, "0.13"},       // half away from zero on the decimal digits
      {u"0.00", -0.125, "-0.13"},
      {u"0.0", 0.04, "0.0"},          // no "-0.0" either
      {u"0.0", -0.04, "0.0"},
      {u"#.##", 0.5, ".5"},
      {u"#", 0.0, ""},
      {u"000", 7, "007"},
      {u"0.###", 2.5, "2.5"},
      {u"0.00E+00", 12345.0, "1.23E+04"},
      {u"0.00E+00", 9.999, "1.00E+01"},
      {u"0.0E-0", 0.00012, "1.2E-4"},
      {u"0.0;(0.0);zero", -3.14, "(3.1)"},
      {u"0.0;(0.0);zero", 0.0, "zero"},
      {u"0.0;(0.0);zero", 0.01, "zero"},
      {u"\"n=\"0", 42, "n=42"},
      {u"0%", 37, "37%"},
      {u"0", 16777217.0, "16777217"},
      {u"#,##0", 123456789012345.0, "123,456,789,012,345"},
  };
  // A reference to the shared invariant settings. The test that changes separators takes a copy
  // instead.
  const TFormatSettings& fs = InvariantFormatSettings();
  for (const auto& c : kCases) {
    SCOPED_TRACE(U8(c.pattern));
    EXPECT_EQ(U8(FormatFloat(c.pattern, c.value, fs)), c.expected);
  }
}

TEST(FormatFloatTest, SeparatorsComeFromTheSettings) {
  TFormatSettings fs = InvariantFormatSettings();
  // Only the copy changes, so the pattern's grouping ',' prints as '.' and its decimal point
  // prints as ','.
  fs.DecimalSeparator = u',';
  fs.ThousandSeparator = u'.';
  EXPECT_EQ(U8(FormatFloat(u"#,##0.00", 1234.5, fs)), "1.234,50");
  // LCID 0x0407 pairs with de_DE in the locale tests. Its settings bring locale month names, and
  // index 2 holding the third month shows the name arrays are zero-based.
  const TFormatSettings de = FormatSettingsForLcid(0x0407);
  EXPECT_EQ(de.DecimalSeparator, u',');
  EXPECT_EQ(U8(de.LongMonthNames[2]), "März");
}

TEST(FloatToStrTest, GeneralFixedNumberAndExponentForms) {
  const TFormatSettings& fs = InvariantFormatSettings();
  // FloatToStr picks the shortest text that round-trips, so 0.1+0.2 prints as 0.3 rather than its
  // long binary expansion. 1e20 switches to exponent form.
  EXPECT_EQ(U8(FloatToStr(0.1 + 0.2, fs)), "0.3");
  EXPECT_EQ(U8(FloatToStr(1e20, fs)), "1E+20");
  EXPECT_EQ(U8(FloatToStr(-2.5, fs)), "-2.5");
  // The two numbers are precision and digits. ffFixed and ffNumber keep that many digits after the
  // point, and ffNumber also groups thousands. ffExponent takes precision as significant digits (3
  // gives 1.23) and digits as the minimum exponent width (2 gives 03).
  EXPECT_EQ(U8(FloatToStrF(1234.5, ffFixed, 15, 2, fs)), "1234.50");
  EXPECT_EQ(U8(FloatToStrF(1234.5, ffNumber, 15, 1, fs)), "1,234.5");
  EXPECT_EQ(U8(FloatToStrF(1234.5, ffExponent, 3, 2, fs)), "1.23E+03");
}

// One timestamp goes through each pattern. 'mm' right after an hour means minutes, as does 'nn',
// and 'zzz' is milliseconds. am/pm keeps the case as written and makes 'h' a 12-hour clock. Text
// in either quote style is copied.
TEST(FormatDateTimeTest, Patterns) {
  const TFormatSettings& fs = InvariantFormatSettings();
  // Adding the two serials combines them, since a time is only a fraction of a day.
  const TDateTime t = EncodeDate(2026, 3, 7) + EncodeTime(14, 5, 9, 42);
  struct Case {
    const char16_t* pattern;
    const char* expected;
  } const kCases[] = {
      {u"yyyy-mm-dd hh:nn:ss.zzz", "2026-03-07 14:05:09.042"},
      {u"d/m/yy", "7/3/26"},
      {u"dddd d mmmm yyyy", "Saturday 7 March 2026"},
      {u"ddd mmm", "Sat Mar"},
      {u"h:mm am/pm", "2:05 pm"},
      {u"hh:mm AMPM", "02:05 PM"},
      {u"\"at\" hh'h'", "at 14h"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(U8(c.pattern));
    EXPECT_EQ(U8(FormatDateTime(c.pattern, t, fs)), c.expected);
  }
}

TEST(StrToIntTest, DecimalHexAndOverflow) {
  int64_t v = 0;
  // Spaces around the number are accepted, and a leading '$' marks hexadecimal. The full int64
  // range parses, down to INT64_MIN. One past INT64_MAX, trailing letters and empty text all fail.
  EXPECT_TRUE(TryStrToInt(u" -42 ", v));
  EXPECT_EQ(v, -42);
  EXPECT_TRUE(TryStrToInt(u"$FF", v));
  EXPECT_EQ(v, 255);
  EXPECT_TRUE(TryStrToInt(u"-9223372036854775808", v));
  EXPECT_EQ(v, INT64_MIN);
  EXPECT_FALSE(TryStrToInt(u"9223372036854775808", v));
  EXPECT_FALSE(TryStrToInt(u"12a", v));
  EXPECT_FALSE(TryStrToInt(u"", v));
  // StrToIntDef returns its default instead of failing.
  EXPECT_EQ(StrToIntDef(u"x", 7), 7);
  double d = 0;
  EXPECT_TRUE(TryStrToFloat(u"3.25", d, InvariantFormatSettings()));
  EXPECT_EQ(d, 3.25);
  // A second decimal separator makes the whole text invalid.
  EXPECT_FALSE(TryStrToFloat(u"3.2.5", d, InvariantFormatSettings()));
  // Separators go in every three digits from the right, and the sign stays in front.
  EXPECT_EQ(U8(GroupDigits(u"-1234567", u',')), "-1,234,567");
  // Zeros pad the result to the requested width, and the hex digits are upper case.
  EXPECT_EQ(U8(IntToHex(255, 4)), "00FF");
}

}  // namespace
}  // namespace zv::platform
