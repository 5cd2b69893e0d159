/*
 * Builds frequency lists and vocabulary comparisons on top of WordCounter. Word lists and both
 * comparisons count words through CountWords. N-grams come from a character scan in CountNGrams
 * that feeds an NGramWindow, which joins the last n words and adds them to the counter whenever a
 * word ends. ListOf turns a counter into a string list whose object slot holds the count.
 */
#include "runtime/text/word_lists.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/case_mapping.h"
#include "platform/char_category.h"
#include "platform/exception.h"
#include "platform/files.h"
#include "runtime/core/yield_hook.h"
#include "runtime/text/markup.h"

namespace zv {
namespace {

using platform::CharCategory;

constexpr size_t kYieldEvery = size_t{1} << 16;

// The frequency list of a counter: sorted by the list's own order, or by frequency.
std::unique_ptr<platform::TStringList> ListOf(const WordCounter& counter, bool sort_by_freq) {
  // With sort_by_freq the list keeps ByFrequency's order and stays unsorted; otherwise entries go
  // in first-met order and the list sorts them.
  auto list = std::make_unique<platform::TStringList>();
  if (sort_by_freq) {
    for (const uint32_t e : counter.ByFrequency())
      list->AddObject(UnicodeString(counter.Spelling(e)), static_cast<intptr_t>(counter.Count(e)));
    return list;
  }
  for (size_t e = 0; e < counter.Distinct(); ++e)
    list->AddObject(UnicodeString(counter.Spelling(e)), static_cast<intptr_t>(counter.Count(e)));
  list->SetSorted(true);  // one sort; the entries are already distinct
  return list;
}

// The window of words that becomes an n-gram: completed words joined by single spaces, then
// the word in progress.
class NGramWindow {
 public:
  NGramWindow(int32_t n, WordCounter& counter, TTellCountEvent progress, size_t text_size)
      : n_(static_cast<size_t>(n)), counter_(counter), progress_(progress), text_size_(text_size) {}

  // The first unit of a word opens it: a space goes before it when other words precede, and its
  // offset is recorded.
  void Append(const char16_t* p, size_t units) {
    if (!in_word_) {
      if (!window_.empty()) window_.push_back(u' ');
      starts_.push_back(window_.size());
      in_word_ = true;
    }
    window_.append(p, units);
  }

  // Ends the word in progress; a full window is counted and slides by one word.
  void EndWord(size_t position) {
    if (!in_word_) return;
    in_word_ = false;
    if (starts_.size() < n_) return;
    const size_t before = counter_.Distinct();
    counter_.Add(window_);
    // Progress is reported only for a new n-gram; with a text size of 0 the divisor is 1.
    if (counter_.Distinct() != before && progress_)
      progress_(static_cast<int32_t>(position * 100 / (text_size_ == 0 ? 1 : text_size_)));
    if (starts_.size() == 1) {
      window_.clear();
      starts_.clear();
      return;
    }
    // Drops the first word and the space after it. Example: n = 2, window "ab cd", starts {0, 3}:
    // cut = 3 leaves "cd" with starts {0}, and the next word makes "cd ef".
    const size_t cut = starts_[1];
    window_.erase(0, cut);
    starts_.erase(starts_.begin());
    for (size_t& s : starts_) s -= cut;
  }

  // Ends the word in progress; no n-gram reaches across.
  void Break(size_t position) {
    EndWord(position);
    window_.clear();
    starts_.clear();
  }

  bool InWord() const { return in_word_; }

 private:
  size_t n_;
  WordCounter& counter_;
  TTellCountEvent progress_;
  size_t text_size_;
  UnicodeString window_;
  // The offset of each word in window_; there are never more than n, because a full window is
  // counted and slid at each word end.
  std::vector<size_t> starts_;
  bool in_word_ = false;
};

}  // namespace

std::unique_ptr<platform::TStringList> SimpleWordListOfTxt(std::u16string_view text, int32_t min_length,
                                                           bool sort_by_freq) {
  WordCounter counter;
  CountWords(text, min_length, counter);
  return ListOf(counter, sort_by_freq);
}

void CountNGrams(std::u16string_view text, int32_t n, int32_t longest_tag, WordCounter& counter,
                 TTellCountEvent progress) {
  if (n < 1) return;
  NGramWindow window(n, counter, progress, text.size());
  const char16_t* p = text.data();
  const size_t size = text.size();
  size_t next_yield = kYieldEvery;
  size_t i = 0;
  while (i < size) {
    if (i >= next_yield) {
      MyYieldProcess();
      next_yield = i + kYieldEvery;
    }
    const char16_t c = p[i];
    if (c == u'<' && longest_tag > 0) {
      // A tag: up to its ">" when that comes soon enough, else up to the next spacing.
      size_t k = i + 1;
      // Example, longest_tag 3: in "<b>x" the ">" comes 2 units on and ends the tag; in "<abcdef
      // x" no ">" comes within 3 units, so the scan stops at the space.
      for (; k < size; ++k) {
        if (p[k] == u'>' && k - i <= static_cast<size_t>(longest_tag)) break;
        if (k - i > static_cast<size_t>(longest_tag) && p[k] <= 0x20) break;
      }
      if (k < size && p[k] == u'>') {
        // A closed tag ends the word but keeps the n-gram running across it.
        window.EndWord(k);
        i = k + 1;
      } else {
        i = k;  // the spacing there is handled as any other character
      }
      continue;
    }
    const CodePointClass k = ClassifyAt(text, i);
    // Unlike CountWords, letter numbers (Nl) and other numbers (No) also make words here.
    switch (k.category) {
      case CharCategory::kLu: case CharCategory::kLl: case CharCategory::kLt: case CharCategory::kLm:
      case CharCategory::kLo: case CharCategory::kNd: case CharCategory::kNl: case CharCategory::kNo:
        window.Append(p + i, k.units);
        break;
      case CharCategory::kMn: case CharCategory::kMc: case CharCategory::kMe:
        if (window.InWord()) window.Append(p + i, k.units);
        else window.Break(i);
        break;
      case CharCategory::kPc: case CharCategory::kPd:
        window.EndWord(i);
        break;
      case CharCategory::kPs: case CharCategory::kPe: case CharCategory::kPo: case CharCategory::kPi:
      case CharCategory::kPf:
        if (c == u',') window.EndWord(i);
        else window.Break(i);
        break;
      default:  // spacing, controls, symbols, unassigned, private use, lone surrogates
        window.EndWord(i);
        break;
    }
    i += k.units;
  }
  // Counts a window left full by a word that runs to the end of the text.
  window.EndWord(size);
}

std::unique_ptr<platform::TStringList> SimpleNGramListOfTxt(std::u16string_view text, int32_t n,
                                                            int32_t longest_tag, bool sort_by_freq,
                                                            TTellCountEvent progress) {
  WordCounter counter;
  CountNGrams(text, n, longest_tag, counter, progress);
  return ListOf(counter, sort_by_freq);
}

void BagOfWordsSimilar(std::u16string_view text1, std::u16string_view text2, int32_t largest_difference,
                       TFreqDifference& out, int32_t min_length, int32_t min_frequency) {
  WordCounter one, two;
  // The counts come from the upper-cased texts, so out.wd is spelt as in them.
  CountWords(platform::UpperCase(text1), min_length, one);
  CountWords(platform::UpperCase(text2), min_length, two);
  const bool walk_two = two.Distinct() >= one.Distinct();
  const WordCounter& walked = walk_two ? two : one;
  const WordCounter& other = walk_two ? one : two;
  out.wd.clear();
  // Descending count makes the first hit the most frequent differing word; here and there are
  // mapped back so first_text_freq belongs to text1.
  for (const uint32_t e : walked.ByFrequency()) {
    const int64_t here = walked.Count(e);
    if (here < min_frequency) continue;
    const int64_t there = other.CountOf(walked.Spelling(e));
    if (std::llabs(here - there) > largest_difference) {
      out.wd = UnicodeString(walked.Spelling(e));
      out.first_text_freq = static_cast<int32_t>(walk_two ? there : here);
      out.second_text_freq = static_cast<int32_t>(walk_two ? here : there);
      return;
    }
  }
}

TTypeAndTokenDifference TypeAndTokenDifferences2Files(const UnicodeString& file1, const UnicodeString& file2,
                                                      char16_t tag_open, char16_t tag_close, int32_t threshold,
                                                      int32_t longest_tag, UnicodeString& different_word) {
  TTypeAndTokenDifference result;
  different_word.clear();
  UnicodeString text[2];
  const UnicodeString* names[2] = {&file1, &file2};
  for (int f = 0; f < 2; ++f) {
    // A missing or unreadable file is no evidence of likeness.
    if (!platform::FileExists(*names[f])) return result;
    try {
      text[f] = WithoutMarkup(GetTextFromFile(*names[f]), tag_open, tag_close, longest_tag);
    } catch (const Exception&) {
      return result;
    }
  }
  // Two empty texts return here, so l1 + l2 below is never 0.
  if (text[0] == text[1]) return {0, 0};
  if (threshold == 0) return result;
  const double l1 = static_cast<double>(text[0].size()), l2 = static_cast<double>(text[1].size());
  // The length gap as a percentage of the mean length, at least one unit: lengths 90 and 110 give
  // 20; 100 and 100 give 1.
  const double length_difference = std::max(1.0, std::abs(l1 - l2)) / (l1 + l2) * 200.0;
  if (length_difference > threshold) return result;

  WordCounter one, two;
  CountWords(text[0], 1, one);
  CountWords(text[1], 1, two);
  const auto list1 = ListOf(one, false);
  const auto list2 = ListOf(two, false);
  int64_t token_total = 0, token_difference = 0;
  int32_t shared = 0, only_in_two = 0;
  for (int i = 0; i < list1->Count(); ++i) {
    const int64_t f1 = list1->Objects(i);
    const int64_t f2 = two.CountOf(list1->Get(i));
    token_total += f1;
    if (f2 == 0) {
      // In list order, a word only in text two overrides any word found here.
      different_word = list1->Get(i);
      token_difference += f1;
    } else {
      token_difference += std::llabs(f1 - f2);
      ++shared;
    }
  }
  for (int i = 0; i < list2->Count(); ++i) {
    if (one.CountOf(list2->Get(i)) != 0) continue;
    const int64_t f2 = list2->Objects(i);
    different_word = list2->Get(i);
    ++only_in_two;
    token_difference += f2;
    token_total += f2;
  }
  // Example: one {a:3, b:1}, two {a:2, c:2}: 1 shared type of 3 (33.3%), token_difference 4 of
  // token_total 6 (66.7%); a threshold of 70 passes on tokens and gives (2, 4).
  const int32_t all_types = list1->Count() + only_in_two;
  if (all_types == 0 || token_total == 0) return {0, 0};
  const double shared_percent = shared * 100.0 / all_types;
  const double token_percent = static_cast<double>(token_difference) * 100.0 / static_cast<double>(token_total);
  if (token_percent <= threshold || shared_percent >= 100.0 - threshold)
    return {all_types - shared, token_difference};
  return result;
}

}  // namespace zv
