/*
 * Keeps the four process-wide procedures that receive section ends, each starting as a do-nothing
 * callback, and the counters of one scan. A SectionCounters is loaded from the caller's stats and
 * fed each details entry through Entry; a marker entry reaches Marker, which calls EndOf for the
 * section kind it closes. EndOf reports that section's number and word position to its procedure,
 * then starts the next one. WriteBack copies the counters into the caller's record when the scan
 * returns.
 */
#include "runtime/search/text_sections.h"

#include "runtime/search/character_classes.h"

namespace zv {

namespace {
void DoNothing(void*, int32_t, int32_t) {}
constexpr THandleTextSectionProc kDoNothing{&DoNothing, nullptr};
}  // namespace

THandleTextSectionProc HandleSentenceEndProc = kDoNothing;
THandleTextSectionProc HandleParagraphEndProc = kDoNothing;
THandleTextSectionProc HandleHeadingEndProc = kDoNothing;
THandleTextSectionProc HandleSectionEndProc = kDoNothing;

void ResetTextSectionProcs() {
  HandleSentenceEndProc = kDoNothing;
  HandleParagraphEndProc = kDoNothing;
  HandleHeadingEndProc = kDoNothing;
  HandleSectionEndProc = kDoNothing;
}

SectionCounters::SectionCounters(const TSearchStatsRec& stats, bool heading, bool sentence_ends,
                                 bool paragraph_ends, bool heading_ends, bool section_ends)
    : in_heading(heading),
      end_markers_used{sentence_ends, paragraph_ends, heading_ends, section_ends} {
  for (int k = 0; k < kTextStatsCount; ++k) {
    number[k] = stats.number[k];
    position[k] = stats.position[k];
  }
}

// The procedure is called before the counter moves on, so it gets the ending section: sentence 3
// at position 7 calls proc(3, 7), and number becomes 4 and position 1.
void SectionCounters::EndOf(text_stats_type kind, const THandleTextSectionProc& proc) {
  proc(number[kind], position[kind]);
  ++number[kind];
  position[kind] = 1;
}

// A start case falls through to its end case only when end markers of that kind are not in use, so
// with end markers in use a start marker ends nothing.
void SectionCounters::Marker(uint16_t code) {
  switch (code) {
    case bd_sentence_start:
      if (end_markers_used[0]) break;
      [[fallthrough]];
    case bd_sentence_end:
      EndOf(sentence_stats, HandleSentenceEndProc);
      break;
    case bd_paragraph_start:
      if (end_markers_used[1]) break;
      [[fallthrough]];
    case bd_paragraph_end:
      EndOf(paragraph_stats, HandleParagraphEndProc);
      break;
    case bd_heading_start:
      in_heading = true;
      if (end_markers_used[2]) break;
      [[fallthrough]];
    case bd_heading_end:
      in_heading = false;
      EndOf(heading_stats, HandleHeadingEndProc);
      break;
    case bd_section_start:
      if (end_markers_used[3]) break;
      [[fallthrough]];
    case bd_section_end:
      EndOf(section_stats, HandleSectionEndProc);
      break;
    default:
      break;
  }
}

void SectionCounters::WriteBack(TSearchStatsRec& stats, bool& heading) const {
  for (int k = 0; k < kTextStatsCount; ++k) stats.number[k] = number[k];
  // Positions and out_of start at index 1, so position[0] is never written back, while every
  // number is.
  for (int k = 1; k < kTextStatsCount; ++k) {
    stats.position[k] = position[k];
    stats.out_of[k] = position[k];
  }
  heading = in_heading;
}

}  // namespace zv
