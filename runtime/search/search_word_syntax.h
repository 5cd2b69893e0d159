#pragma once
// The syntax of typed search words and its parser. A typed word becomes a
// TSearch_word_format_rec: the search text in an internal form in which every wildcard is
// one control character (the sw_*_mark codes), the search flags, and four case copies. The
// record, flags and marks themselves are runtime/core/search_words.h. Texts are UTF-16; positions count from 1 where a comment
// mentions them. Parsing never fails: every input yields a record. Returned lists belong to
// the caller. The symbol variables are process-wide and unguarded (one calling thread).

#include <cstdint>
#include <string_view>

#include "platform/export.h"
#include "platform/string_list.h"
#include "platform/types.h"
#include "runtime/core/search_words.h"

namespace zv {

// ---- Symbols -------------------------------------------------------------------------------

// The symbols a user types; tools may change them. Initially " * ", "}}}" and "/\".
ZV_EXPORT extern UnicodeString any_word_symbol_char;
ZV_EXPORT extern UnicodeString any_string_symbol_str;
ZV_EXPORT extern UnicodeString crlf_symbol_string;

// Symbols that a user may quote to mean themselves; entry i is kept as the private-use
// character retained_symbol_base + i while the wildcards are translated.
inline constexpr char16_t retained_symbol_base = 0xE000;
inline constexpr int kQuotedSymbolCount = 11;
inline constexpr std::u16string_view quoted_symbol_strings[kQuotedSymbolCount] = {
    u"\"^\"", u"\"/\"", u"\"*\"", u"\"==\"", u"\"?\"", u"\":\\\"",
    u"\"<\"", u"\">\"", u"\"#\"", u"\"}}}\"", u"\"/\\\"",
};

// Markup pairs (TIgnore_tag_type): [tag_on][i] opens pair i and [tag_off][i] closes it;
// 0 = unused.

// ---- Parsing --------------------------------------------------------------------------------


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



}  // namespace zv
