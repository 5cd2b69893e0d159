#pragma once
// The search engine over the blocks of a corpus reader, given in the reader's order: the
// engine's word, sentence and paragraph counters are carried from block to block (the first
// word, sentence and paragraph are numbered 1), and only the hits that start in the block's own text
// are passed on (the blocks before and after search their context), so a text read in
// blocks gives exactly the hits and counters of one search over the whole text. One thread
// per object; the hit event may call Cancel.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/callback.h"
#include "platform/export.h"
#include "runtime/search/search_engine.h"
#include "runtime/text/corpus_reader.h"
#include "runtime/text/literal_scan.h"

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
  // Whether the hits' counters are wanted (by default they are); without them a block's
  // counters are not carried over, and the hits carry meaningless ones.
  void WantCounters(bool want) { want_counters_ = want; }

 private:
  bool OnFound(TSearchAndDoEngine* engine, const TSearchFound_Rec& rec);
  void CountersFor(const CorpusBlock& block);

  TSearchAndDoEngine engine_;
  TCorpusHitEvent on_hit_;
  bool skip_punctuation_;
  const CorpusBlock* block_ = nullptr;
  bool cancelled_ = false;
  bool want_counters_ = true;
  int64_t hits_ = 0;
  // The counters before the current block's text[0], and before the next block's.
  TSearchStatsRec counters_{};
  TSearchStatsRec next_counters_{};
  int64_t block_key_ = -1;    // the whole-text position of the current block's own text
  int64_t counters_at_ = -1;
  int64_t next_at_ = -1;
};

// A scanner of the places where a hit of one of the words may start, for a reader to skip the
// rest (CorpusReaderOptions::skip_scanner): each word's leading run of characters whose case
// forms are all ASCII, and the markup opener (a hit may hold markup). Null when a word has
// no such run (it starts with a wildcard, a space or a character beyond ASCII), or there are
// too many words.
ZV_EXPORT std::unique_ptr<LiteralScanner> HitStartScanner(
    const std::vector<TSearch_word_format_rec>& words, char16_t tag_open);

}  // namespace zv
