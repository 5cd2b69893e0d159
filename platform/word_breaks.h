#pragma once
// Word boundaries from ICU's word break iterator: the dictionary-based words of a run of
// Chinese, Japanese, Thai, Lao, Khmer or Burmese text, and the reference count and boundaries
// of the words of a whole text by the iterator's rules. Each thread keeps its own iterator,
// opened on first use; the routines are thread-safe and never throw. Offsets count from 0.

#include <cstdint>
#include <string_view>
#include <vector>

namespace zv::platform {

// Appends to starts the offsets in (0, run.size()) at which the iterator starts a new word
// inside run (a run of letters and marks of one of those scripts), in ascending order. Adds
// nothing when ICU cannot open its iterator.
void DictionaryWordStarts(std::u16string_view run, std::vector<int32_t>& starts);

// The number of segments of text whose word-break rule status is that of a word (letters,
// numbers, kana or ideographs), as ICU's iterator for the root locale finds them; -1 when ICU
// cannot open its iterator. The reference for word counts.
int64_t ReferenceWordCount(std::u16string_view text);

// Every word boundary of text as that iterator finds it, 0 and the size included, ascending;
// empty when ICU cannot open its iterator or the text holds more than INT32_MAX units. The
// reference for where a word stands whole.
std::vector<int32_t> ReferenceWordBoundaries(std::u16string_view text);

}  // namespace zv::platform
