#pragma once
// The vocabulary of search words that every runtime module shares: the search flags, the
// one-character marks that stand for wildcards in a parsed word, the markup pairs to ignore,
// the parsed search-word record and the fixed-width search words of stored records. The
// parser that fills these is runtime/search/search_word_syntax.h.

#include <array>
#include <cstdint>
#include <initializer_list>

#include "platform/export.h"
#include "platform/types.h"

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

// Strips the leading and trailing flag characters from s and answers the flags: "*" first
// clears myLeftBounded, "==" ... "==" (four characters at least) adds myCaseIsSensitive, "~"
// first adds mySW_To_Avoid (only one of these three), then "*" last clears myRightBounded.
ZV_EXPORT TMySearchFlags FlagsFromSW(UnicodeString& s);
// The text with the flag characters put back, for display; mySW_To_Avoid is not shown.
ZV_EXPORT UnicodeString SWStringPlusFlags(const UnicodeString& s, TMySearchFlags flags);

// ---- Internal marks ------------------------------------------------------------------------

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

// ---- Markup pairs to ignore ------------------------------------------------------------------

enum tag_on_off_type : uint8_t { tag_on = 0, tag_off = 1 };

// Six pairs of characters: [tag_on][i] opens pair i, [tag_off][i] closes it (unit 6 + i).
// A pair with a zero unit on either side is unused.
using TIgnore_tag_type = std::array<std::array<char16_t, 6>, 2>;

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

// Markup wildcards of text-selection patterns: per wildcard ("~", "^", "*", "?", "#"),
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
