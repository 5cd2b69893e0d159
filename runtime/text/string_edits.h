#pragma once
// Stripping, replacing and cutting strings: characters and runs of spacing removed, texts
// replaced (each replacement continues after the text it inserted; an empty find text
// replaces nothing), line ends tidied, a text split at a mark or cut to a length, and copies
// with replacements at known hit positions. String positions count from 1; a position outside
// the text is clamped or answers "none". Cuts never split a surrogate pair. Every routine
// returns a new string or changes only the text it is given.

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/export.h"
#include "platform/string_list.h"
#include "platform/types.h"

namespace zv {

// ---- Stripping ----------------------------------------------------------------------------

ZV_EXPORT UnicodeString StrippedOfChar(std::u16string_view text, char16_t c);
ZV_EXPORT UnicodeString StrippedOfCommas(std::u16string_view text);
ZV_EXPORT UnicodeString StrippedOfChars(std::u16string_view text, std::u16string_view set);
// Each "&" dropped unless another follows it: "&File && Exit" gives "File & Exit".
ZV_EXPORT UnicodeString StrippedOfSingleAmpersands(std::u16string_view text);
// Every run of U+0020 shrunk to one.
ZV_EXPORT UnicodeString StrippedDoubleSpaces(std::u16string_view text);
// At most count units of a NUL-terminated text, every run of units up to U+0020 written as
// one space; empty for a count below 1 or a null text.
ZV_EXPORT UnicodeString StripWhiteSpaceAndCRLFW(const char16_t* text, int32_t count);
// Without leading and trailing Unicode white space.
ZV_EXPORT UnicodeString WideTrimSpaceOnly(std::u16string_view text);
ZV_EXPORT UnicodeString RemovedInitialChar(std::u16string_view text, char16_t c);
// The trimmed text inside double quotes / without any double quote.
ZV_EXPORT UnicodeString DoubleQuotesAdded(std::u16string_view text);
ZV_EXPORT UnicodeString DoubleQuotesRemoved(std::u16string_view text);
// The characters in reverse order; a surrogate pair stays one character.
ZV_EXPORT UnicodeString BackwardsStr(std::u16string_view text);
// Without the spaces that begin each line after a CR LF.
ZV_EXPORT UnicodeString StrippedSpacesAtLineStarts(std::u16string_view text);
// Every run of CR and LF that begins with CR written as that CR and the run's last character,
// so a run of CR LF pairs becomes one CR LF.
ZV_EXPORT UnicodeString StrippedMultipleLineEnds(std::u16string_view text);
// Runs of line breaks (CR LF, CR or LF) shortened to at most n breaks.
ZV_EXPORT UnicodeString StrippedMultipleLineEnds(std::u16string_view text, int32_t n);

// ---- Replacing ----------------------------------------------------------------------------

// Every a replaced by b; answers the number replaced.
ZV_EXPORT int32_t Replace1With2In(std::u16string_view a, std::u16string_view b, UnicodeString& text);
ZV_EXPORT int32_t Replace1With2In(std::string_view a, std::string_view b, AnsiString& text);
// Every a by c, then every b by d; answers the total.
ZV_EXPORT int32_t Replace2With4In(std::u16string_view a, std::u16string_view b, std::u16string_view c,
                                  std::u16string_view d, UnicodeString& text);
// Every character of set in text replaced by c; answers the count.
ZV_EXPORT int32_t ReplaceAnyOfTheseWithChar(std::u16string_view set, UnicodeString& text, char16_t c);

enum TReplaceFlag : uint8_t { rfReplaceAll = 1, rfIgnoreCase = 2 };
// On bytes: the first occurrence of find (every one with rfReplaceAll) replaced; with
// rfIgnoreCase "a" to "z" match "A" to "Z".
ZV_EXPORT AnsiString AnsiStringReplace(std::string_view text, std::string_view find, std::string_view replacement,
                                       uint8_t flags);

// Every separator replaced by a vertical TAB (U+000B); the list form answers a new list of
// the lines of that text.
ZV_EXPORT UnicodeString FromColumnedWidestringToVerticalTabbed(std::u16string_view text, char16_t separator);
ZV_EXPORT std::unique_ptr<platform::TStringList> FromColumnedWidestringListToVerticalTabbed(
    std::u16string_view text, char16_t separator);

// The text before the first mark and the text from the character after the mark's first one
// (meant for marks of one character); the whole text and "" when the mark is missing or empty.
ZV_EXPORT std::pair<UnicodeString, UnicodeString> StringHalvesSplitAtMark(std::u16string_view mark,
                                                                         std::u16string_view text);
// The text when it has at most n characters, else its first n (one fewer rather than half a
// surrogate pair) and, with ellipsis, "…". A negative n counts as 0.
ZV_EXPORT UnicodeString FirstXCharactersOfString(std::u16string_view text, int32_t n, bool ellipsis);
// The first c in a NUL-terminated byte text outside "..." and '...' parts (a quote after a
// backslash does not close), or null; null also when a quote is left open.
ZV_EXPORT const char* FirstCharInBufferNotInQuotes(const char* text, char c);
// The position of the nearest CR or LF at or before position (clamped to the text), or -1.
ZV_EXPORT int32_t BeginningOfSameLine(std::u16string_view text, int32_t position);

// ---- Copies with replacements at known places ---------------------------------------------

struct TInsertedTextRec {
  int32_t text_convert_num = 0;
  int32_t hit_number = 0;
  int32_t hit_place_in_chars = 0;
  int32_t exact_hit_len = 0;
};

class ZV_EXPORT TInsertedTextHolder {
 public:
  explicit TInsertedTextHolder(const TInsertedTextRec& rec) : data(rec) {}
  TInsertedTextRec data;
};

// The places of a text where replacements go, in text order. Invalid indexes answer 0 and a
// zeroed record.
class ZV_EXPORT TInsertedTextPositionList {
 public:
  int32_t Add(const TInsertedTextRec& rec);
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  int32_t GetAHitStart(int32_t index) const;
  TInsertedTextRec GetOne(int32_t index) const;
  void Clear() { items_.clear(); }

 private:
  std::vector<std::unique_ptr<TInsertedTextHolder>> items_;
};

// result is text with replacement put for find at each listed position (1-based; with
// hits_mark_end the position follows the found text). Hits that lie outside the text, go
// backwards or overlap an earlier one are passed over.
ZV_EXPORT void CopyStringsReplacing(std::u16string_view text, std::u16string_view find,
                                    std::u16string_view replacement, UnicodeString& result, bool hits_mark_end,
                                    const TInsertedTextPositionList& positions);

}  // namespace zv
