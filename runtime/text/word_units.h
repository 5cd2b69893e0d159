#pragma once
// How words hold together beyond their letters and digits, for every routine that finds
// words (the buffer details of the search engine, the word routines, word counts and word
// lists):
// - a combining mark (Mn, Mc, Me) continues the word of the character before it; a mark with
//   no word character before it is not part of a word;
// - a zero-width joiner or non-joiner (U+200D, U+200C) stays in a word between two word
//   characters;
// - the two halves of a surrogate pair are one character, judged by its code point;
// - in a run of Han, Hiragana, Katakana, Thai, Lao, Khmer or Myanmar letters, words are cut
//   where the platform's dictionary-based word breaks fall, and such a run is a word of its
//   own against letters of other scripts.
// Positions count from 0. Nothing here throws.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/export.h"

namespace zv {

// Buffer details of text[from, to): the platform's type-1 classes of each unit, with a mark,
// a joiner between word characters and the second half of a surrogate pair given the letter
// or digit bit of the character they continue, the first half of a pair the classes of its
// code point when that is a letter or digit (both halves keep bd_defined alone otherwise),
// and bd_word_start where a dictionary word or a run of those scripts starts next to
// another word character. text[0, limit) may be read (limit >= to) to see what follows a
// joiner or a first half; details[from - 1], when from > 0, must hold the entry of the unit
// before (as this routine filled it, with markup bits or a marker added later). A run of
// dictionary letters is taken as ending at `to`: callers filling a text piece by piece end
// a piece where no such run goes on (DictionaryRunSafeEnd). Text without marks, joiners,
// surrogates or those scripts gets exactly the platform's classes.
ZV_EXPORT void FillWordClassesW(const char16_t* text, int32_t from, int32_t to, int32_t limit,
                                uint16_t* details);

// The largest end in [from, to] at which no run of dictionary letters, joiner or surrogate
// pair is cut, reading text[0, to + 2) when to + 2 <= limit; `to` itself when the text ends
// at limit == to. When a run reaches back beyond from + max_run, the run is cut at
// to regardless (bounded memory for text that never pauses).
ZV_EXPORT int32_t DictionaryRunSafeEnd(const char16_t* text, int32_t from, int32_t to,
                                       int32_t limit, int32_t max_run);

// Whether text[i] belongs to a word: a letter (L*) or decimal digit (Nd), judged by its code
// point, or a unit that continues one by the rules above. i must be below the size.
ZV_EXPORT bool IsWordUnitAt(std::u16string_view text, size_t i);

// Whether a word starts at text[i] (i below the size): text[i] belongs to a word and the unit
// before it does not, or a dictionary word or a run of those scripts starts there.
ZV_EXPORT bool WordStartsAt(std::u16string_view text, size_t i);

// Whether a word that covers text[i - 1] ends there: i is at or beyond the size, text[i]
// belongs to no word, or a word starts at i.
ZV_EXPORT bool WordEndsBefore(std::u16string_view text, size_t i);

// The next word starting at or after from, judged by the rules above with letters (L*) and
// decimal digits (Nd) as word characters: [start, end) and true, false when there is none.
// Cheap for text without dictionary runs; inside such a run each call segments the run once
// (the last run segmented is remembered per thread, so a word-by-word walk stays linear).
ZV_EXPORT bool NextWordSpan(std::u16string_view text, size_t from, size_t& start, size_t& end);

}  // namespace zv
