#include "runtime/text/docx_text.h"

#include <memory>
#include <string>
#include <string_view>

#include "platform/archive.h"
#include "platform/case_mapping.h"
#include "platform/files.h"
#include "platform/utf16.h"
#include "runtime/core/yield_hook.h"

namespace zv {
namespace {

using View = std::u16string_view;
constexpr size_t npos = View::npos;

constexpr View kGroupOpen = u"<mc:AlternateContent>";
constexpr View kGroupClose = u"</mc:AlternateContent>";
constexpr View kFallbackOpen = u"<mc:Fallback>";
constexpr View kFallbackClose = u"</mc:Fallback>";
constexpr View kParagraph = u"<w:p";
constexpr View kParagraphClose = u"</w:p>";
constexpr View kText = u"<w:t";
constexpr View kTextClose = u"</w:t>";

bool IsXmlSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Each alternate-content group is replaced by its fallback part. The text up to `pos` is
// final and holds no group, so it moves to `out` as the scan goes; only a fallback that
// itself holds a group is scanned again.
UnicodeString KeepFallbacks(UnicodeString text) {
  UnicodeString out;
  size_t pos = 0;
  while (true) {
    const size_t a = text.find(kGroupOpen, pos);
    if (a == npos) break;
    const size_t b = text.find(kGroupClose, a + kGroupOpen.size());
    const size_t f1 = text.find(kFallbackOpen, a);
    const size_t f2 = f1 == npos ? npos : text.find(kFallbackClose, f1 + kFallbackOpen.size());
    // A fallback that lies beyond the group's end belongs to a later group: this group
    // has none, and taking the later one would copy its text here.
    if (b == npos || f2 == npos || f2 > b) break;
    out.append(text, pos, a - pos);
    const View fallback = View(text).substr(f1, f2 - f1);
    if (fallback.find(kGroupOpen) == npos) {
      out.append(fallback);
      pos = b;
    } else {
      text = UnicodeString(fallback) + text.substr(b);
      pos = 0;
    }
  }
  out.append(text, pos, npos);
  return out;
}

// A numeric character reference's code point, or -1 when it is not a valid one.
int32_t ReferenceCodePoint(View digits, bool hex) {
  if (digits.empty()) return -1;
  int32_t value = 0;
  for (char16_t c : digits) {
    int d = -1;
    if (c >= u'0' && c <= u'9') d = c - u'0';
    else if (hex && c >= u'a' && c <= u'f') d = c - u'a' + 10;
    else if (hex && c >= u'A' && c <= u'F') d = c - u'A' + 10;
    if (d < 0) return -1;
    value = value * (hex ? 16 : 10) + d;
    if (value > 0x10FFFF) return -1;
  }
  if (value == 0 || (value >= 0xD800 && value <= 0xDFFF)) return -1;
  return value;
}

// Appends the text of an element with its character references decoded.
void AppendDecoded(View s, UnicodeString& out) {
  static constexpr std::pair<View, char16_t> kNamed[] = {
      {u"lt", u'<'}, {u"gt", u'>'}, {u"amp", u'&'}, {u"quot", u'"'}, {u"apos", u'\''},
  };
  size_t i = 0;
  while (true) {
    const size_t amp = s.find(u'&', i);
    if (amp == npos) break;
    out.append(s.substr(i, amp - i));
    i = amp + 1;  // unless a reference is read, the "&" stays as it stands
    // The longest valid reference is "&#x10FFFF;" plus leading zeros; a ";" far away
    // belongs to no reference, so the search for it is bounded.
    const size_t semi = s.substr(amp, 16).find(u';');
    if (semi == npos) {
      out.push_back(u'&');
      continue;
    }
    const View name = s.substr(amp + 1, semi - 1);
    int32_t cp = -1;
    if (!name.empty() && name[0] == u'#') {
      cp = name.size() > 1 && name[1] == u'x' ? ReferenceCodePoint(name.substr(2), true)
                                              : ReferenceCodePoint(name.substr(1), false);
    } else {
      for (const auto& [entity, c] : kNamed) {
        if (name == entity) cp = c;
      }
    }
    if (cp < 0) {
      out.push_back(u'&');
      continue;
    }
    if (cp > 0xFFFF) {
      out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i = amp + semi + 1;
  }
  out.append(s.substr(i));
}

// The element name `name` at s[p] stands alone: followed by white space, ">" or the end.
bool ElementAt(View s, size_t p, View name) {
  const size_t after = p + name.size();
  return after >= s.size() || s[after] == u'>' || IsXmlSpace(s[after]);
}

// Appends the text elements of one paragraph body.
void AppendRunsText(View body, UnicodeString& out) {
  size_t q = 0;
  while (true) {
    const size_t t = body.find(kText, q);
    if (t == npos) return;
    if (!ElementAt(body, t, kText)) {  // "<w:tab/>", "<w:tbl>" and the like
      q = t + kText.size();
      continue;
    }
    const size_t gt = body.find(u'>', t);
    if (gt == npos) return;
    if (body[gt - 1] == u'/') {  // "<w:t/>" is empty: the next "</w:t>" is not its end
      q = gt + 1;
      continue;
    }
    const size_t close = body.find(kTextClose, gt + 1);
    if (close == npos) return;
    AppendDecoded(body.substr(gt + 1, close - gt - 1), out);
    q = close + kTextClose.size();
  }
}

UnicodeString DocumentText(View xml) {
  UnicodeString out;
  size_t pos = 0;
  while (true) {
    const size_t p = xml.find(kParagraph, pos);
    if (p == npos) break;
    if (!ElementAt(xml, p, kParagraph)) {  // "<w:pPr>", "<w:proofErr/>"
      pos = p + kParagraph.size();
      continue;
    }
    const size_t gt = xml.find(u'>', p);
    if (gt == npos) break;
    pos = gt + 1;
    if (xml[gt - 1] == u'/') continue;  // an empty paragraph
    const size_t close = xml.find(kParagraphClose, pos);
    const size_t body_end = close == npos ? xml.size() : close;
    AppendRunsText(xml.substr(pos, body_end - pos), out);
    out += u"\r\n";
    if (close == npos) break;
    pos = close + kParagraphClose.size();
  }
  return out;
}

}  // namespace

UnicodeString BothSlashesExtractFilename(const UnicodeString& path) {
  const size_t p = path.find_last_of(u"/\\");
  return p == npos ? path : path.substr(p + 1);
}

UnicodeString DOCXFileText(const UnicodeString& file_name) {
  if (!platform::FileExists(file_name)) return UnicodeString();
  std::string bytes;
  {
    const platform::ZipArchive archive(file_name);
    for (int i = 0; i < archive.Count(); ++i) {
      MyYieldProcess();
      const UnicodeString name = BothSlashesExtractFilename(archive.Entry(i).name);
      if (platform::LowerCase(name) == u"document.xml") {
        bytes = archive.Extract(i, kMaxDocxDocumentBytes);
        break;
      }
    }
  }
  const size_t nul = bytes.find('\0');
  if (nul != std::string::npos) bytes.resize(nul);
  if (bytes.empty()) return UnicodeString();
  return DocumentText(KeepFallbacks(Utf8ToUtf16(bytes)));
}

}  // namespace zv
