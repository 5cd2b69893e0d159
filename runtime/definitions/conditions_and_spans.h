#pragma once
// What the tools share for colour categories, association statistics and concordance
// positions: the condition record and the texts that describe a condition, the names and
// threshold test of the seven association statistics, the word positions L50 to R51 and their
// conversions from collocation horizons and sort keys, the in-memory entries of key-word and
// collocate lists, and the encoding of "<Enter>" and "<Tab>" in one-line replacement texts.
//
// Every text comes from the message table and may be translated. A user's text is only ever
// an argument of a pattern, never the pattern; a translated pattern whose placeholders do not
// fit the arguments is given back unformatted. Out-of-range ordinals (kinds, positions, sort
// keys) answer the empty text or the neutral answer of each routine, never a read past a table.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/export.h"
#include "platform/types.h"
#include "runtime/core/search_words.h"
#include "runtime/definitions/small_streams.h"
#include "runtime/definitions/tool_settings_records.h"

namespace zv {

// ---- Colour categories --------------------------------------------------------------------

enum TColourCategSeeks : uint8_t {
  ccp_Ignore = 0, ccp_FoundAnywhereIn, ccp_FoundWithinNWordsOf, ccp_FoundWithinNWordsToLeftOf,
  ccp_FoundWithinNWordsToRightOf, ccp_EndsWith, ccp_StartsWith, ccp_WordLengthEquals,
  ccp_WordLengthGreaterThan, ccp_WordLengthLessThan, ccp_Equals, ccp_Between, ccp_GreaterThan,
  ccp_LessThan, ccp_spare4,
};
inline constexpr int kColourCategSeeksCount = 15;

enum TColourCatLinkType : uint8_t { ccl_and = 0, ccl_or, ccl_but_not, ccl_spare };

struct TColourCategoryRec;
using PColourCategoryRec = TColourCategoryRec*;

// One condition on a column of a data grid, held in memory. `linked` is the next condition of
// a chain; the chain's owner frees it.
struct TColourCategoryRec {
  int32_t data_column = 0;
  int32_t colour = 0;
  int32_t found = 0;
  int32_t word_span = 0;
  float n_seek_low = 0, n_seek_high = 0;
  float n_actual = 0, found_percent = 0;
  TColourCategSeeks how = ccp_Ignore;
  PColourCategoryRec linked = nullptr;
  TMySearchFlags seek_low_flags, neighbour_flags, seek_high_flags;
  bool opposite = false;
  bool data_numerical = false, other_data_numerical = false;
  bool Compare_with_OtherDataColumn = false;
  bool spareB5 = false, spareB6 = false;
  TColourCatLinkType link_type = ccl_and;
  int32_t other_data_column = 0;
  float n_other_data_column_actual = 0;
  uint8_t spares[36] = {};
  UnicodeString s_seek_low, s_seek_high, neighbour_word, s_actual;
};

// The template shown in the choice list ("!X found anywhere in !C"); empty out of range.
ZV_EXPORT UnicodeString ConditionDropdownOption(TColourCategSeeks how);

// The sentence for one filled-in condition ("length of Freq column value is above 7").
ZV_EXPORT UnicodeString ConditionArguments(TColourCategSeeks how, const UnicodeString& s_seek_low,
                                           const UnicodeString& other_column_name,
                                           const UnicodeString& s_seek_high,
                                           const UnicodeString& neighbour_word,
                                           const UnicodeString& column_name, int32_t column_number,
                                           int32_t other_column_number, int32_t word_span,
                                           bool data_numerical, bool Compare_with_OtherDataColumn);

// ---- Association statistics ---------------------------------------------------------------

// TMutualInfoStats and TRelationshipArray (seven floats, one per statistic) are declared with
// the settings records that store them.

// The display name of a statistic ("Log likelihood"); empty out of range.
ZV_EXPORT UnicodeString MutualInfoChoices(TMutualInfoStats stat);

#pragma pack(push, 1)
struct TBoolAndSingleSettings {  // 5 bytes
  uint8_t do_it;    // bool: this statistic is tested
  float threshold;  // its minimum
};
using TBoolAndSingleSettingsArray = TBoolAndSingleSettings[kMutualInfoStatsCount];

// The pair filter of the tool that lists word pairs.
struct TBrevantMutualChecks {  // 200 bytes
  uint8_t search_needed;
  uint8_t test_all_procedures;
  uint8_t test_all_words;
  TBoolAndSingleSettingsArray proc_settings;
  char16_t search_string[81];
};
#pragma pack(pop)
static_assert(sizeof(TBoolAndSingleSettings) == 5);
static_assert(sizeof(TBrevantMutualChecks) == 200);

// Whether a word pair's values pass the thresholds of `checks`. A value passes when it is at
// least its threshold; NaN always fails and +inf passes. With test_all_procedures every
// enabled statistic must pass (and at least one must be enabled); otherwise the first enabled
// statistic that passes decides, and a failing one ends the test unless test_all_words.
ZV_EXPORT bool PassesRelationshipThresholdTests(const TBrevantMutualChecks& checks,
                                                const TRelationshipArray& values);

// ---- Entries of key-word and collocate lists (in memory only) -----------------------------

struct TCollocateFurtherData {
  bool is_lemmatised_collocate = false;
  uint8_t spareb[3] = {};
  void* spare_further_data_ptr = nullptr;
  TRelationshipArray association_values = {};
  uint8_t spare[164] = {};
};

struct TKeyword_entry_rec {
  int32_t f[2] = {};  // Tkw_fnames_order: in the text studied, in the reference corpus
  float LL = 0;
  int32_t n_texts = 0;
  float BIC_Score = 0, unused_Percentdiff = 0, LogRatio = 0;
  bool negative_score = false;
  uint8_t spareBs[3] = {};
  uint8_t spare[12] = {};
  std::unique_ptr<TMyStreamableStringlist> lemma_words;
  UnicodeString w, prefix, suffix;
};

struct keyword_entry_rec_old {
  int32_t f[2] = {};
  float x2 = 0;
  UnicodeString w;
};

struct TCollocateEntryRecToAug2010 {
  float spare_association_value = 0;
  int32_t most_frequent = 0, total = 0, total_left = 0, total_right = 0, n_texts = 0;
  int32_t searchw_number = 0;
  std::vector<int32_t> freqs;  // one count per position
  UnicodeString w, prefix, suffix;
  UnicodeString search_word;
};

struct TCollocateLemmaData {
  int32_t lemma_total = 0, lemma_total_left = 0, lemma_total_right = 0, lemma_n_texts = 0;
  int32_t lemma_most_frequent = 0;
  std::vector<int32_t> lemma_freqs;
};

struct TCollocateEntryRec32 {
  TCollocateEntryRecToAug2010 main;
  TCollocateLemmaData lemma_data;
  TCollocateFurtherData further_data;
};

struct wordlist_counts_rec {
  int32_t full_token_count = 0, original_entries = 0, entries_count = 0;
};
struct TTypeAndTokenRec {
  int32_t types = 0, tokens = 0;
};
struct THitAndWordCountRec {
  uint32_t hits = 0, wordcount = 0;
};

// ---- Concordance positions ----------------------------------------------------------------

// Word positions around a hit: span_L50 (ordinal 0) ... span_L01 (49), span_Centre (50),
// span_R01 (51) ... span_R51 (101).
enum TConcordance_span_type : uint8_t {
  span_L50, span_L49, span_L48, span_L47, span_L46, span_L45, span_L44, span_L43,
  span_L42, span_L41, span_L40, span_L39, span_L38, span_L37, span_L36, span_L35,
  span_L34, span_L33, span_L32, span_L31, span_L30, span_L29, span_L28, span_L27,
  span_L26, span_L25, span_L24, span_L23, span_L22, span_L21, span_L20, span_L19,
  span_L18, span_L17, span_L16, span_L15, span_L14, span_L13, span_L12, span_L11,
  span_L10, span_L09, span_L08, span_L07, span_L06, span_L05, span_L04, span_L03,
  span_L02, span_L01, span_Centre, span_R01, span_R02, span_R03, span_R04, span_R05,
  span_R06, span_R07, span_R08, span_R09, span_R10, span_R11, span_R12, span_R13,
  span_R14, span_R15, span_R16, span_R17, span_R18, span_R19, span_R20, span_R21,
  span_R22, span_R23, span_R24, span_R25, span_R26, span_R27, span_R28, span_R29,
  span_R30, span_R31, span_R32, span_R33, span_R34, span_R35, span_R36, span_R37,
  span_R38, span_R39, span_R40, span_R41, span_R42, span_R43, span_R44, span_R45,
  span_R46, span_R47, span_R48, span_R49, span_R50, span_R51,
};
inline constexpr int kConcordanceSpanCount = 102;

// The positions a fixed sort key can name: span_L05 (45) to span_R05 (55).
using TFixedSortSpanRange = TConcordance_span_type;

struct Tdouble_colloc_span_type {
  TConcordance_span_type leftmost;
  TConcordance_span_type rightmost;
};

// Horizons to positions: 50 - to_left and 50 + to_right, the horizons first clamped to 0..50
// on the left and 0..51 on the right.
ZV_EXPORT Tdouble_colloc_span_type CollocSpan(Tdouble_smallint_type horizons);

// "L5", "R12", "Centre" (for span_Centre and span_R51); empty beyond span_R51.
ZV_EXPORT UnicodeString ConcordanceSpanStr(TConcordance_span_type span);

// The position a positional sort key names (cs_left5 -> span_L05 ... cs_right5 -> span_R05);
// every other key, and any out-of-range value, gives span_Centre.
ZV_EXPORT TFixedSortSpanRange SortSpanFromSort(concordance_sort_type sort);

// ---- Computed columns ---------------------------------------------------------------------

enum TMathsFunctions : uint8_t {
  mf_pi = 0, mf_RelativeCumulative, mf_SquareRoot, mf_Exponential, mf_Sine, mf_Cosine,
  mf_Logarithm, mf_Squared, mf_Relative, mf_Absolute,
};
inline constexpr int kMathsFunctionsCount = 10;
// "(pi)", "RelC", "Sqrt", "Exp", "Sin", "Cos", "Log", "Sqr", "Rel", "Abs".
ZV_EXPORT extern const char16_t* const maths_functions[kMathsFunctionsCount];

// ---- Encoded line breaks ------------------------------------------------------------------

// Protects "*", "?" and "#" inside a typed replacement text (codes 0x1D, 0x1C, 0x1B; not the
// first or last character, nor one beside a double quote) and turns every "<Enter>" into CR LF
// and every "<Tab>" into TAB, in one left-to-right pass each. An empty translation of
// "<Enter>" or "<Tab>" replaces nothing.
ZV_EXPORT UnicodeString EncodedCRLFTAB(const UnicodeString& text);

// The reverse for showing: the three codes become "*", "?", "#", CR LF becomes "<Enter>" and
// TAB "<Tab>"; a lone CR or LF stays.
ZV_EXPORT UnicodeString EncodedCRLFTABToReadableStr(const UnicodeString& text);

}  // namespace zv
