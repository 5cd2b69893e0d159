#pragma once
// The syntax of typed search words and its parser. A typed word becomes a
// TSearch_word_format_rec: the search text in an internal form in which every wildcard is
// one control character (the sw_*_mark codes), the search flags, and four case copies.
// Also the markup-wildcard conversion of text-selection specifications and the fixed-width
// search words of older records. Texts are UTF-16; positions count from 1 where a comment
// mentions them. Parsing never fails: every input yields a record. Returned lists belong to
// the caller. The symbol variables are process-wide and unguarded (one calling thread).

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "platform/export.h"
#include "platform/string_list.h"
#include "platform/types.h"
#include "runtime/definitions/text_settings_records.h"

namespace zv {

// ---- Flags ---------------------------------------------------------------------------------

enum TMySearchFlag : uint8_t {
  myReplace = 0,
  myConfirmFinds = 1,
  myCaseIsSensitive = 2,
  mySW_To_Avoid = 3,
  myLeftBounded = 4,
  myRightBounded = 5,
};

// A set of TMySearchFlag in one byte, bit k for the flag of ordinal k.
struct TMySearchFlags {
  uint8_t bits = 0;

  constexpr TMySearchFlags() = default;
  constexpr TMySearchFlags(std::initializer_list<TMySearchFlag> flags) {
    for (auto f : flags) Include(f);
  }
  static constexpr uint8_t Bit(TMySearchFlag f) { return static_cast<uint8_t>(1u << f); }
  constexpr bool Contains(TMySearchFlag f) const { return (bits & Bit(f)) != 0; }
  constexpr void Include(TMySearchFlag f) { bits = static_cast<uint8_t>(bits | Bit(f)); }
  constexpr void Exclude(TMySearchFlag f) { bits = static_cast<uint8_t>(bits & ~Bit(f)); }
  constexpr bool Empty() const { return bits == 0; }
  friend constexpr bool operator==(TMySearchFlags a, TMySearchFlags b) { return a.bits == b.bits; }
};
static_assert(sizeof(TMySearchFlags) == 1);

// ---- Internal marks and symbols ------------------------------------------------------------

inline constexpr char16_t sw_line_start_mark = 0x10;
inline constexpr char16_t sw_line_end_mark = 0x13;
inline constexpr char16_t sw_any_string_mark = 21;
inline constexpr char16_t sw_tag_close_mark = 24;
inline constexpr char16_t sw_tag_open_mark = 25;
inline constexpr char16_t sw_any_word_mark = 26;
inline constexpr char16_t sw_digits_mark = 27;
inline constexpr char16_t sw_any_char_mark = 28;
inline constexpr char16_t sw_star_mark = 29;
inline constexpr char16_t sw_any_letter_mark = 30;
inline constexpr char16_t sw_not_mark = 31;

// The symbols a user types; tools may change them. Initially " * ", "}}}" and "/\".
ZV_EXPORT extern UnicodeString any_word_symbol_char;
ZV_EXPORT extern UnicodeString any_string_symbol_str;
ZV_EXPORT extern UnicodeString crlf_symbol_string;

enum tag_wildcards_type : uint8_t {
  not_type = 0,
  any_letter_type = 1,
  asterisk_type = 2,
  question_type = 3,
  hash_type = 4,
};
enum tag_conversion_type : uint8_t { original_char = 0, replacement_char = 1 };

inline constexpr char16_t tag_wildcards_converters[5][2] = {
    {u'~', sw_not_mark},  {u'^', sw_any_letter_mark}, {u'*', sw_star_mark},
    {u'?', sw_any_char_mark}, {u'#', sw_digits_mark},
};

// Symbols that a user may quote to mean themselves; entry i is kept as the private-use
// character retained_symbol_base + i while the wildcards are translated.
inline constexpr char16_t retained_symbol_base = 0xE000;
inline constexpr int kQuotedSymbolCount = 11;
inline constexpr std::u16string_view quoted_symbol_strings[kQuotedSymbolCount] = {
    u"\"^\"", u"\"/\"", u"\"*\"", u"\"==\"", u"\"?\"", u"\":\\\"",
    u"\"<\"", u"\">\"", u"\"#\"", u"\"}}}\"", u"\"/\\\"",
};

// Markup pairs (TIgnore_tag_type, from the text settings): [tag_on][i] opens pair i and
// [tag_off][i] closes it; 0 = unused.

// ---- The parsed search word ------------------------------------------------------------------

// The parsed form of one search word. Never stored as a block; a new record is all zero.
struct ZV_EXPORT TSearch_word_format_rec {
  UnicodeString typed_in_text;          // what the user typed, context part included
  UnicodeString search_text;            // the internal form, trimmed
  std::array<UnicodeString, 4> copies;  // as is, upper, lower, title
  TMySearchFlags flags;
  int32_t n_to_find = 0;                // below 1: no limit
  int32_t hits_found = 0;
  UnicodeString sw_context_needed;      // what followed " context:="
  int32_t spaces_in_sw = 0;             // not filled by the parser
  uint32_t spareb = 0;
  bool ambiguous = false;               // not a plain literal
  bool auto_lemma_added = false;
  bool copies_converted = false;        // copies narrowed to 8 bits for an 8-bit buffer
  bool has_file_based_context_word = false;
  bool achou_suficiente = false;        // enough hits found
  bool contains_a_tag = false;
  int16_t Langnum = 0;
  int32_t SearchColumn = 0;
  int32_t temp_int = 0;
  uint8_t extras[52] = {};
};

// ---- Parsing --------------------------------------------------------------------------------

// Strips the leading and trailing flag characters from s and answers the flags: "*" first
// clears myLeftBounded, "==" ... "==" (four characters at least) adds myCaseIsSensitive, "~"
// first adds mySW_To_Avoid (only one of these three), then "*" last clears myRightBounded.
ZV_EXPORT TMySearchFlags FlagsFromSW(UnicodeString& s);
// The text with the flag characters put back, for display; mySW_To_Avoid is not shown.
ZV_EXPORT UnicodeString SWStringPlusFlags(const UnicodeString& s, TMySearchFlags flags);

// A new list (owned by the caller) of the search words of a typed line; s is consumed. With
// split_at_slashes a "/" splits unless it is the first or last character or has a double
// quote beside it; without it the whole line is one entry.
ZV_EXPORT platform::TStringList* SplitSWList(UnicodeString& s, bool split_at_slashes);

// The full parse of one search word into rec (cleared first). s is left holding the internal
// form before trimming.
ZV_EXPORT void Parsed_SearchWord(const TIgnore_tag_type& ignore_tags, UnicodeString& s,
                                 TSearch_word_format_rec& rec);
// The light parse of a word known to be plain: flags and copies, no wildcard marks.
ZV_EXPORT void UnParsed_SearchWord(UnicodeString& s, TSearch_word_format_rec& rec);
// The core of the full parse: flags, quoted symbols, wildcards, line breaks, markup, character
// codes.
ZV_EXPORT void Parse_SWChunk(const TIgnore_tag_type& ignore_tags, bool& contains_a_tag,
                             UnicodeString& s, TMySearchFlags& flags);
// "^", "#", "*", "?" to their marks, then the any-string symbol; answers whether the
// any-string symbol was found.
ZV_EXPORT bool DoMainParse_Translates(UnicodeString& s);
// Turns the markup characters of the pairs into sw_tag_open_mark and sw_tag_close_mark and
// answers whether s holds a complete pair.
ZV_EXPORT bool ContainsPairedTagMarkup(const TIgnore_tag_type& ignore_tags, UnicodeString& s);
// While symbol occurs in s, replaces the first character of its first occurrence by mark;
// answers whether anything was replaced. An empty symbol, or one that starts with mark,
// changes nothing.
ZV_EXPORT bool Parse_Translate(UnicodeString& s, std::u16string_view symbol, char16_t mark);
// Every occurrence of the quoted symbol becomes the one character code.
ZV_EXPORT void Parse_RetainOne(UnicodeString& s, char16_t code, std::u16string_view quoted);
ZV_EXPORT void Parse_Retain(UnicodeString& s, char16_t base);
// Every code becomes the quoted symbol without its quotes and surrounding white space.
ZV_EXPORT void Parse_RestoreOne(UnicodeString& s, char16_t code, std::u16string_view quoted);
ZV_EXPORT void Parse_Restore(UnicodeString& s, char16_t base);

// Markup wildcards of text-selection specifications: per wildcard ("~", "^", "*", "?", "#"),
// its first quoted occurrence becomes the bare wildcard, or else its first bare occurrence
// becomes its mark.
ZV_EXPORT UnicodeString TagWildcardConverted(const UnicodeString& s);

// ---- Fixed-width search words ------------------------------------------------------------------

// At most 80 characters and a zero unit, as older settings records hold them.
using search_word_type32 = std::array<char16_t, 81>;
static_assert(sizeof(search_word_type32) == 162);

// Zero-filled, then at most 80 characters of s.
ZV_EXPORT search_word_type32 StringToSearch_word_type32(const UnicodeString& s);
// The units up to the first zero unit, and never more than the 81 of the array.
ZV_EXPORT UnicodeString Search_word_type32ToString(const char16_t* units);

}  // namespace zv
