#include "runtime/search/corpus_search.h"

#include "platform/exception.h"
#include "runtime/core/buffer_details.h"
#include "runtime/search/text_sections.h"

namespace zv {

CorpusSearch::CorpusSearch(bool skip_punctuation, TCorpusHitEvent on_hit)
    : engine_(true, true, 0x0409), on_hit_(on_hit), skip_punctuation_(skip_punctuation) {
  // The reader marks sentence and paragraph ends (text segments from 14: sentence start,
  // sentence end, paragraph start, paragraph end, ...).
  const TTagsFoundArray tags{0, 1, 0, 1, 0, 0, 0, 0};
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

void CorpusSearch::CountersFor(const CorpusBlock& block) {
  const int64_t key = block.start + block.own_from;
  if (key == block_key_) return;
  block_key_ = key;
  if (key == 0) {
    counters_ = TSearchStatsRec{};
    counters_.number[word_stats] = (block.details[0] & bd_space_like) == 0 ? 1 : 0;
    counters_.number[sentence_stats] = 1;
    counters_.number[paragraph_stats] = 1;
  } else if (block.start == next_at_) {
    counters_ = next_counters_;
  } else if (block.start != counters_at_) {
    throw Exception("corpus blocks searched out of order");
  }
  counters_at_ = block.start;
  // The same steps as the engine's scan, up to the next block's first unit.
  bool in_heading = false;
  SectionCounters c(counters_, in_heading, true, true, false, false);
  const auto upto = static_cast<int32_t>(block.next_start - block.start);
  for (int32_t i = 0; i < upto; ++i) c.Entry(block.details[i], block.details[i + 1]);
  next_counters_ = counters_;
  c.WriteBack(next_counters_, in_heading);
  next_at_ = block.next_start;
}

void CorpusSearch::Search(const CorpusBlock& block, TSearch_word_format_rec& word, int32_t word_number) {
  if (cancelled_ || block.details == nullptr) return;
  block_ = &block;
  engine_.PrepareForConcordancing(u"", block.text, block.details,
                                  block.details + block.search_size + 1, block.search_size * 2,
                                  block.search_size, 0, skip_punctuation_,
                                  BindMember<&CorpusSearch::OnFound>(this), {});
  CountersFor(block);
  engine_.ThisFileChunk_Stats = counters_;
  // A search word with a wanted number would stop in each block; here every hit is wanted.
  const int32_t wanted = word.n_to_find;
  word.n_to_find = 0;
  engine_.SearchAndDo(&word, word_number);
  word.n_to_find = wanted;
}

}  // namespace zv
