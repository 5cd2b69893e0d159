#pragma once
// Simple (length-preserving) upper and lower case mapping of UTF-16 and 8-bit text. An
// LCID whose primary language is Turkish (0x1F) or Azeri (0x2C) maps i <-> U+0130 and
// U+0131 <-> I; kNoLcid is the locale-independent mapping. A character whose full mapping
// is longer (U+00DF, U+0149) stays as it is. Surrogate pairs map as one code point; lone
// surrogates stay. Thread-safe; the tables behind it are built once on first use.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/types.h"

namespace zv::platform {

inline constexpr uint32_t kNoLcid = 0;

// In place over s[0, n); the length never changes.
void UpperCaseInPlace(char16_t* s, size_t n, uint32_t lcid);
void LowerCaseInPlace(char16_t* s, size_t n, uint32_t lcid);

UnicodeString UpperCase(std::u16string_view s, uint32_t lcid = kNoLcid);
UnicodeString LowerCase(std::u16string_view s, uint32_t lcid = kNoLcid);

// One UTF-16 unit; a surrogate unit answers itself.
char16_t UpperChar(char16_t c, uint32_t lcid = kNoLcid);
char16_t LowerChar(char16_t c, uint32_t lcid = kNoLcid);

// Simple Unicode case folding for case-insensitive keys: U+03A3, U+03C3 and U+03C2 fold
// alike, U+212A to k. The table has 65,536 entries indexed by code unit, is built once and
// lives as long as the process; a surrogate unit folds to itself (FoldCodePoint folds a
// whole supplementary character).
const char16_t* CaseFoldTable();
char32_t FoldCodePoint(char32_t c);

// 8-bit text in a code page (0 = system ANSI), mapped in place character by character.
// A character whose mapping the code page cannot hold stays as it is; bytes that are not
// a valid character stay too. Answers false, leaving the text untouched, when the byte
// length would change (possible in UTF-8) or the code page is not an 8-bit one.
bool UpperCaseAnsiInPlace(char* s, size_t n, uint32_t code_page, uint32_t lcid);
bool LowerCaseAnsiInPlace(char* s, size_t n, uint32_t code_page, uint32_t lcid);

}  // namespace zv::platform
