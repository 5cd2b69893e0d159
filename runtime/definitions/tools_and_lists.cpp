/*
 * Holds the suite's fixed tables, indexed by tool ordinal and by list-type ordinal: tool names and
 * default extensions; each list type's extension, owning tool and data kind; file signatures;
 * progress thresholds; and bit sets of list types. The functions are bounds-checked lookups over
 * these tables, plus hand-written mappings from file extensions, save formats and grid kinds to
 * list or tool types. The running tool is found by matching the running program's file name
 * against each tool's generated executable name; SetCurrentTool stores it in current_tool_var,
 * which ToolTypeFromListType reads for list types owned by whichever tool is running. List-type
 * display names are read from the message table into list_type_str_arr during static
 * initialisation.
 */
#include "runtime/definitions/tools_and_lists.h"

#include <string>
#include <string_view>

#include "platform/utf16.h"
#include "runtime/core/message_table.h"
#include "runtime/core/running_program.h"

namespace zv {

// The English display names of the list types; translations replace them in the table.
ZV_REGISTER_MESSAGES(list_type_messages,
  {"_ZVlt_word_list", u"Word list"},
  {"_ZVlt_keyword_list", u"Key word list"},
  {"_ZVlt_KW_database_list", u"Salienta Database"},
  {"_ZVlt_detailed_consistency_relations_list", u"Detailed Consistency Relations List"},
  {"_ZVlt_detailed_consistency_list", u"Detailed Consistency List"},
  {"_ZVlt_collocate_list", u"Collocate List"},
  {"_ZVlt_KWs_as_word_list", u"Salienta as Tallyo"},
  {"_ZVlt_KWDB_as_word_list", u"KWDBase as Tallyo"},
  {"_ZVlt_associates_as_word_list", u"Associates as Tallyo"},
  {"_ZVlt_clumps_as_word_list", u"Clumps as Tallyo"},
  {"_ZVlt_concordance_list", u"Concordance list"},
  {"_ZVlt_KW_plot_list", u"Salienta Plot list"},
  {"_ZVlt_concordance_plot_list", u"Concordance Plot list"},
  {"_ZVlt_concordance_cluster_list", u"Concordance Cluster List"},
  {"_ZVlt_concordance_pattern_list", u"Concordance Pattern List"},
  {"_ZVlt_associate_list", u"Associate List"},
  {"_ZVlt_clump_list", u"Clump List"},
  {"_ZVlt_filename_list", u"Filename List"},
  {"_ZVlt_link_list", u"Link List"},
  {"_ZVlt_statistics_list", u"Statistics List"},
  {"_ZVlt_timeline_list", u"Timeline List"},
  {"_ZVlt_aligner_list", u"Aligner List"},
  {"_ZVlt_aligner_plaintext_list", u"Text List"},
  {"_ZVlt_wordlist_index_list", u"Tallyo Index List"},
  {"_ZVlt_kw_cluster_list", u"Salienta Cluster list"},
  {"_ZVlt_notes", u"Notes"},
  {"_ZVlt_source_text", u"source text"},
  {"_ZVlt_relationship_list", u"Mutual Information List"},
  {"_ZVlt_viewer_list", u"Viewer List"},
  {"_ZVlt_brevant_list", u"ZVBrevant List"},
  {"_ZVlt_markup_list", u"Markup List"},
  {"_ZVlt_sections_list", u"Section List"},
  {"_ZVlt_sylvane_list", u"Sylvane List"},
  {"_ZVlt_sorting", u"Sort"})

namespace {

// Message identifiers of the list-type display names; null where a type has none.
constexpr const char* kListTypeMessageIds[kListTypeCount] = {
    "_ZVlt_word_list", "_ZVlt_keyword_list", "_ZVlt_KW_database_list",
    "_ZVlt_detailed_consistency_relations_list", "_ZVlt_detailed_consistency_list",
    "_ZVlt_collocate_list", "_ZVlt_KWs_as_word_list", "_ZVlt_KWDB_as_word_list",
    "_ZVlt_associates_as_word_list", "_ZVlt_clumps_as_word_list", "_ZVlt_concordance_list",
    "_ZVlt_KW_plot_list", "_ZVlt_concordance_plot_list", "_ZVlt_concordance_cluster_list",
    "_ZVlt_concordance_pattern_list", "_ZVlt_associate_list", "_ZVlt_clump_list",
    "_ZVlt_filename_list", "_ZVlt_link_list", "_ZVlt_statistics_list",
    "_ZVlt_timeline_list", "_ZVlt_aligner_list", "_ZVlt_aligner_plaintext_list",
    "_ZVlt_wordlist_index_list", "_ZVlt_kw_cluster_list", nullptr, "_ZVlt_notes",
    "_ZVlt_source_text", "_ZVlt_relationship_list", "_ZVlt_viewer_list",
    "_ZVlt_brevant_list", "_ZVlt_markup_list", "_ZVlt_sections_list", "_ZVlt_sylvane_list",
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "_ZVlt_sorting",
};

// The tool table. Names given as empty belong to ordinals without a program.
struct ToolRow {
  // Tool_Name never reads the null entry's name; it builds the General API name from the major
  // version. An empty name makes GetShortToolFilename return an empty file name, so
  // ToolTypeFromExecutableName can never match that ordinal.
  const char16_t* name;
  const char16_t* default_ext;
};
// Row i describes tool ordinal i; the tool field of kLists holds these ordinals, so 0 is Tallyo, 2
// Salienta and 11 Viewer and Aligner.
constexpr ToolRow kTools[kToolTypeCount] = {
    {u"Tallyo", u".lst"},
    {u"Linesight", u".lnx"},
    {u"Salienta", u".slx"},
    {u"Sylvanes", u".syx"},
    {u"Zentrova", u".dat"},
    {u"", u".dat"},
    {u"Text Converter", u".dat"},
    {u"Brevant", u".base_pairs"},
    {u"", u".dat"},
    {u"Language Chooser", u".dat"},
    {u"", u".dat"},
    {u"Viewer and Aligner", u".vwr"},
    {u"", u".dat"},
    {u"Character Profiler", u".dat"},
    {u"Minimal Pairs", u".txt"},
    {u"File Utilities", u".txt"},
    {nullptr, u".dat"},  // "ZV%d General API DLL" with the major version
    {u"File Viewer", u".dat"},
    {u"Corpus Checker", u".dat"},
    {u"Version Checker", u".dat"},
    {u"", u".dat"},
    {u"", u".dat"},
};

// The list-type table.
struct ListRow {
  const char16_t* ext;
  // Either an ordinal into kTools or kRunningTool, which ToolTypeFromListType resolves to
  // current_tool_var.
  uint8_t tool;  // kRunningTool: whichever tool is running
  file_data_type kind;
};
constexpr uint8_t kRunningTool = 0xFF;
// Row i describes list-type ordinal i. An empty extension means the type has no default extension;
// ZVFileExtensions skips it because it takes only extensions of two or more characters.
constexpr ListRow kLists[kListTypeCount] = {
    {u".lst", 0, fdt_suite_data},          // 0 lt_word_list
    {u".slx", 2, fdt_suite_data},          // 1
    {u".sdx", 2, fdt_suite_data},          // 2
    {u".lst", 0, fdt_suite_data},          // 3
    {u".lst", 0, fdt_suite_data},          // 4
    {u".col", 1, fdt_suite_data},          // 5
    {u".lst", 0, fdt_suite_data},          // 6
    {u".lst", 0, fdt_suite_data},          // 7
    {u".lst", 0, fdt_suite_data},          // 8
    {u".lst", 0, fdt_suite_data},          // 9
    {u".lnx", 1, fdt_suite_data},          // 10 lt_concordance_list
    {u".kpl", 2, fdt_graphic},             // 11
    {u".cpl", 1, fdt_graphic},             // 12
    {u".ccl", 1, fdt_suite_data},          // 13
    {u".cpt", 1, fdt_suite_data},          // 14
    {u".ass", 2, fdt_suite_data},          // 15
    {u".clp", 2, fdt_suite_data},          // 16
    {u".fil", 4, fdt_text},                // 17 lt_filename_list
    {u".klk", 2, fdt_suite_data},          // 18
    {u".lst", 0, fdt_suite_data},          // 19
    {u".tml", 1, fdt_suite_data},          // 20
    {u".ali", 11, fdt_suite_data},         // 21
    {u".txt", 11, fdt_text},               // 22 lt_aligner_plaintext_list
    {u".tokens", 0, fdt_suite_data},       // 23
    {u"", 2, fdt_suite_data},              // 24
    {u"", 4, fdt_suite_data},              // 25 lt_none_in_use
    {u"", kRunningTool, fdt_text},         // 26 lt_notes
    {u"", 4, fdt_text},                    // 27 lt_source_text
    {u".mut", 0, fdt_suite_data},          // 28
    {u".vwr", 11, fdt_suite_data},         // 29
    {u".base_pairs", 7, fdt_suite_data},   // 30
    {u"", 4, fdt_suite_data},              // 31
    {u"", 4, fdt_suite_data},              // 32
    {u".syx", 3, fdt_suite_data},          // 33
    {u"", kRunningTool, fdt_suite_data},   // 34 spare10
    {u"", 4, fdt_suite_data},              // 35-41 spares
    {u"", 4, fdt_suite_data},
    {u"", 4, fdt_suite_data},
    {u"", 4, fdt_suite_data},
    {u"", 4, fdt_suite_data},
    {u"", 4, fdt_suite_data},
    {u"", 4, fdt_suite_data},
    {u"", 4, fdt_suite_data},              // 42 lt_sorting
};

// Sets bit o for each ordinal o, e.g. SetOf({0, 2}) is binary 101, which is 5; each ordinal must
// be below the bit width of TListTypeSet.
constexpr TListTypeSet SetOf(std::initializer_list<int> ordinals) {
  TListTypeSet set = 0;
  for (int o : ordinals) set |= TListTypeSet{1} << o;
  return set;
}

// These guards keep every table lookup in range; callers then return an empty string, tt_none or a
// default instead of indexing.
bool ValidTool(tool_type tool) { return tool < kToolTypeCount; }
bool ValidList(list_type lt) { return lt < kListTypeCount; }

// Extensions are compared as ASCII: every extension the suite knows is ASCII, so the
// locale never changes an answer.
UnicodeString AsciiLower(std::u16string_view s) {
  UnicodeString out(s);
  for (char16_t& c : out) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + (u'a' - u'A'));
  }
  return out;
}

bool AsciiEqualIgnoreCase(std::u16string_view a, std::u16string_view b) {
  // Because lowering keeps the length, unequal sizes can never match, and the size test skips both
  // copies.
  return a.size() == b.size() && AsciiLower(a) == AsciiLower(b);
}

}  // namespace

const int32_t CurrentSignature[kToolTypeCount] = {
    37, 36, 37, 36, 37, 36, 37, 37, 36, 36, 36, 38, 36, 36, 37, 36, 36, 36, 36, 36, 36, 789,
};

// Filled by LoadListTypeDisplayNames; an entry stays empty where kListTypeMessageIds has null.
UnicodeString list_type_str_arr[kListTypeCount];

// ListSignature strips the trailing "32" from these, so "Concordance32" gives "Concordance", while
// "Notes" and "spare10" come back unchanged.
const char* const list_signature32[kListTypeCount] = {
    "Word List32",
    "Key Word List32",
    "Salienta Database32",
    "Detailed Consistency Relations List32",
    "Detailed Consistency List32",
    "Collocate List32",
    "Salienta as Tallyo32",
    "KWDBase as Tallyo32",
    "Associates as Tallyo32",
    "Clumps as Tallyo32",
    "Concordance32",
    "Salienta Plot32",
    "Concordance Plot32",
    "Concordance Cluster List32",
    "Concordance Pattern List32",
    "Associate List32",
    "Clump List32",
    "Filename List32",
    "Link List32",
    "Statistics List32",
    "Timeline List32",
    "Aligner List32",
    " Text List32",
    "Tallyo Index List32",
    "Salienta ClusterList32",
    "",
    "Notes",
    "source text",
    "Mutual Information List32",
    "Viewer List32",
    "ZVBrevant List32",
    "Markup List32",
    "Section List32",
    "Sylvane List32",
    "spare10",
    "lt_boll",
    "lt_boll2",
    "lt_boll3",
    "ly_boll4",
    "lt_boll5",
    "lt_bol6",
    "lt_bol7",
    "lt_bol8",
};

// Only the first 24 entries, up to the Tallyo Index List, carry text; the rest are empty strings.
const char* const old_list_signatures[kListTypeCount] = {
    "Word Lister",
    "Key Word List",
    "Salienta Database (v. 2)",
    "Simple Consistency List",
    "Detailed Consistency List",
    "Collocate List",
    "Salienta as Tallyo",
    "KWDBase as Tallyo",
    "Associates as Tallyo",
    "Clumps as Tallyo",
    "Concordancer",
    "Salienta Plot",
    "Concordance Plot",
    "Concordance Cluster List",
    "Concordance Pattern List",
    "Associate List",
    "Clump List",
    "Filename List",
    "Link List",
    "Statistics List",
    "Ratio Stats List",
    "Aligner List",
    " Text List",
    "Tallyo Index List",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
};

// 2147483647 is the largest value an int32_t holds.
const int32_t progress_show_in_Shell_thresholds[kListTypeCount] = {
    80000, 10000, 2000, 10000, 10000, 10000, 80000, 80000, 80000, 1000,        // 0-9
    2000, 8000, 8000, 8000, 8000, 8000, 8000, 8000, 8000, 8000,                 // 10-19
    2000, 2000, 2000, 80000, 2000, 2147483647, 2147483647, 2147483647, 1000,   // 20-28
    2000, 2000, 2147483647, 2147483647, 80000, 2147483647,                     // 29-34
    2147483647, 2147483647, 2147483647, 2147483647, 2147483647, 2147483647,    // 35-40
    2147483647, 2147483647,                                                    // 41-42
};

// Both sets are built from list-type ordinals, e.g. 0 is the word list and 10 the concordance
// list.
const TListTypeSet LemmatisableListTypes =
    SetOf({0, 1, 4, 5, 11, 12, 13, 15, 16, 23, 24, 33});
const TListTypeSet SaveableListTypes =
    SetOf({0, 1, 2, 4, 10, 19, 21, 22, 23, 28, 29, 30, 33});

UnicodeString CurrentZVMajorVersion100Str() { return u"7.0.0.100"; }

UnicodeString ZentrovaControllerCaption() {
  // The version as "%4.1f" would print it, without depending on the C locale's decimal
  // separator.
  UnicodeString version = Utf8ToUtf16(std::to_string(CurrentZVMajorVersion)) + u".0";
  // Pads on the left to width 4: a major version printing as 7 gives "7.0", then " 7.0", and the
  // caption "Zentrova Tools 7.0"; "10.0" needs no padding.
  if (version.size() < 4) version.insert(0, 4 - version.size(), u' ');
  return u"Zentrova Tools" + version;
}

// An out-of-range ordinal gives an empty name, and so do table rows whose name is empty.
UnicodeString Tool_Name(tool_type tool) {
  if (!ValidTool(tool)) return UnicodeString();
  if (tool == tt_GeneralAPI) {
    return u"ZV" + Utf8ToUtf16(std::to_string(CurrentZVMajorVersion)) + u" General API DLL";
  }
  return kTools[tool].name;
}

// Spaces become underscores before the version and extension are added, e.g. "Text Converter" with
// major version 7 gives "Text_Converter7.exe", and the General API gives
// "ZV7_General_API_DLL7.dll".
UnicodeString GetShortToolFilename(tool_type tool) {
  UnicodeString name = Tool_Name(tool);
  for (char16_t& c : name) {
    if (c == u' ') c = u'_';
  }
  // Returning before the version is appended keeps unnamed and out-of-range tools at an empty file
  // name rather than something like "7.exe".
  if (name.empty()) return name;
  name += Utf8ToUtf16(std::to_string(CurrentZVMajorVersion));
  name += tool == tt_GeneralAPI ? u".dll" : u".exe";
  return name;
}

UnicodeString GetFullToolFilename(tool_type tool) {
  return detail::RunningProgramFolder() + GetShortToolFilename(tool);
}

// The whole of file_name is compared, so it must be a bare name with extension such as
// "Tallyo7.exe", not a path; the first tool ordinal that matches wins, ignoring ASCII case.
tool_type ToolTypeFromExecutableName(const UnicodeString& file_name) {
  for (int t = 0; t < kToolTypeCount; ++t) {
    UnicodeString candidate = GetShortToolFilename(static_cast<tool_type>(t));
    // A tool without a name has no file name, and an empty name matches nothing.
    if (!candidate.empty() && AsciiEqualIgnoreCase(candidate, file_name)) {
      return static_cast<tool_type>(t);
    }
  }
  return tt_none;
}

// Must run before ToolTypeFromListType is asked about list types whose row holds kRunningTool,
// since those return current_tool_var.
void SetCurrentTool() {
  current_tool_var = ToolTypeFromExecutableName(detail::RunningProgramFileName());
}

float CardinalToSingle(uint32_t value) { return static_cast<float>(value); }
float IntToSingle(int32_t value) { return static_cast<float>(value); }

// Each call reads the message table again, so the names follow whatever text the table holds at
// that moment.
void LoadListTypeDisplayNames() {
  for (int lt = 0; lt < kListTypeCount; ++lt) {
    const char* id = kListTypeMessageIds[lt];
    list_type_str_arr[lt] = id ? ZVMessage(id) : UnicodeString();
  }
}

namespace {
// Fills the display names when the library loads; the registration above, in this same
// file, has run by then.
struct ListTypeNamesLoader {
  ListTypeNamesLoader() { LoadListTypeDisplayNames(); }
} const list_type_names_loader;
}  // namespace

// The signature is widened one byte per code unit, which keeps its text because every signature
// here is ASCII; " Text List32" keeps its leading space.
UnicodeString ListSignature(list_type lt) {
  if (!ValidList(lt)) return UnicodeString();
  std::string_view sig = list_signature32[lt];
  if (sig.size() >= 2 && sig.substr(sig.size() - 2) == "32") sig.remove_suffix(2);
  return UnicodeString(sig.begin(), sig.end());
}

// The comparison ignores ASCII case, so ".LST" gives lt_word_list. Exact matches are tried first,
// so the four extensions above never reach the substring tests; ".txt" and ".srt" both give the
// aligner plain-text list.
list_type ListTypeFromFileExt(const UnicodeString& ext) {
  const UnicodeString e = AsciiLower(ext);
  if (e == u".dcl") return lt_detailed_consistency_list;
  if (e == u".srt") return lt_aligner_plaintext_list;
  if (e == u".mut") return lt_relationship_list;
  if (e == u".lst") return lt_word_list;
  // Substring tests: ".stat" or ".base" are accepted as well; the empty text is no
  // substring here.
  if (!e.empty() &&
      std::u16string_view(wordlist_index_file_extensions).find(e) != std::u16string_view::npos) {
    return lt_wordlist_index_list;
  }
  if (!e.empty() &&
      std::u16string_view(brevant_file_extensions).find(e) != std::u16string_view::npos) {
    return lt_brevant_list;
  }
  if (e == u".lnx") return lt_concordance_list;
  if (e == u".syx") return lt_sylvane_list;
  if (e == u".slx") return lt_keyword_list;
  if (e == u".sdx") return lt_KW_database_list;
  if (e == u".vwr") return lt_viewer_list;
  if (e == u".txt") return lt_aligner_plaintext_list;
  if (e == u".ali") return lt_aligner_list;
  // spare10 stands for an extension that none of the tests recognise.
  return spare10;
}

// Ignores ASCII case like ListTypeFromFileExt; any extension not listed, including an empty one,
// gives tt_WordBuffer.
tool_type ToolTypeFromFileExt(const UnicodeString& ext) {
  const UnicodeString e = AsciiLower(ext);
  if (e == u".lnx") return tt_Linesight;
  if (e == u".base_pairs" || e == u".base_index_bv") return tt_ZVbrevant;
  if (e == u".slx" || e == u".sdx") return tt_Salienta;
  if (e == u".lst" || e == u".tokens" || e == u".types" || e == u".dcl" || e == u".mut") {
    return tt_Tallyo;
  }
  if (e == u".ali" || e == u".txt" || e == u".vwr") return tt_Viewer;
  if (e == u".syx") return tt_Sylvanes;
  return tt_WordBuffer;
}

tool_type ToolTypeFromListType(list_type lt) {
  if (!ValidList(lt)) return tt_none;
  uint8_t tool = kLists[lt].tool;
  // E.g. lt_notes holds kRunningTool and so reports the current tool, while lt_concordance_list
  // holds 1, Linesight.
  return tool == kRunningTool ? current_tool_var : static_cast<tool_type>(tool);
}

UnicodeString DefaultExtFromListType(list_type lt) {
  return ValidList(lt) ? UnicodeString(kLists[lt].ext) : UnicodeString();
}

// ".lst" becomes "lst"; list types with no default extension give an empty string.
UnicodeString DotlessDefaultExtFromListType(list_type lt) {
  return CorrectedDefaultExt(DefaultExtFromListType(lt));
}

UnicodeString DefaultExtFromToolType(tool_type tool) {
  return ValidTool(tool) ? UnicodeString(kTools[tool].default_ext) : UnicodeString();
}

file_data_type ListTypeToFileDataType(list_type lt) {
  // Out-of-range ordinals are treated as suite data rather than indexing past the table.
  return ValidList(lt) ? kLists[lt].kind : fdt_suite_data;
}

bool IsLikeTallyo(list_type lt) {
  // The range test depends on the enumerators from lt_KWs_as_word_list to lt_clumps_as_word_list
  // being the four as-word-list types, rows 6 to 9 of the tables.
  return (lt >= lt_KWs_as_word_list && lt <= lt_clumps_as_word_list) ||
         lt == lt_wordlist_index_list;
}

bool IsOrIsLikeTallyo(list_type lt) { return lt == lt_word_list || IsLikeTallyo(lt); }

// Strings shorter than two are returned as they are, so "." stays "."; a string without a leading
// dot is also unchanged.
UnicodeString CorrectedDefaultExt(const UnicodeString& s) {
  if (s.size() < 2) return s;
  return s[0] == u'.' ? s.substr(1) : s;
}

// The skipped ordinals are plots, clusters, patterns, collocates, associates, clumps, filename,
// link, timeline, plain-text and Salienta cluster lists. Walking the table in order gives
// ".lst;.slx;.sdx;.lnx;.ali;.tokens;.mut;.vwr;.base_pairs;.syx;" before the fixed tail is added.
UnicodeString ZVFileExtensions() {
  constexpr TListTypeSet kLeftOut =
      SetOf({5, 11, 12, 13, 14, 15, 16, 17, 18, 20, 22, 24});
  UnicodeString result;
  for (int lt = 0; lt < kListTypeCount; ++lt) {
    if (kLeftOut & (TListTypeSet{1} << lt)) continue;
    UnicodeString ext = DefaultExtFromListType(static_cast<list_type>(lt));
    // find drops repeats: ".lst" appears in several rows but is added only once.
    if (ext.size() >= 2 && result.find(ext) == UnicodeString::npos) {
      result += ext;
      result += u";";
    }
  }
  result += u".types;.base_index_bv";
  return result;
}

// The switch has no default, so a format outside the five cases falls through to the empty string.
UnicodeString DefaultExtFromSaveASFormat(TSave_as_format format, list_type lt) {
  switch (format) {
    case as_txt: return u".txt";
    case as_xml: return u".xml";
    case as_Excel_spreadsheet: return u".xls";
    case as_RTF: return u".rtf";
    case as_default_for_list: return DefaultExtFromListType(lt);
  }
  return UnicodeString();
}

// Detailed consistency, both order grids and the relations grid all give the word list; any grid
// not named gives lt_none_in_use.
list_type ListTypeFromGridAlternatives(grid_alternatives grid) {
  switch (grid) {
    case grid_concordance: return lt_concordance_list;
    case grid_clusters: return lt_concordance_cluster_list;
    case grid_conc_plot: return lt_concordance_plot_list;
    case grid_patterns: return lt_concordance_pattern_list;
    case grid_collocates: return lt_collocate_list;
    case grid_detailed_consist:
    case grid_alph_order:
    case grid_freq_order: return lt_word_list;
    case grid_statistics: return lt_statistics_list;
    case grid_filenames: return lt_filename_list;
    case grid_timeline: return lt_timeline_list;
    case grid_keywords: return lt_keyword_list;
    case grid_KWDbase: return lt_KW_database_list;
    case grid_kwdb_associates: return lt_associate_list;
    case grid_kw_Clumps: return lt_clump_list;
    case grid_kw_plot: return lt_KW_plot_list;
    case grid_kw_plot_links: return lt_link_list;
    case grid_viewer_text: return lt_viewer_list;
    case grid_viewer_aligned: return lt_aligner_list;
    case grid_relations: return lt_relationship_list;
    case grid_detailed_consist_relations: return lt_word_list;
    case grid_sylvanes: return lt_sylvane_list;
    default: return lt_none_in_use;
  }
}

}  // namespace zv
