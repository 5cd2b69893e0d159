#include "runtime/search/search_word_syntax.h"

#include <algorithm>

#include "platform/case_mapping.h"
#include "platform/char_types.h"
#include "runtime/text/character_codes.h"

namespace zv {

UnicodeString any_word_symbol_char = u" * ";
UnicodeString any_string_symbol_str = u"}}}";
UnicodeString crlf_symbol_string = u"/\\";

namespace {

constexpr std::u16string_view kContextMarker = u" context:=";

bool IsWhiteSpace(char16_t c) { return (platform::CharType1(c) & platform::C1_SPACE) != 0; }

UnicodeString TrimmedWhiteSpace(std::u16string_view s) {
  size_t b = 0;
  size_t e = s.size();
  while (b < e && IsWhiteSpace(s[b])) ++b;
  while (e > b && IsWhiteSpace(s[e - 1])) --e;
  return UnicodeString(s.substr(b, e - b));
}

bool StartsWith(std::u16string_view s, std::u16string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::u16string_view s, std::u16string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Replaces every occurrence of `what` (left to right, not overlapping) by `by`.
void ReplaceAll(UnicodeString& s, std::u16string_view what, std::u16string_view by) {
  if (what.empty()) return;
  size_t p = s.find(what);
  if (p == UnicodeString::npos) return;
  UnicodeString out;
  out.reserve(s.size());
  size_t from = 0;
  for (; p != UnicodeString::npos; p = s.find(what, from)) {
    out.append(s, from, p - from);
    out.append(by);
    from = p + what.size();
  }
  out.append(s, from, UnicodeString::npos);
  s.swap(out);
}

// The first character of the title form: one code point, so that a letter outside the
// basic plane keeps both halves of its upper-case form.
size_t FirstCodePointLength(std::u16string_view s) {
  if (s.size() >= 2 && s[0] >= 0xD800 && s[0] <= 0xDBFF && s[1] >= 0xDC00 && s[1] <= 0xDFFF) {
    return 2;
  }
  return s.empty() ? 0 : 1;
}

void FillCopies(TSearch_word_format_rec& rec) {
  rec.copies[0] = rec.search_text;
  rec.copies[1] = platform::UpperCase(rec.search_text);
  rec.copies[2] = platform::LowerCase(rec.search_text);
  const size_t first = FirstCodePointLength(rec.copies[1]);
  rec.copies[3] = rec.copies[1].substr(0, first) + rec.copies[2].substr(first);
}

// Every occurrence of the any-word symbol, overlapping ones included, has its middle
// character turned into the any-word mark.
void MarkAnyWords(UnicodeString& s) {
  const std::u16string_view symbol = any_word_symbol_char;
  if (symbol.empty()) return;
  const size_t middle = symbol.size() / 2;
  for (size_t p = s.find(symbol); p != UnicodeString::npos; p = s.find(symbol, p + 1)) {
    s[p + middle] = sw_any_word_mark;
  }
}

// A line-break symbol at the end becomes the line-end mark; failing that, one at the start
// becomes the line-start mark.
void MarkLineBreaks(UnicodeString& s) {
  const std::u16string_view symbol = crlf_symbol_string;
  if (symbol.empty() || s.find(symbol) == UnicodeString::npos) return;
  if (EndsWith(s, symbol)) {
    s.resize(s.size() - symbol.size());
    s.push_back(sw_line_end_mark);
  } else if (StartsWith(s, symbol)) {
    s.replace(0, symbol.size(), 1, sw_line_start_mark);
  }
}

bool HasMarks(std::u16string_view s) {
  return std::any_of(s.begin(), s.end(), [](char16_t c) {
    return c >= sw_any_word_mark && c <= sw_not_mark;
  });
}

}  // namespace

platform::TStringList* SplitSWList(UnicodeString& s, bool split_at_slashes) {
  auto* list = new platform::TStringList();
  UnicodeString text;
  text.swap(s);
  if (!split_at_slashes) {
    list->Add(text);
    return list;
  }
  // The rest of the line starts at `start`; a "/" splits at its 2nd to next-to-last position.
  size_t start = 0;
  for (size_t j = start + 1; j + 1 < text.size(); ++j) {
    if (text[j] != u'/' || text[j - 1] == u'"' || text[j + 1] == u'"') continue;
    list->Add(text.substr(start, j - start));
    start = j + 1;
    j = start;  // the loop's ++j makes it the rest's second position
  }
  if (start < text.size()) list->Add(text.substr(start));
  return list;
}

bool Parse_Translate(UnicodeString& s, std::u16string_view symbol, char16_t mark) {
  // A symbol that starts with the mark would be found again at the same place for ever.
  if (symbol.empty() || symbol.front() == mark) return false;
  bool replaced = false;
  size_t from = 0;
  for (size_t p = s.find(symbol); p != UnicodeString::npos; p = s.find(symbol, from)) {
    s[p] = mark;
    replaced = true;
    // Turning s[p] into the mark can only create an occurrence that overlaps p.
    from = p + 1 >= symbol.size() ? p + 1 - symbol.size() : 0;
  }
  return replaced;
}

void Parse_RetainOne(UnicodeString& s, char16_t code, std::u16string_view quoted) {
  ReplaceAll(s, quoted, std::u16string_view(&code, 1));
}

void Parse_Retain(UnicodeString& s, char16_t base) {
  for (int i = 0; i < kQuotedSymbolCount; ++i) {
    Parse_RetainOne(s, static_cast<char16_t>(base + i), quoted_symbol_strings[i]);
  }
}

void Parse_RestoreOne(UnicodeString& s, char16_t code, std::u16string_view quoted) {
  UnicodeString bare = TrimmedWhiteSpace(quoted);
  bare.erase(std::remove(bare.begin(), bare.end(), u'"'), bare.end());
  ReplaceAll(s, std::u16string_view(&code, 1), bare);
}

void Parse_Restore(UnicodeString& s, char16_t base) {
  for (int i = 0; i < kQuotedSymbolCount; ++i) {
    Parse_RestoreOne(s, static_cast<char16_t>(base + i), quoted_symbol_strings[i]);
  }
}

bool DoMainParse_Translates(UnicodeString& s) {
  Parse_Translate(s, u"^", sw_any_letter_mark);
  Parse_Translate(s, u"#", sw_digits_mark);
  Parse_Translate(s, u"*", sw_star_mark);
  Parse_Translate(s, u"?", sw_any_char_mark);
  return Parse_Translate(s, any_string_symbol_str, sw_any_string_mark);
}

bool ContainsPairedTagMarkup(const TIgnore_tag_type& ignore_tags, UnicodeString& s) {
  // `flag` decides, pair by pair, whether closing characters are marked; once it has stood
  // true after a pair, a complete pair was seen, and a later pair whose characters are absent
  // must not take that answer back.
  bool flag = false;
  bool found = false;
  for (int i = 0; i < 6; ++i) {
    const char16_t open = ignore_tags[tag_on][i];
    const char16_t close = ignore_tags[tag_off][i];
    if (open != 0 && Parse_Translate(s, std::u16string_view(&open, 1), sw_tag_open_mark)) {
      flag = true;
    }
    if (flag && close != 0 &&
        !Parse_Translate(s, std::u16string_view(&close, 1), sw_tag_close_mark)) {
      flag = false;
    }
    if (flag && (open != 0 || close != 0)) found = true;
  }
  return found;
}

void Parse_SWChunk(const TIgnore_tag_type& ignore_tags, bool& contains_a_tag, UnicodeString& s,
                   TMySearchFlags& flags) {
  flags = FlagsFromSW(s);
  Parse_Retain(s, retained_symbol_base);
  MarkAnyWords(s);
  DoMainParse_Translates(s);
  MarkLineBreaks(s);
  contains_a_tag = ContainsPairedTagMarkup(ignore_tags, s);
  s = ZVFormattedReadableStringToWorkString(s);
  Parse_Restore(s, retained_symbol_base);
}

void Parsed_SearchWord(const TIgnore_tag_type& ignore_tags, UnicodeString& s,
                       TSearch_word_format_rec& rec) {
  rec = TSearch_word_format_rec();
  rec.typed_in_text = s;
  const size_t context = s.find(kContextMarker);
  if (context != UnicodeString::npos) {
    rec.has_file_based_context_word = true;
    rec.sw_context_needed = s.substr(context + kContextMarker.size());
    s.resize(context);
  }
  Parse_SWChunk(ignore_tags, rec.contains_a_tag, s, rec.flags);
  rec.search_text = TrimmedWhiteSpace(s);
  rec.ambiguous = rec.typed_in_text != rec.search_text || HasMarks(rec.search_text);
  FillCopies(rec);
}

void UnParsed_SearchWord(UnicodeString& s, TSearch_word_format_rec& rec) {
  rec = TSearch_word_format_rec();
  rec.typed_in_text = s;
  rec.flags = FlagsFromSW(s);
  rec.search_text = s;
  rec.ambiguous = rec.typed_in_text != rec.search_text;
  FillCopies(rec);
}

}  // namespace zv
