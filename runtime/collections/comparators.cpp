/*
 * Three-way comparisons for the library's numbers, strings and records, plus sort adapters, record
 * swaps and a divider of a byte total. Numeric comparisons go through Compare3, and float and date
 * comparisons place NaN first. String comparisons either compare code units or hand the text to
 * the platform locale comparison, together with the ignore-case bit of my_default_sort. The sort
 * adapters unwrap holder records and reuse the typed comparisons, so a list sorts the same way
 * through either path.
 */
#include "runtime/collections/comparators.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "platform/code_pages.h"
#include "platform/collation.h"
#include "platform/guarded_sort.h"
#include "platform/locale.h"
#include "runtime/collections/numeric_lists.h"

namespace zv {

// Read on each call of the locale comparisons rather than captured, so a change takes effect on
// the next comparison.
uint32_t my_default_sort = 0;
int32_t global_string_safety_limit = 5000;

namespace {

using detail::Compare3;

// Bit of my_default_sort passed as the ignore-case argument of CompareLocale.
constexpr uint32_t kNormIgnoreCase = 1;

// Ascending with NaN equal to NaN and after every number.
template <class F>
int32_t CompareFloatsNanLast(F a, F b) {
  const bool na = std::isnan(a);
  const bool nb = std::isnan(b);
  // NaN decides first: two NaNs are equal, and a lone NaN answers 1 when it is a and -1 when it is
  // b.
  if (na || nb) return na == nb ? 0 : (na ? 1 : -1);
  return Compare3(a, b);
}

// Descending with NaN equal to NaN and after every number.
int32_t CompareDescendingNanLast(double a, double b) {
  const bool na = std::isnan(a);
  const bool nb = std::isnan(b);
  if (na || nb) return na == nb ? 0 : (na ? 1 : -1);
  // Arguments are swapped for descending order, while NaN still comes last: CompareDates(1.0, 2.0)
  // is 1.
  return Compare3(b, a);
}

// A null pointer becomes an empty view, so null texts compare as empty.
std::u16string_view ViewOf(const char16_t* p) {
  if (p == nullptr) return {};
  return std::u16string_view(p);
}

}  // namespace

int32_t CompareLongints(int32_t a, int32_t b) { return Compare3(a, b); }
int32_t CompareCardinals(uint32_t a, uint32_t b) { return Compare3(a, b); }
int32_t CompareInt64s(int64_t a, int64_t b) { return Compare3(a, b); }
int32_t Compare16BitWords(uint16_t a, uint16_t b) { return Compare3(a, b); }
int32_t CompareChars(char16_t a, char16_t b) { return Compare3(a, b); }
int32_t CompareBytes(uint8_t a, uint8_t b) { return Compare3(a, b); }
int32_t CompareSingles(float a, float b) { return CompareFloatsNanLast(a, b); }
int32_t CompareDates(double a, double b) { return CompareDescendingNanLast(a, b); }
int32_t CompareJulianDates(double a, double b) { return CompareDescendingNanLast(a, b); }

int32_t Compare2Strings(const UnicodeString& a, const UnicodeString& b) {
  return platform::CompareOrdinal(a, b);
}

int32_t CrudeStringComparison(const UnicodeString& a, const UnicodeString& b) {
  const char16_t* p = a.c_str();
  const char16_t* q = b.c_str();
  // Stops at the first NUL of a or the first differing unit; a shorter b ends in a NUL that
  // differs, so "ab" against "a" answers 'b' - 0 = 98.
  while (*p != 0 && *p == *q) {
    ++p;
    ++q;
  }
  return static_cast<int32_t>(*p) - static_cast<int32_t>(*q);
}

int32_t ComparePWidechar(uint32_t locale, const char16_t* a, const char16_t* b) {
  return platform::CompareLocale(ViewOf(a), ViewOf(b), locale,
                                 (my_default_sort & kNormIgnoreCase) != 0);
}

int32_t ComparePAnsichar(uint32_t locale, const char* a, const char* b) {
  // Both texts are widened through the ANSI code page of the resolved locale, so the comparison
  // itself runs on UTF-16 like ComparePWidechar.
  const uint32_t cp = platform::DefaultAnsiCodePage(platform::ResolveLcid(locale));
  const UnicodeString wa = platform::AnsiToUnicode(a == nullptr ? "" : a, cp);
  const UnicodeString wb = platform::AnsiToUnicode(b == nullptr ? "" : b, cp);
  return platform::CompareLocale(wa, wb, locale, (my_default_sort & kNormIgnoreCase) != 0);
}

// Uses c_str, so each string is compared only up to its first NUL.
int32_t LCIDStringComparison(const UnicodeString& a, const UnicodeString& b, uint32_t locale) {
  return ComparePWidechar(locale, a.c_str(), b.c_str());
}

int32_t Compare2CardinalsCard1(const Tdouble_cardinal_rec& a, const Tdouble_cardinal_rec& b) {
  return Compare3(a.card1, b.card1);
}
int32_t Compare2CardinalsCard2(const Tdouble_cardinal_rec& a, const Tdouble_cardinal_rec& b) {
  return Compare3(a.card2, b.card2);
}
int32_t CompareIntAnd3CardinalsCard1(const TIntegerAnd3CardinalsRec& a,
                                     const TIntegerAnd3CardinalsRec& b) {
  return Compare3(a.value.card1, b.value.card1);
}
int32_t CompareIntAnd3CardinalsCard2(const TIntegerAnd3CardinalsRec& a,
                                     const TIntegerAnd3CardinalsRec& b) {
  return Compare3(a.value.card2, b.value.card2);
}
int32_t CompareIntAnd3CardinalsCard3(const TIntegerAnd3CardinalsRec& a,
                                     const TIntegerAnd3CardinalsRec& b) {
  return Compare3(a.value.card3, b.value.card3);
}
int32_t CompareIntAnd3CardinalsFreq(const TIntegerAnd3CardinalsRec& a,
                                    const TIntegerAnd3CardinalsRec& b) {
  // A freq of -1 becomes 4294967295 here, so it sorts after a freq of 7.
  return Compare3(static_cast<uint32_t>(a.freq), static_cast<uint32_t>(b.freq));
}
int32_t CompareIntAnd2CardinalsCard1(const TIntegerAnd2CardinalsRec& a,
                                     const TIntegerAnd2CardinalsRec& b) {
  return Compare3(a.value.card1, b.value.card1);
}
int32_t CompareIntAnd2CardinalsCard2(const TIntegerAnd2CardinalsRec& a,
                                     const TIntegerAnd2CardinalsRec& b) {
  return Compare3(a.value.card2, b.value.card2);
}
int32_t CompareIntAnd2CardinalsFreq(const TIntegerAnd2CardinalsRec& a,
                                    const TIntegerAnd2CardinalsRec& b) {
  return Compare3(a.freq, b.freq);
}

int32_t SortLongints(void* item1, void* item2) {
  // item1 and item2 must point at holders of the named type; the cast is not checked.
  return CompareLongints(static_cast<TLongIntHolder*>(item1)->data,
                         static_cast<TLongIntHolder*>(item2)->data);
}
int32_t SortCardinals(void* item1, void* item2) {
  return CompareCardinals(static_cast<TCardinalHolder*>(item1)->data,
                          static_cast<TCardinalHolder*>(item2)->data);
}
int32_t SortInt64s(void* item1, void* item2) {
  return CompareInt64s(static_cast<TInt64Holder*>(item1)->data,
                       static_cast<TInt64Holder*>(item2)->data);
}
int32_t SortSingles(void* item1, void* item2) {
  return CompareSingles(static_cast<TIntegerAndSingleHolder*>(item1)->data.s,
                        static_cast<TIntegerAndSingleHolder*>(item2)->data.s);
}
int32_t SortIntegerAnd3CardinalsFreq(void* item1, void* item2) {
  return CompareIntAnd3CardinalsFreq(static_cast<TIntegerAnd3CardinalsHolder*>(item1)->data,
                                     static_cast<TIntegerAnd3CardinalsHolder*>(item2)->data);
}

// The exchange helpers swap whole records, every field together.
void ExchangeTwoDoubleCardinalRecs(Tdouble_cardinal_rec& a, Tdouble_cardinal_rec& b) {
  std::swap(a, b);
}
void ExchangeTwoDoubleLongintRecs(T2_longint_rec& a, T2_longint_rec& b) { std::swap(a, b); }
void ExchangeTwoSmallAndLongRecs(TSmall_and_long_rec& a, TSmall_and_long_rec& b) {
  std::swap(a, b);
}
void ExchangeTwoPointerAnd2CardinalsRecs(TPointerAnd2CardinalsRec& a,
                                         TPointerAnd2CardinalsRec& b) {
  std::swap(a, b);
}
void ExchangeTwoIndexAndPointerRecs(TIndexAndPointerRec& a, TIndexAndPointerRec& b) {
  std::swap(a, b);
}

void ComputedByteDivisions(int32_t n, std::vector<int64_t>& arr, int64_t total) {
  if (n <= 0) return;
  arr.assign(static_cast<size_t>(n), 0);
  // n 3 and total 10 give a float step near 3.3333333 and arr {3, 7, 10}; the last boundary lands
  // on total only because rounding absorbs the float error.
  const float step = static_cast<float>(static_cast<double>(total) / n);
  // Halves go to the even neighbour: n 2 and total 5 give step 2.5 and arr {2, 5}.
  for (int32_t i = 0; i < n; ++i) {
    // nearbyint rounds half to even in the default rounding mode.
    arr[static_cast<size_t>(i)] =
        static_cast<int64_t>(std::nearbyint(static_cast<double>(i + 1) * static_cast<double>(step)));
  }
}

}  // namespace zv
