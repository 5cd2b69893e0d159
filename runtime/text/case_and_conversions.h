#pragma once
// Locale-aware case mapping, the code page and measurement system of a language, the shared
// unit constants, and small conversions (Booleans and attributes to words, ampersands for
// captions, byte order of wide strings). String positions count from 1; returned strings
// belong to the caller. Case mapping never changes a text's length: a letter whose upper or
// lower case is longer than one character stays as it is.

#include <cstdint>

#include "platform/export.h"
#include "platform/string_list.h"
#include "platform/types.h"
#include "runtime/text/encodings.h"

namespace zv {

// ---- Constants and types ------------------------------------------------------------------

inline constexpr float mm_to_inch = 0.03937008f;
inline constexpr float inch_to_cm = 2.54f;
inline constexpr float inch_to_mm = 25.4f;
inline constexpr float inch_to_mm100 = 2540.0f;  // hundredths of a millimetre per inch

inline constexpr char16_t CRLF[] = u"\r\n";
inline constexpr char16_t HexCharactersStr[] = u"0123456789ABCDEFabcdef";
// The characters that may introduce a hexadecimal number.
inline constexpr char16_t HexSignalStr[] = u"Xx$Hh";

// Three raw bytes; UTF8_signature (EF BB BF, declared with the encodings) is one.
using TThreeBytes = uint8_t[3];

enum TPrint_measurement_units : uint8_t {
  pmu_inches = 0,
  pmu_centimetres = 1,
  pmu_print_dots = 2,
};

// A screen rectangle in pixels.
struct TScreenRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};
// The part of the primary screen that task bars leave free. Without a screen (as here) it
// stays empty.
ZV_EXPORT extern TScreenRect Work_Area;

// A string list that remembers the language its strings are in and whether it is saved as
// UTF-16.
class ZV_EXPORT TLanguageStringlist : public platform::TStringList {
 public:
  explicit TLanguageStringlist(uint32_t language);
  uint32_t Language;
  bool SaveUnicode;  // true after construction
};

// ---- Case mapping -------------------------------------------------------------------------

// Copies mapped with the casing rules of a language (Turkish and Azeri map i to U+0130 and
// I to U+0131). The language identifiers 0, 0x0400 and 0x0800 stand for the user's default.
ZV_EXPORT UnicodeString Lowercase(uint32_t lcid, const UnicodeString& s);
ZV_EXPORT UnicodeString Uppercase(uint32_t lcid, const UnicodeString& s);
// The same in place over a NUL-terminated buffer; null does nothing.
ZV_EXPORT void LowercaseIt(uint32_t lcid, char16_t* buffer);
ZV_EXPORT void UppercaseIt(uint32_t lcid, char16_t* buffer);
// Locale-independent Unicode mapping.
ZV_EXPORT UnicodeString Lowercase(const UnicodeString& s);
ZV_EXPORT UnicodeString Uppercase(const UnicodeString& s);

// ---- Locale questions ---------------------------------------------------------------------

// The default ANSI code page of a language; the system ANSI code page when the language is
// unknown or has no 8-bit code page. The two names answer alike.
ZV_EXPORT int32_t CodePageFromLocale(uint32_t lcid);
ZV_EXPORT int32_t LCIDToCodePage(uint32_t lcid);
// True for the metric system; false only for a language known to use the U.S. system.
ZV_EXPORT bool UserDefaultMeasurements(uint32_t lcid);

// ---- Characters and small conversions -----------------------------------------------------

// "0" to "9" only.
ZV_EXPORT bool IsOrdinaryNumberChar(char16_t c);
// Any Unicode decimal digit (general category Nd).
ZV_EXPORT bool IsADigitChar(char16_t c);

// The message texts "true" and "false" (_ZVTrue, _ZVFalse).
ZV_EXPORT UnicodeString BooleanToStr(bool b);
// True when s is the text of _ZVTrue, ignoring case; anything else is false.
ZV_EXPORT bool StrToBoolean(const UnicodeString& s);

// True when s holds "*" or "?".
ZV_EXPORT bool FileNameHasWildCards(const UnicodeString& s);
// Letters for the attribute bits, in the order r (0x01), a (0x20), s (0x04), h (0x02),
// d (0x10): read-only plus hidden gives "rh".
ZV_EXPORT UnicodeString AttributesToStr(int32_t attributes);
// The last n characters of s (all of s when n is larger; "" when n is 0 or less).
ZV_EXPORT UnicodeString Rightstr(const UnicodeString& s, int32_t n);
// s with every lone "&" doubled, so that a caption shows it; "&&" stays as it is.
ZV_EXPORT UnicodeString DoubleAnyAmpersands(const UnicodeString& s);

// The first occurrence of c among buffer[0, count), or null; a NUL does not end the search.
ZV_EXPORT const char16_t* StrLScanW(const char16_t* buffer, char16_t c, int32_t count);
inline char16_t* StrLScanW(char16_t* buffer, char16_t c, int32_t count) {
  return const_cast<char16_t*>(StrLScanW(static_cast<const char16_t*>(buffer), c, count));
}
// Swaps the two bytes of every unit in place up to the first 0 unit, which stays.
ZV_EXPORT void StrSwapByteOrder(char16_t* buffer);

ZV_EXPORT float Int64ToSingle(int64_t n);

}  // namespace zv
