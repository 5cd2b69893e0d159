#pragma once
// The language and text settings records stored in every results file, in their current
// layouts and the older ones still met in users' files, with the readers that recognise an
// older layout and convert it, and the small conversions between these records and text.
// Records are packed and byte-exact; UTF-16 fields are fixed arrays that end at the first
// zero unit (read within the array even when no zero is there). Booleans are stored bytes:
// any non-zero byte is true and is written back as it was read.

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/export.h"
#include "platform/types.h"
#include "runtime/core/search_words.h"

namespace zv {

namespace platform {
class TStream;
}
using platform::TStream;

using TColor = uint32_t;  // 0x00BBGGRR

enum Tlang_preference_type : uint8_t {
  lang_nao_instalada = 0,
  lang_instalada = 1,
  lang_rank_2 = 2,
  lang_a_preferida = 3,
};

enum TMyCanvasColourTypes : uint8_t {
  tct_text = 0,
  tct_selected_text = 1,
  tct_background = 2,
  tct_selected_background = 3,
};

// A set of typefaces in one byte: bit 0 bold, 1 italics, 2 underline, 3 strikeout.
enum Ttypeface : uint8_t { tf_bold = 0, tf_italics = 1, tf_underline = 2, tf_strikeout = 3 };
using Ttypeface_Set = uint8_t;
constexpr Ttypeface_Set TypefaceBit(Ttypeface f) { return static_cast<Ttypeface_Set>(1u << f); }

enum TTallyoTagTreatment : uint8_t {
  wltt_none = 0,
  wltt_tags_as_prefix = 1,
  wltt_list_tags_only = 2,
};


// Indexes 14 to 21 of the text segments: start and end markers of sentences, paragraphs,
// headings and sections.
inline constexpr int kFirstStandardMarker = 14;
inline constexpr int kSentenceEndMarker = 15;
inline constexpr int kStandardMarkerCount = 8;

#pragma pack(push, 1)

// A short string: a length byte and up to N 8-bit characters in the ANSI code page.
template <size_t N>
struct ShortString {
  uint8_t length;
  uint8_t chars[N];
};

struct old_fixed_character_format_rec {  // 35 bytes
  uint8_t charset_old;
  uint8_t fontsize_old;
  ShortString<32> fontname_old;
};

struct fixed_character_format_rec32 {  // 204 bytes
  uint8_t charset;
  uint8_t fontsize;
  char16_t fontname[101];
};

struct TMyCanvasColourRec {  // 16 bytes
  TColor colours[4];
  TColor& operator[](TMyCanvasColourTypes t) { return colours[t]; }
  const TColor& operator[](TMyCanvasColourTypes t) const { return colours[t]; }
};

struct TMyCanvasColourRecAndTypeface {  // 20 bytes
  TMyCanvasColourRec colours;
  Ttypeface_Set default_typeface;
  Ttypeface_Set highlight_typeface;
  uint8_t padding[2];
};

// Offsets: 0 flags, 4 lcid, 8 old_win_font, 43 preference, 46 code pages, 50 middle
// letters, 72/201 spare short strings, 330 new_win_font, 536 numbers, 544 cores, 936 nome.
struct fixed_lang_details_rec32 {  // 1040 bytes
  uint8_t allow_middles_at_right;
  uint8_t allow_middles_at_left;
  uint8_t is_32_version;
  uint8_t padding1;
  uint32_t lcid;
  old_fixed_character_format_rec old_win_font;
  uint8_t preference;  // Tlang_preference_type
  uint8_t custom_language;
  uint8_t hyphen_breaks_word;
  uint16_t win_codepage;
  uint16_t dos_codepage;
  char16_t allowable_middle_letters[11];
  ShortString<128> spare_ANSI_lowers;
  ShortString<128> spare_ANSI_uppers;
  fixed_character_format_rec32 new_win_font;
  uint8_t padding2[2];
  int32_t custom_sort_string_number;
  uint8_t spare_Bools[4];
  TMyCanvasColourRec cores;
  int32_t language_number;
  int32_t spare_hits;
  uint8_t spare_ints[12];
  uint8_t spare[356];
  char16_t nome[51];
  uint8_t padding3[2];
};

// The 1040-byte layout of the first 32-bit generations: no new font, colours or numbers.
struct fixed_lang_details_rec32old {  // 1040 bytes
  uint8_t allow_middles_at_right;
  uint8_t allow_middles_at_left;
  uint8_t is_32_version;
  uint8_t padding1;
  uint32_t lcid;
  old_fixed_character_format_rec old_win_font;
  uint8_t preference;
  uint8_t custom_language;
  uint8_t hyphen_breaks_word;
  uint16_t win_codepage;
  uint16_t dos_codepage;
  char16_t allowable_middle_letters[11];
  ShortString<128> ANSI_lowers;
  ShortString<128> ANSI_uppers;
  uint8_t padding2[2];
  uint8_t spare[604];
  char16_t nome[51];
  uint8_t padding3[2];
};

// The 632-byte layout of the 16-bit generation.
struct fixed_lang_details_rec_old {  // 632 bytes
  uint8_t allow_middles_at_right;
  uint8_t allow_middles_at_left;
  uint8_t is_32_version;
  uint8_t spare;
  int32_t spare2;
  uint32_t lcid;
  old_fixed_character_format_rec old_win_font;
  uint8_t preference;
  uint8_t custom_language;
  uint8_t hyphen_breaks_word;
  uint16_t win_codepage;
  uint16_t dos_codepage;
  uint8_t spare_currency[21];
  uint8_t old_allowable_middle_letters[11];
  char16_t allowable_middle_letters[11];
  uint8_t spare_st[234];
  ShortString<128> ANSI_lowers;
  ShortString<128> ANSI_uppers;
  ShortString<31> nome;
};

struct text_segment_rec {  // 204 bytes
  char16_t marker[100];
  uint8_t spare;
  uint8_t auto_process;
  uint8_t has_wildcards;
  uint8_t padding;
};


struct textsett_rec32 {  // 3028 bytes
  fixed_lang_details_rec32 language_info;
  uint8_t tag_treatment;  // TTallyoTagTreatment
  uint8_t must_use_Unicode;
  uint8_t RequirePrecomposedCharacters;
  uint8_t handle_International_System_of_Units_numbers;
  uint8_t spare5;
  uint8_t using_SGML;
  uint8_t clear_default_markup;
  uint8_t numbers_included;
  TIgnore_tag_type ignore_tags;
  text_segment_rec standard_markers[kStandardMarkerCount];  // segments 14 to 21
  int32_t max_texts;
  uint8_t spare[320];
};

struct textsett_rec_old {  // 2500 bytes
  fixed_lang_details_rec_old language_info;
  uint8_t tag_treatment;
  uint8_t must_use_Unicode;
  uint8_t spare3;
  uint8_t using_SGML;
  uint8_t clear_default_markup;
  uint8_t numbers_included;
  TIgnore_tag_type ignore_tags;
  text_segment_rec standard_markers[kStandardMarkerCount];
  text_segment_rec spare;
  uint8_t padding[2];
};

#pragma pack(pop)

static_assert(sizeof(old_fixed_character_format_rec) == 35);
static_assert(sizeof(fixed_character_format_rec32) == 204);
static_assert(sizeof(TMyCanvasColourRec) == 16);
static_assert(sizeof(TMyCanvasColourRecAndTypeface) == 20);
static_assert(sizeof(fixed_lang_details_rec32) == 1040);
static_assert(offsetof(fixed_lang_details_rec32, lcid) == 4);
static_assert(offsetof(fixed_lang_details_rec32, old_win_font) == 8);
static_assert(offsetof(fixed_lang_details_rec32, preference) == 43);
static_assert(offsetof(fixed_lang_details_rec32, win_codepage) == 46);
static_assert(offsetof(fixed_lang_details_rec32, allowable_middle_letters) == 50);
static_assert(offsetof(fixed_lang_details_rec32, spare_ANSI_lowers) == 72);
static_assert(offsetof(fixed_lang_details_rec32, spare_ANSI_uppers) == 201);
static_assert(offsetof(fixed_lang_details_rec32, new_win_font) == 330);
static_assert(offsetof(fixed_lang_details_rec32, custom_sort_string_number) == 536);
static_assert(offsetof(fixed_lang_details_rec32, cores) == 544);
static_assert(offsetof(fixed_lang_details_rec32, language_number) == 560);
static_assert(offsetof(fixed_lang_details_rec32, spare) == 580);
static_assert(offsetof(fixed_lang_details_rec32, nome) == 936);
static_assert(sizeof(fixed_lang_details_rec32old) == 1040);
static_assert(offsetof(fixed_lang_details_rec32old, ANSI_uppers) == 201);
static_assert(offsetof(fixed_lang_details_rec32old, spare) == 332);
static_assert(offsetof(fixed_lang_details_rec32old, nome) == 936);
static_assert(sizeof(fixed_lang_details_rec_old) == 632);
static_assert(offsetof(fixed_lang_details_rec_old, lcid) == 8);
static_assert(offsetof(fixed_lang_details_rec_old, old_win_font) == 12);
static_assert(offsetof(fixed_lang_details_rec_old, preference) == 47);
static_assert(offsetof(fixed_lang_details_rec_old, win_codepage) == 50);
static_assert(offsetof(fixed_lang_details_rec_old, old_allowable_middle_letters) == 75);
static_assert(offsetof(fixed_lang_details_rec_old, allowable_middle_letters) == 86);
static_assert(offsetof(fixed_lang_details_rec_old, ANSI_lowers) == 342);
static_assert(offsetof(fixed_lang_details_rec_old, nome) == 600);
static_assert(sizeof(text_segment_rec) == 204);
static_assert(sizeof(TIgnore_tag_type) == 24);
static_assert(sizeof(textsett_rec32) == 3028);
static_assert(offsetof(textsett_rec32, tag_treatment) == 1040);
static_assert(offsetof(textsett_rec32, ignore_tags) == 1048);
static_assert(offsetof(textsett_rec32, standard_markers) == 1072);
static_assert(offsetof(textsett_rec32, max_texts) == 2704);
static_assert(sizeof(textsett_rec_old) == 2500);
static_assert(offsetof(textsett_rec_old, tag_treatment) == 632);
static_assert(offsetof(textsett_rec_old, using_SGML) == 635);
static_assert(offsetof(textsett_rec_old, ignore_tags) == 638);
static_assert(offsetof(textsett_rec_old, standard_markers) == 662);
static_assert(offsetof(textsett_rec_old, spare) == 2294);

// ---------------------------------------------------------------------------------------
// Fixed UTF-16 arrays (`units` long) as text: the text ends at the first zero unit or at
// the end of the array. Writing clears the array and copies at most units - 1 characters.
ZV_EXPORT UnicodeString FixedWideToString(const void* field, size_t units);
ZV_EXPORT void StringToFixedWide(std::u16string_view text, void* field, size_t units);
// A short string field (`room` characters after the length byte) in the ANSI code page; a
// length byte beyond the room reads only the room.
ZV_EXPORT UnicodeString ShortStringToUnicode(const void* field, size_t room);

// Readers. `version` is the results file's format version. They answer true when every
// read was complete; on false the record holds what was read over zeros. Stream errors
// other than a short read pass through.
ZV_EXPORT bool ReadInTextSettings(TStream& stream, textsett_rec32& rec, int32_t version);
ZV_EXPORT bool Readfixed_lang_details_rec(TStream& stream, fixed_lang_details_rec32& rec,
                                          int32_t version);
// Writers of the current layouts (padding written as zeros).
ZV_EXPORT void WriteTextSettings(TStream& stream, const textsett_rec32& rec);
ZV_EXPORT void Writefixed_lang_details_rec(TStream& stream, const fixed_lang_details_rec32& rec);

ZV_EXPORT void LangDetNewFromOld(const fixed_lang_details_rec_old& old_rec,
                                 fixed_lang_details_rec32& rec);
ZV_EXPORT void LangDetNewFromOld32(const fixed_lang_details_rec32old& old_rec,
                                   fixed_lang_details_rec32& rec);
ZV_EXPORT fixed_character_format_rec32 New_WinFontFromOldWin_Font(
    const old_fixed_character_format_rec& old_font);
// Clears fontname and copies at most 100 characters of name.
ZV_EXPORT void SetARecFontname(fixed_character_format_rec32& rec, std::u16string_view name);

ZV_EXPORT void StringToIgnoreTag_Type(std::u16string_view text, TIgnore_tag_type& tags);
ZV_EXPORT UnicodeString IgnoreTag_TypeToString(const TIgnore_tag_type& tags);
ZV_EXPORT extern const TIgnore_tag_type Global_Blank_ignoreTags;

// Buffers of 11 and 31 UTF-16 units.
ZV_EXPORT void StringToTenWidechar(std::u16string_view text, char16_t* buffer);
ZV_EXPORT UnicodeString TenWideCharTostring(const char16_t* buffer);
ZV_EXPORT void StringToThirtyWideChar(std::u16string_view text, char16_t* buffer);

ZV_EXPORT TMyCanvasColourRec BogStandardColours();
ZV_EXPORT TMyCanvasColourRec StyleSearchColours();
ZV_EXPORT TMyCanvasColourRecAndTypeface BogStandardColoursAndTypeface();
ZV_EXPORT TMyCanvasColourRecAndTypeface StyleSearchColoursAndTypeface();

// The sentence-end marker is processed automatically when its text is exactly "auto".
ZV_EXPORT bool MarkerIsAuto(const text_segment_rec& marker);

}  // namespace zv
