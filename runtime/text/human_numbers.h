#pragma once
// Numbers written for people and read back: short forms of large counts ("12.3K"), decimals,
// p-values, byte sizes, ordinal suffixes, abbreviated number lists ("1-3,5") both ways, and a
// plain reversible spelling of a text as character codes. String positions count from 1.
// Returned strings and lists belong to the caller. Nothing here raises except
// IntegerInsideSquareBrackets, as documented. "Reads as an integer" always means the whole
// text (spaces around allowed) is a 32-bit integer, never a prefix of it.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/export.h"
#include "platform/string_list.h"
#include "platform/types.h"

namespace zv {

// The most a number list expands into: a range with more numbers than this is refused.
inline constexpr int64_t kLongestNumberRange = 1000000;

// ---- Writing numbers ----------------------------------------------------------------------

// x divided by 1000 while it is above 1000, then with thousands separators and the unit of the
// divisions: 1000 gives "1,000", 1001 "1.0K", 2500000 "2.5M"; G, then "Yikes". Infinity and
// NaN are written as such ("INF", "NAN").
ZV_EXPORT UnicodeString EasiestNRepresentationOfLargeNumber(float x);
// x with `decimals` decimals (thousands separators when asked) in the user's default format
// settings, and "%" when percent: (1234.567, 2, true, true) gives "1,234.57%".
ZV_EXPORT UnicodeString FormattedWithDecimals(float x, int32_t decimals, bool thousands, bool percent);
// A p-value for a table of significance: values within a ten-thousandth of 0.05 or of a power
// of ten from 0.1 to 1e-10 are taken as that value; 16 decimals with trailing zeros of the
// fraction removed ("0.05", "0.0012", "1."); an exponent is never cut.
ZV_EXPORT UnicodeString PValueStr(long double p);
// "%dst", "%dnd", "%drd" or "%dth" by n mod 10 (so 11 gives "%dst", -1 "%dth").
ZV_EXPORT UnicodeString OrdinalFormatOf(int32_t n);
// Whole Gb above 8 GiB, whole Mb above 8 MiB, bytes up to 1 MiB, whole Kb otherwise; the unit
// follows the number directly: 5000000 gives "4882Kb".
ZV_EXPORT UnicodeString ValueToByteStr(int64_t size);
// n padded on the left with "0" to width characters; the sign counts as a character and is
// padded over like a digit ((4, -5) gives "00-5").
ZV_EXPORT UnicodeString WithLeftZeros(int32_t width, int32_t n);
// The character n, or "?" from 65536 on.
ZV_EXPORT char16_t WideCharFromCardinal(uint32_t n);
ZV_EXPORT UnicodeString WideStringFromCardinal(uint32_t n);

// ---- Number lists -------------------------------------------------------------------------

// Each integer plus offset in decimal, one per item.
ZV_EXPORT std::unique_ptr<platform::TStringList> TArrayOfIntegersToStringlist(const std::vector<int32_t>& numbers,
                                                                              int32_t offset);
// The numbers plus offset as an abbreviated list in the given order: runs of three or more
// consecutive numbers as "a-b", two as "a,b". 1,2,3,5 gives "1-3,5". Empty for no numbers.
ZV_EXPORT UnicodeString HumanAbbreviatedNumberListString(const std::vector<int32_t>& numbers, int32_t offset);
// The same for the items that read as integers; the other items are passed over.
ZV_EXPORT UnicodeString HumanAbbreviatedNumberListString(const platform::TStringList& items);
// Every number of an abbreviated list, ranges written out: "1-3,10" gives "1,2,3,10". Only
// digits, "," and "-" count. A range whose end is below its start, a number beyond 32 bits
// and a range of more than kLongestNumberRange numbers give nothing.
ZV_EXPORT UnicodeString HumanAbbreviatedNumberListStringExpanded(std::u16string_view text);
// The same numbers minus offset; a range with no start starts at 0.
ZV_EXPORT void HumanAbbreviatedNumberListStringAsIntegers(std::u16string_view text, int32_t offset,
                                                          std::vector<int32_t>& out);
// The k-th number of the expanded list (the first for k of 1 or less, the last when there are
// fewer than k); empty when there is none.
ZV_EXPORT UnicodeString ANumberInHumanString(std::u16string_view text, int32_t k);
// The first "01" ... "12" each replaced by the user's default short month name.
ZV_EXPORT UnicodeString HumanAbbreviatedNumberListStringToMonths(const UnicodeString& text);
// Clears flags, then sets the items the text names: "2,4-5", "-3" (from the first), numbers
// counted from 0 when zero_based, else from 1, clamped to the array. "a-", "-" and pieces that
// are not numbers set nothing.
ZV_EXPORT void ConvertStringToRangeOfBoolean(std::u16string_view text, bool zero_based, std::vector<bool>& flags);

// ---- Reading numbers in text --------------------------------------------------------------

// The whole text is a 32-bit integer (spaces around allowed); the out value is set only then.
ZV_EXPORT bool ReadsAsInteger(std::u16string_view text, int32_t& value);
// True for an integer, or when every character is a decimal digit, ".", "," or "%"; an empty
// text is a number; any letter "A" to "Z" or "a" to "z" makes it not one.
ZV_EXPORT bool IsANumber(std::u16string_view text);
// The text when it reads as an integer, otherwise its characters "0" to "9" alone.
ZV_EXPORT UnicodeString DigitsOnlyOf(std::u16string_view text);
// The first position at or after start (at least 1) holding "0" to "9", or -1.
ZV_EXPORT int32_t PositionOfNumberInString(std::u16string_view text, int32_t start);
// 0 without "["; otherwise the number of the digits after the first "[" (never reading the
// text's last character). Raises zv::Exception "'<digits>' is not a valid integer value"
// when no digit follows or the number does not fit 32 bits.
ZV_EXPORT int32_t IntegerInsideSquareBrackets(std::u16string_view text);
// The text after the first "=", or empty.
ZV_EXPORT UnicodeString ValueString(std::u16string_view text);

// ---- Character codes ----------------------------------------------------------------------

// Each character's code in decimal followed by ",": "Ab" gives "65,98,".
ZV_EXPORT UnicodeString PwdToNumStr(std::u16string_view text);
// The characters of the codes each followed by ","; a code without "," after it, and codes
// that are not integers from 0 to 65535, are dropped.
ZV_EXPORT UnicodeString FromNumStr(std::u16string_view codes);
// Each character's code in at least two upper-case hexadecimal digits followed by ",".
ZV_EXPORT UnicodeString ToHexNumStr(std::u16string_view text);
// Groups of three characters: two hexadecimal digits and a separator. Only texts of characters
// below U+0100 read back; a group that is not hexadecimal or is incomplete is dropped.
ZV_EXPORT UnicodeString FromHexNumStr(std::u16string_view codes);

}  // namespace zv
