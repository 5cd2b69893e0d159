#pragma once
// 8-bit text <-> UTF-16 by Windows code-page number, and the process-wide system ANSI
// code page. Single-byte pages run through tables built once per page; every byte of a
// single-byte page round-trips, the bytes the page leaves undefined mapping to the code
// point of the same value. Double-byte and other pages go through cached ICU converters.
// All routines are thread-safe.

#include <cstdint>
#include <string_view>

#include "platform/types.h"

namespace zv::platform {

inline constexpr uint32_t kCpAcp = 0;        // the system ANSI code page
inline constexpr uint32_t kCpOem = 1;        // the OEM code page of the user's default LCID
inline constexpr uint32_t kCpUtf16LE = 1200;
inline constexpr uint32_t kCpUtf16BE = 1201;
inline constexpr uint32_t kCpUtf8 = 65001;

// 1252 unless the environment variable ZV_ANSI_CODEPAGE names a valid 8-bit code page
// when first asked, or the host sets another.
uint32_t SystemAnsiCodePage();
// Ignores a code page that IsValidCodePage rejects, and the UTF-16 pages.
void SetSystemAnsiCodePage(uint32_t code_page);

// Bytes to UTF-16. Bytes that are not valid in a multi-byte page become U+FFFD. An
// unknown code page decodes as ISO-8859-1 (each byte its own code point).
UnicodeString AnsiToUnicode(std::string_view bytes, uint32_t code_page);

// UTF-16 to bytes. A character the page cannot hold becomes '?', and *lossless (when
// given) is set false; otherwise it is set true. An unknown code page answers "" and
// lossless false.
AnsiString UnicodeToAnsi(std::u16string_view text, uint32_t code_page, bool* lossless = nullptr);

// The Windows code page numbers we can convert (after mapping 0 and 1).
bool IsValidCodePage(uint32_t code_page);
// One byte per character (the 125x, ISO-8859-x, DOS and similar pages).
bool IsSingleByteCodePage(uint32_t code_page);
// Whether b starts a two-byte character in a double-byte page (932, 936, 949, 950, ...).
bool IsDbcsLeadByte(uint32_t code_page, uint8_t b);

}  // namespace zv::platform
