#pragma once
// UTF-16 text helpers: lengths and copies of NUL-terminated UTF-16 texts (callable from
// C), and UTF-8 <-> UTF-16 conversion for file names, messages and program output.
// Malformed input is replaced by U+FFFD; nothing is read past the given length.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/types.h"

extern "C" {
// Length in code units of a NUL-terminated UTF-16 text; 0 for null.
size_t zv_u16len(const char16_t* s);
// Copies at most n - 1 units of src and a NUL into dst (n > 0); answers the units copied.
size_t zv_u16lcpy(char16_t* dst, const char16_t* src, size_t n);
}

namespace zv {

UnicodeString Utf8ToUtf16(std::string_view utf8);
// The same conversion appended to out (whose memory is reused when it has room). A
// sequence cut at the end of utf8 becomes U+FFFD: callers that convert in pieces cut
// between whole sequences.
void AppendUtf8AsUtf16(std::string_view utf8, UnicodeString& out);
std::string Utf16ToUtf8(std::u16string_view utf16);
// The UTF-16 units that well-formed UTF-8 becomes: one per sequence, two per sequence of
// four bytes (counted on the bytes alone, without converting them).
size_t Utf16LengthOfUtf8(std::string_view utf8);

// A view of a NUL-terminated UTF-16 text (empty for null).
inline std::u16string_view U16View(const char16_t* s) {
  return s ? std::u16string_view(s, zv_u16len(s)) : std::u16string_view();
}

}  // namespace zv
