/*
 * Checks the human-readable number helpers by pairing each call with the exact UTF-16 text it must
 * return. These cover large-number abbreviations, fixed decimals, p-values, ordinal format
 * strings, byte sizes, zero padding and characters built from codes. A second group writes integer
 * lists as abbreviated ranges and reads such text back into strings, integer vectors, single
 * entries and boolean flags, including how malformed or overflowing pieces are skipped. Later
 * tests cover spotting numbers inside text, reading an integer between square brackets and the
 * exception raised when it cannot, and round trips through comma-separated decimal or hexadecimal
 * character codes.
 */
#include "runtime/text/human_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/exception.h"
#include "platform/utf16.h"

namespace zv {
namespace {

// Holds a result that is already computed when the table is built, next to the text it must equal,
// so every call in the table runs before the first comparison.
struct Written {
  UnicodeString got;
  const char16_t* expected;
};

// The table pins edge cases: 1000 still prints in full with grouping, while 1001 switches to one
// decimal and a suffix. WithLeftZeros counts the sign as a character, so width 4 and -5 gives two
// zeros before "-5", and a width that is too small or negative adds nothing. ValueToByteStr stays
// in Kb at exactly 8388608 and moves to Mb one byte above it, and a code of 70000 lies beyond 16
// bits and becomes '?'.
TEST(HumanNumbers, WrittenForms) {
  const Written cases[] = {
      {EasiestNRepresentationOfLargeNumber(1000), u"1,000"},
      {EasiestNRepresentationOfLargeNumber(1001), u"1.0K"},
      {EasiestNRepresentationOfLargeNumber(2500000), u"2.5M"},
      {EasiestNRepresentationOfLargeNumber(3.2e9f), u"3.2G"},
      {EasiestNRepresentationOfLargeNumber(5e15f), u"5.0Yikes"},
      {EasiestNRepresentationOfLargeNumber(-12345), u"-12,345"},
      {EasiestNRepresentationOfLargeNumber(std::numeric_limits<float>::infinity()), u"INF"},
      {FormattedWithDecimals(1234.567f, 2, true, true), u"1,234.57%"},
      {FormattedWithDecimals(1234.567f, 0, false, false), u"1235"},
      {FormattedWithDecimals(0.5f, 1, false, false), u"0.5"},
      {PValueStr(0.0500001L), u"0.05"},
      {PValueStr(0.0012L), u"0.0012"},
      {PValueStr(0.05L), u"0.05"},
      {PValueStr(0.00100000001L), u"0.001"},
      {PValueStr(1.0L), u"1."},
      {PValueStr(1e300L), u"1.E+300"},  // the exponent keeps its zeros
      {PValueStr(1e20L), u"1.E+20"},
      {OrdinalFormatOf(2), u"%dnd"},
      {OrdinalFormatOf(13), u"%drd"},
      {OrdinalFormatOf(21), u"%dst"},
      {OrdinalFormatOf(11), u"%dst"},
      {OrdinalFormatOf(4), u"%dth"},
      {OrdinalFormatOf(-1), u"%dth"},
      {ValueToByteStr(8388608), u"8192Kb"},
      {ValueToByteStr(8388609), u"8Mb"},
      {ValueToByteStr(5000000), u"4882Kb"},
      {ValueToByteStr(1000), u"1000bytes"},
      {ValueToByteStr(1048576), u"1048576bytes"},
      {ValueToByteStr(8589934593LL), u"8Gb"},
      {WithLeftZeros(3, 7), u"007"},
      {WithLeftZeros(2, 123), u"123"},
      {WithLeftZeros(4, -5), u"00-5"},
      {WithLeftZeros(-2, 5), u"5"},
      {WideStringFromCardinal(65), u"A"},
      {WideStringFromCardinal(70000), u"?"},
  };
  // Both sides are converted to UTF-8 so that a failure prints them as ordinary strings.
  for (const Written& c : cases) EXPECT_EQ(Utf16ToUtf8(c.got), Utf16ToUtf8(c.expected));
}

// The second argument of the list writer is added to each element before writing, so {0,1,2} with
// 1 becomes "1-3", and INT32_MAX plus 1 is expected as 2147483648 rather than a wrapped negative
// value.
TEST(HumanNumbers, AbbreviatedListsBothWays) {
  const struct {
    std::vector<int32_t> numbers;
    const char16_t* expected;
  } writes[] = {
      {{1, 2, 3, 5}, u"1-3,5"}, {{1, 2, 5}, u"1,2,5"}, {{1, 3, 4, 5}, u"1,3-5"}, {{7}, u"7"},
      {{4, 5}, u"4,5"},         {{5, 4}, u"5,4"},      {{3, 3}, u"3,3"},        {{}, u""},
      {{1, 2, 3, 4, 6, 7}, u"1-4,6,7"},
  };
  // Only three or more consecutive ascending values collapse into a range. A pair such as 4,5 is
  // written out, descending or repeated values never join, and 1,2,3,4,6,7 gives "1-4" followed by
  // the pair 6,7.
  for (const auto& c : writes) EXPECT_EQ(HumanAbbreviatedNumberListString(c.numbers, 0), c.expected);
  EXPECT_EQ(HumanAbbreviatedNumberListString(std::vector<int32_t>{0, 1, 2}, 1), u"1-3");
  EXPECT_EQ(HumanAbbreviatedNumberListString(std::vector<int32_t>{INT32_MAX}, 1), u"2147483648");

  // Items that are not integers are passed over, and a range still closes at the last integer.
  platform::TStringList items;
  // 99999999999 does not fit in 32 bits and is passed over as well, which leaves 1, 2 and 3.
  for (const char16_t* s : {u"1", u"2", u"x", u"3", u"12a", u"99999999999"}) items.Add(s);
  EXPECT_EQ(HumanAbbreviatedNumberListString(items), u"1-3");

  // When reading, a descending range such as 5-3 yields nothing, and spaces and semicolons are
  // tolerated. An open end as in "4-" is dropped while later items still count, and a range of two
  // billion entries gives an empty result.
  const struct {
    const char16_t* text;
    const char16_t* expanded;
  } reads[] = {
      {u"1-3,10", u"1,2,3,10"}, {u"5-3", u""},        {u"", u""},     {u"1 - 3 ; x", u"1,2,3"},
      {u"7,", u"7"},            {u"2-2", u"2"},       {u"4-", u""}, {u"4-,5", u"5"},   {u"1-2000000000", u""},
      {u"99999999999,5", u"5"}, {u"1-3,-5", u"1,2,3,1,2,3,4,5"},  // "-5" takes the last low end
  };
  for (const auto& c : reads) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    EXPECT_EQ(HumanAbbreviatedNumberListStringExpanded(c.text), c.expanded);
  }
  // Reading subtracts the offset that writing adds. With no earlier range, "-2" starts at 0 and
  // gives 0,1,2, then 5 follows, each minus 1, giving -1,0,1,4. The vector starts non-empty to
  // show that the call replaces its contents.
  std::vector<int32_t> ints{42};
  HumanAbbreviatedNumberListStringAsIntegers(u"-2,5", 1, ints);
  EXPECT_EQ(ints, (std::vector<int32_t>{-1, 0, 1, 4}));
  HumanAbbreviatedNumberListStringAsIntegers(u"", 0, ints);
  EXPECT_TRUE(ints.empty());

  // The expectations fit a one-based position clamped to the ends of the expansion 2,3,4,9:
  // position 3 gives 4, 9 lies past the end and gives the last entry, and 0 gives the first.
  EXPECT_EQ(ANumberInHumanString(u"2-4,9", 3), u"4");
  EXPECT_EQ(ANumberInHumanString(u"2-4,9", 9), u"9");
  EXPECT_EQ(ANumberInHumanString(u"2-4,9", 0), u"2");
  EXPECT_EQ(ANumberInHumanString(u"", 1), u"");
}

TEST(HumanNumbers, RangeOfBoolean) {
  const struct {
    const char16_t* text;
    bool zero_based;
    std::vector<bool> expected;
  } cases[] = {
      {u"2,4-5", false, {false, true, false, true, true}},
      {u"-2", false, {true, true, false, false, false}},
      {u"2,4-5", true, {false, false, true, false, true}},
      {u"0, 9", false, {true, false, false, false, true}},  // clamped to the first and last
      {u"3-", false, {false, false, false, false, false}},
      {u"-", false, {false, false, false, false, false}},
      {u"4-2,x", false, {false, false, false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    // Every flag starts true, so the expectations show that each call first clears the whole
    // vector and then sets only the listed positions. One-based positions shift down by one,
    // out-of-range values clamp to the first or last flag, a range without a start begins at the
    // first flag, and ranges without an end or reversed set nothing.
    std::vector<bool> flags(5, true);
    ConvertStringToRangeOfBoolean(c.text, c.zero_based, flags);
    EXPECT_EQ(flags, c.expected);
  }
  std::vector<bool> none;
  // An empty vector has no first or last flag to clamp to, so it stays empty.
  ConvertStringToRangeOfBoolean(u"1-3", false, none);
  EXPECT_TRUE(none.empty());
}

TEST(HumanNumbers, ReadingNumbersInText) {
  // IsANumber accepts empty text, a sign, grouping commas, a decimal point, a percent sign and
  // non-ASCII decimal digits. It rejects letters and inner spaces.
  EXPECT_TRUE(IsANumber(u"1,234.5%"));
  EXPECT_FALSE(IsANumber(u"12a"));
  EXPECT_TRUE(IsANumber(u""));
  EXPECT_TRUE(IsANumber(u"-17"));
  EXPECT_TRUE(IsANumber(u"\u0663\u0664"));  // Arabic-Indic digits
  EXPECT_FALSE(IsANumber(u"1 2"));
  EXPECT_EQ(DigitsOnlyOf(u"12a"), u"12");
  // DigitsOnlyOf keeps a minus only when it leads the text.
  EXPECT_EQ(DigitsOnlyOf(u"-12"), u"-12");
  EXPECT_EQ(DigitsOnlyOf(u"a1-2"), u"12");
  // The second argument is a one-based start. From 4 in "ab3c4", the next digit is at 5, and a
  // negative start searches from the beginning. A start past the end, or text with no digit, gives
  // -1.
  EXPECT_EQ(PositionOfNumberInString(u"ab3c4", 1), 3);
  EXPECT_EQ(PositionOfNumberInString(u"ab3c4", 4), 5);
  EXPECT_EQ(PositionOfNumberInString(u"ab3c4", -7), 3);
  EXPECT_EQ(PositionOfNumberInString(u"abc", 1), -1);
  EXPECT_EQ(PositionOfNumberInString(u"abc3", 99), -1);
  // Text without '[' gives 0, and digits that do not parse, or a value beyond 32 bits, throw an
  // Exception.
  EXPECT_EQ(IntegerInsideSquareBrackets(u"no brackets"), 0);
  EXPECT_EQ(IntegerInsideSquareBrackets(u"item [12] here"), 12);
  EXPECT_EQ(IntegerInsideSquareBrackets(u"x[345"), 34);  // the last character is never read
  try {
    IntegerInsideSquareBrackets(u"[x]");
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "'' is not a valid integer value");
  }
  EXPECT_THROW(IntegerInsideSquareBrackets(u"[99999999999]"), Exception);
  // Only the first '=' splits, so later ones stay in the value, and text without '=' gives an
  // empty value.
  EXPECT_EQ(ValueString(u"key=a=b"), u"a=b");
  EXPECT_EQ(ValueString(u"key"), u"");
}

TEST(HumanNumbers, CharacterCodesRoundTrip) {
  // Each UTF-16 code unit becomes a number followed by a comma, in decimal or in uppercase hex
  // without padding.
  EXPECT_EQ(PwdToNumStr(u"Ab"), u"65,98,");
  EXPECT_EQ(ToHexNumStr(u"Ab"), u"41,62,");
  EXPECT_EQ(ToHexNumStr(u"\u20AC"), u"20AC,");
  // The readers take only items that end with a comma, so the trailing "99" and "4" are dropped.
  // Items that do not parse, or that fall outside the 16-bit range such as 70000 and -1, are
  // skipped.
  EXPECT_EQ(FromNumStr(u"65,x,98,70000,-1,99"), u"Ab");
  EXPECT_EQ(FromHexNumStr(u"41,6g,62,4"), u"Ab");
  // The round trips include an empty string, a surrogate pair, a comma and a line break, which
  // survive because each code unit travels as its own number.
  for (const char16_t* text : {u"", u"secret", u"\u00E9t\u00E9 \u20AC\U0001F600", u"a,b\r\n"}) {
    SCOPED_TRACE(Utf16ToUtf8(text));
    EXPECT_EQ(FromNumStr(PwdToNumStr(text)), text);
  }
  EXPECT_EQ(FromHexNumStr(ToHexNumStr(u"plain \u00FF")), u"plain \u00FF");
}

}  // namespace
}  // namespace zv
