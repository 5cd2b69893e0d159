#include "runtime/text/character_codes.h"

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/case_mapping.h"
#include "platform/formatting.h"
#include "platform/normalization.h"
#include "runtime/core/yield_hook.h"

namespace zv {
namespace {

constexpr char16_t kBracedOpen[] = u"{CHR(";
constexpr size_t kBracedOpenLength = 5;

bool IsHexMark(char16_t c) {
  return c == u'X' || c == u'x' || c == u'$' || c == u'H' || c == u'h';
}

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// "{CHR(" at s[p], the letters in either case.
bool BracedOpenAt(std::u16string_view s, size_t p) {
  if (s.size() - p < kBracedOpenLength) return false;
  for (size_t k = 0; k < kBracedOpenLength; ++k) {
    char16_t c = s[p + k];
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    if (c != kBracedOpen[k]) return false;
  }
  return true;
}

size_t FindBracedOpen(std::u16string_view s, size_t from) {
  for (size_t p = s.find(u'{', from); p != std::u16string_view::npos; p = s.find(u'{', p + 1)) {
    if (BracedOpenAt(s, p)) return p;
  }
  return std::u16string_view::npos;
}

// The number of a braced code as the integer reader takes it: decimal within the signed
// 32-bit range, or "$" hexadecimal of at most 32 bits.
bool ReadBracedNumber(const UnicodeString& digital, char16_t& code) {
  int64_t value = 0;
  if (!platform::TryStrToInt(digital, value)) return false;
  const bool hex = digital.find(u'$') != UnicodeString::npos;
  if (value < INT32_MIN || value > (hex ? int64_t{UINT32_MAX} : int64_t{INT32_MAX})) return false;
  code = static_cast<char16_t>(static_cast<uint64_t>(value) & 0xFFFF);
  return true;
}

// Only these characters can make a number that reads; anything else fails at once, so an
// opening followed by a long run of other text costs no more than the way to that text.
bool MayBeNumber(std::u16string_view s) {
  for (char16_t c : s) {
    if (HexValue(c) < 0 && !IsHexMark(c) && c != u' ' && c != u'+' && c != u'-') return false;
  }
  return true;
}

// Reads the hash code whose "#" stands just before s[i]. On success sets the character and
// the index just past the code.
bool ReadHashCode(std::u16string_view s, size_t i, char16_t& code, size_t& end) {
  size_t k = i;
  while (k < s.size() && IsHexMark(s[k])) ++k;
  const bool hex = k > i;
  const size_t digits_start = k;
  uint64_t value = 0;
  const uint64_t limit = hex ? UINT32_MAX : INT32_MAX;
  for (; k < s.size(); ++k) {
    const int d = hex ? HexValue(s[k]) : (s[k] >= u'0' && s[k] <= u'9' ? s[k] - u'0' : -1);
    if (d < 0) break;
    value = value * (hex ? 16 : 10) + static_cast<uint64_t>(d);
    if (value > limit) return false;  // does not read as an integer
  }
  if (k == digits_start) return false;
  if (hex && k < s.size() && s[k] == u';') ++k;
  code = static_cast<char16_t>(value & 0xFFFF);
  end = k;
  return true;
}

// Braced codes. Search goes on one position after each "{", so neither a code that does not
// convert nor the character a code produced is looked at again.
UnicodeString BracedCodesToCharacters(std::u16string_view s) {
  UnicodeString out;
  out.reserve(s.size());
  size_t i = 0;
  size_t close = std::u16string_view::npos;  // last ")}" found, reused while still ahead
  while (true) {
    MyYieldProcess();
    const size_t p = FindBracedOpen(s, i);
    if (p == std::u16string_view::npos) break;
    if (close == std::u16string_view::npos || close < p) close = s.find(u")}", p);
    if (close == std::u16string_view::npos || close == p + kBracedOpenLength) break;
    char16_t code = 0;
    const std::u16string_view number =
        s.substr(p + kBracedOpenLength, close - p - kBracedOpenLength);
    if (MayBeNumber(number) &&
        ReadBracedNumber(BracedNumberStrToDigitalformat(UnicodeString(number)), code)) {
      out.append(s.substr(i, p - i));
      out.push_back(code);
      i = close + 2;
      close = std::u16string_view::npos;
    } else {
      out.append(s.substr(i, p + 1 - i));
      i = p + 1;
    }
  }
  out.append(s.substr(i));
  return out;
}

// Hash codes. The pass always restarts at the first "#" of the text as it now stands; since
// everything before a replaced code holds no "#", that is either the character just produced
// (when it is a "#") or the next "#" after it.
UnicodeString HashCodesToCharacters(std::u16string_view s) {
  UnicodeString out;
  out.reserve(s.size());
  size_t i = 0;
  bool pending_hash = false;  // out ends with the "#" that is now the first one
  while (true) {
    MyYieldProcess();
    if (!pending_hash) {
      const size_t q = s.find(u'#', i);
      if (q == std::u16string_view::npos) break;
      out.append(s.substr(i, q + 1 - i));
      i = q + 1;
      pending_hash = true;
      continue;
    }
    char16_t code = 0;
    size_t end = 0;
    if (!ReadHashCode(s, i, code, end)) break;
    out.back() = code;
    i = end;
    pending_hash = code == u'#';
  }
  out.append(s.substr(i));
  return out;
}

}  // namespace

UnicodeString ZVFormattedReadableStringToWorkString(const UnicodeString& s) {
  return HashCodesToCharacters(BracedCodesToCharacters(s));
}

UnicodeString ZVFormattedWorkStringToReadableString(const UnicodeString& s, int32_t limit) {
  UnicodeString out;
  out.reserve(s.size());
  for (char16_t c : s) {
    if (static_cast<int32_t>(c) < limit) {
      out += u"{CHR(";
      for (char ch : std::to_string(static_cast<int>(c))) out.push_back(static_cast<char16_t>(ch));
      out += u")}";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

UnicodeString BracedNumberStrToDigitalformat(const UnicodeString& s) {
  UnicodeString r = platform::UpperCase(s);
  if (!r.empty() && r.front() == u'X') r.front() = u'$';
  if (!r.empty() && r.back() == u'H') {
    r.pop_back();
    r.insert(r.begin(), u'$');
  }
  return r;
}

UnicodeString EnsurePrecomposed(const UnicodeString& s) {
  if (s.empty()) return UnicodeString();
  return platform::FoldPrecomposed(s);
}

}  // namespace zv
