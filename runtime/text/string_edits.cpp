/*
 * Edits on UTF-16 and byte strings. These strip characters, collapse spaces and line ends, trim,
 * reverse, replace substrings, split, truncate and search outside quotes, each routine returning a
 * new string or editing the one passed in. ReplaceAll is shared by the Replace* routines.
 * TInsertedTextPositionList records hit positions that CopyStringsReplacing uses to rebuild a text
 * with the hits replaced.
 */
#include "runtime/text/string_edits.h"

#include <algorithm>

#include "platform/char_types.h"
#include "runtime/text/sentences_internal.h"

namespace zv {
namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool IsWhiteSpace(char16_t c) { return (platform::CharType1(c) & platform::C1_SPACE) != 0; }

template <typename String, typename View>
int32_t ReplaceAll(View find, View replacement, String& text) {
  if (find.empty()) return 0;
  int32_t count = 0;
  String out;
  size_t from = 0;
  for (size_t at; (at = text.find(find, from)) != String::npos; from = at + find.size()) {
    out.append(text, from, at - from).append(replacement);
    ++count;
  }
  if (count == 0) return 0;
  out.append(text, from, String::npos);
  text = std::move(out);
  return count;
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

UnicodeString StrippedOfChar(std::u16string_view text, char16_t c) {
  UnicodeString out;
  for (const char16_t x : text)
    if (x != c) out += x;
  return out;
}

UnicodeString StrippedOfCommas(std::u16string_view text) { return StrippedOfChar(text, u','); }

UnicodeString StrippedOfChars(std::u16string_view text, std::u16string_view set) {
  UnicodeString out;
  for (const char16_t x : text)
    if (set.find(x) == std::u16string_view::npos) out += x;
  return out;
}

// A doubled ampersand becomes one and a single one is dropped, so "a&b&&c" gives "ab&c".
UnicodeString StrippedOfSingleAmpersands(std::u16string_view text) {
  UnicodeString out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'&') {
      out += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == u'&') {
      out += u'&';
      ++i;
    }
  }
  return out;
}

UnicodeString StrippedDoubleSpaces(std::u16string_view text) {
  UnicodeString out;
  for (const char16_t c : text)
    if (c != u' ' || out.empty() || out.back() != u' ') out += c;
  return out;
}

// Reading stops at count units or at the first NUL. Every run of characters up to U+0020, CR LF
// included, becomes one space, and the ends are not trimmed.
UnicodeString StripWhiteSpaceAndCRLFW(const char16_t* text, int32_t count) {
  UnicodeString out;
  if (text == nullptr) return out;
  bool in_run = false;
  for (int32_t i = 0; i < count && text[i] != 0; ++i) {
    if (text[i] > u' ') {
      out += text[i];
      in_run = false;
    } else if (!in_run) {
      out += u' ';
      in_run = true;
    }
  }
  return out;
}

UnicodeString WideTrimSpaceOnly(std::u16string_view text) {
  size_t a = 0, b = text.size();
  while (a < b && IsWhiteSpace(text[a])) ++a;
  while (b > a && IsWhiteSpace(text[b - 1])) --b;
  return UnicodeString(text.substr(a, b - a));
}

UnicodeString RemovedInitialChar(std::u16string_view text, char16_t c) {
  if (!text.empty() && text.front() == c) text.remove_prefix(1);
  return UnicodeString(text);
}

UnicodeString DoubleQuotesAdded(std::u16string_view text) {
  return u"\"" + UnicodeString(detail::TrimSpaces(text)) + u"\"";
}

UnicodeString DoubleQuotesRemoved(std::u16string_view text) {
  return StrippedOfChar(detail::TrimSpaces(text), u'"');
}

// The plain reversal puts each surrogate pair in low-high order. Swapping the pair back keeps the
// character whole, and the index skips the pair's second unit.
UnicodeString BackwardsStr(std::u16string_view text) {
  UnicodeString out(text.rbegin(), text.rend());
  for (size_t i = 0; i + 1 < out.size(); ++i) {
    if (IsLowSurrogate(out[i]) && IsHighSurrogate(out[i + 1])) {
      std::swap(out[i], out[i + 1]);
      ++i;
    }
  }
  return out;
}

// Spaces are removed only after an LF that follows a CR. Lines ended by a bare LF keep their
// leading spaces.
UnicodeString StrippedSpacesAtLineStarts(std::u16string_view text) {
  UnicodeString out;
  for (size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (text[i] == u'\n' && i > 0 && text[i - 1] == u'\r')
      while (i + 1 < text.size() && text[i + 1] == u' ') ++i;
  }
  return out;
}

// A run of CR and LF that starts at a CR becomes that CR plus the run's last character when the
// run is longer than one. "\r\n\r\n" gives "\r\n" and "\r\r" gives "\r\r". A bare LF outside such
// a run is copied as it is.
UnicodeString StrippedMultipleLineEnds(std::u16string_view text) {
  UnicodeString out;
  for (size_t i = 0; i < text.size();) {
    if (text[i] != u'\r') {
      out += text[i++];
      continue;
    }
    size_t end = i;
    while (end < text.size() && (text[end] == u'\r' || text[end] == u'\n')) ++end;
    out += u'\r';
    if (end - i > 1) out += text[end - 1];
    i = end;
  }
  return out;
}

// Keeps at most n breaks in each run of breaks, counting CR LF as one. With n = 1, "a\r\n\r\nb"
// gives "a\r\nb"; an n below 0 removes every break.
UnicodeString StrippedMultipleLineEnds(std::u16string_view text, int32_t n) {
  const int32_t most = std::max(n, 0);
  UnicodeString out;
  int32_t breaks = 0;
  for (size_t i = 0; i < text.size();) {
    const char16_t c = text[i];
    if (c != u'\r' && c != u'\n') {
      breaks = 0;
      out += text[i++];
      continue;
    }
    const size_t length = c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
    if (++breaks <= most) out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

int32_t Replace1With2In(std::u16string_view a, std::u16string_view b, UnicodeString& text) {
  return ReplaceAll(a, b, text);
}

int32_t Replace1With2In(std::string_view a, std::string_view b, AnsiString& text) { return ReplaceAll(a, b, text); }

int32_t Replace2With4In(std::u16string_view a, std::u16string_view b, std::u16string_view c, std::u16string_view d,
                        UnicodeString& text) {
  // The second replacement runs on the result of the first, so b can match text that c put in.
  const int32_t first = ReplaceAll(a, c, text);
  return first + ReplaceAll(b, d, text);
}

int32_t ReplaceAnyOfTheseWithChar(std::u16string_view set, UnicodeString& text, char16_t c) {
  int32_t count = 0;
  for (char16_t& x : text) {
    if (set.find(x) != std::u16string_view::npos) {
      x = c;
      ++count;
    }
  }
  return count;
}

// Case is ignored only for ASCII letters. Without rfReplaceAll only the first match is replaced.
// The length test comes before matches_at so it never reads past the text.
AnsiString AnsiStringReplace(std::string_view text, std::string_view find, std::string_view replacement,
                             uint8_t flags) {
  AnsiString out;
  if (find.empty()) return AnsiString(text);
  const bool ignore_case = (flags & rfIgnoreCase) != 0;
  auto matches_at = [&](size_t at) {
    for (size_t k = 0; k < find.size(); ++k) {
      const char x = text[at + k], y = find[k];
      if (x != y && !(ignore_case && AsciiUpper(x) == AsciiUpper(y))) return false;
    }
    return true;
  };
  size_t i = 0;
  bool replaced = false;
  while (i < text.size()) {
    if ((!replaced || (flags & rfReplaceAll) != 0) && text.size() - i >= find.size() && matches_at(i)) {
      out += replacement;
      i += find.size();
      replaced = true;
    } else {
      out += text[i++];
    }
  }
  return out;
}

UnicodeString FromColumnedWidestringToVerticalTabbed(std::u16string_view text, char16_t separator) {
  UnicodeString out(text);
  std::replace(out.begin(), out.end(), separator, u'\v');
  return out;
}

std::unique_ptr<platform::TStringList> FromColumnedWidestringListToVerticalTabbed(std::u16string_view text,
                                                                                 char16_t separator) {
  auto list = std::make_unique<platform::TStringList>();
  list->SetText(FromColumnedWidestringToVerticalTabbed(text, separator));
  return list;
}

std::pair<UnicodeString, UnicodeString> StringHalvesSplitAtMark(std::u16string_view mark, std::u16string_view text) {
  // Without a mark or a match, the whole text is the first half and the second is empty.
  const size_t at = mark.empty() ? std::u16string_view::npos : text.find(mark);
  if (at == std::u16string_view::npos) return {UnicodeString(text), UnicodeString()};
  return {UnicodeString(text.substr(0, at)), UnicodeString(text.substr(at + 1))};
}

UnicodeString FirstXCharactersOfString(std::u16string_view text, int32_t n, bool ellipsis) {
  const size_t most = static_cast<size_t>(std::max(n, 0));
  if (text.size() <= most) return UnicodeString(text);
  size_t cut = most;
  // The cut moves back one unit so a surrogate pair is not split. With n = 3 and a pair at units 3
  // and 4, only 2 units are kept. The ellipsis is added only when text was cut.
  if (cut > 0 && IsHighSurrogate(text[cut - 1]) && IsLowSurrogate(text[cut])) --cut;
  UnicodeString out(text.substr(0, cut));
  if (ellipsis) out += u'\u2026';
  return out;
}

// A double or single quote opens a quoted part, which only the same quote not preceded by a
// backslash closes. c inside a quoted part is passed over.
const char* FirstCharInBufferNotInQuotes(const char* text, char c) {
  if (text == nullptr) return nullptr;
  char quote = 0;
  for (const char* p = text; *p != 0; ++p) {
    if (quote != 0) {
      if (*p == quote && (p == text || p[-1] != '\\')) quote = 0;
    } else if (*p == '"' || *p == '\'') {
      quote = *p;
    } else if (*p == c) {
      return p;
    }
  }
  return nullptr;
}

// Scans back from min(position, length), inclusive. It answers the 1-based position of the break
// character itself, so "ab\r\ncd" at 6 gives 4. -1 when no break lies before.
int32_t BeginningOfSameLine(std::u16string_view text, int32_t position) {
  if (text.empty() || position < 1) return -1;
  for (int64_t i = std::min<int64_t>(position, static_cast<int64_t>(text.size())); i >= 1; --i)
    if (text[static_cast<size_t>(i - 1)] == u'\r' || text[static_cast<size_t>(i - 1)] == u'\n')
      return static_cast<int32_t>(i);
  return -1;
}

int32_t TInsertedTextPositionList::Add(const TInsertedTextRec& rec) {
  items_.push_back(std::make_unique<TInsertedTextHolder>(rec));
  return Count() - 1;
}

// 0 for an invalid index.
int32_t TInsertedTextPositionList::GetAHitStart(int32_t index) const {
  return index >= 0 && index < Count() ? items_[static_cast<size_t>(index)]->data.hit_place_in_chars : 0;
}

TInsertedTextRec TInsertedTextPositionList::GetOne(int32_t index) const {
  return index >= 0 && index < Count() ? items_[static_cast<size_t>(index)]->data : TInsertedTextRec{};
}

// Each hit place is taken as 1-based, or as the position just past the hit when hits_mark_end is
// set. Only find's length is used, not its text. Places must ascend, and one that overlaps an
// earlier hit or runs past the end is skipped. "xxabyy" with find "ab", replacement "Q" and place
// 3 gives "xxQyy".
void CopyStringsReplacing(std::u16string_view text, std::u16string_view find, std::u16string_view replacement,
                          UnicodeString& result, bool hits_mark_end, const TInsertedTextPositionList& positions) {
  result.clear();
  size_t copied = 0;  // units of text already in result
  for (int32_t i = 0; i < positions.Count(); ++i) {
    int64_t start = int64_t{positions.GetAHitStart(i)} - 1;
    if (hits_mark_end) start -= static_cast<int64_t>(find.size());
    if (start < static_cast<int64_t>(copied) || start + static_cast<int64_t>(find.size()) > static_cast<int64_t>(text.size()))
      continue;
    result.append(text.substr(copied, static_cast<size_t>(start) - copied)).append(replacement);
    copied = static_cast<size_t>(start) + find.size();
  }
  result.append(text.substr(copied));
}

}  // namespace zv
