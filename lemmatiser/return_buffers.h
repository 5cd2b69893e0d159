#pragma once
// The two library-owned buffers that composed texts are handed back in. Each use zero-fills
// the buffer and copies in at most 255 units, never cutting a character in two (a surrogate
// pair, a double-byte character, a UTF-8 sequence). A pointer into a buffer is valid until
// the next text is composed.

#include <cstddef>
#include <string_view>

namespace zv {

inline constexpr size_t kReturnBufferUnits = 256;
inline constexpr size_t kReturnTextMax = kReturnBufferUnits - 1;

extern char AnsiReturnBuffer[kReturnBufferUnits];
extern char16_t WideReturnBuffer[kReturnBufferUnits];

// How many leading units of s fit in max units without splitting a character.
size_t WideCutLength(std::u16string_view s, size_t max);
size_t AnsiCutLength(std::string_view s, size_t max, unsigned code_page);

// s into WideReturnBuffer.
const char16_t* ReturnWide(std::u16string_view s);
// s converted to the system ANSI code page into AnsiReturnBuffer.
const char* ReturnAnsi(std::u16string_view s);

// Appends s to the text already in WideReturnBuffer, stopping at 255 units in all.
void AppendWide(std::u16string_view s);

}  // namespace zv
