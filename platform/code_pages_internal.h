#pragma once
// What the case-mapping module needs of the code-page tables; not for other callers.

#include <cstdint>
#include <memory>
#include <string>

struct UConverter;

namespace zv::platform::detail {

struct CodePage {
  enum class Kind { kSingleByte, kMultiByte, kUtf8, kUtf16LE, kUtf16BE };
  uint32_t number = 0;
  Kind kind = Kind::kSingleByte;
  std::string converter_name;
  // Single-byte pages: byte -> unit, and unit -> 0x100 | byte (0 when the page lacks it).
  char16_t to_unicode[256] = {};
  std::unique_ptr<uint16_t[]> from_unicode;
  // Multi-byte pages: bytes that start a character of two or more bytes.
  bool lead_byte[256] = {};
};

// The page for a resolved Windows number, or null when we cannot convert it. Pages are
// built once and live until the process ends.
const CodePage* LookupCodePage(uint32_t code_page);
// 0 and 3 -> system ANSI, 1 -> OEM page of the user's default LCID, 2 -> 10000.
uint32_t ResolveCodePage(uint32_t code_page);
// This thread's ICU converter for a multi-byte page (callbacks may be changed by the user).
UConverter* ThreadConverter(const CodePage& page);

}  // namespace zv::platform::detail
