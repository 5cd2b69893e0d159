#include "runtime/text/sentences.h"

#include <vector>

#include "platform/char_types.h"
#include "platform/code_pages.h"
#include "runtime/text/case_and_conversions.h"
#include "runtime/text/sentence_terminators.h"
#include "runtime/text/sentences_internal.h"

namespace zv {

namespace zp = zv::platform;
using detail::Categories;
using detail::CharCategory;
using detail::InText;
using detail::TrimSpaces;

namespace {

bool IsTerminator(char16_t c) {
  return InSentenceTable(basic_sent_terminators, c) || InSentenceTable(other_sent_terminators, c);
}

// Punctuation that never ends a sentence in the automatic splitter, whatever follows it.
bool IsInnerPunctuation(char16_t c) {
  switch (c) {
    case u'#': case u'%': case u'&': case u'\'': case u'*': case u',': case u'/':
    case u':': case u';': case u'@': case u'\\': case u'"':
    case 0x00A1: case 0x00B7: case 0x00BF:
      return true;
    default:
      return false;
  }
}

// Without white space and control characters at both ends.
std::u16string_view TrimWhiteAndControls(std::u16string_view s) {
  const auto blank = [](char16_t c) {
    return c <= u' ' || (zp::CharType1(c) & (zp::C1_SPACE | zp::C1_CNTRL)) != 0;
  };
  size_t a = 0, b = s.size();
  while (a < b && blank(s[a])) ++a;
  while (b > a && blank(s[b - 1])) --b;
  return s.substr(a, b - a);
}

void AddTrimmed(zp::TStringList& list, std::u16string_view s) {
  s = TrimSpaces(s);
  if (!s.empty()) list.Add(UnicodeString(s));
}

// Masks markup: the characters of a tag of at most longest_tag characters ("<" to ">"
// inclusive) become punctuation only. Within a run of "<" before one ">" each character
// is decided by the nearest "<" at or before it, so the run is walked once.
void MaskTags(std::u16string_view text, int32_t longest_tag, uint16_t* types) {
  if (longest_tag <= 0) return;
  const auto longest = static_cast<size_t>(longest_tag);
  size_t i = text.find(u'<');
  while (i != std::u16string_view::npos) {
    const size_t j = text.find(u'>', i + 1);
    if (j == std::u16string_view::npos) return;
    size_t lt = i;
    for (size_t m = i; m < j; ++m) {
      if (text[m] == u'<') lt = m;
      if (j - lt + 1 <= longest) types[m] = zp::C1_PUNCT;
    }
    i = text.find(u'<', j + 1);
  }
}

}  // namespace

bool IsPotentialSentenceTerminator(char16_t c) {
  if (c <= 0x20 || (c >= 0x40 && c <= 0x7D)) return false;
  return IsTerminator(c);
}

int32_t EndOfSentence(int32_t start, std::u16string_view text) {
  if (!InText(text, start)) return -1;
  const Categories cat;
  const size_t n = text.size();
  bool seen = false;
  for (size_t p = static_cast<size_t>(start) - 1; p < n; ++p) {
    const char16_t c = text[p];
    seen = seen || cat.LetterOrDigit(c);
    if (seen && (p + 1 == n ||
                 (IsPotentialSentenceTerminator(c) && !cat.LetterOrDigit(text[p + 1]))))
      return static_cast<int32_t>(p + 1);
  }
  return -1;
}

int32_t FirstLetterOrDigitPosAfterSentenceEnd(std::u16string_view text, int32_t start) {
  if (start < 1) return 0;
  const Categories cat;
  const auto n = static_cast<int64_t>(text.size());
  int64_t p = start;
  while (p < n && !cat.LetterOrDigit(text[static_cast<size_t>(p - 1)])) ++p;
  return static_cast<int32_t>(p);
}

bool FirstCharAfterSentenceEndUpperCase(std::u16string_view text, int32_t position) {
  if (!InText(text, position)) return false;
  const Categories cat;
  return !(cat.Lower(text[static_cast<size_t>(position) - 1]) &&
           static_cast<size_t>(position) < text.size());
}

int32_t FirstValidStartOfSentence(std::u16string_view text, int32_t start) {
  if (!InText(text, start)) return -1;
  const Categories cat;
  const size_t n = text.size();
  size_t p = static_cast<size_t>(start) - 1;
  for (;;) {
    while (p < n && !cat.LetterOrDigit(text[p])) ++p;
    if (p >= n) return -1;
    if (!cat.Lower(text[p])) return static_cast<int32_t>(p + 1);
    // A lower-case word does not start a sentence: go on after the end of this one.
    const int32_t end = EndOfSentence(static_cast<int32_t>(p + 2), text);
    if (end < 0) return -1;
    p = static_cast<size_t>(end) - 1;
    if (p < n && cat.LetterOrDigit(text[p])) {
      if (!cat.Lower(text[p])) return end;
      ++p;  // the sentence ended on this letter; the next one starts after it
    }
  }
}

std::unique_ptr<zp::TStringList> SentencesExtractedFromParagraph(bool close_at_end,
                                                                 int32_t minimum,
                                                                 std::u16string_view text) {
  auto list = std::make_unique<zp::TStringList>();
  const Categories cat;
  const size_t n = text.size();
  const auto keep = [&](size_t from, size_t to) {  // [from, to)
    const std::u16string_view s = TrimSpaces(text.substr(from, to - from));
    if (static_cast<int64_t>(s.size()) > minimum) list->Add(UnicodeString(s));
  };
  size_t start = 0;  // 1-based; 0 while no sentence is open
  size_t after_last = 0;  // where the text after the last sentence begins (0-based)
  int64_t count = 0;
  for (size_t i = 0; i < n; ++i) {
    const char16_t c = text[i];
    const CharCategory k = cat(c);
    switch (k) {
      case CharCategory::kLl: case CharCategory::kLm:
      case CharCategory::kMn: case CharCategory::kMe: case CharCategory::kMc:
        ++count;
        break;
      case CharCategory::kLo: case CharCategory::kLt: case CharCategory::kLu:
      case CharCategory::kNd: case CharCategory::kNl: case CharCategory::kNo:
        ++count;
        if (start == 0) start = i + 1;
        break;
      case CharCategory::kPo:
        if (IsPotentialSentenceTerminator(c) && count >= minimum && start != 0 &&
            (i + 1 == n || !IsADigitChar(text[i + 1]))) {
          keep(start - 1, i + 1);
          start = 0;
          count = 0;
          after_last = i + 1;
        }
        break;
      default:
        break;
    }
  }
  if (close_at_end && n > 0) {
    if (start != 0) {
      keep(start - 1, n);
    } else if (count > 0) {
      keep(after_last, n);
    }
  }
  return list;
}

std::unique_ptr<zp::TStringList> SentencesFromParagraph(std::u16string_view text,
                                                        std::u16string_view separator,
                                                        uint32_t lcid, int32_t longest_tag) {
  auto list = std::make_unique<zp::TStringList>();
  const size_t n = text.size();
  if (n == 0) return list;
  if (!separator.empty()) {
    size_t from = 0;
    for (;;) {
      const size_t at = text.find(separator, from);
      const std::u16string_view piece =
          TrimWhiteAndControls(text.substr(from, at == std::u16string_view::npos
                                                     ? std::u16string_view::npos
                                                     : at - from));
      if (!piece.empty()) list->Add(UnicodeString(piece));
      if (at == std::u16string_view::npos) return list;
      from = at + separator.size();
    }
  }

  // Two more entries than characters: the one after the last character stays 0 and the
  // next is marked alphabetic, so a forward look for a letter or digit always stops.
  std::vector<uint16_t> types(n + 2, 0);
  if (!GetStringTypeExNT2000(true, lcid, 1, text.data(), static_cast<int32_t>(n),
                             types.data()))
    return list;
  types[n + 1] = zp::C1_ALPHA;
  if (text.find(u'<') != std::u16string_view::npos) MaskTags(text, longest_tag, types.data());

  const Categories cat;
  constexpr uint16_t kWord = zp::C1_ALPHA | zp::C1_DIGIT;
  constexpr uint16_t kBreak = zp::C1_SPACE | zp::C1_BLANK | zp::C1_CNTRL;
  size_t start = 0;
  size_t next_word = 0;  // the next letter or digit after the last candidate looked at
  for (size_t i = 1; i < n; ++i) {
    const char16_t c = text[i];
    if ((types[i] & zp::C1_PUNCT) == 0 || cat(c) != CharCategory::kPo) continue;
    if (c >= 0x00C0 && InSentenceTable(punct_not_ending_sent, c)) continue;
    if (IsInnerPunctuation(c)) continue;
    // Abbreviations ("e.g.") and numbers ("3.14").
    if (IsTerminator(c) && (types[i + 1] & (zp::C1_LOWER | zp::C1_DIGIT)) != 0) continue;
    // The look for the next letter only ever moves forward, so a long run of punctuation
    // is not rescanned for each of its marks.
    if (next_word <= i) {
      next_word = i + 1;
      while ((types[next_word] & kWord) == 0) ++next_word;
    }
    if ((types[next_word] & zp::C1_LOWER) != 0) continue;
    // The sentence takes what follows the mark (closing quotes, brackets) up to and
    // including the first space.
    size_t end = i + 1;
    while (end < n) {
      const uint16_t t = types[end];
      if ((t & kBreak) != 0) {
        ++end;
        break;
      }
      if ((t & kWord) != 0) break;
      ++end;
    }
    AddTrimmed(*list, text.substr(start, end - start));
    start = end;
    i = end - 1;
  }
  if (start < n) AddTrimmed(*list, text.substr(start));
  return list;
}

bool GetStringTypeExNT2000(bool wide, uint32_t lcid, uint32_t info_type, const void* source,
                           int32_t count, uint16_t* out) {
  if (source == nullptr || out == nullptr || count < 0) return false;
  uint16_t (*type_of)(char16_t);
  switch (info_type) {
    case 1: type_of = &zp::CharType1; break;
    case 2: type_of = &zp::CharType2; break;
    case 3: type_of = &zp::CharType3; break;
    default: return false;
  }
  const auto n = static_cast<size_t>(count);
  if (wide) {
    const auto* s = static_cast<const char16_t*>(source);
    for (size_t i = 0; i < n; ++i) out[i] = type_of(s[i]);
    return true;
  }
  const auto* s = static_cast<const char*>(source);
  const auto code_page = static_cast<uint32_t>(LCIDToCodePage(lcid));
  size_t i = 0;
  while (i < n) {
    const size_t len =
        i + 1 < n && zp::IsDbcsLeadByte(code_page, static_cast<uint8_t>(s[i])) ? 2 : 1;
    const UnicodeString ch = zp::AnsiToUnicode(std::string_view(s + i, len), code_page);
    const uint16_t t = ch.empty() ? 0 : type_of(ch[0]);
    for (size_t k = 0; k < len; ++k) out[i + k] = t;
    i += len;
  }
  return true;
}

}  // namespace zv
