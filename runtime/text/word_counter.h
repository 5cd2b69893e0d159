#pragma once
// Counting words. The word rule every word list shares (runtime/text/word_units.h): a word is
// a run of letters (L*) and decimal digits (Nd); a combining mark (Mn, Mc, Me) that follows
// one of them stays in the word, so does a zero-width joiner or non-joiner between two of
// them, and a surrogate pair is judged by its code point, so Devanagari, vocalised Arabic and
// supplementary ideographs come out as whole words; Chinese, Japanese, Thai, Lao, Khmer and
// Burmese are cut into words by the platform's dictionary. WordCounter counts words (or
// any texts, such as n-grams) in a hash table keyed by the simple case fold of the text and
// keeps the spelling met first. Counting a text that is already there allocates nothing;
// memory grows with the distinct texts only. Offsets count from 0. Not thread-safe: use one
// counter per thread.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/char_category.h"
#include "platform/export.h"
#include "platform/types.h"

namespace zv {

// The general category of the character at text[i] and its length in units: a surrogate
// pair is one code point; a lone surrogate is kCs with length 1. i must be below the size.
struct CodePointClass {
  platform::CharCategory category;
  uint8_t units;
};
ZV_EXPORT CodePointClass ClassifyAt(std::u16string_view text, size_t i);

// Letter or decimal digit: a code point that starts or continues a word.
inline bool IsWordBase(platform::CharCategory k) {
  return platform::IsLetterCategory(k) || k == platform::CharCategory::kNd;
}

// The first word that starts at or after `from`: [start, end) and true; false when there is
// none. A mark without a letter or digit before it is not part of a word. (NextWordSpan.)
ZV_EXPORT bool NextWord(std::u16string_view text, size_t from, size_t& start, size_t& end);

// Calls on_word(std::u16string_view) for every word of text, in order.
template <typename F>
void ForEachWord(std::u16string_view text, F&& on_word) {
  size_t start = 0, end = 0;
  while (NextWord(text, end, start, end)) on_word(text.substr(start, end - start));
}

class ZV_EXPORT WordCounter {
 public:
  WordCounter();
  ~WordCounter();
  WordCounter(const WordCounter&) = delete;
  WordCounter& operator=(const WordCounter&) = delete;
  WordCounter(WordCounter&&) noexcept;
  WordCounter& operator=(WordCounter&&) noexcept;

  // Counts text n times and answers its entry. Texts that differ only in case share one
  // entry, which keeps the spelling of the first call. An empty text is counted like any other.
  size_t Add(std::u16string_view text, int64_t n = 1);
  // The count of text (ignoring case); 0 when it was never added.
  int64_t CountOf(std::u16string_view text) const;
  // The entry of text, or -1.
  int64_t Find(std::u16string_view text) const;

  // Entries are numbered from 0 in the order first met.
  size_t Distinct() const { return entries_.size(); }
  // The sum of all counts.
  int64_t Tokens() const { return tokens_; }
  std::u16string_view Spelling(size_t entry) const;
  std::u16string_view Folded(size_t entry) const;
  int64_t Count(size_t entry) const { return entries_[entry].count; }

  // The entries by descending count, ties in ascending code-unit order of the spelling.
  std::vector<uint32_t> ByFrequency() const;
  // Adds every entry of other, with its count, as Add would.
  void Merge(const WordCounter& other);
  void Clear();
  // Bytes held by the table and its texts.
  size_t MemoryBytes() const;

 private:
  struct Entry {
    uint64_t hash;
    size_t folded;    // offset in chars_
    size_t spelling;  // offset in chars_ (equal to folded when the spelling is the fold)
    uint32_t length;
    int64_t count;
  };
  // Folds text into fold_ and answers its hash.
  uint64_t FoldAndHash(std::u16string_view text) const;
  int64_t Probe(uint64_t hash, std::u16string_view folded) const;
  void Grow();

  std::vector<Entry> entries_;
  std::vector<uint32_t> slots_;  // entry + 1; 0 is free
  std::vector<char16_t> chars_;
  mutable std::vector<char16_t> fold_;
  int64_t tokens_ = 0;
};

// Counts every word of text that is at least min_length units long.
ZV_EXPORT void CountWords(std::u16string_view text, int32_t min_length, WordCounter& counter);

}  // namespace zv
