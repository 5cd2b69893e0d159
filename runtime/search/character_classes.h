#pragma once
// Buffer details: one 16-bit class entry beside every character of a searched buffer (same
// index), at least two entries longer than the buffer, the entries after the last character
// zero. The low bits are the platform's type-1 character classes; bd_in_markup marks a
// character inside markup; a bd_marker entry carries a section-marker code in its low 11
// bits instead of classes. The routines here fill and adjust such arrays in place; none of
// them allocates (after the first use of a code page) or throws. Positions count from 0.

#include <cstdint>

#include "platform/export.h"
#include "runtime/core/buffer_details.h"

namespace zv {

// The platform's type-1 classes of text[0, length) into details[0, length), one table
// look-up per character, with the word rules of runtime/text/word_units.h: a combining mark,
// a joiner between letters and the second half of a surrogate pair continue the word before
// them, and bd_word_start marks the dictionary's word starts in Chinese, Japanese, Thai, Lao,
// Khmer and Burmese. The caller zeroes the entries after the last character.
ZV_EXPORT void FillBufferDetailsW(const char16_t* text, int32_t length, uint16_t* details);
// The same for 8-bit text in a code page (0 = the system ANSI page). In a double-byte page
// both bytes of a two-byte character get the character's classes; a combining mark of the
// page (as in code page 1258) continues the word before it.
ZV_EXPORT void FillBufferDetailsA(const char* text, int32_t length, uint32_t code_page,
                                  uint16_t* details);

// Joins allowable characters (such as the apostrophe or the hyphen) to the word or number
// they stand in: each occurrence (the last character of the buffer is not examined, nor are
// characters inside markup) whose neighbours, stepping over markup, are letters or digits
// gets class bd_joins_word, or bd_joins_number when a neighbour is a digit. allow_at_right
// (allow_at_left) drops the test of the right (left) neighbour. buffer holds 8-bit units
// unless is_unicode; for an 8-bit buffer an allowable matches the byte of the same value.
ZV_EXPORT void HandleMiddleChars(const void* buffer, uint16_t* details,
                                 const char16_t* allowables, int32_t allowable_count,
                                 int32_t length, bool is_unicode, bool allow_at_right,
                                 bool allow_at_left);

// Joins number separators: a middle dot, "." or "," (or a space when spaces_allowed) with
// a digit on each side gets class bd_joins_number, so 1,000.50 is one digit run.
ZV_EXPORT void HandleMiddleCharsInNumbers(bool is_unicode, bool spaces_allowed,
                                          const void* buffer, uint16_t* details,
                                          int32_t length);

// The 1-based position of the first of array[0, count) equal to value; value itself when
// none is.
ZV_EXPORT int32_t ScanForInt(int32_t value, const int32_t* array, int32_t count);
// Remove every unit equal to ch from buffer[0, length), closing the gaps, and answer the
// kept length. A terminating 0 is written after the kept units only when something was
// removed (so an untouched buffer is never written past its length).
ZV_EXPORT int32_t RemoveCharA(char* buffer, char ch, int32_t length);
ZV_EXPORT int32_t RemoveCharW(char16_t* buffer, char16_t ch, int32_t length);
ZV_EXPORT void ReplaceChar1ByChar2W(char16_t* buffer, char16_t c1, char16_t c2, int32_t length);

}  // namespace zv
