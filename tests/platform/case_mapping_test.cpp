#include "platform/case_mapping.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/code_pages.h"
#include "platform/utf16.h"

namespace zv::platform {
namespace {

constexpr uint32_t kEnglish = 0x0409;
constexpr uint32_t kTurkish = 0x041F;
constexpr uint32_t kAzeriLatin = 0x042C;
constexpr uint32_t kGerman = 0x0407;

struct CaseMappingCase {
  const char16_t* input;
  uint32_t lcid;
  const char16_t* upper;
  const char16_t* lower;
};

// Simple mapping only: the length never changes.
const CaseMappingCase kCases[] = {
    {u"Hello, World 42", kEnglish, u"HELLO, WORLD 42", u"hello, world 42"},
    {u"istanbul IZMIR", kEnglish, u"ISTANBUL IZMIR", u"istanbul izmir"},
    {u"istanbul IZMIR", kTurkish, u"\u0130STANBUL IZMIR", u"istanbul \u0131zm\u0131r"},
    {u"\u0131\u0130", kTurkish, u"I\u0130", u"\u0131i"},
    {u"\u0131\u0130", kNoLcid, u"I\u0130", u"\u0131i"},
    {u"i", kAzeriLatin, u"\u0130", u"i"},
    {u"I", kAzeriLatin, u"I", u"\u0131"},
    {u"stra\u00DFe", kGerman, u"STRA\u00DFE", u"stra\u00DFe"},      // sharp s stays
    {u"\u0149a", kEnglish, u"\u0149A", u"\u0149a"},                 // n preceded by apostrophe
    {u"\u00E9t\u00E9 \u0429\u0438", kEnglish, u"\u00C9T\u00C9 \u0429\u0418", u"\u00E9t\u00E9 \u0449\u0438"},
    {u"\U00010428x\U00010400", kEnglish, u"\U00010400X\U00010400", u"\U00010428x\U00010428"},  // Deseret
    {u"\xD801" u"a\xDC00", kEnglish, u"\xD801" u"A\xDC00", u"\xD801" u"a\xDC00"},  // lone surrogates
    {u"\u01C5", kEnglish, u"\u01C4", u"\u01C6"},                    // title-case digraph
};

TEST(CaseMapping, SimpleMappingPerLocale) {
  for (const CaseMappingCase& c : kCases) {
    const UnicodeString input = c.input;
    SCOPED_TRACE(Utf16ToUtf8(input) + " lcid " + std::to_string(c.lcid));
    EXPECT_EQ(UpperCase(input, c.lcid), c.upper);
    EXPECT_EQ(LowerCase(input, c.lcid), c.lower);
    UnicodeString buffer = input;
    UpperCaseInPlace(buffer.data(), buffer.size(), c.lcid);
    EXPECT_EQ(buffer, c.upper);
    buffer = input;
    LowerCaseInPlace(buffer.data(), buffer.size(), c.lcid);
    EXPECT_EQ(buffer, c.lower);
  }
}

TEST(CaseMapping, InPlaceStopsAtTheGivenLength) {
  UnicodeString buffer = u"abc";
  UpperCaseInPlace(buffer.data(), 2, kEnglish);
  EXPECT_EQ(buffer, u"ABc");
  // A pair cut by the length is not mapped as one character.
  buffer = u"\U00010428";
  UpperCaseInPlace(buffer.data(), 1, kEnglish);
  EXPECT_EQ(buffer, u"\U00010428");
}

TEST(CaseMapping, SingleUnits) {
  EXPECT_EQ(UpperChar(u'a'), u'A');
  EXPECT_EQ(UpperChar(u'i', kTurkish), u'\u0130');
  EXPECT_EQ(UpperChar(u'i'), u'I');
  EXPECT_EQ(LowerChar(u'I', kTurkish), u'\u0131');
  EXPECT_EQ(UpperChar(u'\u00FF'), u'\u0178');
  EXPECT_EQ(UpperChar(u'\xD800'), u'\xD800');
}

TEST(CaseMapping, MappingIsIdempotentOverTheWholeBmp) {
  // A unit already in upper (lower) case stays as it is; a table filled at the wrong
  // index or with a surrogate half of a longer mapping breaks this.
  for (uint32_t c = 0; c < 0x10000; ++c) {
    const char16_t u = UpperChar(static_cast<char16_t>(c));
    const char16_t l = LowerChar(static_cast<char16_t>(c));
    ASSERT_EQ(UpperChar(u), u) << std::hex << c;
    ASSERT_EQ(LowerChar(l), l) << std::hex << c;
  }
}

TEST(CaseMapping, AnsiSingleBytePage) {
  std::string text = "caf\xE9 \xFF stra\xDF" "e \xB5";  // 1252: é ÿ ß µ
  ASSERT_TRUE(UpperCaseAnsiInPlace(text.data(), text.size(), 1252, kEnglish));
  // ÿ -> Ÿ (0x9F); ß has no one-character upper case; µ's upper case (Greek Mu) is not in
  // 1252, so it stays.
  EXPECT_EQ(text, "CAF\xC9 \x9F STRA\xDF" "E \xB5");
  ASSERT_TRUE(LowerCaseAnsiInPlace(text.data(), text.size(), 1252, kEnglish));
  EXPECT_EQ(text, "caf\xE9 \xFF stra\xDF" "e \xB5");

  std::string turkish = "i I \xFD \xDD";  // 1254: ı 0xFD, İ 0xDD
  ASSERT_TRUE(UpperCaseAnsiInPlace(turkish.data(), turkish.size(), 1254, kTurkish));
  EXPECT_EQ(turkish, "\xDD I I \xDD");
  turkish = "i I \xFD \xDD";
  ASSERT_TRUE(LowerCaseAnsiInPlace(turkish.data(), turkish.size(), 1254, kTurkish));
  EXPECT_EQ(turkish, "i \xFD \xFD i");
  // The dotted capital I is not in 1252: Turkish upper-casing keeps 'i' there.
  std::string western = "i";
  ASSERT_TRUE(UpperCaseAnsiInPlace(western.data(), western.size(), 1252, kTurkish));
  EXPECT_EQ(western, "i");

  std::string cyrillic = "\xE0\xE1\xE2";  // 1251: а б в
  ASSERT_TRUE(UpperCaseAnsiInPlace(cyrillic.data(), cyrillic.size(), 1251, kNoLcid));
  EXPECT_EQ(cyrillic, "\xC0\xC1\xC2");
}

TEST(CaseMapping, AnsiMultiBytePages) {
  // Full-width Latin letters are two bytes in Shift-JIS, both cases.
  const UnicodeString original = u"abc ａｂｃ 日本 ｶﾅ";
  std::string sjis = UnicodeToAnsi(original, 932);
  ASSERT_TRUE(UpperCaseAnsiInPlace(sjis.data(), sjis.size(), 932, kNoLcid));
  EXPECT_EQ(AnsiToUnicode(sjis, 932), u"ABC ＡＢＣ 日本 ｶﾅ");

  // Bytes that are no character of the page stay as they are.
  std::string broken = "a\x93";
  ASSERT_TRUE(UpperCaseAnsiInPlace(broken.data(), broken.size(), 932, kNoLcid));
  EXPECT_EQ(broken, "A\x93");

  std::string utf8 = "\xC3\xA9t\xC3\xA9 \xFF";
  ASSERT_TRUE(UpperCaseAnsiInPlace(utf8.data(), utf8.size(), kCpUtf8, kNoLcid));
  EXPECT_EQ(utf8, "\xC3\x89T\xC3\x89 \xFF");
}

TEST(CaseMapping, AnsiLengthChangeLeavesTextUntouched) {
  // In UTF-8 dotless i takes two bytes, its upper case I one.
  std::string text = "ab\xC4\xB1";
  const std::string before = text;
  EXPECT_FALSE(UpperCaseAnsiInPlace(text.data(), text.size(), kCpUtf8, kNoLcid));
  EXPECT_EQ(text, before);
  // UTF-16 is no 8-bit code page.
  EXPECT_FALSE(UpperCaseAnsiInPlace(text.data(), text.size(), kCpUtf16LE, kNoLcid));
  EXPECT_EQ(text, before);
  EXPECT_FALSE(UpperCaseAnsiInPlace(text.data(), text.size(), 1234, kNoLcid));
  EXPECT_EQ(text, before);
}

}  // namespace
}  // namespace zv::platform
