#pragma once
// Text sections of a searched buffer: the procedures that receive each sentence, paragraph,
// heading and section end, and the counters the matcher keeps while it scans. The procedure
// variables are process-wide and unguarded: one calling thread.

#include <cstdint>

#include "platform/callback.h"
#include "platform/export.h"
#include "runtime/core/buffer_details.h"
#include "runtime/core/search_stats.h"

namespace zv {

// Called with the number of the section that ends and its word count (aNumber, aEnds_at).
using THandleTextSectionProc = Callback<void(int32_t, int32_t)>;

// Each holds a procedure that does nothing until a tool assigns its own.
ZV_EXPORT extern THandleTextSectionProc HandleSentenceEndProc;
ZV_EXPORT extern THandleTextSectionProc HandleParagraphEndProc;
ZV_EXPORT extern THandleTextSectionProc HandleHeadingEndProc;
ZV_EXPORT extern THandleTextSectionProc HandleSectionEndProc;

// Puts the four do-nothing procedures back.
ZV_EXPORT void ResetTextSectionProcs();

// The running counters of one scan: loaded from the caller's TSearchStatsRec and the
// in-heading state, advanced per scanned character, written back when the scan returns.
// end_markers_used[k] tells whether end markers of sentences, paragraphs, headings and
// sections (k = 0..3) are in use; when they are not, a start marker also ends the section
// before it.
struct ZV_EXPORT SectionCounters {
  int32_t number[kTextStatsCount];
  int32_t position[kTextStatsCount];
  bool in_heading;
  bool end_markers_used[4];

  SectionCounters(const TSearchStatsRec& stats, bool heading, bool sentence_ends,
                  bool paragraph_ends, bool heading_ends, bool section_ends);

  // A marker entry's code (14 to 21; other codes do nothing).
  void Marker(uint16_t code);

  // `count` words start: the word count and the word positions inside the current sentence,
  // paragraph and section move on, and inside the heading while in one.
  void Words(int32_t count) {
    number[word_stats] += count;
    position[sentence_stats] += count;
    position[paragraph_stats] += count;
    position[section_stats] += count;
    if (in_heading) position[heading_stats] += count;
  }

  // One scanned details entry e, next being the entry after it: a marker moves its section
  // on; a space-like entry followed by one that is not space-like starts a word, and so
  // does an entry flagged as a word start inside a run without spaces. The counters at a
  // position are those of every entry up to and including it.
  void Entry(uint16_t e, uint16_t next) {
    if ((e & bd_marker) != 0) Marker(e & bd_marker_code_mask);
    else if ((e & bd_space_like) != 0 && (next & bd_space_like) == 0) Words(1);
    else if ((e & bd_word_start) != 0) Words(1);
  }

  // number[0..4] and position[1..4] into stats; out_of[1..4] := position[1..4].
  void WriteBack(TSearchStatsRec& stats, bool& heading) const;

 private:
  void EndOf(text_stats_type kind, const THandleTextSectionProc& proc);
};

}  // namespace zv
