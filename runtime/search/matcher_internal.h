#pragma once
// What the search engine passes to the matcher beyond its published parameters: run ends
// remembered between attempts and between calls over the same buffer, so that wildcards on
// text without spaces never rescan the same run. Positions are entry offsets from the
// details start. Valid while the buffer and its details do not change: the engine clears
// it at the start of each search and whenever the caller moves the scan.

#include <cstddef>
#include <cstdint>

#include "runtime/core/search_stats.h"

namespace zv::detail {

// The end of the run that starts at `from`: every query from a position in [from, to]
// answers to.
struct RunEnd {
  ptrdiff_t from = -1;
  ptrdiff_t to = -1;
  bool Covers(ptrdiff_t x) const { return from >= 0 && from <= x && x <= to; }
};

struct MatchCache {
  RunEnd any_word;      // next space-like entry (outside markup mode, no markup inside)
  RunEnd word_end;      // next space-like or punctuation entry
  RunEnd digits;        // next non-digit entry
  RunEnd extension;     // next entry that does not continue a word
  RunEnd star_char;     // next occurrence of the character after a star, or a stop
  int32_t star_index = -1;        // the pattern position star_char belongs to
  ptrdiff_t star_failed_upto = -1;  // occurrences up to here already failed (same chain)
  void Clear() { *this = MatchCache(); }
};

struct MatchRequest {
  const void* text;
  int32_t remaining;
  const uint16_t* details;
  const uint16_t* details_start;
  const uint16_t* details_end;
  const char16_t* upper;
  const char16_t* lower;
  const char16_t* title;
  int32_t pattern_length;
  bool case_sensitive;
  bool left_bounded;
  bool right_bounded;
  bool is_unicode;
  bool skip_punctuation;
  bool end_markers[4];
};

struct MatchResult {
  const void* hit = nullptr;
  int32_t hit_characters = 0;
  int32_t exact_length = 0;
};

MatchResult FindWanted(const MatchRequest& request, TSearchStatsRec& stats, bool& in_heading,
                       MatchCache* cache);

}  // namespace zv::detail
