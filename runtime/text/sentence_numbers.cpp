/*
 * Finds the sentence number of any position in a text that arrives block by block. Block walks
 * each block's own characters and gathers every line into an open paragraph. When a line ends,
 * Record splits it with SentencesFromParagraph and stores each sentence's start and running number
 * in starts_, while before_ counts the sentences of finished paragraphs. At searches starts_,
 * which holds only what was recorded during the last block.
 */
#include "runtime/text/sentence_numbers.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "runtime/text/sentences.h"

namespace zv {

SentenceNumbers::SentenceNumbers(uint32_t lcid, int32_t longest_tag) : lcid_(lcid), longest_tag_(longest_tag) {}

int64_t SentenceNumbers::Record(const UnicodeString& paragraph, int64_t start, int64_t before) {
  const auto list = SentencesFromParagraph(paragraph, u"", lcid_, longest_tag_);
  size_t from = 0;
  for (int32_t k = 0; k < list->Count(); ++k) {
    // Each sentence is a trimmed piece of the paragraph, in order.
    const UnicodeString& s = (*list)[k];
    // Each search starts where the previous sentence ended. A sentence that is not found takes the
    // current search point as its start and does not move it.
    const size_t at = paragraph.find(s, from);
    const size_t pos = at == UnicodeString::npos ? from : at;
    starts_.emplace_back(start + static_cast<int64_t>(pos), before + k + 1);
    from = at == UnicodeString::npos ? from : at + s.size();
  }
  return list->Count();
}

void SentenceNumbers::EndParagraph() {
  if (!open_.empty()) before_ += Record(open_, open_start_, before_);
  open_.clear();
}

void SentenceNumbers::Block(const CorpusBlock& block) {
  starts_.clear();
  for (int32_t i = block.own_from; i < block.own_to; ++i) {
    const char16_t c = block.text[i];
    const int64_t at = block.start + i;
    // A CR ends a paragraph, and so does an LF that does not directly follow a CR, so CR LF ends
    // only one. after_cr_ carries across blocks so a pair split between two blocks still counts
    // once.
    if (c == u'\r' || (c == u'\n' && !after_cr_)) {
      EndParagraph();
    } else if (c != u'\n') {
      if (open_.empty()) open_start_ = at;
      open_ += c;
      if (open_.size() >= kLongestParagraph) EndParagraph();
    }
    after_cr_ = c == u'\r';
  }
  // The paragraph still open: numbered now with what the block shows of its rest, for the
  // hits in this block; counted when it ends.
  if (!open_.empty()) {
    UnicodeString whole = open_;
    for (int32_t i = block.own_to; i < block.size && whole.size() < kLongestParagraph; ++i) {
      const char16_t c = block.text[i];
      if (c == u'\r' || c == u'\n') break;
      whole += c;
    }
    // before_ is not advanced here. EndParagraph counts this paragraph once its real end is read.
    Record(whole, open_start_, before_);
  }
}

int64_t SentenceNumbers::At(int64_t position) const {
  // Searching with INT64_MAX as the second value finds the last start at or before the position.
  // With starts (10,5) and (30,6), 29 gives 5 and 30 gives 6. A position before every start gives
  // before_ + 1.
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), std::make_pair(position, INT64_MAX));
  if (after == starts_.begin()) return before_ + 1;
  return std::prev(after)->second;
}

}  // namespace zv
