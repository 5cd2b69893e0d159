#pragma once
// What a typed search line asks of a concordance beyond its search words: a word marked to be
// avoided ("~") is not searched for itself but leaves out every hit that contains it, and a
// search word typed with " context:=WORD" counts only where WORD stands within the context
// horizons (so many words to the left and to the right of the hit). Both are tested with the
// engine's own matcher on the hit and on its neighbouring words, so they follow the search-word
// syntax exactly. One object per thread.

#include <memory>
#include <vector>

#include "runtime/core/search_words.h"
#include "runtime/text/corpus_reader.h"

namespace zv::tool {

class HitFilter {
 public:
  // avoided: the words marked to be avoided; horizons in words, 0 to 50 on each side.
  HitFilter(const std::vector<TSearch_word_format_rec>& avoided, int left_horizon, int right_horizon,
            const TIgnore_tag_type& ignore_tags);
  ~HitFilter();
  HitFilter(const HitFilter&) = delete;
  HitFilter& operator=(const HitFilter&) = delete;

  // Whether the hit [start, end) of word in the block's text is kept.
  bool Keeps(const CorpusBlock& block, int32_t start, int32_t end, const TSearch_word_format_rec& word);

 private:
  struct Matcher;
  std::vector<std::unique_ptr<Matcher>> avoided_;
  int left_;
  int right_;
  TIgnore_tag_type ignore_tags_;
  // The matcher of the context word last asked for, by its typed text.
  std::unique_ptr<Matcher> context_;
};

}  // namespace zv::tool
