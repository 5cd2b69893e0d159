#include "runtime/text/markup.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>

#include "platform/case_mapping.h"
#include "platform/char_types.h"
#include "platform/exception.h"
#include "platform/files.h"
#include "platform/formatting.h"

namespace zv {
namespace {

constexpr size_t npos = UnicodeString::npos;

bool IsTrimmed(char16_t c) {
  return c <= u' ' || (platform::CharType1(c) & platform::C1_SPACE) != 0;
}

// Upper-case ASCII `word` (ending in ">") at text[p], comparing each character of the text
// upper-cased as the locale-independent mapping does.
bool WordAtIgnoringCase(std::u16string_view text, size_t p, std::u16string_view word) {
  if (text.size() - p < word.size()) return false;
  for (size_t k = 0; k < word.size(); ++k) {
    if (platform::UpperChar(text[p + k]) != word[k]) return false;
  }
  return true;
}

}  // namespace

UnicodeString ExtractMarkupDataFromText(const UnicodeString& text, const UnicodeString& start_mark,
                                        const UnicodeString& end_mark) {
  if (start_mark.empty() || end_mark.empty()) return UnicodeString();
  const size_t start = text.find(start_mark);
  if (start == npos) return UnicodeString();
  // The end mark is looked for after the start mark, so that one lying inside it (or equal
  // to it) closes nothing.
  const size_t data = start + start_mark.size();
  const size_t end = text.find(end_mark, data);
  if (end == npos) return UnicodeString();
  return text.substr(data, end - data);
}

UnicodeString WithoutMarkup(const UnicodeString& text, char16_t open, char16_t close,
                            int32_t longest) {
  if (longest < 1) return text;
  const size_t n = text.size();
  UnicodeString out;
  out.reserve(n);
  // The next closing character at or after the current position, found once and reused by
  // every opening before it; npos once the text holds no more. This keeps a long run of
  // openings without a closing one to one pass.
  constexpr size_t kUnknown = npos - 1;
  size_t next_close = kUnknown;
  size_t i = 0;
  while (i < n) {
    const size_t p = text.find(open, i);
    if (p == npos) break;
    out.append(text, i, p - i);
    if (next_close == kUnknown || (next_close != npos && next_close < p)) {
      next_close = text.find(close, p);
    }
    if (next_close == npos) {
      // No closing character remains: every span runs to the end, so the first opening
      // close enough to the end starts the one span left out, and all before it is copied.
      const size_t near_end = n - 1 - std::min(n - 1, static_cast<size_t>(longest));
      const size_t cut = text.find(open, std::max(p, near_end));
      out.append(text, p, cut == npos ? npos : cut - p);
      return out;
    }
    const size_t span_end = next_close;
    if (span_end - p <= static_cast<size_t>(longest)) {
      i = span_end + 1;  // the whole span is left out
    } else {
      out.push_back(open);
      i = p + 1;
    }
  }
  if (i < n) out.append(text, i, npos);
  return out;
}

UnicodeString SimpleTagValue(const UnicodeString& name, const UnicodeString& text, bool& found) {
  found = false;
  const UnicodeString opening = u"<" + name + u">";
  const UnicodeString closing = u"</" + name + u">";
  const size_t o = text.find(opening);
  const size_t c = text.find(closing);
  if (o == npos || c == npos || c < o + opening.size()) return UnicodeString();
  found = true;
  return text.substr(o + opening.size(), c - o - opening.size());
}

UnicodeString TrimmedSimpleTagValue(const UnicodeString& name, const UnicodeString& text,
                                    bool& found) {
  const UnicodeString v = SimpleTagValue(name, text, found);
  size_t b = 0;
  size_t e = v.size();
  while (b < e && IsTrimmed(v[b])) ++b;
  while (e > b && IsTrimmed(v[e - 1])) --e;
  return v.substr(b, e - b);
}

UnicodeString TagSwitchedOn(const UnicodeString& tag) {
  UnicodeString r = tag;
  const size_t p = r.find(u"</");
  if (p != npos) r.erase(p + 1, 1);
  return r;
}

UnicodeString TagSwitchedOff(const UnicodeString& tag) {
  if (tag.empty()) return tag;
  UnicodeString r = tag;
  r.insert(r.front() == u'<' ? 1 : 0, 1, u'/');
  return r;
}

UnicodeString TagOnNumbered(const UnicodeString& tag, int32_t number) {
  if (tag.empty() || tag.back() != u'>') return tag;
  return tag.substr(0, tag.size() - 1) + u" \"" + platform::IntToStr(number) + u"\">";
}

UnicodeString ParaDivHeadingEndToCRLF(const UnicodeString& text) {
  static constexpr std::u16string_view kEnds[] = {u"P>", u"DIV>", u"HEAD>"};
  UnicodeString out;
  out.reserve(text.size());
  size_t i = 0;
  for (size_t p = text.find(u"</"); p != npos; p = text.find(u"</", p + 1)) {
    for (std::u16string_view word : kEnds) {
      if (WordAtIgnoringCase(text, p + 2, word)) {
        out.append(text, i, p - i);
        out += u"\r\n";
        i = p + 2 + word.size();
        p = i - 1;
        break;
      }
    }
  }
  out.append(text, i, npos);
  return out;
}

UnicodeString Bracketed(const UnicodeString& text) {
  UnicodeString r = text;
  if (r.empty() || r.front() != u'(') r.insert(r.begin(), u'(');
  if (r.size() < 2 || r.back() != u')') r.push_back(u')');
  return r;
}

UnicodeString Angle_Bracketed(const UnicodeString& text) {
  UnicodeString r = text;
  if (r.empty() || r.front() != u'<') r.insert(r.begin(), u'<');
  if (r.size() < 2 || r.back() != u'>') r.push_back(u'>');
  return r;
}

bool IsAngleBracketed(const UnicodeString& text) {
  return !text.empty() && text.front() == u'<' && text.back() == u'>';
}

UnicodeString UNAngle_Bracketed(const UnicodeString& text) {
  size_t b = 0;
  size_t e = text.size();
  if (b < e && text[b] == u'<') ++b;
  if (e > b && text[e - 1] == u'>') --e;
  return text.substr(b, e - b);
}

platform::TStringList* StringlistFromStringWithHexColourWords(const UnicodeString& text) {
  auto* list = new platform::TStringList();
  try {
    size_t start = 0;
    while (true) {
      const size_t mark = text.find(u"<#", start);
      if (mark == npos) break;
      const size_t gt = text.find(u'>', mark + 2);
      if (gt == npos) break;
      UnicodeString hex(1, u'$');
      hex.append(text, mark + 2, gt - mark - 2);
      int64_t colour = 0;
      if (!platform::TryStrToInt(hex, colour) || colour < INT32_MIN || colour > UINT32_MAX) {
        throw Exception(u"'" + hex + u"' is not a valid integer value");
      }
      list->Add(text.substr(start, mark - start));
      const size_t space = text.find(u' ', gt + 1);
      if (space != npos) {
        list->AddObject(text.substr(gt + 1, space - gt), static_cast<intptr_t>(colour));
        start = space + 1;
      } else {
        start = gt + 1;  // the word runs on into the next plain item
      }
    }
    list->Add(text.substr(start));
  } catch (...) {
    delete list;
    throw;
  }
  return list;
}

UnicodeString GetTextFromFile(const UnicodeString& file_name) {
  if (!platform::FileExists(file_name)) return UnicodeString();
  platform::TStringList lines;
  lines.LoadFromFile(file_name);
  return lines.Text();
}

}  // namespace zv
