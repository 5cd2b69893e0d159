#pragma once
// The suite's tools and the kinds of results list: the two enumerations every per-tool and
// per-list-type table is indexed by, those tables, the mappings between file extensions, list
// types and tools, and the version texts. Everything is constant except `current_tool_var`
// and the list-type display names, which are filled from the message table when the library
// loads. Out-of-range ordinals answer the "none" value of each table (empty text, list type
// 25, tool 21) instead of reading past a table.

#include <cstdint>

#include "platform/export.h"
#include "platform/types.h"
#include "runtime/core/tool_type.h"

namespace zv {

// ---------------------------------------------------------------------------------------
// Tools

// tool_type, kToolTypeCount and current_tool_var: runtime/core/tool_type.h

// The results-file signature number each tool writes and accepts as current.
ZV_EXPORT extern const int32_t CurrentSignature[kToolTypeCount];

inline constexpr int32_t CurrentZVMajorVersion = 7;

// '7.0.0.100'
ZV_EXPORT UnicodeString CurrentZVMajorVersion100Str();
// "Zentrova Tools 7.0"
ZV_EXPORT UnicodeString ZentrovaControllerCaption();

// The tool's display name; empty for the ordinals that have none.
ZV_EXPORT UnicodeString Tool_Name(tool_type tool);
// The display name with blanks as "_", then "7" and ".dll" (ordinal 16) or ".exe"; empty
// for a tool without a name.
ZV_EXPORT UnicodeString GetShortToolFilename(tool_type tool);
// The running executable's folder with a trailing "/", then the short file name.
ZV_EXPORT UnicodeString GetFullToolFilename(tool_type tool);
// Sets current_tool_var from the running executable's file name (case ignored); 21 when
// no tool's file name matches.
ZV_EXPORT void SetCurrentTool();
// The same test for a given executable file name (without folder).
ZV_EXPORT tool_type ToolTypeFromExecutableName(const UnicodeString& file_name);

ZV_EXPORT float CardinalToSingle(uint32_t value);
ZV_EXPORT float IntToSingle(int32_t value);

// ---------------------------------------------------------------------------------------
// List types

enum list_type : uint8_t {
  lt_word_list = 0,
  lt_keyword_list = 1,
  lt_KW_database_list = 2,
  lt_detailed_consistency_relations_list = 3,
  lt_detailed_consistency_list = 4,
  lt_collocate_list = 5,
  lt_KWs_as_word_list = 6,
  lt_KWDB_as_word_list = 7,
  lt_associates_as_word_list = 8,
  lt_clumps_as_word_list = 9,
  lt_concordance_list = 10,
  lt_KW_plot_list = 11,
  lt_concordance_plot_list = 12,
  lt_concordance_cluster_list = 13,
  lt_concordance_pattern_list = 14,
  lt_associate_list = 15,
  lt_clump_list = 16,
  lt_filename_list = 17,
  lt_link_list = 18,
  lt_statistics_list = 19,
  lt_timeline_list = 20,
  lt_aligner_list = 21,
  lt_aligner_plaintext_list = 22,
  lt_wordlist_index_list = 23,
  lt_kw_cluster_list = 24,
  lt_none_in_use = 25,
  lt_notes = 26,
  lt_source_text = 27,
  lt_relationship_list = 28,
  lt_viewer_list = 29,
  lt_brevant_list = 30,
  lt_markup_list = 31,
  lt_sections_list = 32,
  lt_sylvane_list = 33,
  spare10 = 34,
  lt_boll = 35,
  lt_boll2 = 36,
  lt_boll3 = 37,
  ly_boll4 = 38,
  lt_boll5 = 39,
  lt_bol6 = 40,
  lt_bol7 = 41,
  lt_sorting = 42,
};
inline constexpr int kListTypeCount = 43;

// A set of list types, one bit per ordinal.
using TListTypeSet = uint64_t;
constexpr TListTypeSet ListTypeBit(list_type lt) { return TListTypeSet{1} << lt; }
constexpr bool InListTypeSet(TListTypeSet set, list_type lt) {
  return lt < kListTypeCount && (set & ListTypeBit(lt)) != 0;
}

enum file_data_type : uint8_t {
  fdt_suite_data = 0,  // data only the suite reads
  fdt_graphic = 1,
  fdt_text = 2,
};

// Display names in the user-interface language, filled from the message table at load
// (empty where the table has none).
ZV_EXPORT extern UnicodeString list_type_str_arr[kListTypeCount];
// Signature texts of the header of current results files (8-bit, at most 40 characters).
ZV_EXPORT extern const char* const list_signature32[kListTypeCount];
// Leading texts of the oldest generation of results files.
ZV_EXPORT extern const char* const old_list_signatures[kListTypeCount];
// Entry count from which a tool shows progress through the controller; 2147483647 = never.
ZV_EXPORT extern const int32_t progress_show_in_Shell_thresholds[kListTypeCount];
ZV_EXPORT extern const TListTypeSet LemmatisableListTypes;
ZV_EXPORT extern const TListTypeSet SaveableListTypes;

// Extensions of the index-file family and of the co-occurrence tool's files.
inline constexpr char16_t wordlist_index_file_extensions[] = u".types.tokens.stats.markup";
inline constexpr char16_t brevant_file_extensions[] = u".base_pairs.base_index.base_index_bv";

// Refills list_type_str_arr from the message table (after the texts were translated).
ZV_EXPORT void LoadListTypeDisplayNames();

// The signature text without a trailing "32".
ZV_EXPORT UnicodeString ListSignature(list_type lt);
ZV_EXPORT list_type ListTypeFromFileExt(const UnicodeString& ext);
ZV_EXPORT tool_type ToolTypeFromFileExt(const UnicodeString& ext);
// The owning tool; the running tool for lt_notes and spare10.
ZV_EXPORT tool_type ToolTypeFromListType(list_type lt);
ZV_EXPORT UnicodeString DefaultExtFromListType(list_type lt);
ZV_EXPORT UnicodeString DotlessDefaultExtFromListType(list_type lt);
ZV_EXPORT UnicodeString DefaultExtFromToolType(tool_type tool);
ZV_EXPORT file_data_type ListTypeToFileDataType(list_type lt);
ZV_EXPORT bool IsLikeTallyo(list_type lt);
ZV_EXPORT bool IsOrIsLikeTallyo(list_type lt);
// Texts shorter than 2 characters unchanged; otherwise without a leading ".".
ZV_EXPORT UnicodeString CorrectedDefaultExt(const UnicodeString& s);
// '.lst;.slx;.sdx;.lnx;.ali;.tokens;.mut;.vwr;.base_pairs;.syx;.types;.base_index_bv'
ZV_EXPORT UnicodeString ZVFileExtensions();

// ---------------------------------------------------------------------------------------
// Save formats and grid views

enum TSave_as_format : uint8_t {
  as_txt = 0,
  as_xml = 1,
  as_Excel_spreadsheet = 2,
  as_RTF = 3,
  as_default_for_list = 4,
};

ZV_EXPORT UnicodeString DefaultExtFromSaveASFormat(TSave_as_format format, list_type lt);

enum grid_alternatives : uint8_t {
  grid_concordance = 0,
  grid_clusters = 1,
  grid_conc_plot = 2,
  grid_patterns = 3,
  grid_collocates = 4,
  grid_detailed_consist = 5,
  grid_alph_order = 6,
  grid_freq_order = 7,
  grid_statistics = 8,
  grid_filenames = 9,
  grid_timeline = 10,
  grid_keywords = 11,
  grid_KWDbase = 12,
  grid_kwdb_associates = 13,
  grid_kw_Clusters = 14,
  grid_kw_Clumps = 15,
  grid_kw_plot = 16,
  grid_kw_plot_links = 17,
  grid_viewer_text = 18,
  grid_viewer_aligned = 19,
  grid_brevant = 20,
  grid_relations = 21,
  grid_detailed_consist_relations = 22,
  grid_breakdowns = 23,
  grid_sylvanes = 24,
  grid_spare1 = 25,
  grid_spare2 = 26,
  grid_spare3 = 27,
  grid_spare4 = 28,
  grid_none = 29,
};

ZV_EXPORT list_type ListTypeFromGridAlternatives(grid_alternatives grid);

}  // namespace zv
