/*
 * Each Return call zero-fills its buffer, measures how much of the text fits in 255 units without
 * splitting a character, and copies that much, so the last unit always stays a terminator.
 * ReturnAnsi converts to the system ANSI code page first and cuts by that code page's rules.
 * AppendWide measures what the buffer already holds and fills only the rest.
 */
#include "lemmatiser/return_buffers.h"

#include <cstring>

#include "platform/code_pages.h"
#include "platform/utf16.h"

namespace zv {

char AnsiReturnBuffer[kReturnBufferUnits];
char16_t WideReturnBuffer[kReturnBufferUnits];

size_t WideCutLength(std::u16string_view s, size_t max) {
  if (s.size() <= max) return s.size();
  size_t cut = max;
  // A high surrogate as the last kept unit would lose its low half: with max 255 and s[254] a high
  // surrogate, 254 units are kept.
  if (cut > 0 && s[cut - 1] >= 0xD800 && s[cut - 1] <= 0xDBFF) --cut;  // keep pairs whole
  return cut;
}

size_t AnsiCutLength(std::string_view s, size_t max, unsigned code_page) {
  if (s.size() <= max) return s.size();
  if (code_page == platform::kCpUtf8) {
    size_t cut = max;
    while (cut > 0 && (static_cast<uint8_t>(s[cut]) & 0xC0) == 0x80) --cut;
    return cut;
  }
  if (platform::IsSingleByteCodePage(code_page)) return max;
  size_t at = 0;
  // Walks from the start because a trail byte can look like a lead byte; a pair that would end
  // past max is dropped, so max 255 with a lead byte at 254 keeps 254.
  while (at < max) {
    const size_t step = platform::IsDbcsLeadByte(code_page, static_cast<uint8_t>(s[at])) ? 2 : 1;
    if (at + step > max) break;
    at += step;
  }
  return at;
}

const char16_t* ReturnWide(std::u16string_view s) {
  std::memset(WideReturnBuffer, 0, sizeof WideReturnBuffer);
  const size_t n = WideCutLength(s, kReturnTextMax);
  if (n != 0) std::memcpy(WideReturnBuffer, s.data(), n * sizeof(char16_t));
  return WideReturnBuffer;
}

const char* ReturnAnsi(std::u16string_view s) {
  std::memset(AnsiReturnBuffer, 0, sizeof AnsiReturnBuffer);
  const uint32_t code_page = platform::SystemAnsiCodePage();
  const AnsiString bytes = platform::UnicodeToAnsi(s, code_page);
  const size_t n = AnsiCutLength(bytes, kReturnTextMax, code_page);
  if (n != 0) std::memcpy(AnsiReturnBuffer, bytes.data(), n);
  return AnsiReturnBuffer;
}

void AppendWide(std::u16string_view s) {
  const size_t held = zv_u16len(WideReturnBuffer);
  const size_t n = WideCutLength(s, kReturnTextMax - held);
  if (n != 0) std::memcpy(WideReturnBuffer + held, s.data(), n * sizeof(char16_t));
  WideReturnBuffer[held + n] = 0;
}

}  // namespace zv
