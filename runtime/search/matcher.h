#pragma once
// The single-pass matcher: finds the next occurrence of one parsed search word in a text
// buffer (8-bit units or UTF-16 units) beside its buffer details, keeping the word and
// section counters of every character it scans. No allocation, no exception.

#include <cstdint>

#include "platform/export.h"
#include "runtime/core/search_stats.h"

namespace zv {

// Scans text[0, remaining) (details[0, remaining + 2) beside it) for the pattern given by
// its upper, lower and title copies (pattern_length units each; for 8-bit text one byte
// value per unit). details_start is the first entry of the whole buffer (the left boundary
// always holds there), details_end the entry after the last one that may be read. Answers
// the hit's first character (a pointer into text) with its exact length and its length
// extended to the end of the word when not right-bounded, or null. The counters in `stats`
// and `in_heading` advance over every character scanned, the hit's first included, and are
// written back either way; sentence_ends .. section_ends tell which end markers are in use.
// skip_markup is accepted for callers; markup runs are always skipped.
ZV_EXPORT const void* NewFindWantedInBuffer(
    const void* text, int32_t remaining, const uint16_t* details,
    const uint16_t* details_start, const uint16_t* details_end, const char16_t* upper,
    const char16_t* lower, const char16_t* title, int32_t pattern_length, bool case_sensitive,
    bool left_bounded, bool right_bounded, bool is_unicode, bool skip_punctuation,
    bool skip_markup, int32_t& hit_characters, int32_t& exact_length, TSearchStatsRec& stats,
    bool& in_heading, bool sentence_ends, bool paragraph_ends, bool heading_ends,
    bool section_ends);

}  // namespace zv
