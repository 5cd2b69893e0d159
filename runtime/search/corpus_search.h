#pragma once
// The search engine over the blocks of a corpus reader: each block is searched with the
// counters the reader prepared for it, and only the hits that start in the block's own text
// are passed on (the blocks before and after search their context), so a text read in
// blocks gives exactly the hits and counters of one search over the whole text. One thread
// per object; the hit event may call Cancel.

#include <cstdint>

#include "platform/callback.h"
#include "platform/export.h"
#include "runtime/search/corpus_reader.h"
#include "runtime/search/search_engine.h"

namespace zv {

// A hit in a block: rec's positions are units from block.text; the hit starts in the own
// text, at position block.start + rec.hit_pos_in_characters of the whole text.
using TCorpusHitEvent = Callback<void(const CorpusBlock& block, const TSearchFound_Rec& rec)>;

class ZV_EXPORT CorpusSearch {
 public:
  CorpusSearch(bool skip_punctuation, TCorpusHitEvent on_hit);
  CorpusSearch(const CorpusSearch&) = delete;
  CorpusSearch& operator=(const CorpusSearch&) = delete;

  // Every hit of word (whose copies the engine may narrow) in the block's own text, in order.
  // Raises zv::Exception as the engine does.
  void Search(const CorpusBlock& block, TSearch_word_format_rec& word, int32_t word_number = 0);
  // Stops the search under way; later calls search nothing until ClearCancel.
  void Cancel() { cancelled_ = true; engine_.Cancel(); }
  void ClearCancel() { cancelled_ = false; }
  bool Cancelled() const { return cancelled_; }
  int64_t Hits() const { return hits_; }

 private:
  bool OnFound(TSearchAndDoEngine* engine, const TSearchFound_Rec& rec);

  TSearchAndDoEngine engine_;
  TCorpusHitEvent on_hit_;
  bool skip_punctuation_;
  const CorpusBlock* block_ = nullptr;
  bool cancelled_ = false;
  int64_t hits_ = 0;
};

}  // namespace zv
