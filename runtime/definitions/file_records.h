#pragma once
// Per-text and per-column records stored in results files: chosen texts, extra and per-text
// statistics, grid column headings, highlight ranges and text-selection conditions, in their
// current and older layouts, with their readers and writers, plus the small routines of the
// same module. Stored parts are packed and byte-exact; fields that live only in memory (a
// text, a list pointer) sit in the in-memory record after the stored part and are written
// as zeros.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/export.h"
#include "platform/formatting.h"
#include "platform/types.h"
#include "runtime/core/search_stats.h"
#include "runtime/definitions/text_settings_records.h"

namespace zv {

enum TFileWantedType : uint8_t { cf_unsure = 0, cf_wanted = 1, cf_unwanted = 2 };

enum TZVAlignment : uint8_t {
  centre_aligned = 0,
  default_aligned = 1,
  right_aligned = 2,
  decimal_aligned = 3,
  plotting_aligned = 4,
  spare_aligned = 5,
  conc_aligned = 6,
  spare2_aligned = 7,
};

enum editable_type : uint8_t { nao_pode = 0, maiusc = 1, minusc = 2, tanto_faz = 3 };

enum TOutput_results_case : uint8_t {
  upper_case_output = 0,
  title_case_output = 1,
  lower_case_output = 2,
  as_it_comes_output = 3,
};

enum TtriBool : uint8_t { quem_sabe = 0, falso = 1, verdadeiro = 2 };

enum TNewColumnType : uint8_t { tnc_parsed_float = 0, tnc_extra_set = 1, tnc_other = 2 };

enum TBaseDescriptives : uint8_t {
  gc_total = 0, gc_max, gc_min, gc_mean, gc_sd,
  gc_1, gc_2, gc_3, gc_4, gc_5, gc_6, gc_7, gc_8, gc_9, gc_10, gc_11, gc_12,
};
inline constexpr int kBaseDescriptivesCount = 17;
// "Total", "Max", "Min", "Mean", "Sd." and "%d/%d" for gc_1 to gc_12.
ZV_EXPORT extern const char16_t* const TBaseDescriptivesStrings[kBaseDescriptivesCount];

enum TExtraFontCategory : uint8_t {
  efc_tag = 0,
  efc_context_word = 1,
  efc_colloc_highlight = 2,
  efc_centre_word = 3,
  efc_sort1 = 4,
  efc_sort2 = 5,
  efc_sort3 = 6,
  efc_unknown = 7,
};

enum text_select_type : uint8_t {
  incluir_and = 0,
  incluir_or = 1,
  excluir_and = 2,
  excluir_or = 3,
};

enum TKeyPressMode : uint8_t { typing_in = 0, setting_categories = 1, editing_data = 2 };

#pragma pack(push, 1)

// The stored part of a chosen text (offsets 0 to 59; the stored record is 64 bytes, the last
// four being the place of the in-memory hit list, written as zeros).
struct TChosenFile_StoredFields {
  int32_t FolderData;  // in memory the folder number; stored as -(number + 1)
  int32_t Zip_Num;
  double Date;
  int64_t Size;
  int32_t Words;
  uint8_t encrypted;
  uint8_t spare_B[3];
  uint8_t Wanted;      // TFileWantedType
  uint8_t KindOfFile;  // TFileContentsSet
  uint8_t padding[2];
  int32_t version;
  double TextualDateAndTime;  // Julian day with the 4500-year shift
  int32_t hits;
  uint8_t spare[8];
};

// The oldest stored layout of a chosen text (49 bytes).
struct TChosenFile_OldestRec {
  int32_t FolderData;
  int16_t Zip_Num;
  double Date;
  int32_t Size;
  int32_t Words;
  uint8_t encrypted;
  uint8_t Wanted;
  uint8_t KindOfFile;
  uint8_t unread[24];
};

struct TFileInfoExtraStatsRec {  // 40 bytes
  int64_t total_bytes;
  int32_t zips_added;
  int32_t version;
  uint8_t spare[24];
};

struct TFileInfoExtraStatsRecOld {  // 16 bytes
  int32_t total_bytes;
  int32_t zips_added;
  int32_t version;
  uint8_t spare[4];
};

struct text_stats_rec {  // 12 bytes
  int32_t n;
  float mean;
  float std_dev;
};

using text_segments_stats_type = text_stats_rec[kTextStatsCount];

struct one_text_stats_rec_old_base {  // 328 bytes
  text_segments_stats_type text_info;
  int32_t overall_token_count;
  int32_t stoplist_tokens_removed;
  int32_t stoplist_types_removed;
  int32_t numbers_removed;
  int32_t entries;
  int32_t tokenlimit;
  int32_t sum_of_running_words_used_in_list;
  uint8_t TextualDateAndTimeArr[8];
  uint8_t file_still_available;
  uint8_t spare4[3];
  uint32_t file_size;
  text_stats_rec type_token100;
  int32_t word_lengths[51];
  int32_t filenum;
  int32_t foldernum;
};

using TGridColumnDataRec32 = float[kBaseDescriptivesCount];

// The stored part of a column heading (offsets 0 to 195; the stored record is 204 bytes,
// the last eight being the places of the in-memory hint and heading, written as zeros).
struct grid_head_fields32 {
  uint8_t alignment;  // TZVAlignment
  Ttypeface_Set typefaces;
  uint8_t editable;   // editable_type
  uint8_t padding1;
  float minimum;
  uint8_t decimals;
  uint8_t padding2[3];
  TColor vestigial_TextColour;
  TColor user_specified_background;
  uint8_t allow_case_change;
  uint8_t extra_computed;
  uint8_t numerical;
  uint8_t heading_visible;
  int16_t original_column;
  int16_t pixel_width96;
  uint8_t output_case;  // TOutput_results_case
  uint8_t SpareB4;
  uint8_t may_have_old_data_unsafe;
  uint8_t previous_decimals;
  uint8_t wordwrap;
  uint8_t has_custom_heading;
  uint8_t percent_data;
  uint8_t version;
  int32_t HelpContext;
  int32_t localization_number;
  TGridColumnDataRec32 column_data;
  uint8_t timeline_basis;
  uint8_t timelinerounded;
  uint8_t SortStateAscending;  // TtriBool
  uint8_t has_custom_colours;
  uint8_t span;  // TConcordance_span_type
  uint8_t spare_span[3];
  uint8_t extra_column_type;  // TNewColumnType
  uint8_t spare_extra_col[3];
  uint8_t has_layout_changed_background;
  uint8_t has_layout_changed_foreground;
  uint8_t show_special_colour;
  uint8_t spareBools[5];
  TColor show_as_percent_colour;
  TColor special_colour;
  uint8_t spare[56];
};

struct grid_head_type_old {  // 60 bytes (40 in its oldest form, without column_data)
  uint8_t alignment;
  Ttypeface_Set typefaces;
  uint8_t editable;
  float minimum;
  uint8_t decimals;
  TColor TextColour;
  TColor background;
  uint8_t allow_case_change;
  uint8_t extra_computed;
  uint8_t numerical;
  uint8_t visible;
  int16_t original_column;
  int16_t pixel_width96;
  uint8_t output_case;
  uint8_t SpareB4;
  uint8_t may_have_old_data_unsafe;
  uint8_t previous_decimals;
  uint8_t wordwrap;
  uint8_t has_custom_heading;
  uint8_t percent_data;
  uint8_t version;
  int32_t HelpContext;
  int32_t localization_number;
  float column_data[5];
};

struct TExtraFontRecOld {  // 28 bytes
  int32_t switch_on_at_char;
  int32_t switch_off_at_char;
  TMyCanvasColourRec colour_rec;
  Ttypeface_Set spare_typefaces;
  uint8_t padding[3];
};

struct TExtraFontRec {  // 72 bytes
  TExtraFontRecOld basics;
  uint8_t Colouring_word_instead_of_tag;
  uint8_t default_;  // stored as "default"
  uint8_t applies_to;  // TExtraFontCategory
  Ttypeface_Set default_typeface;
  Ttypeface_Set highlight_typeface;
  uint8_t spare_determined;
  uint8_t padding[2];
  uint8_t spareInts[36];
};

struct TSelectTextFile_RecW {  // 496 bytes
  char16_t seekStart[81];
  char16_t seek_wilds[81];
  char16_t seekEnd[81];
  uint8_t padding1[2];
  int32_t length_of_seek;
  uint8_t ato_necessario;  // text_select_type
  uint8_t contains_wildcard;
  uint8_t padding2[2];
};

struct TSelectTextFile_RecA {  // 252 bytes
  uint8_t seekStart[81];
  uint8_t seek_wilds[81];
  uint8_t seekEnd[81];
  uint8_t padding1;
  int32_t length_of_seek;
  uint8_t ato_necessario;
  uint8_t contains_wildcard;
  uint8_t padding2[2];
};

#pragma pack(pop)

using Ttext_select_withinsW = TSelectTextFile_RecW[28];
using Ttext_select_betweensW = TSelectTextFile_RecW[28];
using Ttext_select_withinsA = TSelectTextFile_RecA[28];
using Ttext_select_betweensA = TSelectTextFile_RecA[28];
using TTagsFoundArray = int32_t[8];  // indexed by text segment 14 to 21

static_assert(sizeof(TChosenFile_StoredFields) == 60);
static_assert(offsetof(TChosenFile_StoredFields, Date) == 8);
static_assert(offsetof(TChosenFile_StoredFields, Wanted) == 32);
static_assert(offsetof(TChosenFile_StoredFields, version) == 36);
static_assert(offsetof(TChosenFile_StoredFields, TextualDateAndTime) == 40);
static_assert(offsetof(TChosenFile_StoredFields, hits) == 48);
static_assert(sizeof(TChosenFile_OldestRec) == 49);
static_assert(offsetof(TChosenFile_OldestRec, Date) == 6);
static_assert(offsetof(TChosenFile_OldestRec, Size) == 14);
static_assert(offsetof(TChosenFile_OldestRec, KindOfFile) == 24);
static_assert(sizeof(TFileInfoExtraStatsRec) == 40);
static_assert(sizeof(TFileInfoExtraStatsRecOld) == 16);
static_assert(sizeof(text_stats_rec) == 12);
static_assert(sizeof(one_text_stats_rec_old_base) == 328);
static_assert(offsetof(one_text_stats_rec_old_base, TextualDateAndTimeArr) == 88);
static_assert(offsetof(one_text_stats_rec_old_base, file_size) == 100);
static_assert(offsetof(one_text_stats_rec_old_base, type_token100) == 104);
static_assert(offsetof(one_text_stats_rec_old_base, word_lengths) == 116);
static_assert(offsetof(one_text_stats_rec_old_base, filenum) == 320);
static_assert(sizeof(grid_head_fields32) == 196);
static_assert(offsetof(grid_head_fields32, minimum) == 4);
static_assert(offsetof(grid_head_fields32, vestigial_TextColour) == 12);
static_assert(offsetof(grid_head_fields32, original_column) == 24);
static_assert(offsetof(grid_head_fields32, output_case) == 28);
static_assert(offsetof(grid_head_fields32, HelpContext) == 36);
static_assert(offsetof(grid_head_fields32, column_data) == 44);
static_assert(offsetof(grid_head_fields32, timeline_basis) == 112);
static_assert(offsetof(grid_head_fields32, span) == 116);
static_assert(offsetof(grid_head_fields32, extra_column_type) == 120);
static_assert(offsetof(grid_head_fields32, has_layout_changed_background) == 124);
static_assert(offsetof(grid_head_fields32, show_as_percent_colour) == 132);
static_assert(offsetof(grid_head_fields32, spare) == 140);
static_assert(sizeof(grid_head_type_old) == 60);
static_assert(offsetof(grid_head_type_old, minimum) == 3);
static_assert(offsetof(grid_head_type_old, TextColour) == 8);
static_assert(offsetof(grid_head_type_old, allow_case_change) == 16);
static_assert(offsetof(grid_head_type_old, original_column) == 20);
static_assert(offsetof(grid_head_type_old, output_case) == 24);
static_assert(offsetof(grid_head_type_old, HelpContext) == 32);
static_assert(offsetof(grid_head_type_old, column_data) == 40);
static_assert(sizeof(TExtraFontRecOld) == 28);
static_assert(sizeof(TExtraFontRec) == 72);
static_assert(offsetof(TExtraFontRec, applies_to) == 30);
static_assert(offsetof(TExtraFontRec, spareInts) == 36);
static_assert(sizeof(TSelectTextFile_RecW) == 496);
static_assert(offsetof(TSelectTextFile_RecW, seek_wilds) == 162);
static_assert(offsetof(TSelectTextFile_RecW, seekEnd) == 324);
static_assert(offsetof(TSelectTextFile_RecW, length_of_seek) == 488);
static_assert(offsetof(TSelectTextFile_RecW, ato_necessario) == 492);
static_assert(sizeof(TSelectTextFile_RecA) == 252);
static_assert(offsetof(TSelectTextFile_RecA, length_of_seek) == 244);
static_assert(offsetof(TSelectTextFile_RecA, ato_necessario) == 248);
static_assert(sizeof(Ttext_select_withinsW) == 13888);
static_assert(sizeof(Ttext_select_withinsA) == 7056);

inline constexpr size_t kChosenFileStoredSize = 64;
inline constexpr size_t kGridHeadStoredSize = 204;

// A chosen text in memory: the stored fields, then what exists only in memory.
struct ZV_EXPORT TChosenFile_BaseRec : TChosenFile_StoredFields {
  void* jump_to = nullptr;  // the tool's list of hit positions; not owned, never stored
  UnicodeString ShortFileName;
  TChosenFile_BaseRec();
};

struct TChosenFileDetailsFullRec {
  TChosenFile_BaseRec basics;
  UnicodeString Path;
};

struct TOne_text_stats_rec {
  one_text_stats_rec_old_base base;
  uint8_t spare[32];
  UnicodeString filename;
};

struct one_text_stats_rec_old {
  one_text_stats_rec_old_base base;
  UnicodeString filename;
};

// A column heading in memory: the stored fields, then its hint and heading texts.
struct ZV_EXPORT grid_head_type32 : grid_head_fields32 {
  UnicodeString hint;
  UnicodeString heading;
  grid_head_type32();
};

// ---------------------------------------------------------------------------------------
// Readers and writers. Readers answer true when their reads were complete.

ZV_EXPORT bool TChosenFileRecFromStream(TStream& stream, TChosenFile_BaseRec& rec);
// Writes the 64-byte stored record (folder number stored as -(number + 1)).
ZV_EXPORT void TChosenFileRecToStream(TStream& stream, const TChosenFile_BaseRec& rec);
ZV_EXPORT bool ExtraStatsRecFromStream(TStream& stream, TFileInfoExtraStatsRec& rec);
ZV_EXPORT void OneTextStatsRecFromOld(const one_text_stats_rec_old& old_rec,
                                      TOne_text_stats_rec& rec);
// layout 0: the 40-byte oldest heading; otherwise the 60-byte one. ok: any bytes arrived.
ZV_EXPORT grid_head_type32 ReadOldGridHeadings(TStream& stream, int layout, bool& ok);
ZV_EXPORT bool ReadGridHeading(TStream& stream, grid_head_type32& heading);
ZV_EXPORT void WriteGridHeading(TStream& stream, const grid_head_type32& heading);
ZV_EXPORT void ExchangeTwoHeadings(int i, int j, std::vector<grid_head_type32>& headings);

ZV_EXPORT extern TSearchStatsRec GlobalOneFilesStats;
ZV_EXPORT void ClearGlobalOneTextStats();
ZV_EXPORT void CopyAChunkTextStats(const TSearchStatsRec& s);

// ---------------------------------------------------------------------------------------
// Text-selection conditions. The user's markup wildcards ("~", "^", "*", "?", "#", or the
// same in double quotes for the character itself) become their codes; the text before the
// first code goes to seekStart, the codes to seek_wilds, the rest to seekEnd (80 at most each).
ZV_EXPORT TSelectTextFile_RecW StringToTSelectTextFile_RecW(const UnicodeString& text);
ZV_EXPORT UnicodeString TSelectTextFile_RecWToString(const TSelectTextFile_RecW& rec);
ZV_EXPORT text_select_type SelectAtAllTypeFromNumber(int32_t n);
ZV_EXPORT text_select_type SelectWithinTypeFromNumber(int32_t n);

// ---------------------------------------------------------------------------------------
// Word-type values: low 28 bits the type number, bits 28-31 what ends after the word.
inline constexpr uint32_t kTypeRecTextEnd = 0x80000000u;
inline constexpr uint32_t kTypeRecParaHeadEnd = 0x40000000u;
inline constexpr uint32_t kTypeRecSentEnd = 0x20000000u;
inline constexpr uint32_t kTypeRecPunctEnd = 0x10000000u;
inline bool TypeRecIsTextEnd(uint32_t v) { return (v & kTypeRecTextEnd) != 0; }
inline bool TypeRecIsParaHeadEnd(uint32_t v) { return (v & kTypeRecParaHeadEnd) != 0; }
inline bool TypeRecIsSentEnd(uint32_t v) { return (v & kTypeRecSentEnd) != 0; }
inline bool TypeRecIsPunctEnd(uint32_t v) { return (v & kTypeRecPunctEnd) != 0; }
inline uint32_t TypeRecWithoutTextMarker(uint32_t v) { return v & 0x0FFFFFFFu; }
inline bool TypeRecIsUnmarked(uint32_t v) { return v < 0x10000000u; }

// ---------------------------------------------------------------------------------------
// Small routines.
ZV_EXPORT void ExchangeTwoIntegers(int32_t& a, int32_t& b);
ZV_EXPORT void ExchangeTwoStrings(UnicodeString& a, UnicodeString& b);
ZV_EXPORT void ExchangeTwoPointers(void*& a, void*& b);
ZV_EXPORT void ExchangeTwoTTypeRecs(uint32_t& a, uint32_t& b);
ZV_EXPORT uint32_t MaxCardinal(uint32_t a, uint32_t b);
ZV_EXPORT uint32_t MinCardinal(uint32_t a, uint32_t b);
// Index of the first (last) true element; 0 when none or empty.
ZV_EXPORT int32_t FirstChosenInArrayOfBoolean(std::span<const bool> a);
ZV_EXPORT int32_t LastChosenInArrayOfBoolean(std::span<const bool> a);
// Index of the first bound greater than x; -1 when none or empty.
ZV_EXPORT int32_t CorrectDivision(int64_t x, std::span<const int64_t> bounds);
ZV_EXPORT UnicodeString ChrClearedFromString(char16_t c, std::u16string_view s);
// Removes sub until none is left; an empty sub leaves s as it is.
ZV_EXPORT UnicodeString SubStrClearedFromString(std::u16string_view sub, std::u16string_view s);
ZV_EXPORT UnicodeString CutOutsideQuotes(std::u16string_view s);
// Trims; a bare drive "X:" gets "/" appended and "X:name" gets "/" after the colon.
ZV_EXPORT UnicodeString CorrectedPathname(std::u16string_view s);
ZV_EXPORT UnicodeString TitleCasedString(std::u16string_view s);
// A DOS file time and date; one that forms no valid date-time gives 1 Jan 1970, 00:00.
ZV_EXPORT platform::TDateTime LastModTimeAndDateToDateTime(uint16_t time, uint16_t date);
ZV_EXPORT extern platform::TDateTime Global_StartTime;
ZV_EXPORT void StartTiming();
ZV_EXPORT platform::TDateTime ElapsedTime(bool restart);
ZV_EXPORT UnicodeString Type_Mode_Str(TKeyPressMode mode);
ZV_EXPORT Ttypeface_Set ToggledTypeface(Ttypeface face, Ttypeface_Set set);
ZV_EXPORT void IncludeOrExcludeATypeface(Ttypeface face, Ttypeface_Set& set, bool include);

}  // namespace zv
