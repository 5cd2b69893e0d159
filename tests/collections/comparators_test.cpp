/*
 * Checks the comparison helpers at the edges of their ranges and the field comparators of the
 * record types. It also covers the string comparisons, including the locale ones that read the
 * global my_default_sort, the record swap helpers, and ComputedByteDivisions. The cases expect NaN
 * to sort after every number and equal itself, and the date comparators to answer the reverse of
 * numeric order.
 */
#include "runtime/collections/comparators.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace zv {
namespace {

constexpr float kNanF = std::numeric_limits<float>::quiet_NaN();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// Opposite extremes whose difference would overflow 32 bits must still give the right sign, and
// each answer is -1, 0 or 1.
TEST(Comparators, ExtremesNeverOverflow) {
  struct Case {
    const char* name;
    int32_t got;
    int32_t want;
  } cases[] = {
      {"longints min/max", CompareLongints(INT32_MIN, INT32_MAX), -1},
      {"longints max/min", CompareLongints(INT32_MAX, INT32_MIN), 1},
      {"longints equal", CompareLongints(-4, -4), 0},
      {"cardinals 0/max", CompareCardinals(0, UINT32_MAX), -1},
      {"cardinals max/1", CompareCardinals(UINT32_MAX, 1), 1},
      {"int64 min/max", CompareInt64s(INT64_MIN, INT64_MAX), -1},
      {"words", Compare16BitWords(0xFFFF, 0), 1},
      {"chars", CompareChars(u'a', u'\uFFFF'), -1},
      {"bytes", CompareBytes(0xFF, 0xFE), 1},
      {"singles 1/2", CompareSingles(1.0f, 2.0f), -1},
      {"singles -0/+0", CompareSingles(-0.0f, 0.0f), 0},
      {"singles nan/nan", CompareSingles(kNanF, kNanF), 0},
      {"singles nan after inf", CompareSingles(kNanF, INFINITY), 1},
      {"singles number before nan", CompareSingles(-1e30f, kNanF), -1},
      {"dates earlier/later", CompareDates(40000.0, 45000.5), 1},
      {"dates later/earlier", CompareDates(45000.5, 40000.0), -1},
      {"dates nan last", CompareDates(kNan, 1.0), 1},
      {"dates nan/nan", CompareDates(kNan, kNan), 0},
      {"julian earlier/later", CompareJulianDates(2451545.0, 2451546.0), 1},
      {"julian number before nan", CompareJulianDates(0.0, kNan), -1},
  };
  // The case name is printed with any mismatch, since all results were computed up front.
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(Comparators, RecordFieldsAndTheUnsignedFrequency) {
  TIntegerAnd3CardinalsRec neg{-1, {1, 2, 3}};
  TIntegerAnd3CardinalsRec pos{5, {3, 2, 0xFFFFFFFF}};
  // The frequency is compared as unsigned, so -1 comes after every positive one.
  EXPECT_EQ(CompareIntAnd3CardinalsFreq(neg, pos), 1);
  EXPECT_EQ(CompareIntAnd3CardinalsCard1(neg, pos), -1);
  EXPECT_EQ(CompareIntAnd3CardinalsCard2(neg, pos), 0);
  EXPECT_EQ(CompareIntAnd3CardinalsCard3(neg, pos), -1);

  TIntegerAnd2CardinalsRec a{-1, {0xFFFFFFFF, 0}};
  TIntegerAnd2CardinalsRec b{5, {1, 0}};
  EXPECT_EQ(CompareIntAnd2CardinalsFreq(a, b), -1);  // signed here
  // The cardinal fields compare unsigned: 0xFFFFFFFF is above 1.
  EXPECT_EQ(CompareIntAnd2CardinalsCard1(a, b), 1);
  EXPECT_EQ(CompareIntAnd2CardinalsCard2(a, b), 0);
  EXPECT_EQ(Compare2CardinalsCard1({0xFFFFFFFF, 0}, {0, 1}), 1);
  // Card2 looks only at the second field: 0 is below 1.
  EXPECT_EQ(Compare2CardinalsCard2({0xFFFFFFFF, 0}, {0, 1}), -1);
}

TEST(Comparators, StringComparisons) {
  EXPECT_EQ(Compare2Strings(u"abc", u"abd"), -1);
  EXPECT_EQ(Compare2Strings(u"ab", u"a"), 1);
  EXPECT_EQ(Compare2Strings(u"", u""), 0);
  // Compared by code unit, so U+FFFF comes after 'a'.
  EXPECT_EQ(Compare2Strings(u"\uFFFF", u"a"), 1);
  // The crude comparison answers the difference of the first differing units and stops at
  // the first NUL.
  EXPECT_EQ(CrudeStringComparison(u"ace", u"abe"), 1);
  // 'a' minus 'c' gives -2.
  EXPECT_EQ(CrudeStringComparison(u"a", u"c"), -2);
  EXPECT_EQ(CrudeStringComparison(u"ab", u"a"), 'b');
  // The units after the embedded NUL differ but are never reached, so the answer is 0.
  EXPECT_EQ(CrudeStringComparison(UnicodeString(u"x\0y", 3), UnicodeString(u"x\0z", 3)), 0);
}

TEST(Comparators, LocaleComparisonFollowsTheDefaultSortFlags) {
  // my_default_sort is global, so it is saved here and restored at the end; 0 makes case count and
  // 1 ignores it, for wide and ANSI strings alike.
  const uint32_t saved = my_default_sort;
  my_default_sort = 0;
  EXPECT_NE(ComparePWidechar(0x0409, u"apple", u"Apple"), 0);
  EXPECT_EQ(ComparePWidechar(0x0409, u"apple", u"banana"), -1);
  // A null pointer compares equal to an empty string.
  EXPECT_EQ(ComparePWidechar(0x0409, nullptr, u""), 0);
  EXPECT_NE(ComparePAnsichar(0x0409, "apple", "Apple"), 0);
  EXPECT_EQ(LCIDStringComparison(u"b", u"a", 0x0409), 1);
  my_default_sort = 1;
  EXPECT_EQ(ComparePWidechar(0x0409, u"apple", u"APPLE"), 0);
  EXPECT_EQ(ComparePAnsichar(0x0409, "caf\xe9", "CAF\xc9"), 0);
  // With case ignored, Zebra comes after apple.
  EXPECT_EQ(LCIDStringComparison(u"Zebra", u"apple", 0x0409), 1);
  my_default_sort = saved;
}

TEST(Comparators, ExchangesSwapWholeRecords) {
  // Each exchange must swap every field of the two records, not just the first.
  Tdouble_cardinal_rec a{1, 2}, b{3, 4};
  ExchangeTwoDoubleCardinalRecs(a, b);
  EXPECT_EQ(a.card1, 3u);
  EXPECT_EQ(b.card2, 2u);
  TSmall_and_long_rec s{1, -7}, t{-2, 8};
  ExchangeTwoSmallAndLongRecs(s, t);
  EXPECT_EQ(s.small, -2);
  EXPECT_EQ(t.long_, -7);
  int x = 0;
  TIndexAndPointerRec p{1, &x}, q{2, nullptr};
  ExchangeTwoIndexAndPointerRecs(p, q);
  EXPECT_EQ(p.p, nullptr);
  EXPECT_EQ(q.index, 1);
}

TEST(ComputedByteDivisions, Boundaries) {
  std::vector<int64_t> arr;
  // Fills arr with n cumulative boundaries of total / n each, rounded, ending at the total or next
  // to it.
  ComputedByteDivisions(4, arr, 1000);
  EXPECT_EQ(arr, (std::vector<int64_t>{250, 500, 750, 1000}));
  // The quotient is held as a 32-bit float: 100000007 / 3 becomes 33333336.
  ComputedByteDivisions(3, arr, 100000007);
  EXPECT_EQ(arr, (std::vector<int64_t>{33333336, 66666672, 100000008}));
  // Halves round to even.
  ComputedByteDivisions(4, arr, 10);
  // 2.5 rounds to 2 and 7.5 to 8.
  EXPECT_EQ(arr, (std::vector<int64_t>{2, 5, 8, 10}));
  // A zero or negative count leaves arr as it was, still the four values above.
  ComputedByteDivisions(0, arr, 10);
  ComputedByteDivisions(-1, arr, 10);
  EXPECT_EQ(arr.size(), 4u);
}

}  // namespace
}  // namespace zv
