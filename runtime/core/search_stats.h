#pragma once
// The running counts of a search: for words, sentences, paragraphs, headings and sections,
// the number of the current one, the position within it and how many there are. Filled by
// the search engine, summed per text by the results records.

#include <cstdint>

namespace zv {

enum text_stats_type : uint8_t {
  word_stats = 0,
  sentence_stats = 1,
  paragraph_stats = 2,
  heading_stats = 3,
  section_stats = 4,
};
inline constexpr int kTextStatsCount = 5;

struct TSearchStatsRec {  // 60 bytes
  int32_t number[kTextStatsCount];
  int32_t position[kTextStatsCount];
  int32_t out_of[kTextStatsCount];
};

static_assert(sizeof(TSearchStatsRec) == 60);

}  // namespace zv
