#pragma once
// Word lists and n-grams of a text with their frequencies, and two tests of how alike two
// texts are in vocabulary. Frequency lists are string lists whose object slot holds the count;
// items that differ only in case are one item, spelt as met first. Returned lists belong to
// the caller. Long loops call the yield hook; progress callbacks receive a percentage.

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/callback.h"
#include "platform/export.h"
#include "platform/string_list.h"
#include "platform/types.h"
#include "runtime/text/word_counter.h"

namespace zv {

// Progress and count reports: one integer.
using TTellCountEvent = Callback<void(int32_t)>;

// A word and its frequencies in two texts.
struct TFreqDifference {
  int32_t first_text_freq = 0;
  int32_t second_text_freq = 0;
  UnicodeString wd;
};

// How far two texts differ: types found in one text only, and tokens that differ.
struct TTypeAndTokenDifference {
  int32_t types = -1;
  int64_t tokens = -1;
};

// The words of text (see word_counter.h) at least min_length units long with their counts.
// Without sort_by_freq the list is sorted in the platform list's order (locale, ignoring
// case); with it, by descending count, ties in ascending code-unit order, and not sorted.
ZV_EXPORT std::unique_ptr<platform::TStringList> SimpleWordListOfTxt(std::u16string_view text,
                                                                     int32_t min_length,
                                                                     bool sort_by_freq);

// Counts the word n-grams of text into counter: n words joined by single spaces. Letters,
// numbers and the marks that follow them make words; spaces, controls and symbols end a word;
// "-", "_" (connector and dash punctuation) and "," end a word and let the n-gram run on;
// other punctuation and marks without a base end it and break the n-gram. "<" starts a tag,
// skipped to its ">" (which ends a word) unless no ">" comes within longest_tag characters,
// in which case the skip stops at the next character at or below U+0020 (or the end of the
// text). progress, when assigned, receives the percentage of the text passed each time a new
// n-gram is met. n below 1 counts nothing; n of 1 counts the words.
ZV_EXPORT void CountNGrams(std::u16string_view text, int32_t n, int32_t longest_tag,
                           WordCounter& counter, TTellCountEvent progress = {});

// The n-grams of CountNGrams as a frequency list, ordered as SimpleWordListOfTxt orders.
ZV_EXPORT std::unique_ptr<platform::TStringList> SimpleNGramListOfTxt(
    std::u16string_view text, int32_t n, int32_t longest_tag, bool sort_by_freq,
    TTellCountEvent progress = {});

// Upper-cases both texts and walks the words of the one with more distinct words (text 2 on
// a tie) from the most frequent down, passing over those below min_frequency; the first word
// whose counts in the two texts differ by more than largest_difference goes into out with
// both counts. When there is none, out.wd is emptied and the counts are left alone.
ZV_EXPORT void BagOfWordsSimilar(std::u16string_view text1, std::u16string_view text2,
                                 int32_t largest_difference, TFreqDifference& out,
                                 int32_t min_length, int32_t min_frequency);

// Loads two text files, removes markup (tag_open .. tag_close spans of at most longest_tag
// characters) and compares them: (0, 0) for identical texts; with a threshold of 0 anything
// else is (-1, -1). Otherwise texts whose lengths differ by more than threshold percent, or
// whose vocabularies differ by more than threshold percent in tokens and in types, give
// (-1, -1); the rest give (types not shared, tokens that differ). different_word receives the
// last differing word met in alphabetical order. A file that is missing or cannot be read
// gives (-1, -1). Texts without words compare as (0, 0).
ZV_EXPORT TTypeAndTokenDifference TypeAndTokenDifferences2Files(
    const UnicodeString& file1, const UnicodeString& file2, char16_t tag_open,
    char16_t tag_close, int32_t threshold, int32_t longest_tag, UnicodeString& different_word);

}  // namespace zv
