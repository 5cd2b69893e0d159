/*
 * The converters in tool_settings_records.cpp rely on fields keeping fixed offsets in the current
 * and older layouts, and the static_asserts at the end pin those offsets down. A change to a
 * field's size or order therefore stops compilation rather than letting saved files be misread.
 * Larger records nest smaller ones from this file and from text_settings_records.h; for example,
 * wordlist_index_settings_rec holds textsett_rec32, TMutual_info_settings32 and
 * TWordClusterSettingsRec at fixed places. Enumerations are stored one per byte in uint8_t fields
 * named after them in trailing comments. Only TZVExportSettings is an ordinary, unpacked
 * structure.
 */
#pragma once
// The run settings the concordancer, the key-words tool and the word-list tool store at the
// head of their results files, and the smaller settings records of the other tools: packed,
// byte-exact layouts (current and older), the enumerations they use, and the readers and
// converters that turn an older layout into the current one. Booleans are stored bytes.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/export.h"
#include "platform/types.h"
#include "runtime/core/search_words.h"
#include "runtime/definitions/text_settings_records.h"
#include "runtime/definitions/tools_and_lists.h"

namespace zv {

// Values 0 to 30 are stored as bytes in treble_sort_type and index sort_str_arr. Reordering or
// inserting a value changes what saved files mean and mismatches the display names.
enum concordance_sort_type : uint8_t {
  cs_left5 = 0, cs_left4, cs_left3, cs_left2, cs_left1, cs_centre,
  cs_right1, cs_right2, cs_right3, cs_right4, cs_right5,
  cs_context_word_position, cs_set, cs_filename, cs_textdate, cs_by_tag, cs_by_tag_distance,
  cs_file_percent, cs_word_number, cs_sentence_number, cs_sentence_position,
  cs_paragraph_number, cs_paragraph_position, cs_heading_number, cs_heading_position,
  cs_section_number, cs_section_position, cs_word_rarity, cs_highlighted_collocate,
  cs_whole_line, cs_byte_position,
};
// Must equal cs_byte_position + 1 (30 + 1) and the number of names in sort_str_arr.
inline constexpr int kConcordanceSortTypeCount = 31;
// Display names of the sort kinds ("L5" ... "position in file"); out-of-range gives "".
ZV_EXPORT extern const char16_t* const sort_str_arr[kConcordanceSortTypeCount];

// Indexes the three-entry arrays treble_sort_type, TSortWantedType and the arrays inside
// T3SortFeatures.
enum TSortLevel : uint8_t { main_sort = 0, second_sort = 1, third_sort = 2 };
using treble_sort_type = uint8_t[3];   // concordance_sort_type per level
using TSortWantedType = uint8_t[3];    // bool per level

// Stored in the collocates_stop_at byte of both concordance layouts.
enum Tcollocates_stop_at_type : uint8_t {
  coll_stop_none = 0, coll_stop_punctuation, coll_stop_sentence, coll_stop_paragraph,
  coll_stop_heading, coll_stop_section, coll_stop_text,
};

enum TConc_display_possibilities : uint8_t {
  conc_hide_tag_file_tags = 0, conc_hide_words, conc_cut_spaces, conc_sentence_only,
  conc_tag_string_only,
};
using TConc_display = uint8_t;

enum THideOptions : uint8_t {
  hide_empty_tags = 0, hide_sentence_tags, hide_paragraph_tags, hide_heading_tags,
  hide_section_tags,
};
using THideOptionsSet = uint8_t;

enum concordance_view_mode_type : uint8_t { cv_unlimited = 0, cv_sentence, cv_paragraph };

// Indexes minima, scores and the seven-float arrays. The old single mutual-information minimum
// moves into index 1 (MI_MI).
enum TMutualInfoStats : uint8_t {
  MI_Dice = 0, MI_MI, MI_MI3, MI_Z, MI_log_likelihood, MI_T_Score, MI_Log_Ratio,
};
// Must be MI_Log_Ratio + 1. TMutualInfo_recOld has only six scores, so index 6 has no old
// counterpart.
inline constexpr int kMutualInfoStatsCount = 7;

enum TMIStopListOptions : uint8_t {
  MIS_none = 0, mis_filter_word1, mis_filter_word2, mis_filter_both_words,
};

enum keyness_procedure_type : uint8_t {
  chi_square_proc = 0, log_likelihood_proc, log_ratio_proc, percent_diff_proc,
};

enum keyword_sort_system : uint8_t {
  keywords_alphabetical = 0, keywords_case_sensitive, keywords_reverse_alphabetical,
  keywords_word_length, keywords_freq_current_text, keywords_freq_reference_corpus,
  keywords_log_likelihood, keywords_absolute_keyness, keywords_BIC_score, keywords_log_ratio,
  keywords_prefix, keywords_suffix, keywords_nTexts, keywords_category, keywords_lemmas,
  keywords_customsort,
};

// Stored in handle_amount, which only the conversion from ZV_keywords_settings_type_old fills.
enum TKWHandlingAmount : uint8_t { KW_each_word_in_little = 0, KW_each_word_in_both = 1 };
// Indexes source_text_running_words: entry 0 for the text, entry 1 for the reference corpus.
enum Tkw_fnames_order : uint8_t { little_text = 0, reference_corpus = 1 };
enum old_kw_disp_type : uint8_t {
  left_fr = 0, left_percent, right_fr, right_percent, xsquare, prob,
};

enum Talphabetical_sort : uint8_t {
  sort_alphabetically = 0, sort_reverse_word, sort_word_length, sort_case_sensitively,
  sort_on_prefix, sort_on_suffix,
};

// Stored per entry of TSylvaneSettings::word_positions.
enum TInitialMedialFinal : uint8_t { word_initial = 0, word_medial, word_final };
enum TWordCloudBackground : uint8_t { wc_plain = 0, wc_rectangle, wc_roundRect, Wc_circle, wc_image };
enum print_orientation_type : uint8_t { portrait = 0, landscape = 1 };
enum TMediaFileLocation : uint8_t {
  tmf_MediaFilename_in_Tag = 0, tmf_MediaFilename_BasedOn_Textfilename, tmf_via_LookupTable,
};
enum TTextConvertType : uint8_t {
  tc_in_place = 0, tc_into_temp_dir, tc_confirm_each, tc_convert_fromUTF8, tc_convert_fromHTMLUTF8,
};
using TTextConvertTypeSet = uint8_t;

#pragma pack(push, 1)

// Six bytes: a sort kind and a wanted flag for each TSortLevel.
struct TConcordance_Sort_and_Wanted_type {  // 6 bytes
  treble_sort_type TrebleSort;
  TSortWantedType Wanted;
};

// Two 16-bit counts, one for each side, with no padding.
struct Tdouble_smallint_type {  // 4 bytes
  int16_t to_left;
  int16_t to_right;
};

struct collocation_settings {  // 4 bytes
  Tdouble_smallint_type horizons;
};

// padding brings the size to an even 10 bytes, so the following fields in both concordance layouts
// keep their offsets.
struct cluster_rec_type {  // 10 bytes
  int16_t spare;
  int16_t to_left;
  int16_t to_right;
  int16_t min_freq;
  uint8_t case_sensitive;
  uint8_t padding;
};

// The odd size of 9 bytes puts the following fields on odd offsets (cluster_n_min at 1758), which
// is allowed only because the records are packed.
struct T3SortFeatures {  // 9 bytes
  uint8_t case_sensitive[3];
  uint8_t boll_ascending[3];
  uint8_t spare_Wanted[3];
};


// Current concordance settings (2580 bytes).
struct TConcSettingsRec32 {
  // The four search words take 162 bytes each (648 / 4), so the counters start at 648. The
  // conversion from the old layout copies these first 664 bytes unchanged.
  search_word_type32 concordance_word;
  search_word_type32 exclusion_word;
  search_word_type32 spare_tag_context_word;
  search_word_type32 concordance_context_word;
  int32_t entries_wanted_per_sw;
  int32_t entries;
  int32_t original_entries;
  int32_t run_words_processed;
  // This field and the next two have no old counterpart and are zero after conversion.
  int16_t tag_string_only_on_number;
  int16_t tag_string_only_off_number;
  int32_t context_exact_gap_required;
  // These 1032 bytes, with the 8 bytes before them, take the place of the old 632-byte language
  // details: 1040 - 632 = 408, which is the shift of every later field.
  uint8_t spare_language_details[1032];
  // This field starts the 67-byte block, ending at merge_sws_for_collocs, that is copied unchanged
  // from the old layout. Every field inside must keep its size and order in both layouts.
  Tdouble_smallint_type colloc_horizons;
  Tdouble_smallint_type context_horizons;
  cluster_rec_type cluster_settings;
  uint8_t spare_text_format;  // tag_on_off_type
  uint8_t spare_plot_computed;
  uint8_t spare_Clusters_computed;
  uint8_t spare_Patterns_computed;
  uint8_t spare_collocates_computed;
  // Receives the old with_tagcontext byte through the block copy, and the conversion then clears
  // it.
  uint8_t spare_trim_textfile_output;
  uint8_t show_tag_descriptions;
  uint8_t spare_Association_computed;
  // After conversion this holds the inverse of the old show_raw_numbers.
  uint8_t show_percents_not_raw_numbers;
  uint8_t collocates_use_stoplist;
  uint8_t file_based;
  uint8_t blanking;
  uint8_t with_collocates;
  uint8_t with_exclusion;
  uint8_t with_context;
  uint8_t collocates_stop_at;  // Tcollocates_stop_at_type
  uint8_t min_coll_len;
  // Receives the old SW_has_defined_tags byte, and the conversion then clears it.
  uint8_t SW_padded;
  uint16_t characters_to_save_on_disk;
  uint16_t min_coll_freq;
  TConc_display conc_display_setting;
  // Receives the old sort bytes through the block copy.
  treble_sort_type Treblesort;
  T3SortFeatures sort_features;
  uint8_t context_stop_at;
  int16_t cluster_n_min;
  int16_t cluster_n_max;
  uint8_t spare_RelationshipsProc;  // TMutualInfoStats
  // At 1763 here; ReadInConcSettRec tests the byte at the old offset 1355 instead, because it
  // reads the old layout first.
  uint8_t saved_concrec_version_number;
  uint8_t tags_to_show_in_context;
  uint8_t min_colloc_texts;
  THideOptionsSet hideOptions;
  uint8_t ignore_conc_text_stats;
  uint8_t show_full_filename_path;
  uint8_t skip_punctuation;
  uint8_t merge_sws_for_collocs;
  // Keeps characters_for_textonly_display at 1772, a multiple of 4.
  uint8_t padding;
  // Set to 60 when converting, because it lies past the copied block.
  int32_t characters_for_textonly_display;
  uint8_t auto_lemmatise_collocs;
  uint8_t there_are_lemmatised_collocs;
  uint8_t collocates_case_sensitive;
  uint8_t spare_timeline_computed;
  uint8_t show_colloc_0Freq;
  uint8_t stoplist_on_sw_too;
  uint8_t plotFilesBeforeSWs;
  uint8_t known_whether_SWs_contain_tags;
  int32_t avoid_hits_within_X_words;
  int32_t column_for_relationships_computation;
  // Ends the record at 1792 + 788 = 2580 bytes, the size that ReadInConcSettRec reads for the
  // current layout.
  uint8_t spare[788];
};

// Older concordance settings (1368 bytes): the current fields from colloc_horizons to
// merge_sws_for_collocs sit 408 bytes lower, some under other names.
struct conc_settings_rec_old {
  search_word_type32 concordance_word;
  search_word_type32 exclusion_word;
  search_word_type32 tag_context_word;
  search_word_type32 concordance_context_word;
  int32_t entries_wanted_per_sw;
  int32_t entries;
  int32_t original_entries;
  int32_t run_words_processed;
  // This 632-byte field is what the 408-byte shift comes from: colloc_horizons sits at 664 + 632 =
  // 1296 here against 1704 in the current layout.
  fixed_lang_details_rec_old language_details;
  Tdouble_smallint_type colloc_horizons;
  Tdouble_smallint_type context_horizons;
  cluster_rec_type cluster_settings;
  uint8_t spare_text_format;
  uint8_t plot_computed;
  uint8_t Clusters_computed;
  uint8_t Patterns_computed;
  uint8_t collocates_computed;
  uint8_t with_tagcontext;
  uint8_t show_tag_descriptions;
  uint8_t Association_computed;
  // This byte lands on show_percents_not_raw_numbers, and the conversion then replaces it with its
  // inverse.
  uint8_t show_raw_numbers;
  uint8_t collocates_use_stoplist;
  uint8_t file_based;
  uint8_t blanking;
  uint8_t with_collocates;
  uint8_t with_exclusion;
  uint8_t with_context;
  uint8_t collocates_stop_at;
  uint8_t min_coll_len;
  uint8_t SW_has_defined_tags;
  uint16_t characters_to_save_on_disk;
  uint16_t min_coll_freq;
  TConc_display conc_display_setting;
  treble_sort_type sort;
  T3SortFeatures sort_features;
  uint8_t context_stop_at;
  int16_t cluster_n_from;
  int16_t cluster_n_to;
  uint8_t mutual_info_proc;
  // The byte at offset 1355 that ReadInConcSettRec inspects: 2 or less marks this layout.
  uint8_t saved_concrec_version_number;
  uint8_t tags_to_show_in_context;
  uint8_t min_colloc_texts;
  THideOptionsSet hideOptions;
  uint8_t ignore_conc_text_stats;
  uint8_t show_full_filename_path;
  uint8_t skip_punctuation;
  uint8_t merge_sws_for_collocs;
  uint8_t padding;
  // Not carried over by the conversion.
  int32_t spare_int4;
};

// The conversion from ZV_keywords_settings_type_old sets every field except max_links to defaults
// (3, 1, 3, 1, 5). The V4 conversion leaves them zero.
struct TLinksMaxMinRec {  // 24 bytes
  int32_t min_cluster_freq;
  int32_t min_linked_KW_types;
  int32_t max_links;
  int32_t min_strength;
  int32_t min_span;
  int32_t max_span;
};

struct ZV_keywords_settings_type32 {  // 2664 bytes
  // The current 1040-byte language record, so min_LL_P_value follows at 1040.
  fixed_lang_details_rec32 settings_language;
  // Filled from min_x2 when converting from ZV4_keywords_settings_type.
  float min_LL_P_value;
  int16_t min_freq;
  uint8_t padding1[2];
  int32_t max_wanted;
  int32_t source_text_running_words[2];  // Tkw_fnames_order
  TLinksMaxMinRec links_max_min;
  // 223 units (446 bytes) take the record from 1084 to 1530, where plot_keyness_uses_BIC_score
  // sits.
  char16_t source_wordlists[223];
  uint8_t plot_keyness_uses_BIC_score;
  uint8_t spareBools[9];
  uint8_t spareInts[32];
  // Neither conversion fills this from the old keyness_proc, so it stays zero.
  uint8_t spare_keyness_proc;  // keyness_procedure_type
  uint8_t spare_display[6];    // old_kw_disp_type
  uint8_t exclude_negatives;
  uint8_t handle_amount;       // TKWHandlingAmount
  uint8_t plot_computed;
  uint8_t links_computed;
  uint8_t padding2;
  // The conversions put the old max_kw_links into links_max_min.max_links instead, so this field
  // stays zero after conversion.
  int32_t spare_max_kw_links;
  uint8_t multiple_source_texts;
  uint8_t full_lemma_processing;
  uint8_t wordlist_has_lemmas;
  uint8_t spare_Bool4;
  int32_t version_number;
  int32_t percent_little_wds_found_in_rc;
  float min_texts_percent;
  float log_ratio_threshold;
  float BIC_score_threshold;
  uint8_t spares[8];
  // Each filename is 261 UTF-16 units (522 bytes): 1620 + 522 = 2142 for the second, and 2142 +
  // 522 = 2664 for the record's end.
  char16_t source_text_filename[261];
  char16_t ref_corpus_wordlist_filename[261];
};

// The 16-bit language record is 632 bytes, so min_x2 follows at 632.
struct ZV4_keywords_settings_type {  // 1212 bytes
  fixed_lang_details_rec_old language;
  float min_x2;
  int16_t min_freq;
  uint8_t padding1[2];
  int32_t max_wanted;
  int32_t source_text_running_words[2];
  // 256 bytes each (a length byte plus 255 ANSI characters); the conversion turns them into the
  // UTF-16 arrays of the current layout.
  ShortString<255> source_text_filename;
  ShortString<255> ref_corpus_wordlist_filename;
  uint8_t keyness_proc;
  uint8_t spare_display[6];
  uint8_t exclude_negatives;
  uint8_t both_ways;
  uint8_t plot_computed;
  uint8_t links_computed;
  uint8_t padding2;
  int32_t max_kw_links;
  uint8_t multiple_source_texts;
  uint8_t full_lemma_processing;
  uint8_t spare_Bool3;
  uint8_t spare_Bool4;
  int32_t version_number;
  uint8_t spares[24];
};

// Same head as the V4 layout up to version_number, plus a percentage and the UTF-16 filename
// arrays at 1212 and 1734.
struct ZV_keywords_settings_type_old {  // 2256 bytes
  fixed_lang_details_rec_old language;
  float min_LL_P_value;
  int16_t min_freq;
  uint8_t padding1[2];
  int32_t max_wanted;
  int32_t source_text_running_words[2];
  // The conversion ignores these two fields and takes the filenames from the UTF-16 arrays at the
  // end instead.
  ShortString<255> useless_old_source_text_filename;
  ShortString<255> useless_old_ref_corpus_wordlist_filename;
  uint8_t keyness_proc;
  uint8_t spare_display[6];
  uint8_t exclude_negatives;
  uint8_t handle_amount;
  uint8_t plot_computed;
  uint8_t links_computed;
  uint8_t padding2;
  int32_t max_kw_links;
  uint8_t multiple_source_texts;
  uint8_t full_lemma_processing;
  uint8_t spare_wordlistMayNeedResorting;
  uint8_t spare_Bool4;
  int32_t version_number;
  int32_t percent_little_wds_found_in_rc;
  uint8_t spares[20];
  char16_t source_text_filename[261];
  char16_t ref_corpus_wordlist_filename[261];
};

using TRelationshipArray = float[kMutualInfoStatsCount];
using TMutualInfoProcArray = float[kMutualInfoStatsCount];

// Bytes 1 to 6 match the old layout. A value of 6 or more in byte 0 tells
// TMutual_info_settings32FromStream that this layout is stored.
struct TMutual_info_settings32 {  // 180 bytes
  uint8_t spare_stop;
  uint8_t stop_at;
  uint8_t omit_left_right_matches;
  uint8_t omit_numbers;
  uint8_t show_pairs_twice;
  uint8_t recompute_total_tokens;
  uint8_t two_way;
  // The old layout has spare7 here, which is not copied, so this field is zero after conversion.
  uint8_t MIStopListOption;  // TMIStopListOptions
  uint8_t use_OR_for_minima;
  uint8_t spareb[7];
  int32_t MI_span;
  // Written into the old min_freq when converting back, but not filled from it when converting
  // forward.
  int32_t spare_MI_min_freq;
  float MI_max_percent;
  // Indexed by TMutualInfoStats. After conversion, every entry except minima[MI_MI] holds -999999.
  float minima[kMutualInfoStatsCount];
  uint8_t spare_minima[40];
  // Set to 1 when converting from the old layout.
  int32_t MI_min_texts;
  uint8_t spare[80];
};

struct TMutual_info_settings_old {  // 32 bytes
  uint8_t spare_stop;
  uint8_t stop_at;
  uint8_t omit_left_right_matches;
  uint8_t omit_numbers;
  uint8_t show_pairs_twice;
  uint8_t recompute_total_tokens;
  uint8_t two_way;
  uint8_t spare7;
  uint8_t spare8;
  uint8_t padding[3];
  int32_t span;
  int32_t min_freq;
  float min_mutual_info;
  float max_percent;
  // Ignored by both conversions.
  Tdouble_smallint_type spare;
};

// The five counts and six of the scores come from TMutualInfo_recOld; spare keeps w1 at 84.
struct TMutualInfo_recFeb2016 {  // 100 bytes
  int32_t n_files;
  int32_t f1;
  int32_t f2;
  int32_t joint;
  int32_t commonest_gap_size;
  float scores[kMutualInfoStatsCount];
  uint8_t spare[36];
  uint32_t w1;
  uint32_t w2;
  uint32_t p1;  // places of in-memory references: meaningless when stored
  uint32_t p2;
};

// scores start at 32 after the three spare floats, which are dropped on conversion.
struct TMutualInfo_recOld {  // 72 bytes
  int32_t n_files;
  int32_t f1;
  int32_t f2;
  int32_t joint;
  int32_t commonest_gap_size;
  float spareMI;
  float spareZ;
  float spareLL;
  float scores[6];
  uint32_t w1;
  uint32_t w2;
  uint32_t p1;
  uint32_t p2;
};

// padding keeps WL_original_entries at offset 8.
struct wordlist_settings_rec {  // 24 bytes
  int16_t tokenlimit;
  int16_t min_texts;
  int16_t spare;
  uint8_t padding[2];
  int32_t WL_original_entries;
  int32_t WL_entries;
  int32_t maximumWordFrequency;
  uint8_t case_sensitive;
  uint8_t minimumWordFrequency;
  uint8_t minimumWordLength;
  uint8_t maximumWordLength;
};

struct TWordClusterSettingsRec {  // 40 bytes
  int32_t cluster_size_min;
  int32_t spare_min_show_freq;
  float max_working_percent;
  uint8_t stop_at;
  uint8_t padding[3];
  int32_t cluster_size_max;
  int32_t max_seconds_per_word;
  uint8_t omit_phrase_frames;
  uint8_t include_dispersion;
  uint8_t save_only_phrase_frames;
  uint8_t save_no_phrase_frames;
  uint8_t use_stoplist_words;
  uint8_t spareb[3];
  uint8_t spare[8];
};

// The nested records sit at fixed offsets: 4 + 3028 = 3032 for mutual_inforec, 3032 + 180 = 3212
// for collocation_rec, and 3212 + 4 + 24 = 3240 for breakpoint_tokens.
struct wordlist_index_settings_rec {  // 3352 bytes
  int32_t previous_token_count;
  textsett_rec32 spare_index_textsettings;
  TMutual_info_settings32 mutual_inforec;
  collocation_settings collocation_rec;
  wordlist_settings_rec spare_wl_settings_unwanted;
  int32_t breakpoint_tokens;
  TWordClusterSettingsRec cluster_settings;
  uint8_t process_all;
  uint8_t in_batch;
  uint8_t index_in_unicode;
  uint8_t index_unicode_known;
  int32_t version_number;
  int32_t min_show_frequency;
  int32_t temp_count;
  uint8_t spare[52];
};

struct TKeyWord_Database_settings {  // 68 bytes
  int32_t total_text_files;
  int32_t min_texts_for_database;
  int32_t associate_min_texts;
  int32_t min_KWs_per_text;
  // A TMutualInfoStats value, index 0 to 6.
  uint8_t association_statistic;  // TMutualInfoStats
  uint8_t show_related_clusters;
  uint8_t spare_Bool2;
  uint8_t spare_Bool3;
  float min_association_strength;
  int32_t related_clusters;
  int32_t spareX;
  uint8_t spare[36];
};

struct TDetConsistSettings {  // 56 bytes
  int32_t BasedOnNFiles;
  uint8_t ShowAsPercent;
  uint8_t spareBools[7];
  int32_t min_freq;
  int32_t min_texts;
  uint8_t spare[36];
};

struct TMovingWindowSettings {  // 68 bytes
  int32_t window_size;
  int32_t max_grammar_words;
  int32_t version_number;
  int32_t low_frequency_filter;
  int32_t Processing_runs;
  uint8_t spare[48];
};

struct TSylvaneSettings {  // 124 bytes
  // Stored as TInitialMedialFinal values; padding1 keeps the first int32_t at offset 4.
  uint8_t word_positions[3];  // TInitialMedialFinal
  uint8_t padding1;
  int32_t minimum_context_occurrences;
  int32_t maximum_context_words;
  int32_t minimum_chars;
  int32_t maximum_chars;
  int32_t minimum_texts;
  int32_t maximum_texts;
  int32_t minimum_Frequency;
  int32_t maximum_Frequency;
  uint8_t hide_low_context_sylvanes;
  uint8_t padding2[3];
  int32_t version_number;
  uint8_t use_punctuation;
  uint8_t merge_word_positions;
  uint8_t use_digits;
  uint8_t user_defined_list;
  uint8_t user_defined_exclusive_search;
  uint8_t spBool[3];
  uint8_t spare[72];
};

struct TBrevantSettings {  // 96 bytes
  uint8_t displayAsTree;
  uint8_t sort_by_frequency;
  uint8_t concordance_without_jumps;
  uint8_t spareb[5];
  // A single UTF-16 unit; it sits at offset 8, after the three flags and five spare bytes.
  char16_t separator;
  uint8_t padding[2];
  uint8_t spare[84];
};

struct TCollocateScriptSettings {  // 84 bytes
  int32_t max_wordlength;
  int32_t min_wordlength;
  int32_t max_wordfreq;
  int32_t min_wordfreq;
  int32_t max_N_files;
  int32_t min_N_Files;
  int32_t max_collocate_total_col;
  int32_t min_collocate_total_col;
  int32_t max_collocate_list_total;
  int32_t min_collocate_list_total;
  uint8_t spare[44];
};

struct TWordCloudSettingsRec {  // 60 bytes
  uint8_t background_shape;  // TWordCloudBackground
  uint8_t spare_words_alternately_vertical;
  uint8_t spare_words_vertical;
  uint8_t freq_related_colours;
  uint8_t wc_round_rect_no_pen;
  uint8_t allow_case_change;
  uint8_t spareB[2];
  float horz_squeeze;
  float vert_squeeze;
  // padding keeps min_font_size at 20.
  uint8_t output_case;  // TOutput_results_case
  uint8_t padding[3];
  int32_t min_font_size;
  uint8_t spare[36];
};

struct TPrintRect {
  int32_t left, top, right, bottom;
};

struct papersize_rec {
  int32_t MMwidth;
  int32_t MMheight;
};

struct TZVPrinter_rec {  // 920 bytes
  // These three are byte arrays of 160 each, not UTF-16, and they take the record to 480, where
  // the first int32_t sits.
  uint8_t nome[160];
  uint8_t driver[160];
  uint8_t port[160];
  int32_t PrinterPrint_to_Width;
  int32_t PrinterPrint_to_height;
  int32_t ScreenPixelsPerPolegada;
  int32_t DotsPerInch;
  TPrintRect print_area_MM;
  TPrintRect print_to_area_MM;
  TPrintRect print_to_area;
  TPrintRect print_area_in_print_dots;
  papersize_rec current_papersize;
  float PrintToScreenRatio;
  uint8_t HeaderWanted;
  uint8_t FooterWanted;
  // 81 units (162 bytes) each: 574 + 162 = 736 for Footer, then 898 + 2 padding bytes = 900 for
  // LeftMargin.
  char16_t Header[81];
  char16_t Footer[81];
  uint8_t padding1[2];
  float LeftMargin;
  float RightMargin;
  float TopMargin;
  float BottomMargin;
  uint8_t units;  // TPrint_measurement_units
  uint8_t monochrome;
  uint8_t orientation;  // print_orientation_type
  uint8_t padding2;
};

using Tmediafile_markers = char16_t[66];

struct TMediaParseRec {  // 1316 bytes
  uint8_t filename_location_method;  // TMediaFileLocation
  uint8_t padding;
  // 261 units (522 bytes) each, so media_folder starts at 2 + 522 = 524.
  char16_t file_containing_lookup_table[261];
  char16_t media_folder[261];
  char16_t start_of_filename[31];
  int32_t default_duration;
  char16_t duration_marker[11];
  char16_t start_marker[11];
  // 66 units (132 bytes): 1156 + 132 = 1288 for grow_by.
  Tmediafile_markers filename_extensions;
  float grow_by;
  uint8_t spare[24];
};

struct TZVClipboardSettings {  // 24 bytes
  uint8_t include_text;
  uint8_t include_picture;
  uint8_t include_heading_row;
  uint8_t include_number_column;
  uint8_t spare[20];
};

#pragma pack(pop)

// Export settings exist only in memory.
struct TZVExportSettings {
  // Holds vectors and strings, so it is not trivially copyable and the raw-byte reads and writes
  // of the packed records do not apply to it.
  bool separate_thousands = false;
  bool show_Vgridlines = false;
  bool show_HGridlines = false;
  bool include_numbers = false;
  bool include_heading_row = false;
  bool spare_om_sgs = false;
  TSave_as_format FilterFormat = as_txt;
  int32_t FirstRow = 0, FirstCol = 0, LastRow = 0, LastCol = 0;
  std::vector<int32_t> Columns_wanted;
  std::vector<int32_t> Rows_wanted;
  UnicodeString separator;
  UnicodeString full_filename;
};

// Each assertion fixes a size or offset that stored files depend on; if a field is edited so that
// it no longer matches, compilation fails here.
static_assert(sizeof(TConcordance_Sort_and_Wanted_type) == 6);
static_assert(sizeof(cluster_rec_type) == 10);
static_assert(sizeof(T3SortFeatures) == 9);
static_assert(sizeof(TConcSettingsRec32) == 2580);
static_assert(offsetof(TConcSettingsRec32, entries_wanted_per_sw) == 648);
static_assert(offsetof(TConcSettingsRec32, tag_string_only_on_number) == 664);
static_assert(offsetof(TConcSettingsRec32, spare_language_details) == 672);
// Together with the check at colloc_horizons in the old layout (1296), this fixes the 408-byte
// shift that ConcSettingsFromOld bridges.
static_assert(offsetof(TConcSettingsRec32, colloc_horizons) == 1704);
static_assert(offsetof(TConcSettingsRec32, spare_text_format) == 1722);
static_assert(offsetof(TConcSettingsRec32, show_percents_not_raw_numbers) == 1730);
static_assert(offsetof(TConcSettingsRec32, SW_padded) == 1739);
static_assert(offsetof(TConcSettingsRec32, characters_to_save_on_disk) == 1740);
static_assert(offsetof(TConcSettingsRec32, Treblesort) == 1745);
static_assert(offsetof(TConcSettingsRec32, sort_features) == 1748);
static_assert(offsetof(TConcSettingsRec32, cluster_n_min) == 1758);
static_assert(offsetof(TConcSettingsRec32, saved_concrec_version_number) == 1763);
static_assert(offsetof(TConcSettingsRec32, merge_sws_for_collocs) == 1770);
static_assert(offsetof(TConcSettingsRec32, characters_for_textonly_display) == 1772);
static_assert(offsetof(TConcSettingsRec32, avoid_hits_within_X_words) == 1784);
static_assert(offsetof(TConcSettingsRec32, spare) == 1792);
static_assert(sizeof(conc_settings_rec_old) == 1368);
static_assert(offsetof(conc_settings_rec_old, language_details) == 664);
static_assert(offsetof(conc_settings_rec_old, colloc_horizons) == 1296);
static_assert(offsetof(conc_settings_rec_old, plot_computed) == 1315);
static_assert(offsetof(conc_settings_rec_old, with_tagcontext) == 1319);
static_assert(offsetof(conc_settings_rec_old, show_raw_numbers) == 1322);
static_assert(offsetof(conc_settings_rec_old, SW_has_defined_tags) == 1331);
static_assert(offsetof(conc_settings_rec_old, sort) == 1337);
static_assert(offsetof(conc_settings_rec_old, cluster_n_from) == 1350);
static_assert(offsetof(conc_settings_rec_old, mutual_info_proc) == 1354);
static_assert(offsetof(conc_settings_rec_old, saved_concrec_version_number) == 1355);
static_assert(offsetof(conc_settings_rec_old, merge_sws_for_collocs) == 1362);
static_assert(offsetof(conc_settings_rec_old, spare_int4) == 1364);
static_assert(sizeof(TLinksMaxMinRec) == 24);
static_assert(sizeof(ZV_keywords_settings_type32) == 2664);
static_assert(offsetof(ZV_keywords_settings_type32, min_LL_P_value) == 1040);
static_assert(offsetof(ZV_keywords_settings_type32, max_wanted) == 1048);
static_assert(offsetof(ZV_keywords_settings_type32, links_max_min) == 1060);
static_assert(offsetof(ZV_keywords_settings_type32, source_wordlists) == 1084);
static_assert(offsetof(ZV_keywords_settings_type32, plot_keyness_uses_BIC_score) == 1530);
static_assert(offsetof(ZV_keywords_settings_type32, spare_keyness_proc) == 1572);
static_assert(offsetof(ZV_keywords_settings_type32, exclude_negatives) == 1579);
static_assert(offsetof(ZV_keywords_settings_type32, spare_max_kw_links) == 1584);
static_assert(offsetof(ZV_keywords_settings_type32, version_number) == 1592);
static_assert(offsetof(ZV_keywords_settings_type32, BIC_score_threshold) == 1608);
static_assert(offsetof(ZV_keywords_settings_type32, source_text_filename) == 1620);
static_assert(offsetof(ZV_keywords_settings_type32, ref_corpus_wordlist_filename) == 2142);
static_assert(sizeof(ZV4_keywords_settings_type) == 1212);
static_assert(offsetof(ZV4_keywords_settings_type, min_x2) == 632);
static_assert(offsetof(ZV4_keywords_settings_type, max_wanted) == 640);
static_assert(offsetof(ZV4_keywords_settings_type, source_text_filename) == 652);
static_assert(offsetof(ZV4_keywords_settings_type, ref_corpus_wordlist_filename) == 908);
static_assert(offsetof(ZV4_keywords_settings_type, keyness_proc) == 1164);
static_assert(offsetof(ZV4_keywords_settings_type, exclude_negatives) == 1171);
static_assert(offsetof(ZV4_keywords_settings_type, max_kw_links) == 1176);
static_assert(offsetof(ZV4_keywords_settings_type, version_number) == 1184);
static_assert(sizeof(ZV_keywords_settings_type_old) == 2256);
static_assert(offsetof(ZV_keywords_settings_type_old, handle_amount) == 1172);
static_assert(offsetof(ZV_keywords_settings_type_old, percent_little_wds_found_in_rc) == 1188);
static_assert(offsetof(ZV_keywords_settings_type_old, source_text_filename) == 1212);
static_assert(offsetof(ZV_keywords_settings_type_old, ref_corpus_wordlist_filename) == 1734);
static_assert(sizeof(TMutual_info_settings32) == 180);
static_assert(offsetof(TMutual_info_settings32, MI_span) == 16);
static_assert(offsetof(TMutual_info_settings32, minima) == 28);
static_assert(offsetof(TMutual_info_settings32, MI_min_texts) == 96);
static_assert(sizeof(TMutual_info_settings_old) == 32);
static_assert(offsetof(TMutual_info_settings_old, span) == 12);
static_assert(offsetof(TMutual_info_settings_old, min_mutual_info) == 20);
static_assert(offsetof(TMutual_info_settings_old, spare) == 28);
static_assert(sizeof(TMutualInfo_recFeb2016) == 100);
static_assert(offsetof(TMutualInfo_recFeb2016, spare) == 48);
static_assert(offsetof(TMutualInfo_recFeb2016, w1) == 84);
static_assert(sizeof(TMutualInfo_recOld) == 72);
static_assert(offsetof(TMutualInfo_recOld, scores) == 32);
static_assert(offsetof(TMutualInfo_recOld, w1) == 56);
static_assert(sizeof(wordlist_settings_rec) == 24);
static_assert(sizeof(TWordClusterSettingsRec) == 40);
static_assert(sizeof(wordlist_index_settings_rec) == 3352);
static_assert(offsetof(wordlist_index_settings_rec, mutual_inforec) == 3032);
static_assert(offsetof(wordlist_index_settings_rec, collocation_rec) == 3212);
static_assert(offsetof(wordlist_index_settings_rec, breakpoint_tokens) == 3240);
static_assert(offsetof(wordlist_index_settings_rec, cluster_settings) == 3244);
static_assert(offsetof(wordlist_index_settings_rec, process_all) == 3284);
static_assert(offsetof(wordlist_index_settings_rec, version_number) == 3288);
static_assert(offsetof(wordlist_index_settings_rec, spare) == 3300);
static_assert(sizeof(TKeyWord_Database_settings) == 68);
static_assert(offsetof(TKeyWord_Database_settings, min_association_strength) == 20);
static_assert(sizeof(TDetConsistSettings) == 56);
static_assert(sizeof(TMovingWindowSettings) == 68);
static_assert(sizeof(TSylvaneSettings) == 124);
static_assert(offsetof(TSylvaneSettings, version_number) == 40);
static_assert(offsetof(TSylvaneSettings, spare) == 52);
static_assert(sizeof(TBrevantSettings) == 96);
static_assert(offsetof(TBrevantSettings, separator) == 8);
static_assert(sizeof(TCollocateScriptSettings) == 84);
static_assert(sizeof(TWordCloudSettingsRec) == 60);
static_assert(offsetof(TWordCloudSettingsRec, output_case) == 16);
static_assert(offsetof(TWordCloudSettingsRec, min_font_size) == 20);
static_assert(sizeof(TZVPrinter_rec) == 920);
static_assert(offsetof(TZVPrinter_rec, PrinterPrint_to_Width) == 480);
static_assert(offsetof(TZVPrinter_rec, print_area_MM) == 496);
static_assert(offsetof(TZVPrinter_rec, current_papersize) == 560);
static_assert(offsetof(TZVPrinter_rec, HeaderWanted) == 572);
static_assert(offsetof(TZVPrinter_rec, Header) == 574);
static_assert(offsetof(TZVPrinter_rec, Footer) == 736);
static_assert(offsetof(TZVPrinter_rec, LeftMargin) == 900);
static_assert(offsetof(TZVPrinter_rec, units) == 916);
static_assert(sizeof(TMediaParseRec) == 1316);
static_assert(offsetof(TMediaParseRec, media_folder) == 524);
static_assert(offsetof(TMediaParseRec, start_of_filename) == 1046);
static_assert(offsetof(TMediaParseRec, default_duration) == 1108);
static_assert(offsetof(TMediaParseRec, duration_marker) == 1112);
static_assert(offsetof(TMediaParseRec, start_marker) == 1134);
static_assert(offsetof(TMediaParseRec, filename_extensions) == 1156);
static_assert(offsetof(TMediaParseRec, grow_by) == 1288);
static_assert(sizeof(TZVClipboardSettings) == 24);

// Readers answer true when every read was complete; every reader and converter clears its
// target first.
ZV_EXPORT bool ReadInConcSettRec(TStream& stream, TConcSettingsRec32& rec, int32_t version);
// On a short read of the old layout it still converts what was read and returns false.
ZV_EXPORT bool TMutual_info_settings32FromStream(TStream& stream, TMutual_info_settings32& rec);
// Clears old_rec first; old spare_stop stays zero.
ZV_EXPORT void TMutual_info_settingsOldFrom32(const TMutual_info_settings32& rec,
                                              TMutual_info_settings_old& old_rec);
// Only the first six old scores are kept.
ZV_EXPORT void TMutual_info_Rec32FromOld(const TMutualInfo_recOld& old_rec,
                                         TMutualInfo_recFeb2016& rec);
// Goes through the ANSI code page for the two filenames.
ZV_EXPORT void ZV_keywords_settings_type32FromV4(const ZV4_keywords_settings_type& old_rec,
                                                 ZV_keywords_settings_type32& rec);
// Copies the UTF-16 filenames unchanged and sets the link minima to defaults.
ZV_EXPORT void ZV_keywords_settings_type32FromV5OLd(const ZV_keywords_settings_type_old& old_rec,
                                                    ZV_keywords_settings_type32& rec);
// Main level cs_left1, second and third cs_right1.
ZV_EXPORT void SetConcSortToDefault(treble_sort_type& sort);

}  // namespace zv
