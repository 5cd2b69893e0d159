#include "runtime/search/corpus_search.h"

namespace zv {

CorpusSearch::CorpusSearch(bool skip_punctuation, TCorpusHitEvent on_hit)
    : engine_(true, true, 0x0409), on_hit_(on_hit), skip_punctuation_(skip_punctuation) {
  TTagsFoundArray tags;
  CorpusReader::TagsFound(tags);
  engine_.SetArrayOfTagsFound(tags);
}

bool CorpusSearch::OnFound(TSearchAndDoEngine* engine, const TSearchFound_Rec& rec) {
  const int32_t start = rec.hit_pos_in_characters;
  if (start < block_->own_from) return false;
  if (start >= block_->own_to) {
    engine->FoundEnough();
    return false;
  }
  ++hits_;
  on_hit_(*block_, rec);
  if (cancelled_) engine->FoundEnough();
  return true;
}

void CorpusSearch::Search(const CorpusBlock& block, TSearch_word_format_rec& word, int32_t word_number) {
  if (cancelled_ || block.details == nullptr) return;
  block_ = &block;
  engine_.PrepareForConcordancing(u"", block.text, block.details,
                                  block.details + block.search_size + 1, block.search_size * 2,
                                  block.search_size, 0, skip_punctuation_,
                                  BindMember<&CorpusSearch::OnFound>(this), {});
  engine_.ThisFileChunk_Stats = block.counters;
  // A search word with a wanted number would stop in each block; here every hit is wanted.
  const int32_t wanted = word.n_to_find;
  word.n_to_find = 0;
  engine_.SearchAndDo(&word, word_number);
  word.n_to_find = wanted;
}

}  // namespace zv
