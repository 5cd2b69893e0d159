#pragma once
// Whole-text decoding and encoding for files: byte-order-mark detection (UTF-8 EF BB BF,
// UTF-16LE FF FE, UTF-16BE FE FF) with the ANSI code page as the fallback, and the reverse.
// Malformed UTF-8 becomes U+FFFD; an odd trailing byte of UTF-16 text is dropped.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/export.h"
#include "platform/types.h"

namespace zv::platform {

enum class TextEncoding { kAnsi, kUtf8, kUtf16LE, kUtf16BE };

struct DecodedText {
  UnicodeString text;
  TextEncoding encoding = TextEncoding::kAnsi;
  bool had_bom = false;
};

// ansi_code_page 0 means the system ANSI code page.
ZV_EXPORT DecodedText DecodeTextBytes(std::string_view bytes, uint32_t ansi_code_page = 0);

// With bom, the encoding's byte-order mark comes first (none exists for kAnsi).
ZV_EXPORT std::string EncodeText(std::u16string_view text, TextEncoding encoding, bool bom,
                                 uint32_t ansi_code_page = 0);

// Reads a whole file and decodes it; raises zv::Exception when it cannot be read or is not
// a regular file.
ZV_EXPORT DecodedText ReadTextFile(const UnicodeString& path, uint32_t ansi_code_page = 0);

}  // namespace zv::platform
