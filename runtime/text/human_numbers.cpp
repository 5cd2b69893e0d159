/*
 * Reads and writes abbreviated number lists such as "1,3-5", formats numbers, byte sizes, p-values
 * and ordinals for display, and converts text to and from lists of character codes. ReadNumberList
 * is the one parser behind every list reader: each reader passes a callback that collects the
 * numbers, or returns false to stop early. The messages registered here supply the unit names used
 * by ValueToByteStr.
 */
#include "runtime/text/human_numbers.h"

#include <cmath>
#include <limits>
#include <optional>

#include "platform/char_category.h"
#include "platform/exception.h"
#include "platform/formatting.h"
#include "runtime/core/message_table.h"
#include "runtime/text/number_and_date_formatting.h"

ZV_REGISTER_MESSAGES(human_number_messages,
                     {"_ZVByte", u"bytes"},
                     {"_ZVKilobyte", u"Kb"},
                     {"_ZVMegabyte", u"Mb"},
                     {"_ZVGigabyte", u"Gb"});

namespace zv {
namespace {

bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

UnicodeString Decimal(int64_t n) { return platform::IntToStr(n); }

// The numbers of an abbreviated list, in order, each passed to emit; false from emit stops.
// A range is written out only when it holds at most kLongestNumberRange numbers.
template <typename Emit>
void ReadNumberList(std::u16string_view text, bool range_from_zero, Emit&& emit) {
  // Is empty until a digit arrives, so ",," or a leading comma emits nothing. Characters other
  // than digits, "," and "-" are skipped without ending a number, so "1 2" reads as 12.
  std::optional<int64_t> current;
  bool overflow = false;
  int64_t last_low = 0;
  auto flush = [&] {
    // Returns false only when emit refused a number. A number that overflowed is dropped silently.
    if (current && !overflow && !emit(*current)) return false;
    current.reset();
    overflow = false;
    return true;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsAsciiDigit(c)) {
      current = current.value_or(0) * 10 + (c - u'0');
      if (*current > std::numeric_limits<int32_t>::max()) {
        overflow = true;
        // Resetting to 0 lets the remaining digits of the number be absorbed, and the flag drops
        // the number at the next flush.
        current = 0;
      }
    } else if (c == u',') {
      if (!flush()) return;
    } else if (c == u'-') {
      const bool low_overflow = overflow;
      // An empty low end means 0 with range_from_zero. Otherwise it means the low end of the
      // previous range: "3-5,-7" gives 3..5 and then 3..7.
      const int64_t low = current ? *current : (range_from_zero ? 0 : last_low);
      current.reset();
      overflow = false;
      last_low = low;
      int64_t high = 0;
      bool any = false, high_overflow = false;
      // Characters without meaning may stand between "-" and the high end.
      while (i + 1 < text.size() && !IsAsciiDigit(text[i + 1]) && text[i + 1] != u',' && text[i + 1] != u'-') ++i;
      while (i + 1 < text.size() && IsAsciiDigit(text[i + 1])) {
        high = high * 10 + (text[++i] - u'0');
        any = true;
        if (high > std::numeric_limits<int32_t>::max()) {
          high_overflow = true;
          high = 0;
        }
      }
      // Drops the range when the high end is missing or overflowed, the low end overflowed, or the
      // range is reversed or too long. "5-" and "5-3" yield nothing.
      if (!any || low_overflow || high_overflow || high < low || high - low >= kLongestNumberRange) continue;
      for (int64_t v = low; v <= high; ++v)
        if (!emit(v)) return;
    }
  }
  // Emits a number still pending at the end of the text.
  flush();
}

std::vector<int64_t> NumbersOf(std::u16string_view text, bool range_from_zero) {
  std::vector<int64_t> out;
  ReadNumberList(text, range_from_zero, [&](int64_t v) {
    out.push_back(v);
    return true;
  });
  return out;
}

// Runs of consecutive numbers: three or more as "a-b", two as "a,b".
UnicodeString Abbreviated(const std::vector<int64_t>& numbers) {
  // Only runs that rise by exactly 1 are joined, and the input is not sorted first: [1,2,3,5,6,9]
  // gives "1-3,5,6,9".
  UnicodeString out;
  for (size_t i = 0; i < numbers.size();) {
    size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    if (!out.empty()) out += u',';
    out += Decimal(numbers[i]);
    if (j - i >= 2) out += u'-' + Decimal(numbers[j]);
    else if (j == i + 1) out += u',' + Decimal(numbers[j]);
    i = j + 1;
  }
  return out;
}

// The item a list position names, clamped to the array.
size_t ItemOf(int64_t v, bool zero_based, size_t count) {
  // With one-based positions and count 5, v = 9 gives 4 and v = 0 gives 0. count must be at least
  // 1.
  const int64_t item = zero_based ? v : v - 1;
  if (item < 0) return 0;
  return static_cast<size_t>(std::min<int64_t>(item, static_cast<int64_t>(count) - 1));
}

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

}  // namespace

UnicodeString EasiestNRepresentationOfLargeNumber(float x) {
  // Values not above 1000 are never divided, so 1000 and negative numbers show as whole numbers.
  // 1500000 is divided twice to 1.5 and gets "M". More than three divisions get "Yikes".
  if (!std::isfinite(x)) return platform::FloatToStr(x);
  static const char16_t* const kUnits[] = {u"K", u"M", u"G"};
  double v = x;
  int divisions = 0;
  while (v > 1000) {
    v /= 1000;
    ++divisions;
  }
  if (divisions == 0) return platform::FormatFloat(u"#,##0", v);
  return platform::FormatFloat(u"#,##0.0", v) + (divisions <= 3 ? kUnits[divisions - 1] : u"Yikes");
}

UnicodeString FormattedWithDecimals(float x, int32_t decimals, bool thousands, bool percent) {
  UnicodeString pattern = thousands ? u"#,##0" : u"###0";
  // At most 30 zero places are added. A decimals value of 0 or less gives no fraction: (x, 2,
  // false, …) uses "###0.00".
  if (decimals > 0) pattern += u'.' + UnicodeString(static_cast<size_t>(std::min(decimals, 30)), u'0');
  UnicodeString out = platform::FormatFloat(pattern, x, UserDefaultFormatSettings);
  if (percent) out += u'%';
  return out;
}

UnicodeString PValueStr(long double p) {
  // A p within a relative 1/10000 of 0.05, or of one of 0.1, 0.01 … 1e-10, is snapped to that
  // exact value, so 0.0100004 prints as "0.01".
  if (p > 0.05L - 0.05L / 10000 && p < 0.05L + 0.05L / 10000) {
    p = 0.05L;
  } else {
    long double q = 0.1L;
    for (int i = 1; i <= 10; ++i, q /= 10) {
      if (p > q - q / 10000 && p < q + q / 10000) {
        p = q;
        break;
      }
    }
  }
  UnicodeString s = platform::FloatToStrF(static_cast<double>(p), platform::ffFixed, 17, 16, UserDefaultFormatSettings);
  // Trailing zeros go from the fraction only, never from an exponent.
  const size_t exponent = s.find_first_of(u"Ee");
  const size_t decimal = s.find(UserDefaultFormatSettings.DecimalSeparator);
  if (decimal == UnicodeString::npos || (exponent != UnicodeString::npos && decimal > exponent)) return s;
  size_t end = exponent == UnicodeString::npos ? s.size() : exponent;
  size_t cut = end;
  while (cut > decimal + 1 && s[cut - 1] == u'0') --cut;
  s.erase(cut, end - cut);
  return s;
}

UnicodeString OrdinalFormatOf(int32_t n) {
  // Chooses the suffix by n % 10 alone: 21 and 11 both give "%dst". A negative n gives "%dth".
  switch (n % 10) {
    case 1: return u"%dst";
    case 2: return u"%dnd";
    case 3: return u"%drd";
    default: return u"%dth";
  }
}

UnicodeString ValueToByteStr(int64_t size) {
  // Sizes above 8 GiB show whole GiB, sizes above 8 MiB show whole MiB, sizes up to 1 MiB show
  // bytes, and the rest show KiB: 5000000 gives "4882 Kb" and 8589934592 gives "8192 Mb".
  if (size > 8589934592LL) return Decimal(size / 1073741824LL) + ZVMessage("_ZVGigabyte");
  if (size > 8388608LL) return Decimal(size / 1048576LL) + ZVMessage("_ZVMegabyte");
  if (size <= 1048576LL) return Decimal(size) + ZVMessage("_ZVByte");
  return Decimal(size / 1024) + ZVMessage("_ZVKilobyte");
}

UnicodeString WithLeftZeros(int32_t width, int32_t n) {
  UnicodeString s = Decimal(n);
  // Text already as long as width or longer is left unchanged.
  if (width > 0 && s.size() < static_cast<size_t>(width)) s.insert(0, static_cast<size_t>(width) - s.size(), u'0');
  return s;
}

// Values of 65536 and above become "?".
char16_t WideCharFromCardinal(uint32_t n) { return n < 65536 ? static_cast<char16_t>(n) : u'?'; }

UnicodeString WideStringFromCardinal(uint32_t n) { return UnicodeString(1, WideCharFromCardinal(n)); }

std::unique_ptr<platform::TStringList> TArrayOfIntegersToStringlist(const std::vector<int32_t>& numbers,
                                                                   int32_t offset) {
  auto list = std::make_unique<platform::TStringList>();
  // The offset is added in 64 bits, so n + offset cannot overflow int32.
  for (const int32_t n : numbers) list->Add(Decimal(int64_t{n} + offset));
  return list;
}

UnicodeString HumanAbbreviatedNumberListString(const std::vector<int32_t>& numbers, int32_t offset) {
  std::vector<int64_t> values;
  values.reserve(numbers.size());
  for (const int32_t n : numbers) values.push_back(int64_t{n} + offset);
  return Abbreviated(values);
}

UnicodeString HumanAbbreviatedNumberListString(const platform::TStringList& items) {
  std::vector<int64_t> values;
  for (int i = 0; i < items.Count(); ++i) {
    int32_t v = 0;
    // Items that do not read as an int32 are skipped.
    if (ReadsAsInteger(items[i], v)) values.push_back(v);
  }
  return Abbreviated(values);
}

UnicodeString HumanAbbreviatedNumberListStringExpanded(std::u16string_view text) {
  UnicodeString out;
  // Writes the list out in full: "1-3,7" gives "1,2,3,7".
  ReadNumberList(text, false, [&](int64_t v) {
    if (!out.empty() && IsAsciiDigit(out.back())) out += u',';
    out += Decimal(v);
    return true;
  });
  return out;
}

void HumanAbbreviatedNumberListStringAsIntegers(std::u16string_view text, int32_t offset, std::vector<int32_t>& out) {
  out.clear();
  // An empty low end counts from 0 here, so "-2" gives 0, 1 and 2 before offset is subtracted.
  ReadNumberList(text, true, [&](int64_t v) {
    out.push_back(static_cast<int32_t>(v - offset));
    return true;
  });
}

UnicodeString ANumberInHumanString(std::u16string_view text, int32_t k) {
  std::optional<int64_t> found;
  int32_t seen = 0;
  ReadNumberList(text, false, [&](int64_t v) {
    found = v;
    // Stops at the k-th number, counting from 1. A shorter list leaves its last number, k of 1 or
    // less gives the first number, and an empty list gives an empty string.
    return ++seen < k;
  });
  return found ? Decimal(*found) : UnicodeString();
}

UnicodeString HumanAbbreviatedNumberListStringToMonths(const UnicodeString& text) {
  UnicodeString out = text;
  for (int month = 1; month <= 12; ++month) {
    const UnicodeString number = WithLeftZeros(2, month);
    // Only the first occurrence of each of "01" to "12" is replaced, wherever it stands, even
    // inside a longer number.
    const size_t at = out.find(number);
    if (at != UnicodeString::npos) out.replace(at, 2, UserDefaultFormatSettings.ShortMonthNames[month - 1]);
  }
  return out;
}

void ConvertStringToRangeOfBoolean(std::u16string_view text, bool zero_based, std::vector<bool>& flags) {
  // Every flag is cleared first. The <= in the loop below also processes the piece after the last
  // comma.
  std::fill(flags.begin(), flags.end(), false);
  if (flags.empty()) return;
  size_t from = 0;
  while (from <= text.size()) {
    const size_t comma = std::min(text.find(u',', from), text.size());
    std::u16string_view piece = text.substr(from, comma - from);
    from = comma + 1;
    while (!piece.empty() && piece.front() <= u' ') piece.remove_prefix(1);
    while (!piece.empty() && piece.back() <= u' ') piece.remove_suffix(1);
    const size_t dash = piece.find(u'-');
    int32_t a = 0, b = 0;
    size_t first = 0, last = 0;
    if (dash == std::u16string_view::npos) {
      // With one-based positions and 5 flags, "2-3, 9" sets items 1, 2 and 4, because 9 is
      // clamped. A piece that does not read as an integer is skipped.
      if (!ReadsAsInteger(piece, a)) continue;
      first = last = ItemOf(a, zero_based, flags.size());
    } else {
      if (!ReadsAsInteger(piece.substr(dash + 1), b)) continue;
      // "-b" starts at the first item. A piece with first > last sets nothing.
      if (dash == 0) {
        first = 0;
      } else {
        if (!ReadsAsInteger(piece.substr(0, dash), a)) continue;
        first = ItemOf(a, zero_based, flags.size());
      }
      last = ItemOf(b, zero_based, flags.size());
    }
    for (size_t i = first; i <= last; ++i) flags[i] = true;
  }
}

bool ReadsAsInteger(std::u16string_view text, int32_t& value) {
  int64_t v = 0;
  // Reads as 64 bits, then rejects anything outside the int32 range.
  if (!platform::TryStrToInt(text, v) || v < std::numeric_limits<int32_t>::min() ||
      v > std::numeric_limits<int32_t>::max())
    return false;
  value = static_cast<int32_t>(v);
  return true;
}

bool IsANumber(std::u16string_view text) {
  // Any ASCII letter gives false. Otherwise text qualifies if it is an int32 or consists only of
  // ".", ",", "%" and decimal digits, so "-1.5" gives false and empty text gives true.
  for (const char16_t c : text)
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) return false;
  int32_t v = 0;
  if (ReadsAsInteger(text, v)) return true;
  for (const char16_t c : text)
    if (c != u'.' && c != u',' && c != u'%' && platform::GeneralCategory(c) != platform::CharCategory::kNd) return false;
  return true;
}

UnicodeString DigitsOnlyOf(std::u16string_view text) {
  int32_t v = 0;
  // An integer is returned unchanged, sign included. Otherwise only ASCII digits are kept: "1.5
  // kg" gives "15".
  if (ReadsAsInteger(text, v)) return UnicodeString(text);
  UnicodeString out;
  for (const char16_t c : text)
    if (IsAsciiDigit(c)) out += c;
  return out;
}

int32_t PositionOfNumberInString(std::u16string_view text, int32_t start) {
  // Returns the 1-based position of the first ASCII digit at or after start, with start below 1
  // treated as 1, and -1 when there is none: ("ab3", 1) gives 3.
  for (size_t i = start > 1 ? static_cast<size_t>(start) - 1 : 0; i < text.size(); ++i)
    if (IsAsciiDigit(text[i])) return static_cast<int32_t>(i + 1);
  return -1;
}

int32_t IntegerInsideSquareBrackets(std::u16string_view text) {
  const size_t open = text.find(u'[');
  if (open == std::u16string_view::npos) return 0;
  UnicodeString digits;
  // The digit run stops one character before the end of the text, so "x[12]" gives 12. Text
  // without "[" gives 0, and digits that cannot be read throw.
  for (size_t i = open + 1; i + 1 < text.size() && IsAsciiDigit(text[i]); ++i) digits += text[i];
  int32_t v = 0;
  if (!ReadsAsInteger(digits, v)) throw Exception(u"'" + digits + u"' is not a valid integer value");
  return v;
}

UnicodeString ValueString(std::u16string_view text) {
  const size_t eq = text.find(u'=');
  // Everything after the first "=". Text without "=" gives empty text.
  return eq == std::u16string_view::npos ? UnicodeString() : UnicodeString(text.substr(eq + 1));
}

UnicodeString PwdToNumStr(std::u16string_view text) {
  UnicodeString out;
  // Every unit is followed by a comma: "Ab" gives "65,98,".
  for (const char16_t c : text) out += Decimal(c) + u',';
  return out;
}

UnicodeString FromNumStr(std::u16string_view codes) {
  UnicodeString out;
  // Only pieces that end in a comma are read, so a last piece without one is ignored. Values
  // outside 0..65535 are dropped.
  for (size_t from = 0, comma; (comma = codes.find(u',', from)) != std::u16string_view::npos; from = comma + 1) {
    int32_t v = 0;
    if (ReadsAsInteger(codes.substr(from, comma - from), v) && v >= 0 && v < 65536) out += static_cast<char16_t>(v);
  }
  return out;
}

UnicodeString ToHexNumStr(std::u16string_view text) {
  UnicodeString out;
  // IntToHex gives at least two digits, so units of 0x100 and above give longer entries.
  for (const char16_t c : text) out += platform::IntToHex(c, 2) + u',';
  return out;
}

UnicodeString FromHexNumStr(std::u16string_view codes) {
  UnicodeString out;
  // Reads fixed three-character groups of two hex digits and a separator: "41,62," gives "Ab". A
  // group with a non-hex digit is skipped.
  for (size_t i = 0; i + 3 <= codes.size(); i += 3) {
    const int hi = HexValue(codes[i]), lo = HexValue(codes[i + 1]);
    if (hi >= 0 && lo >= 0) out += static_cast<char16_t>(hi * 16 + lo);
  }
  return out;
}

}  // namespace zv
