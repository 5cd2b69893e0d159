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

namespace {

// The counters at the start of a text whose first details entry is `first`.
TSearchStatsRec TextStart(uint16_t first) {
  TSearchStatsRec c{};
  c.number[word_stats] = (first & bd_space_like) == 0 ? 1 : 0;
  c.number[sentence_stats] = 1;
  c.number[paragraph_stats] = 1;
  return c;
}

// The counters after units the reader skipped (no heading or section markers among them).
TSearchStatsRec AfterSkipped(TSearchStatsRec c, const CorpusSkipped& s) {
  const auto words = static_cast<int32_t>(s.words);
  c.number[word_stats] += words;
  if (s.sentence_ends > 0) {
    c.number[sentence_stats] += static_cast<int32_t>(s.sentence_ends);
    c.position[sentence_stats] = 1 + static_cast<int32_t>(s.words_after_sentence_end);
  } else {
    c.position[sentence_stats] += words;
  }
  if (s.paragraph_ends > 0) {
    c.number[paragraph_stats] += static_cast<int32_t>(s.paragraph_ends);
    c.position[paragraph_stats] = 1 + static_cast<int32_t>(s.words_after_paragraph_end);
  } else {
    c.position[paragraph_stats] += words;
  }
  c.position[section_stats] += words;
  for (int k = 1; k < kTextStatsCount; ++k) c.out_of[k] = c.position[k];
  return c;
}

}  // namespace

void CorpusSearch::CountersFor(const CorpusBlock& block) {
  const int64_t key = block.start + block.own_from;
  if (key == block_key_) return;
  block_key_ = key;
  if (block.after_skip) {
    if (block.skipped_from == 0) counters_ = AfterSkipped(TextStart(block.skipped.first_entry), block.skipped);
    else if (block.skipped_from == next_at_) counters_ = AfterSkipped(next_counters_, block.skipped);
    else throw Exception("corpus blocks searched out of order");
  } else if (key == 0 || (block.start == 0 && next_at_ != 0)) {
    counters_ = TextStart(block.details[0]);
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
  if (want_counters_) CountersFor(block);
  engine_.ThisFileChunk_Stats = counters_;
  // A search word with a wanted number would stop in each block; here every hit is wanted.
  const int32_t wanted = word.n_to_find;
  word.n_to_find = 0;
  engine_.SearchAndDo(&word, word_number);
  word.n_to_find = wanted;
}

std::unique_ptr<LiteralScanner> HitStartScanner(const std::vector<TSearch_word_format_rec>& words,
                                                char16_t tag_open) {
  if (words.empty() || words.size() > LiteralScanner::kMaxLiterals || tag_open >= 0x80) return nullptr;
  std::vector<Literal> literals;
  for (const TSearch_word_format_rec& w : words) {
    // The copies the engine compares with: upper, lower and title case, or the text as typed.
    const bool as_typed = w.flags.Contains(myCaseIsSensitive);
    const UnicodeString* forms[3] = {&w.copies[as_typed ? 0 : 1], &w.copies[as_typed ? 0 : 2],
                                     &w.copies[as_typed ? 0 : 3]};
    const size_t length = as_typed ? w.copies[0].size() : w.search_text.size();
    Literal literal;
    for (size_t i = 0; i < length; ++i) {
      LiteralPosition pos;
      bool ascii = true;
      for (int k = 0; k < 3; ++k) {
        const char16_t c = i < forms[k]->size() ? (*forms[k])[i] : u'\0';
        // Spaces, wildcards and marks (all below '!') match more than themselves.
        ascii = ascii && c > 0x20 && c < 0x7F;
        pos.bytes[static_cast<size_t>(k)] = static_cast<uint8_t>(c);
      }
      if (!ascii) break;
      literal.push_back(pos);
    }
    if (literal.empty()) return nullptr;
    literals.push_back(std::move(literal));
  }
  const char opener = static_cast<char>(tag_open);
  auto scanner = std::make_unique<LiteralScanner>(std::move(literals), std::string_view(&opener, 1));
  if (!scanner->Valid()) return nullptr;
  return scanner;
}

}  // namespace zv
