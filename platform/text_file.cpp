/*
 * Converts between whole texts and their bytes. DecodeTextBytes picks the encoding from a leading
 * byte-order mark, strips the mark and decodes the rest. EncodeText writes text back in a chosen
 * encoding with an optional mark. ReadTextFile reads a regular file to its end and hands the bytes
 * to DecodeTextBytes. The ANSI helpers here ignore the code page they are given.
 */
#include "platform/text_file.h"

#include "platform/streams.h"
#include "platform/utf16.h"

namespace zv::platform {

namespace {

// Stand-in for the code-page module: bytes map to the code point of equal value, and
// code points above 0xFF become '?'.
UnicodeString AnsiBytesToText(std::string_view bytes, uint32_t) {
  UnicodeString out(bytes.size(), u'\0');
  // Casting through unsigned char keeps bytes 0x80 to 0xFF from turning into negative values.
  for (size_t i = 0; i < bytes.size(); ++i) out[i] = static_cast<unsigned char>(bytes[i]);
  return out;
}

std::string TextToAnsiBytes(std::u16string_view text, uint32_t) {
  std::string out(text.size(), '\0');
  for (size_t i = 0; i < text.size(); ++i) out[i] = text[i] < 0x100 ? static_cast<char>(text[i]) : '?';
  return out;
}

UnicodeString DecodeUtf16(std::string_view bytes, bool big_endian) {
  const size_t units = bytes.size() / 2;  // an odd trailing byte is dropped
  UnicodeString out(units, u'\0');
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  for (size_t i = 0; i < units; ++i) {
    const unsigned lo = p[2 * i], hi = p[2 * i + 1];
    // For bytes 0x41 0x00, little-endian gives U+0041 and big-endian gives U+4100.
    out[i] = static_cast<char16_t>(big_endian ? (lo << 8) | hi : (hi << 8) | lo);
  }
  return out;
}

}  // namespace

DecodedText DecodeTextBytes(std::string_view bytes, uint32_t ansi_code_page) {
  DecodedText r;
  const auto b = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  // With no mark, and for any text shorter than the mark it would need, the bytes are taken as
  // ANSI and had_bom stays false.
  if (bytes.size() >= 3 && b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF) {
    r.encoding = TextEncoding::kUtf8;
    r.had_bom = true;
    r.text = Utf8ToUtf16(bytes.substr(3));
  } else if (bytes.size() >= 2 && b(0) == 0xFF && b(1) == 0xFE) {
    r.encoding = TextEncoding::kUtf16LE;
    r.had_bom = true;
    r.text = DecodeUtf16(bytes.substr(2), false);
  } else if (bytes.size() >= 2 && b(0) == 0xFE && b(1) == 0xFF) {
    r.encoding = TextEncoding::kUtf16BE;
    r.had_bom = true;
    r.text = DecodeUtf16(bytes.substr(2), true);
  } else {
    r.encoding = TextEncoding::kAnsi;
    r.text = AnsiBytesToText(bytes, ansi_code_page);
  }
  return r;
}

std::string EncodeText(std::u16string_view text, TextEncoding encoding, bool bom,
                       uint32_t ansi_code_page) {
  std::string out;
  switch (encoding) {
    case TextEncoding::kAnsi:
      // bom has no effect for kAnsi.
      return TextToAnsiBytes(text, ansi_code_page);
    case TextEncoding::kUtf8:
      if (bom) out = "\xEF\xBB\xBF";
      out += Utf16ToUtf8(text);
      return out;
    case TextEncoding::kUtf16LE:
    case TextEncoding::kUtf16BE: {
      const bool be = encoding == TextEncoding::kUtf16BE;
      out.reserve(text.size() * 2 + 2);
      if (bom) out += be ? "\xFE\xFF" : "\xFF\xFE";
      for (char16_t c : text) {
        // U+20AC splits into lo 0xAC and hi 0x20, written AC 20 little-endian and 20 AC
        // big-endian.
        const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
        out.push_back(be ? hi : lo);
        out.push_back(be ? lo : hi);
      }
      return out;
    }
  }
  // Reached only for a value outside the four enumerators, which answers empty bytes.
  return out;
}

DecodedText ReadTextFile(const UnicodeString& path, uint32_t ansi_code_page) {
  TFileStream f(path, fmOpenRead);
  f.RequireRegular();
  std::string bytes;
  // Read to the end rather than trusting the size: the file may change under us.
  char buf[1 << 16];
  for (;;) {
    const int64_t n = f.Read(buf, sizeof buf);
    // A result of zero or less ends the loop, and the bytes read so far are decoded.
    if (n <= 0) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  return DecodeTextBytes(bytes, ansi_code_page);
}

}  // namespace zv::platform
