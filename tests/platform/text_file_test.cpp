/*
 * Checks the byte-level text codec. DecodeTextBytes picks the encoding from a byte order mark and
 * falls back to ANSI when there is none. Malformed or cut-off UTF-8 becomes U+FFFD, and an odd
 * trailing UTF-16 byte is dropped. EncodeText writes each encoding with or without a mark and must
 * round-trip through DecodeTextBytes. ReadTextFile decodes a whole file and throws zv::Exception
 * when the file is absent.
 */
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/exception.h"
#include "tests/support/scratch_dir.h"

namespace zv::platform {
namespace {

struct DecodeCase {
  const char* what;
  std::string bytes;
  TextEncoding encoding;
  bool had_bom;
  std::u16string text;
};

// There is no sniffing without a mark: valid UTF-8 and half a UTF-8 mark both come back byte by
// byte as code-page characters.
const DecodeCase kDecodeCases[] = {
    {"utf-8 bom", "\xEF\xBB\xBF" "caf\xC3\xA9", TextEncoding::kUtf8, true, u"caf\u00E9"},
    {"utf-8 bom, malformed byte", "\xEF\xBB\xBF" "a\xFF" "b", TextEncoding::kUtf8, true,
     u"a\uFFFDb"},
    {"utf-8 bom, truncated sequence", "\xEF\xBB\xBF" "a\xE2\x82", TextEncoding::kUtf8, true,
     u"a\uFFFD"},
    {"utf-16le bom", std::string("\xFF\xFE" "h\0i\0\xAC\x20", 8), TextEncoding::kUtf16LE, true,
     u"hi\u20AC"},
    {"utf-16le odd byte dropped", std::string("\xFF\xFE" "h\0i", 5), TextEncoding::kUtf16LE, true,
     u"h"},
    {"utf-16be bom", std::string("\xFE\xFF\0h\x20\xAC", 6), TextEncoding::kUtf16BE, true,
     u"h\u20AC"},
    {"bom alone", "\xFF\xFE", TextEncoding::kUtf16LE, true, u""},
    {"no bom: ansi", "caf\xE9", TextEncoding::kAnsi, false, u"caf\u00E9"},
    {"utf-8 without bom is ansi", "caf\xC3\xA9", TextEncoding::kAnsi, false, u"caf\u00C3\u00A9"},
    {"half a utf-8 bom is ansi", "\xEF\xBB", TextEncoding::kAnsi, false, u"\u00EF\u00BB"},
    {"empty", "", TextEncoding::kAnsi, false, u""},
};

TEST(DecodeTextBytes, DetectsByteOrderMarks) {
  for (const auto& c : kDecodeCases) {
    SCOPED_TRACE(c.what);
    // Code page 1252 is passed for the ANSI fallback, and the expected ANSI texts depend on it.
    const DecodedText d = DecodeTextBytes(c.bytes, 1252);
    EXPECT_EQ(d.encoding, c.encoding);
    EXPECT_EQ(d.had_bom, c.had_bom);
    EXPECT_EQ(d.text, c.text);
  }
}

TEST(EncodeText, RoundTripsThroughDecodeInEveryUnicodeEncoding) {
  // A surrogate pair and a non-Latin letter must survive every Unicode form.
  const std::u16string text = u"line\r\n\u0416 \U0001F600 end";
  for (TextEncoding e : {TextEncoding::kUtf8, TextEncoding::kUtf16LE, TextEncoding::kUtf16BE}) {
    SCOPED_TRACE(static_cast<int>(e));
    const DecodedText d = DecodeTextBytes(EncodeText(text, e, true));
    EXPECT_EQ(d.encoding, e);
    EXPECT_EQ(d.text, text);
  }
  // Without a mark, big-endian UTF-16 writes only the two bytes of "A", high byte first.
  EXPECT_EQ(EncodeText(u"A", TextEncoding::kUtf16BE, false), std::string("\0A", 2));
  EXPECT_EQ(EncodeText(u"A", TextEncoding::kUtf16LE, true), std::string("\xFF\xFE" "A\0", 4));
  EXPECT_EQ(EncodeText(u"caf\u00E9", TextEncoding::kAnsi, true, 1252), "caf\xE9");
}

TEST(ReadTextFile, ReadsAndReportsMissingFiles) {
  zv::testing::ScratchDir dir;
  dir.Write("u.txt", std::string("\xFF\xFE" "o\0k\0", 6));
  EXPECT_EQ(ReadTextFile(dir.UPath("u.txt")).text, u"ok");
  EXPECT_THROW(ReadTextFile(dir.UPath("nope.txt")), zv::Exception);
}

}  // namespace
}  // namespace zv::platform
