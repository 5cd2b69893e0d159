/*
 * Sends case mapping and locale questions to the platform layer, turning each language identifier
 * into a platform locale with ResolveLcid first; the forms that take no identifier pass kNoLcid
 * instead. Two message texts are registered here, and BooleanToStr and StrToBoolean look both of
 * them up. The other routines are small conversions that keep no state of their own. Work_Area is
 * the only shared object, and nothing in this file writes to it.
 */
#include "runtime/text/case_and_conversions.h"

#include "platform/case_mapping.h"
#include "platform/char_types.h"
#include "platform/code_pages.h"
#include "platform/locale.h"
#include "platform/utf16.h"
#include "runtime/core/message_table.h"
#include "runtime/text/buffer_primitives.h"

// These keys are the only source of the words BooleanToStr writes and StrToBoolean accepts, so
// changing a text here changes both.
ZV_REGISTER_MESSAGES(conversion_messages,
                     {"_ZVTrue", u"true"},
                     {"_ZVFalse", u"false"});

namespace zv {

TScreenRect Work_Area;

TLanguageStringlist::TLanguageStringlist(uint32_t language)
    : Language(language), SaveUnicode(true) {}

// ---- Case mapping -------------------------------------------------------------------------

UnicodeString Lowercase(uint32_t lcid, const UnicodeString& s) {
  return platform::LowerCase(s, platform::ResolveLcid(lcid));
}

UnicodeString Uppercase(uint32_t lcid, const UnicodeString& s) {
  return platform::UpperCase(s, platform::ResolveLcid(lcid));
}

void LowercaseIt(uint32_t lcid, char16_t* buffer) {
  if (buffer == nullptr) return;
  // The length comes from zv_u16len, so mapping stops at the first NUL.
  platform::LowerCaseInPlace(buffer, zv_u16len(buffer), platform::ResolveLcid(lcid));
}

void UppercaseIt(uint32_t lcid, char16_t* buffer) {
  if (buffer == nullptr) return;
  platform::UpperCaseInPlace(buffer, zv_u16len(buffer), platform::ResolveLcid(lcid));
}

UnicodeString Lowercase(const UnicodeString& s) {
  return platform::LowerCase(s, platform::kNoLcid);
}

UnicodeString Uppercase(const UnicodeString& s) {
  return platform::UpperCase(s, platform::kNoLcid);
}

// ---- Locale questions ---------------------------------------------------------------------

int32_t CodePageFromLocale(uint32_t lcid) {
  // A language without an 8-bit code page reads and writes its 8-bit text in the system's,
  // which is what a code page of 0 would mean to the converters anyway.
  const uint32_t cp = platform::DefaultAnsiCodePage(platform::ResolveLcid(lcid));
  return static_cast<int32_t>(cp != 0 ? cp : platform::SystemAnsiCodePage());
}

int32_t LCIDToCodePage(uint32_t lcid) { return CodePageFromLocale(lcid); }

bool UserDefaultMeasurements(uint32_t lcid) {
  // Any answer other than 1 counts as the metric system.
  return platform::MeasurementSystem(platform::ResolveLcid(lcid)) != 1;
}

// ---- Characters and small conversions -----------------------------------------------------

bool IsOrdinaryNumberChar(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsADigitChar(char16_t c) { return (platform::CharType1(c) & platform::C1_DIGIT) != 0; }

UnicodeString BooleanToStr(bool b) { return ZVMessage(b ? "_ZVTrue" : "_ZVFalse"); }

bool StrToBoolean(const UnicodeString& s) {
  const UnicodeString& truth = ZVMessage("_ZVTrue");
  // The size check comes first, which skips both Lowercase calls when the lengths differ. That is
  // enough because case mapping keeps the length: "TRUE" gets past the check and matches, and
  // "yes" fails at the check.
  return s.size() == truth.size() && Lowercase(s) == Lowercase(truth);
}

bool FileNameHasWildCards(const UnicodeString& s) {
  return s.find_first_of(u"*?") != UnicodeString::npos;
}

UnicodeString AttributesToStr(int32_t attributes) {
  static constexpr struct {
    int32_t bit;
    char16_t letter;
  } kLetters[] = {{0x01, u'r'}, {0x20, u'a'}, {0x04, u's'}, {0x02, u'h'}, {0x10, u'd'}};
  UnicodeString out;
  for (const auto& l : kLetters) {
    if ((attributes & l.bit) != 0) out.push_back(l.letter);
  }
  return out;
}

UnicodeString Rightstr(const UnicodeString& s, int32_t n) {
  if (n <= 0) return UnicodeString();
  const size_t k = static_cast<size_t>(n);
  // For s = "abcdef", n = 2 gives substr(4), which is "ef"; n = 10 gives all of s.
  return k >= s.size() ? s : s.substr(s.size() - k);
}

UnicodeString DoubleAnyAmpersands(const UnicodeString& s) {
  UnicodeString out;
  out.reserve(s.size() + 8);
  for (size_t i = 0; i < s.size(); ++i) {
    out.push_back(s[i]);
    if (s[i] != u'&') continue;
    // An '&' next to another '&' is copied once, so "&&" and "&&&" stay as they are, while "a&b"
    // becomes "a&&b".
    const bool before = i > 0 && s[i - 1] == u'&';
    const bool after = i + 1 < s.size() && s[i + 1] == u'&';
    if (!before && !after) out.push_back(u'&');
  }
  return out;
}

const char16_t* StrLScanW(const char16_t* buffer, char16_t c, int32_t count) {
  return FastStrScanW(buffer, c, count);
}

void StrSwapByteOrder(char16_t* buffer) {
  if (buffer == nullptr) return;
  for (char16_t* p = buffer; *p != 0; ++p) {
    *p = static_cast<char16_t>((*p << 8) | (*p >> 8));
  }
}

float Int64ToSingle(int64_t n) { return static_cast<float>(n); }

}  // namespace zv
