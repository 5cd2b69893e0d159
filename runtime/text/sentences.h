#pragma once
// Sentences in text: where a sentence ends and the next one starts,
// and the splitters that cut a paragraph into sentences. String positions count from 1; a
// position outside 1..length answers the routine's "none" and is never read. Lists
// returned belong to the caller. Every routine is one pass over the text.

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/export.h"
#include "platform/string_list.h"
#include "platform/types.h"

namespace zv {

// False for U+0000..U+0020 and U+0040..U+007D; otherwise whether c is one of the basic or
// other sentence terminators (runtime/text/sentence_terminators.h).
ZV_EXPORT bool IsPotentialSentenceTerminator(char16_t c);

// End of the first sentence that ends at or after start: the first position p, once a
// letter or digit has been seen (p included), that is the last position or holds a
// potential terminator not followed directly by a letter or digit. -1 when there is none
// or start lies outside the text.
ZV_EXPORT int32_t EndOfSentence(int32_t start, std::u16string_view text);
// The first letter-or-digit position from start on below the text's length; otherwise the
// last position reached (the length, or start when start is not below it). 0 for a start
// below 1.
ZV_EXPORT int32_t FirstLetterOrDigitPosAfterSentenceEnd(std::u16string_view text,
                                                        int32_t start);
// False when the character at position is a lower-case letter and position is below the
// length, or when position lies outside the text; true otherwise.
ZV_EXPORT bool FirstCharAfterSentenceEndUpperCase(std::u16string_view text, int32_t position);
// The first letter-or-digit position from start that is not lower case; a lower-case one
// sends the search on past the end of its sentence. -1 when none.
ZV_EXPORT int32_t FirstValidStartOfSentence(std::u16string_view text, int32_t start);

// Sentences that begin at a letter that is not lower case (or a digit or caseless letter)
// and end at other punctuation that is a potential terminator once at least `minimum`
// letters, marks and numbers were seen and no digit follows. Each, trimmed, is kept when
// longer than `minimum` characters. With close_at_end the open sentence is closed at the
// end of the text; when none is open, the text after the last sentence is kept instead
// (under the same rule) if it holds letters, marks or numbers.
ZV_EXPORT std::unique_ptr<platform::TStringList> SentencesExtractedFromParagraph(
    bool close_at_end, int32_t minimum, std::u16string_view text);

// With a separator: the trimmed, non-empty pieces between separators. Without one: the
// text cut after sentence-ending punctuation that is not followed by a lower-case word,
// letters inside tags of at most longest_tag characters ("<" to ">" inclusive) not
// counting as letters. Sentences are trimmed and never empty.
ZV_EXPORT std::unique_ptr<platform::TStringList> SentencesFromParagraph(
    std::u16string_view text, std::u16string_view separator, uint32_t lcid,
    int32_t longest_tag);

// Character-type classes (info_type 1, 2 or 3) of count characters of source into out:
// UTF-16 units when wide, else bytes in the code page of the language (both bytes of a
// double-byte character get its types). False for a null source or out, a negative count
// or another info_type.
ZV_EXPORT bool GetStringTypeExNT2000(bool wide, uint32_t lcid, uint32_t info_type,
                                     const void* source, int32_t count, uint16_t* out);

}  // namespace zv
