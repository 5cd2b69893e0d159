/*
 * Tests filename cleaning and insertion, text measuring through the default measure, code-page
 * conversions, fixed-size conversion buffers, line-end conversion, and appending lines to a file.
 * Expected strings are compared as UTF-8 where a failure should print readable text. The buffer
 * tests check that copies stop at 255 units or bytes without splitting a surrogate pair or a
 * double-byte character. The append test writes into a scratch folder and expects an exception for
 * a file that does not exist.
 */
#include "runtime/text/text_conversions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/exception.h"
#include "platform/utf16.h"
#include "runtime/text/file_name_text.h"
#include "tests/support/scratch_dir.h"

namespace zv {
namespace {

TEST(FileNameText, Table) {
  // Angle brackets become parentheses, while quotes, *, ., /, :, ?, \, | and NUL become '_', and
  // other Unicode is kept. The insertion goes before the last extension of the file part, not at a
  // dot in a folder name, or at the end when the flag is false.
  const struct {
    UnicodeString got;
    const char16_t* expected;
  } cases[] = {
      {AcceptableFilename(u"a<b>.txt"), u"a(b)_txt"},
      {AcceptableFilename(u"x\"'*./:?\\|y"), u"x_________y"},
      {AcceptableFilename(UnicodeString(u"a\0b", 3)), u"a_b"},
      {AcceptableFilename(u"\u0130\u2028\u00E9"), u"\u0130\u2028\u00E9"},
      {FilenameWithInsertion(u"/d/out.txt", u"_2", true), u"/d/out_2.txt"},
      {FilenameWithInsertion(u"/d/out.txt", u"_2", false), u"/d/out.txt_2"},
      {FilenameWithInsertion(u"/data/v1.2/file", u"_2", true), u"/data/v1.2/file_2"},
      {FilenameWithInsertion(u"a.b.c", u"+", true), u"a.b+.c"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf16ToUtf8(c.got), Utf16ToUtf8(c.expected));
}

TEST(TextConversions, MeasuresThroughTheReplaceableMeasure) {
  // With a null measure each character is kFixedCharWidth wide, and a surrogate pair counts once,
  // so "a" plus an emoji is 2 widths.
  EXPECT_EQ(TextWidthOfWideString(nullptr, u"abc"), 3 * kFixedCharWidth);
  EXPECT_EQ(TextSizeOfString(nullptr, u"a\U0001F600").cx, 2 * kFixedCharWidth);
  EXPECT_EQ(TextSizeOfString(nullptr, u"a").cy, kFixedLineHeight);
  EXPECT_EQ(TextSizeOfString(nullptr, u"").cx, 0);
}

TEST(TextConversions, CodePages) {
  // The length 4 stops before "!", and code page 1252 maps byte E9 to é.
  EXPECT_EQ(ConvertedToWideString(uint16_t{1252}, "caf\xE9!", 4), u"caf\u00E9");
  EXPECT_EQ(ConvertedToWideString(uint16_t{1252}, nullptr, 4), u"");
  // The 32-bit form takes a language, not a code page.
  EXPECT_EQ(ConvertedToWideString(uint32_t{0x0419}, "\xCF\xF0\xE8"), u"\u041F\u0440\u0438");  // Russian: 1251
  EXPECT_EQ(ConvertedToWideString("\xE9"), u"\u00E9");
  // A character with no byte in the page becomes '?'.
  EXPECT_EQ(ConvertedFromWideString(uint16_t{1252}, u"\u00E9\u4E00"), "\xE9?");
  EXPECT_EQ(ConvertedFromWideString(uint32_t{0x0419}, u"\u041F"), "\xCF");
  EXPECT_EQ(ConvertedFromWideString(static_cast<const char16_t*>(nullptr)), "");
}

TEST(TextConversions, BoundaryBuffersEndOnWholeCharacters) {
  UnicodeString wide(254, u'a');
  wide += u"\U0001F600";  // the pair would straddle unit 255
  // The copy stops at 254 units rather than split the pair.
  const char16_t* w = GetCopyOfWideSTringEncodedASUnicode(wide.c_str(), 0);
  EXPECT_EQ(U16View(w), UnicodeString(254, u'a'));
  wide = UnicodeString(300, u'b');
  // Copies hold at most 255 units.
  EXPECT_EQ(U16View(GetCopyOfWideSTringEncodedASUnicode(wide.c_str(), 0)).size(), 255u);
  EXPECT_EQ(U16View(GetCopyOfAnsiEncodedAsUnicode("caf\xE9", 0x0409)), u"caf\u00E9");
  EXPECT_EQ(U16View(GetCopyOfWideSTringEncodedASUnicode(nullptr, 0)), u"");

  // Japanese (932): a double-byte character is never cut in half.
  UnicodeString japanese(254, u'x');
  japanese += u"\u3042";
  // 254 'x' plus the two bytes of U+3042 would need 256 bytes, so the copy stops at 254.
  EXPECT_EQ(std::strlen(GetCopyOfWideSTringEncodedAsAnsi(japanese.c_str(), 0x0411)), 254u);
  EXPECT_STREQ(GetCopyOfWideSTringEncodedAsAnsi(u"\u3042", 0x0411), "\x82\xA0");
  const std::string long_bytes(400, 'z');
  // Byte copies stop at 255.
  EXPECT_EQ(std::strlen(GetCopyOfAnsiEncodedAsAnsi(long_bytes.c_str(), 0)), 255u);
  EXPECT_STREQ(GetCopyOfAnsiEncodedAsAnsi(nullptr, 0), "");
}

TEST(TextConversions, UnixLineEnds) {
  int32_t count = -1;
  // count is overwritten on each call, and in each case here it equals the number of breaks
  // changed.
  EXPECT_EQ(UnixStringToWindowsStringW(count, u"a\nb"), u"a\r\nb");
  EXPECT_EQ(count, 1);
  // A lone CR also becomes CRLF.
  EXPECT_EQ(UnixStringToWindowsStringW(count, u"a\rb"), u"a\r\nb");
  EXPECT_EQ(count, 1);
  // The leading LF is changed and the CRLF kept, while the trailing CR is left as it is.
  EXPECT_EQ(UnixStringToWindowsStringW(count, u"\na\r\nb\r"), u"\r\na\r\nb\r");
  EXPECT_EQ(count, 1);
  // The narrow form converts both LFs.
  EXPECT_EQ(UnixStringToWindowsString(count, "x\n\ny"), "x\r\n\r\ny");
  EXPECT_EQ(count, 2);
}

TEST(TextConversions, AppendsAndSmallWords) {
  zv::testing::ScratchDir dir;
  dir.Write("log.txt", "first\r\n");
  platform::TStringList lines;
  lines.Add(u"caf\u00E9");
  lines.Add(u"two");
  AnsiAppendToTextFile(dir.UPath("log.txt"), lines);
  // Each line is added with CRLF, and é is written as the byte E9.
  EXPECT_EQ(dir.Read("log.txt"), "first\r\ncaf\xE9\r\ntwo\r\n");
  // A missing file throws rather than being created.
  EXPECT_THROW(AnsiAppendToTextFile(dir.UPath("absent.txt"), lines), Exception);
  const uint8_t bytes[] = {1, 0, 0, 0, 2, 0, 0, 0, 9};
  // The sum is 3, which is 1 + 2; the ninth byte, 9, adds nothing here.
  EXPECT_EQ(CheckSumOfABufferful(bytes, sizeof bytes), 3u);
  EXPECT_EQ(YesorNo(true), u"Yes");
  EXPECT_EQ(YesorNo(false), u"No");
}

}  // namespace
}  // namespace zv
