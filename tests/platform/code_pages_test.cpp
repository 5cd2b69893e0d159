/*
 * Checks conversion between code-page bytes and UTF-16 text. AnsiToUnicode decodes, and
 * UnicodeToAnsi encodes and can report through a bool whether every character survived. Predicates
 * answer whether a page is valid, whether it is single-byte, and whether a byte is a lead byte.
 * The system page set by SetSystemAnsiCodePage is global state read through kCpAcp, so its test
 * restores it.
 */
#include "platform/code_pages.h"

#include <gtest/gtest.h>

#include <string>

namespace zv::platform {
namespace {

TEST(CodePages, AllBytesOfSingleBytePagesRoundTrip) {
  for (uint32_t cp : {1250u, 1251u, 1252u, 1253u, 1254u, 1255u, 1256u, 1257u, 1258u, 874u,
                      437u, 850u, 866u, 28591u, 28605u, 20127u}) {
    SCOPED_TRACE(cp);
    ASSERT_TRUE(IsSingleByteCodePage(cp));
    std::string all(256, '\0');
    for (int b = 0; b < 256; ++b) all[b] = static_cast<char>(b);
    const UnicodeString text = AnsiToUnicode(all, cp);
    // Each byte, defined or not, must give exactly one unit, or the 256-byte round trip below
    // could not hold.
    ASSERT_EQ(text.size(), 256u);
    // Preset to false so the call must actively report true.
    bool lossless = false;
    EXPECT_EQ(UnicodeToAnsi(text, cp, &lossless), all);
    EXPECT_TRUE(lossless);
  }
}

TEST(CodePages, Windows1252MapsItsOwnCharactersAndKeepsUndefinedBytes) {
  struct Case {
    uint8_t byte;
    char16_t unit;
  };
  // Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D get the control unit of the same value, which is what
  // lets every 1252 byte round-trip.
  const Case cases[] = {
      {0x41, u'A'},     {0x80, u'\u20AC'}, {0x8A, u'\u0160'}, {0x9F, u'\u0178'},
      {0xE9, u'\u00E9'}, {0x81, u'\u0081'}, {0x8D, u'\u008D'}, {0x8F, u'\u008F'},
      {0x90, u'\u0090'}, {0x9D, u'\u009D'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.byte);
    const std::string byte(1, static_cast<char>(c.byte));
    EXPECT_EQ(AnsiToUnicode(byte, 1252), UnicodeString(1, c.unit));
    EXPECT_EQ(UnicodeToAnsi(UnicodeString(1, c.unit), 1252), byte);
  }
}

TEST(CodePages, CharacterOutsideThePageIsReplacedAndReportedLost) {
  struct Case {
    uint32_t cp;
    UnicodeString text;
    std::string expected;
  };
  const Case cases[] = {
      {1252, u"a\u0101b", "a?b"},               // Latin a with macron
      {1252, u"x\U0001F600y", "x?y"},           // one '?' for a surrogate pair
      {1251, u"\u00E9", "?"},
      {932, u"A\u0101", "A?"},
      {20127, u"caf\u0101", "caf?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cp);
    // Preset to true so the test sees the conversion clear it.
    bool lossless = true;
    EXPECT_EQ(UnicodeToAnsi(c.text, c.cp, &lossless), c.expected);
    EXPECT_FALSE(lossless);
  }
}

TEST(CodePages, ShiftJisRoundTripsAndKnowsItsLeadBytes) {
  const UnicodeString text = u"日本語のテキスト ABC ｶﾀｶﾅ";
  bool lossless = false;
  const std::string bytes = UnicodeToAnsi(text, 932, &lossless);
  EXPECT_TRUE(lossless);
  // 日 is 93 FA in Shift-JIS; half-width katakana take one byte.
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0x93);
  EXPECT_EQ(static_cast<uint8_t>(bytes[1]), 0xFA);
  EXPECT_EQ(AnsiToUnicode(bytes, 932), text);

  EXPECT_FALSE(IsSingleByteCodePage(932));
  EXPECT_TRUE(IsDbcsLeadByte(932, 0x81));
  EXPECT_TRUE(IsDbcsLeadByte(932, 0xE0));
  EXPECT_FALSE(IsDbcsLeadByte(932, 'A'));
  // 0xB6 is a one-byte half-width katakana, so it starts no pair even though it lies above ASCII.
  EXPECT_FALSE(IsDbcsLeadByte(932, 0xB6));  // half-width katakana
  EXPECT_FALSE(IsDbcsLeadByte(1252, 0x81));
  // UTF-8 multibyte sequences do not count as double-byte lead bytes.
  EXPECT_FALSE(IsDbcsLeadByte(kCpUtf8, 0xE6));
}

TEST(CodePages, OtherDoubleBytePagesRoundTrip) {
  struct Case {
    uint32_t cp;
    UnicodeString text;
  };
  const Case cases[] = {
      {936, u"中文文本 abc"}, {950, u"繁體中文"}, {949, u"한국어 텍스트"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cp);
    bool lossless = false;
    const std::string bytes = UnicodeToAnsi(c.text, c.cp, &lossless);
    EXPECT_TRUE(lossless);
    EXPECT_EQ(AnsiToUnicode(bytes, c.cp), c.text);
  }
}

TEST(CodePages, InvalidDoubleByteSequenceBecomesReplacementCharacter) {
  // A lead byte at the end of the text has no trail byte.
  const UnicodeString text = AnsiToUnicode(std::string("A\x93"), 932);
  ASSERT_EQ(text.size(), 2u);
  EXPECT_EQ(text[0], u'A');
  EXPECT_EQ(text[1], u'\uFFFD');
}

TEST(CodePages, UnicodePages) {
  const UnicodeString text = u"Zo\u00EB \U0001F600";
  bool lossless = false;
  EXPECT_EQ(UnicodeToAnsi(text, kCpUtf8, &lossless), "Zo\xC3\xAB \xF0\x9F\x98\x80");
  EXPECT_TRUE(lossless);
  EXPECT_EQ(AnsiToUnicode("Zo\xC3\xAB \xF0\x9F\x98\x80", kCpUtf8), text);
  EXPECT_EQ(AnsiToUnicode("a\xFF", kCpUtf8), u"a\uFFFD");

  // Little-endian puts the low byte first: A is 41 00 and U+20AC is AC 20.
  EXPECT_EQ(UnicodeToAnsi(u"A\u20AC", kCpUtf16LE), std::string("A\0\xAC\x20", 4));
  EXPECT_EQ(UnicodeToAnsi(u"A\u20AC", kCpUtf16BE), std::string("\0A\x20\xAC", 4));
  EXPECT_EQ(AnsiToUnicode(std::string("A\0\xAC\x20", 4), kCpUtf16LE), u"A\u20AC");
  // Of the three big-endian bytes, 00 41 gives A and the odd trailing 0x20 becomes U+FFFD.
  EXPECT_EQ(AnsiToUnicode(std::string("\0A\x20", 3), kCpUtf16BE), u"A\uFFFD");

  // A lone surrogate cannot be written as UTF-8.
  EXPECT_EQ(UnicodeToAnsi(UnicodeString(1, u'\xD800'), kCpUtf8, &lossless), "\xEF\xBF\xBD");
  EXPECT_FALSE(lossless);
}

TEST(CodePages, ValidityOfNumbers) {
  for (uint32_t cp : {0u, 1252u, 932u, 936u, 949u, 950u, 850u, 437u, 65001u, 1200u, 1201u,
                      28592u, 20866u, 10000u, 65000u}) {
    EXPECT_TRUE(IsValidCodePage(cp)) << cp;
  }
  for (uint32_t cp : {4u, 1234u, 99999u, 12345u}) EXPECT_FALSE(IsValidCodePage(cp)) << cp;

  // An unknown page encodes to an empty string and reports loss. Decoding through it passes each
  // byte through as the unit of the same value, so 0xE9 becomes U+00E9.
  bool lossless = true;
  EXPECT_EQ(UnicodeToAnsi(u"abc", 1234, &lossless), "");
  EXPECT_FALSE(lossless);
  EXPECT_EQ(AnsiToUnicode("a\xE9", 1234), u"a\u00E9");
}

TEST(CodePages, SystemAnsiCodePageFollowsTheHost) {
  const uint32_t original = SystemAnsiCodePage();
  SetSystemAnsiCodePage(1251);
  EXPECT_EQ(SystemAnsiCodePage(), 1251u);
  // In 1251, byte 0xC0 decodes to U+0410, so kCpAcp follows the page just set.
  EXPECT_EQ(AnsiToUnicode("\xC0", kCpAcp), u"\u0410");
  EXPECT_TRUE(IsSingleByteCodePage(kCpAcp));
  // Rejected: unknown pages and UTF-16, which is no 8-bit page.
  SetSystemAnsiCodePage(1234);
  SetSystemAnsiCodePage(kCpUtf16LE);
  EXPECT_EQ(SystemAnsiCodePage(), 1251u);
  // The page is process-wide, so the original is restored for later tests.
  SetSystemAnsiCodePage(original);
  EXPECT_EQ(SystemAnsiCodePage(), original);
}

}  // namespace
}  // namespace zv::platform
