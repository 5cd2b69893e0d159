#include "runtime/text/encodings.h"

#include "platform/code_pages.h"
#include "platform/exception.h"
#include "platform/files.h"
#include "platform/streams.h"
#include "platform/text_file.h"
#include "platform/utf16.h"

namespace zv {

namespace zp = zv::platform;

namespace {

// Decodes the text again as UTF-8 when it is UTF-8 that was read as ANSI. The test is
// strict so that it never destroys text: ANSI text with accents ("caf\u00E9") gives bytes that
// are not UTF-8, and text outside the ANSI code page (Greek under 1252) does not convert
// without loss; either way the text stays.
bool RepairedUtf8(std::u16string_view text, UnicodeString& repaired) {
  bool lossless = false;
  const AnsiString bytes = zp::UnicodeToAnsi(text, zp::kCpAcp, &lossless);
  if (!lossless) return false;
  const Utf8Scan scan = ScanUtf8(bytes);
  if (!scan.valid || scan.multibyte_count == 0) return false;
  repaired = Utf8ToUtf16(bytes);
  return true;
}

}  // namespace

void TPossiblyDodgyTextStringlist::LoadFromFile(const UnicodeString& file_name) {
  // A flag left from the previous file must not decide how this one is read.
  SignedUTF8 = false;
  if (zp::FileExists(file_name) && !zp::IsRegularFile(file_name))
    throw Exception(u"Cannot open file \"" + file_name + u"\". Not a regular file");
  zp::TFileStream f(file_name, zp::fmOpenRead);
  const int64_t pos = f.Position();
  const int64_t size = f.Size();
  std::string bytes;
  if (size > pos) {
    bytes.resize(static_cast<size_t>(size - pos));
    f.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  }
  if (bytes.size() > 2) SignedUTF8 = IsUTF8Signature(bytes[0], bytes[1], bytes[2]);
  zp::DecodedText d = zp::DecodeTextBytes(bytes);
  SetEncoding(d.encoding);
  SetTextStr(d.text);
}

void TPossiblyDodgyTextStringlist::SetTextStr(std::u16string_view text) {
  Clear();
  if (text.empty()) return;
  UnicodeString repaired;
  const bool single_byte = Encoding() == zp::TextEncoding::kAnsi &&
                           zp::IsSingleByteCodePage(zp::SystemAnsiCodePage());
  if ((SignedUTF8 || single_byte) && RepairedUtf8(text, repaired)) text = repaired;

  if (line_break_ == u"\r\n") {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
      size_t j = i;
      while (j < n && text[j] != u'\r' && text[j] != u'\n') ++j;
      Add(UnicodeString(text.substr(i, j - i)));
      i = j;
      if (i < n && text[i] == u'\r') ++i;
      if (i < n && text[i] == u'\n') ++i;
    }
    return;
  }
  if (line_break_.empty()) {
    Add(UnicodeString(text));
    return;
  }
  size_t i = 0;
  for (;;) {
    const size_t at = text.find(line_break_, i);
    if (at == std::u16string_view::npos) {
      if (i < text.size()) Add(UnicodeString(text.substr(i)));
      return;
    }
    Add(UnicodeString(text.substr(i, at - i)));
    i = at + line_break_.size();
  }
}

UnicodeString TPossiblyDodgyTextStringlist::Text() const {
  UnicodeString out;
  for (int i = 0; i < Count(); ++i) {
    out += Get(i);
    out += line_break_;
  }
  return out;
}

void TextFileContents(const UnicodeString& file_name, UnicodeString& text) {
  text.clear();
  if (!zp::FileExists(file_name)) return;
  TPossiblyDodgyTextStringlist list;
  list.LoadFromFile(file_name);
  text = list.Text();
}

}  // namespace zv
