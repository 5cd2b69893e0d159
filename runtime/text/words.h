#pragma once
// Words in text: counting them, whole-word tests and searches, capitalisation, spacing and
// title case, in-place case mapping of 8-bit and UTF-16 buffers, case-insensitive
// positions and the nearer of two occurrences. A word character is a letter (category L*)
// or decimal digit (Nd), judged per UTF-16 unit. String positions count from 1; a position
// outside 1..length answers the routine's "none" (-1, 0 or false) and is never read.

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/export.h"
#include "platform/types.h"
#include "runtime/collections/numeric_lists.h"
#include "runtime/core/search_words.h"

namespace zv {

// The number of maximal runs of letters or digits.
ZV_EXPORT int32_t BasicWordCount(std::u16string_view text);
ZV_EXPORT bool ContainsAlphanumCharacter(std::u16string_view text);

// position is the first character of a candidate word: it is 1 or follows a character
// that is not a letter or digit.
ZV_EXPORT bool BoundedAtLeft(std::u16string_view text, int32_t position, int32_t unused = 0);
// position is the last character of a candidate word: it is the last of the text or the
// character after it is not a letter or digit.
ZV_EXPORT bool BoundedAtRight(std::u16string_view text, int32_t unused, int32_t position);
ZV_EXPORT bool BoundedWholeWord(std::u16string_view text, int32_t first, int32_t last);
ZV_EXPORT bool IsBoundedOnLeft(std::u16string_view text, int32_t position);
// position is the character after a candidate word: true beyond the end of the text or
// when that character is not a letter or digit. False below 1.
ZV_EXPORT bool IsBoundedOnRight(std::u16string_view text, int32_t position);
ZV_EXPORT bool IsWholeWord(std::u16string_view text, int32_t first, int32_t after);
// The first position at or after start where word stands as a whole word, or 0. Both
// texts must be in the same case.
ZV_EXPORT int32_t WholeWordPositionOfXinUpcaseText(int32_t start, std::u16string_view word,
                                                   std::u16string_view text);
// Every position where word occurs in text, overlapping occurrences included, keeping
// only those bounded at left with myLeftBounded and at right with myRightBounded in flags.
// An empty word or text gives an empty list. The list belongs to the caller.
ZV_EXPORT std::unique_ptr<TZVLongintList> PositionsWordFoundIn(std::u16string_view word,
                                                               std::u16string_view text,
                                                               TMySearchFlags flags);
// The first such position, or -1.
ZV_EXPORT int32_t PosWordFoundIn(std::u16string_view word, std::u16string_view text,
                                 TMySearchFlags flags);

// The first character is an upper-case letter (Lu).
ZV_EXPORT bool FirstLetterIsCapitalised(std::u16string_view text);
// The first letter or digit from position on (the last character when there is none) is
// an upper-case letter.
ZV_EXPORT bool NextWordCapitalised(std::u16string_view text, int32_t position);
// The first lower-case letter, passing over everything but title-case and upper-case
// letters, numbers and currency symbols, which answer U+0000; U+0000 when there is none.
ZV_EXPORT char16_t FirstCharIsLowerCase(std::u16string_view text);
// From the end: true at the first cased letter, number or currency symbol, false at the
// first punctuation mark; false when there is neither.
ZV_EXPORT bool LastCharIsNotPunctuation(std::u16string_view text);

// Position of the first character above U+0020, or -1.
ZV_EXPORT int32_t FirstCharPosAboveSpace(std::u16string_view text);
// The nearest position after (backwards: before) position whose character is above U+0020
// and not white space, or -1.
ZV_EXPORT int32_t NextOrLastNonSpaceCharPos(int32_t position, std::u16string_view text,
                                            bool backwards);
// The character at that position, or U+0000.
ZV_EXPORT char16_t NextOrLastNonSpaceChar(int32_t position, std::u16string_view text,
                                          bool backwards);
// From position on, past spaces and controls: false at a letter or digit, otherwise
// whether the first other character is punctuation (P*); false when the text runs out.
ZV_EXPORT bool NextValidCharIsPunctuation(int32_t position, std::u16string_view text);

// Without each U+0020 whose next character other than U+0020 is punctuation.
ZV_EXPORT UnicodeString StrippedSpacesBeforePunctuation(std::u16string_view text);
// Every character followed by one space.
ZV_EXPORT UnicodeString InterspersedWithSpaces(std::u16string_view text);
// Lower case with the first character upper-cased; with every_word also each character
// after one below "0" or among ":;<=>?@[\]^_`".
ZV_EXPORT UnicodeString TitleCase(std::u16string_view text, bool every_word);

// In-place case mapping of a NUL-terminated buffer with the language's casing: UTF-16
// units when wide, else 8-bit text in the language's code page. A mapping that does not
// fit the code page leaves the character alone. Each answers the buffer (null for null).
ZV_EXPORT void* WinLowerCased(uint32_t lcid, void* buffer, bool wide);
ZV_EXPORT void* WinUpperCased(uint32_t lcid, void* buffer, bool wide);
// Upper-cases as WinUpperCased and answers the number of units (or bytes) mapped.
ZV_EXPORT int32_t Capitalise(uint32_t lcid, void* buffer, bool wide);

// Position of word in text, both upper-cased with the length-preserving simple mapping;
// 0 when absent or when word is empty.
ZV_EXPORT int32_t CaseInsensitivePos(std::u16string_view word, std::u16string_view text);
// The same for a word that is already upper case.
ZV_EXPORT int32_t CaseInsensitiveUpperedPos(std::u16string_view uppered_word,
                                            std::u16string_view text);

// The smaller when both are positive; the other when one is 0; otherwise 0.
ZV_EXPORT int32_t NearerOfTwo(int32_t a, int32_t b);
// NearerOfTwo of the positions of word1 and word2 in text at or after from.
ZV_EXPORT int32_t PosExNearer(std::u16string_view text, std::u16string_view word1,
                              std::u16string_view word2, int32_t from);
// The nearer of the first occurrences of word1 and word2 in a NUL-terminated text, or
// null; a null or empty word is never found.
ZV_EXPORT const char* StrPosNearerA(const char* text, const char* word1, const char* word2);
ZV_EXPORT const char16_t* StrPosNearerW(const char16_t* text, const char16_t* word1,
                                        const char16_t* word2);

}  // namespace zv
