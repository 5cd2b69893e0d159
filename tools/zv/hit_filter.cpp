#include "tools/zv/hit_filter.h"

#include "runtime/core/buffer_details.h"
#include "runtime/search/search_engine.h"
#include "runtime/search/search_word_syntax.h"

namespace zv::tool {

// One search word ready for the short-text matcher.
struct HitFilter::Matcher {
  explicit Matcher(const TSearch_word_format_rec& rec)
      : typed(rec.typed_in_text), engine(true, true, 0) {
    engine.SetSearchWord(rec.search_text, rec.flags);
  }
  // Whether text holds the word.
  bool Finds(const UnicodeString& text) {
    if (text.empty()) return false;
    engine.SetABuffer(text.c_str());
    const bool found = engine.QuickSearchFoundIgnoringTags();
    engine.SetABuffer(nullptr);
    return found;
  }
  UnicodeString typed;
  TWLSearchAndDo engine;
};

namespace {

bool WordChar(const CorpusBlock& b, int32_t i) {
  const uint16_t e = b.details[i];
  return (e & bd_marker) == 0 && (e & bd_in_markup) == 0 && (e & bd_letter_or_digit) != 0;
}

// Where the n-th word to the left of `from` starts (from itself when n is 0 or no word is
// there); the block's context before its own text holds the words a horizon reaches.
int32_t LeftReach(const CorpusBlock& b, int32_t from, int n) {
  int32_t i = from;
  for (int found = 0; found < n;) {
    int32_t k = i - 1;
    while (k >= 0 && !WordChar(b, k)) --k;
    if (k < 0) break;
    while (k > 0 && WordChar(b, k - 1)) --k;
    i = k;
    ++found;
  }
  return i;
}

// Where the n-th word to the right of `from` ends.
int32_t RightReach(const CorpusBlock& b, int32_t from, int n) {
  int32_t i = from;
  for (int found = 0; found < n;) {
    int32_t k = i;
    while (k < b.size && !WordChar(b, k)) ++k;
    if (k >= b.size) break;
    while (k < b.size && WordChar(b, k)) ++k;
    i = k;
    ++found;
  }
  return i;
}

}  // namespace

HitFilter::HitFilter(const std::vector<TSearch_word_format_rec>& avoided, int left_horizon, int right_horizon,
                     const TIgnore_tag_type& ignore_tags)
    : left_(left_horizon), right_(right_horizon), ignore_tags_(ignore_tags) {
  for (const TSearch_word_format_rec& rec : avoided) avoided_.push_back(std::make_unique<Matcher>(rec));
}

HitFilter::~HitFilter() = default;

bool HitFilter::Keeps(const CorpusBlock& block, int32_t start, int32_t end,
                      const TSearch_word_format_rec& word) {
  if (!avoided_.empty()) {
    const UnicodeString hit(block.text + start, static_cast<size_t>(end - start));
    for (const auto& m : avoided_)
      if (m->Finds(hit)) return false;
  }
  if (!word.has_file_based_context_word || word.sw_context_needed.empty()) return true;
  if (!context_ || context_->typed != word.typed_in_text) {
    UnicodeString typed = word.sw_context_needed;
    TSearch_word_format_rec rec;
    Parsed_SearchWord(ignore_tags_, typed, rec);
    if (rec.search_text.empty()) return true;
    context_ = std::make_unique<Matcher>(rec);
    context_->typed = word.typed_in_text;
  }
  // The words within the horizons on each side, the hit itself left out.
  const int32_t left_from = LeftReach(block, start, left_);
  const int32_t right_to = RightReach(block, end, right_);
  return context_->Finds(UnicodeString(block.text + left_from, static_cast<size_t>(start - left_from))) ||
         context_->Finds(UnicodeString(block.text + end, static_cast<size_t>(right_to - end)));
}

}  // namespace zv::tool
