#pragma once
// Sentence numbers of positions in a text read in blocks, counted as the sentence listing
// counts them: every line (a paragraph) cut into sentences by SentencesFromParagraph, the
// sentences numbered from 1 through the whole text. Blocks are given in the reader's order;
// the positions asked for lie in the own text of the last block given.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/export.h"
#include "platform/types.h"
#include "runtime/text/corpus_reader.h"

namespace zv {

// A paragraph longer than this is cut here as if a line break stood there, so that a text
// without line breaks is not held whole; `zv sentences` cuts at the same length.
constexpr size_t kLongestParagraph = size_t{1} << 20;
// The longest markup tag whose letters do not count, as `zv sentences` has it by default.
constexpr int32_t kSentenceLongestTag = 100;

class ZV_EXPORT SentenceNumbers {
 public:
  SentenceNumbers(uint32_t lcid, int32_t longest_tag);

  void Block(const CorpusBlock& block);
  // The number of the sentence that holds the position (whole-text units from 0).
  int64_t At(int64_t position) const;

 private:
  void EndParagraph();
  // Records where the sentences of `paragraph` (starting at `start`) begin, numbered after
  // `before`; answers how many there are.
  int64_t Record(const UnicodeString& paragraph, int64_t start, int64_t before);

  uint32_t lcid_;
  int32_t longest_tag_;
  UnicodeString open_;      // the paragraph under way
  int64_t open_start_ = 0;  // its position
  int64_t before_ = 0;      // sentences of the paragraphs before it
  bool after_cr_ = false;
  std::vector<std::pair<int64_t, int64_t>> starts_;  // (position, number), in order
};

}  // namespace zv
