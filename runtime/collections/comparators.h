#pragma once
// The small comparison functions that every sort and search of the library uses, the sort
// adapters for the record lists, the record exchange helpers and ComputedByteDivisions.
// Comparisons answer -1, 0 or 1 (CrudeStringComparison: any sign) and never subtract, so
// they hold at the extremes of every type. Directions are fixed per function; note that the
// date comparisons sort descending.

#include <cstdint>
#include <vector>

#include "platform/export.h"
#include "platform/types.h"

namespace zv {

// Flags handed to the locale comparison of ComparePWidechar and ComparePAnsichar; 1
// (ignore case) compares without case. Initially 0: case-sensitive.
ZV_EXPORT extern uint32_t my_default_sort;
// The longest string ReadAString accepts by default; initially 5000.
ZV_EXPORT extern int32_t global_string_safety_limit;

struct Tdouble_cardinal_rec {
  uint32_t card1;
  uint32_t card2;
};
static_assert(sizeof(Tdouble_cardinal_rec) == 8);

struct Ttriple_cardinal_rec {
  uint32_t card1;
  uint32_t card2;
  uint32_t card3;
};

struct TIntegerAnd3CardinalsRec {
  int32_t freq;
  Ttriple_cardinal_rec value;
};
static_assert(sizeof(TIntegerAnd3CardinalsRec) == 16);

struct TIntegerAnd2CardinalsRec {
  int32_t freq;
  Tdouble_cardinal_rec value;
};

struct T2_longint_rec {
  int32_t long0;
  int32_t long1;
};

// "long" is a keyword here, so the second field carries an underscore.
struct TSmall_and_long_rec {
  int16_t small;
  int32_t long_;
};

struct TPointerAnd2CardinalsRec {
  void* p;
  uint32_t Item1;
  uint32_t Item2;
};

struct TIndexAndPointerRec {
  int32_t index;
  void* p;
};

ZV_EXPORT int32_t CompareLongints(int32_t a, int32_t b);
ZV_EXPORT int32_t CompareCardinals(uint32_t a, uint32_t b);
ZV_EXPORT int32_t CompareInt64s(int64_t a, int64_t b);
ZV_EXPORT int32_t Compare16BitWords(uint16_t a, uint16_t b);
ZV_EXPORT int32_t CompareChars(char16_t a, char16_t b);
ZV_EXPORT int32_t CompareBytes(uint8_t a, uint8_t b);
// Ascending; 0 only for equal values. NaN equals NaN and comes after every number.
ZV_EXPORT int32_t CompareSingles(float a, float b);
// Descending: CompareDates(earlier, later) is 1. NaN equals NaN and comes after every date.
ZV_EXPORT int32_t CompareDates(double a, double b);
ZV_EXPORT int32_t CompareJulianDates(double a, double b);
// Ordinal UTF-16 order.
ZV_EXPORT int32_t Compare2Strings(const UnicodeString& a, const UnicodeString& b);
// Ordinal comparison up to the first NUL of each text; answers the difference of the first
// differing code units (0 when equal).
ZV_EXPORT int32_t CrudeStringComparison(const UnicodeString& a, const UnicodeString& b);
// Locale order of two NUL-terminated texts (null counts as empty) with the flags of
// my_default_sort.
ZV_EXPORT int32_t ComparePWidechar(uint32_t locale, const char16_t* a, const char16_t* b);
// The same for 8-bit texts in the locale's ANSI code page.
ZV_EXPORT int32_t ComparePAnsichar(uint32_t locale, const char* a, const char* b);
ZV_EXPORT int32_t LCIDStringComparison(const UnicodeString& a, const UnicodeString& b,
                                       uint32_t locale);

ZV_EXPORT int32_t Compare2CardinalsCard1(const Tdouble_cardinal_rec& a, const Tdouble_cardinal_rec& b);
ZV_EXPORT int32_t Compare2CardinalsCard2(const Tdouble_cardinal_rec& a, const Tdouble_cardinal_rec& b);
ZV_EXPORT int32_t CompareIntAnd3CardinalsCard1(const TIntegerAnd3CardinalsRec& a,
                                               const TIntegerAnd3CardinalsRec& b);
ZV_EXPORT int32_t CompareIntAnd3CardinalsCard2(const TIntegerAnd3CardinalsRec& a,
                                               const TIntegerAnd3CardinalsRec& b);
ZV_EXPORT int32_t CompareIntAnd3CardinalsCard3(const TIntegerAnd3CardinalsRec& a,
                                               const TIntegerAnd3CardinalsRec& b);
// By freq read as unsigned: a negative freq comes after every positive one.
ZV_EXPORT int32_t CompareIntAnd3CardinalsFreq(const TIntegerAnd3CardinalsRec& a,
                                              const TIntegerAnd3CardinalsRec& b);
ZV_EXPORT int32_t CompareIntAnd2CardinalsCard1(const TIntegerAnd2CardinalsRec& a,
                                               const TIntegerAnd2CardinalsRec& b);
ZV_EXPORT int32_t CompareIntAnd2CardinalsCard2(const TIntegerAnd2CardinalsRec& a,
                                               const TIntegerAnd2CardinalsRec& b);
// By freq, signed.
ZV_EXPORT int32_t CompareIntAnd2CardinalsFreq(const TIntegerAnd2CardinalsRec& a,
                                              const TIntegerAnd2CardinalsRec& b);

// Sort adapters for TUsefulBaseListSorts::Sort: each receives two holders of the record
// lists (TLongIntHolder, TCardinalHolder, TInt64Holder, TIntegerAndSingleHolder,
// TIntegerAnd3CardinalsHolder) and sorts ascending.
ZV_EXPORT int32_t SortLongints(void* item1, void* item2);
ZV_EXPORT int32_t SortCardinals(void* item1, void* item2);
ZV_EXPORT int32_t SortInt64s(void* item1, void* item2);
ZV_EXPORT int32_t SortSingles(void* item1, void* item2);
ZV_EXPORT int32_t SortIntegerAnd3CardinalsFreq(void* item1, void* item2);

ZV_EXPORT void ExchangeTwoDoubleCardinalRecs(Tdouble_cardinal_rec& a, Tdouble_cardinal_rec& b);
ZV_EXPORT void ExchangeTwoDoubleLongintRecs(T2_longint_rec& a, T2_longint_rec& b);
ZV_EXPORT void ExchangeTwoSmallAndLongRecs(TSmall_and_long_rec& a, TSmall_and_long_rec& b);
ZV_EXPORT void ExchangeTwoPointerAnd2CardinalsRecs(TPointerAnd2CardinalsRec& a,
                                                   TPointerAnd2CardinalsRec& b);
ZV_EXPORT void ExchangeTwoIndexAndPointerRecs(TIndexAndPointerRec& a, TIndexAndPointerRec& b);

// Sizes arr to n and sets arr[i] = round-half-even((i + 1) * q), q = total / n held as a
// 32-bit float, so the boundaries of large totals are approximate. n <= 0 leaves arr alone.
ZV_EXPORT void ComputedByteDivisions(int32_t n, std::vector<int64_t>& arr, int64_t total);

}  // namespace zv
