/*
 * Counts texts without regard to case in a hash table with linear probing. FoldAndHash writes the
 * simple case fold of a text into the scratch buffer fold_ and hashes it. Probe walks slots_ from
 * that hash and compares the stored hash, the length and the folded units held in chars_. Add
 * either raises the count of the entry it finds or appends the folded text (and the spelling, when
 * different) to chars_ and an Entry to entries_. A view over fold_ lasts only until the next fold.
 */
#include "runtime/text/word_counter.h"

#include <algorithm>
#include <cstring>

#include "platform/case_mapping.h"
#include "platform/exception.h"
#include "runtime/text/word_units.h"

namespace zv {
namespace {

using platform::CharCategory;

inline bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A high surrogate counts as a pair only when a low one follows it within n; otherwise the unit is
// looked up alone with length 1. Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
// 0x1F600, length 2.
inline CodePointClass Classify(const char16_t* p, size_t i, size_t n, const CharCategory* table) {
  const char16_t c = p[i];
  if (!IsHigh(c) || i + 1 >= n || !IsLow(p[i + 1])) return {table[c], 1};
  const char32_t cp = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(p[i + 1]) - 0xDC00);
  return {platform::GeneralCategoryOfCodePoint(cp), 2};
}

// Scrambles the hash so that the low bits, which become the slot index, depend on all 64 bits.
inline uint64_t Mix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

}  // namespace

CodePointClass ClassifyAt(std::u16string_view text, size_t i) {
  return Classify(text.data(), i, text.size(), platform::GeneralCategoryTable());
}

bool NextWord(std::u16string_view text, size_t from, size_t& start, size_t& end) {
  return NextWordSpan(text, from, start, end);
}

WordCounter::WordCounter() = default;
WordCounter::~WordCounter() = default;
WordCounter::WordCounter(WordCounter&&) noexcept = default;
WordCounter& WordCounter::operator=(WordCounter&&) noexcept = default;

// Each unit goes through the fold table, except that a valid surrogate pair is folded as one code
// point. The folded text always has the length of text, so callers can view fold_ with
// text.size(). The hash is seeded with the length and takes each folded unit by xor and multiply.
uint64_t WordCounter::FoldAndHash(std::u16string_view text) const {
  static const char16_t* const fold = platform::CaseFoldTable();
  fold_.resize(text.size());
  uint64_t h = 0x9E3779B97F4A7C15ULL ^ text.size();
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = fold[text[i]];
    if (IsHigh(text[i]) && i + 1 < text.size() && IsLow(text[i + 1])) {
      // A supplementary character folds as a whole and stays a pair.
      const char32_t cp = 0x10000 + ((char32_t(text[i]) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
      const char32_t f = platform::FoldCodePoint(cp);
      if (f >= 0x10000) {
        fold_[i] = static_cast<char16_t>(0xD800 + ((f - 0x10000) >> 10));
        fold_[i + 1] = static_cast<char16_t>(0xDC00 + ((f - 0x10000) & 0x3FF));
        h = (h ^ fold_[i]) * 0x100000001B3ULL;
        h = (h ^ fold_[i + 1]) * 0x100000001B3ULL;
        ++i;
        continue;
      }
      // A supplementary fold that would fall below U+10000 is not taken: the high half stays, and
      // the low half goes through the table on the next round.
      c = text[i];
    }
    fold_[i] = c;
    h = (h ^ c) * 0x100000001B3ULL;
  }
  return Mix(h);
}

// Answers the entry index when found, -1 when there are no slots yet, and otherwise -(s + 2) for
// the free slot s (-7 for slot 5), so Add can insert without probing again. The loop ends because
// Add keeps the table at most half full.
int64_t WordCounter::Probe(uint64_t hash, std::u16string_view folded) const {
  if (slots_.empty()) return -1;
  const size_t mask = slots_.size() - 1;
  for (size_t s = hash & mask;; s = (s + 1) & mask) {
    const uint32_t slot = slots_[s];
    if (slot == 0) return -(static_cast<int64_t>(s) + 2);  // free slot s
    const Entry& e = entries_[slot - 1];
    if (e.hash == hash && e.length == folded.size() &&
        std::memcmp(chars_.data() + e.folded, folded.data(), folded.size() * sizeof(char16_t)) == 0)
      return slot - 1;
  }
}

// Sizes stay powers of two (1024, 2048, ...) so that masking picks a slot, and stay within 2^32
// because a slot holds entry + 1 as uint32. Entries are placed again by their stored hash, without
// folding again.
void WordCounter::Grow() {
  const size_t size = slots_.empty() ? 1024 : slots_.size() * 2;
  if (size > (size_t{1} << 32)) throw Exception("word counter: too many distinct words");
  slots_.assign(size, 0);
  const size_t mask = size - 1;
  for (size_t i = 0; i < entries_.size(); ++i) {
    size_t s = entries_[i].hash & mask;
    while (slots_[s] != 0) s = (s + 1) & mask;
    slots_[s] = static_cast<uint32_t>(i + 1);
  }
}

size_t WordCounter::Add(std::u16string_view text, int64_t n) {
  const uint64_t hash = FoldAndHash(text);
  const std::u16string_view folded(fold_.data(), text.size());
  tokens_ += n;
  int64_t found = Probe(hash, folded);
  if (found >= 0) {
    entries_[static_cast<size_t>(found)].count += n;
    return static_cast<size_t>(found);
  }
  // The free slot from the first probe is stale after Grow, and an empty table answered -1, so the
  // probe is repeated.
  if ((entries_.size() + 1) * 2 > slots_.size()) {
    Grow();
    found = Probe(hash, folded);
  }
  if (text.size() > UINT32_MAX) throw Exception("word counter: text too long");
  // spelling starts out equal to folded, so "word" takes 4 units of chars_ and "Word" takes 8.
  Entry e{hash, chars_.size(), chars_.size(), static_cast<uint32_t>(text.size()), n};
  chars_.insert(chars_.end(), folded.begin(), folded.end());
  if (folded != text) {
    e.spelling = chars_.size();
    chars_.insert(chars_.end(), text.begin(), text.end());
  }
  entries_.push_back(e);
  slots_[static_cast<size_t>(-(found + 2))] = static_cast<uint32_t>(entries_.size());
  return entries_.size() - 1;
}

int64_t WordCounter::Find(std::u16string_view text) const {
  const uint64_t hash = FoldAndHash(text);
  const int64_t found = Probe(hash, std::u16string_view(fold_.data(), text.size()));
  return found >= 0 ? found : -1;
}

int64_t WordCounter::CountOf(std::u16string_view text) const {
  const int64_t e = Find(text);
  return e >= 0 ? entries_[static_cast<size_t>(e)].count : 0;
}

std::u16string_view WordCounter::Spelling(size_t entry) const {
  const Entry& e = entries_[entry];
  return {chars_.data() + e.spelling, e.length};
}

std::u16string_view WordCounter::Folded(size_t entry) const {
  const Entry& e = entries_[entry];
  return {chars_.data() + e.folded, e.length};
}

std::vector<uint32_t> WordCounter::ByFrequency() const {
  std::vector<uint32_t> order(entries_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
  std::sort(order.begin(), order.end(), [this](uint32_t a, uint32_t b) {
    if (entries_[a].count != entries_[b].count) return entries_[a].count > entries_[b].count;
    return Spelling(a) < Spelling(b);
  });
  return order;
}

// Texts already present keep this counter's spelling and entry number.
void WordCounter::Merge(const WordCounter& other) {
  for (size_t i = 0; i < other.Distinct(); ++i) Add(other.Spelling(i), other.Count(i));
}

void WordCounter::Clear() {
  entries_.clear();
  slots_.clear();
  chars_.clear();
  tokens_ = 0;
}

size_t WordCounter::MemoryBytes() const {
  return entries_.capacity() * sizeof(Entry) + slots_.capacity() * sizeof(uint32_t) +
         (chars_.capacity() + fold_.capacity()) * sizeof(char16_t);
}

void CountWords(std::u16string_view text, int32_t min_length, WordCounter& counter) {
  // A min_length of 0 or below keeps every word.
  const size_t shortest = min_length > 0 ? static_cast<size_t>(min_length) : 0;
  size_t start = 0, end = 0;
  while (NextWordSpan(text, end, start, end))
    if (end - start >= shortest) counter.Add(text.substr(start, end - start));
}

}  // namespace zv
